// UCapsuleComponent: a capsule along the component's Z axis: a radius, and a half height from
// the centre to either end (hemispheres included), which is never below the radius.
//
// Scaled sizes use the component's smallest axis scale, as the engine's capsules do.
#pragma once

#include "Components/ShapeComponent.h"
#include "CoreMinimal.h"

#include "CapsuleComponent.generated.h"

UCLASS(ClassGroup = "Collision", BlueprintType)
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	UCapsuleComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Both set the sizes: a negative radius becomes 0 and the half height at least the radius;
	// the collision body follows. Values that are not finite are refused with a message and
	// change nothing.
	void InitCapsuleSize(float InRadius, float InHalfHeight);
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);

	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	float GetScaledCapsuleRadius() const { return CapsuleRadius * GetShapeScale(); }
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * GetShapeScale(); }
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	// The smallest absolute axis scale of the component.
	UFUNCTION(BlueprintCallable, Category = "Components|Capsule")
	float GetShapeScale() const;

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, export, Category = Shape)
	float CapsuleHalfHeight = 44.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, export, Category = Shape)
	float CapsuleRadius = 22.0f;
};
