// USkeletalMeshComponent: the skeletal mesh of a character (ACharacter::Mesh): bones and sockets
// by name (USkinnedMeshComponent). Animation is the animation module's business.
#pragma once

#include "Components/SkinnedMeshComponent.h"
#include "CoreMinimal.h"

#include "SkeletalMeshComponent.generated.h"

UCLASS(ClassGroup = (Rendering, Common), BlueprintType, Blueprintable)
class ENGINE_API USkeletalMeshComponent : public USkinnedMeshComponent
{
	GENERATED_BODY()

public:
	USkeletalMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Stored only.
	UPROPERTY(EditAnywhere, AdvancedDisplay, BlueprintReadWrite, Category = Animation)
	bool bPropagateCurvesToSlaves = false;
};
