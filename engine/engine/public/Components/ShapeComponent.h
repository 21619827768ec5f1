// UShapeComponent: a primitive whose collision is one simple shape (box, sphere, capsule).
// By default a movable body that blocks everything (profile "BlockAllDynamic").
#pragma once

#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"
#include "Physics/CollisionShape.h"

#include "ShapeComponent.generated.h"

UCLASS(abstract, ClassGroup = (Collision))
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UShapeComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The shape in world units (the component's scale applied), grown by Inflation.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;
};
