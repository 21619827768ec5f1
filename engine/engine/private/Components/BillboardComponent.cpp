/*
 * Sets up a billboard that is hidden in game and takes no part in collision.
 */
#include "Components/BillboardComponent.h"

UBillboardComponent::UBillboardComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bHiddenInGame = true;
	BodyInstance.SetCollisionEnabled(ECollisionEnabled::NoCollision);
	BodyInstance.SetCollisionProfileName(FName(TEXT("NoCollision")));
}
