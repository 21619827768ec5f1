// UPhysicalMaterial: an asset that says what a surface is made of. Collision hits carry the
// physical material of the body they hit (when the query asks for it), and game code reads its
// surface type to choose footstep sounds, effects and the like.
#pragma once

#include "Chaos/ChaosEngineInterface.h"
#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "PhysicalMaterial.generated.h"

UCLASS(BlueprintType, Blueprintable)
class ENGINE_API UPhysicalMaterial : public UObject
{
	GENERATED_BODY()

public:
	UPhysicalMaterial(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = PhysicalProperties)
	TEnumAsByte<EPhysicalSurface> SurfaceType = SurfaceType_Default;

	// The surface type of the material; SurfaceType_Default without one.
	static EPhysicalSurface DetermineSurfaceType(const UPhysicalMaterial* PhysicalMaterial);
};
