/*
 * Holds the size of a capsule and gives it as a collision shape. The setters all end in
 * InitCapsuleSize, which keeps the radius at zero or more and the half height at no less than the
 * radius, and the physics state is rebuilt to take a new size.
 */
#include "Components/CapsuleComponent.h"

#include "Misc/EngineLog.h"

#include <cmath>

using namespace UE::Engine::Private;

UCapsuleComponent::UCapsuleComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	if (!std::isfinite(InRadius) || !std::isfinite(InHalfHeight))
	{
		LogWarning(FString::Printf(TEXT("%s: capsule size (%f, %f) is not finite; the size is kept"), *GetName(), InRadius, InHalfHeight));
		return;
	}
	const float NewRadius = FMath::Max(0.0f, InRadius);
	// The half height includes the caps, so it cannot be below the radius: (30, 10) becomes (30,
	// 30).
	const float NewHalfHeight = FMath::Max(NewRadius, InHalfHeight);
	if (NewRadius == CapsuleRadius && NewHalfHeight == CapsuleHalfHeight)
	{
		return;
	}
	CapsuleRadius = NewRadius;
	CapsuleHalfHeight = NewHalfHeight;
	// The collision body takes the new size.
	if (IsPhysicsStateCreated())
	{
		RecreatePhysicsState();
	}
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool)
{
	InitCapsuleSize(InRadius, InHalfHeight);
	// The collision body takes the new size.
	RecreatePhysicsState();
}

void UCapsuleComponent::SetCapsuleRadius(float Radius, bool bUpdateOverlaps)
{
	SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps)
{
	SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
}

float UCapsuleComponent::GetShapeScale() const
{
	const FVector Scale = GetComponentScale();
	// The smallest axis wins and its sign is dropped: a scale of (2, -1, 3) gives 1.
	return FMath::Min(FMath::Abs(Scale.X), FMath::Min(FMath::Abs(Scale.Y), FMath::Abs(Scale.Z)));
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	// A strong negative inflation shrinks the capsule to zero, not below.
	const float Radius = FMath::Max(0.0f, GetScaledCapsuleRadius() + Inflation);
	const float HalfHeight = FMath::Max(Radius, GetScaledCapsuleHalfHeight() + Inflation);
	return FCollisionShape::MakeCapsule(Radius, HalfHeight);
}
