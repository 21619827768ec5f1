/*
 * Sets blocking, world-dynamic collision defaults; the base shape query ignores its argument and
 * returns a default-constructed shape.
 */
#include "Components/ShapeComponent.h"

UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	BodyInstance.SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
	BodyInstance.SetObjectType(ECC_WorldDynamic);
}

FCollisionShape UShapeComponent::GetCollisionShape(float) const
{
	return FCollisionShape();
}
