// UBillboardComponent: an editor sprite that marks an actor's place; hidden in game and without
// collision. It serves as a plain root for actors that need a location and nothing else.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"

#include "BillboardComponent.generated.h"

class UTexture2D;

UCLASS(ClassGroup = Rendering, HideCategories = (Collision, Physics, Lighting))
class ENGINE_API UBillboardComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UBillboardComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Sprite)
	UTexture2D* Sprite = nullptr;

	virtual void SetSprite(UTexture2D* NewSprite) { Sprite = NewSprite; }
};
