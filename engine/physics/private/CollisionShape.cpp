/*
 * Answers questions about a shape's size by switching on ShapeType and reading just the matching
 * dimensions, so the type must be set along with them. A line has no dimensions and falls to the
 * default branches, except in IsValidShape.
 */
#include "Physics/CollisionShape.h"

bool FCollisionShape::IsNearlyZero() const
{
	switch (ShapeType)
	{
	case ECollisionShape::Box:
		// All three must be tiny: a flat box of 50 by 50 by 0 does not count as zero.
		return Box.HalfExtentX <= KINDA_SMALL_NUMBER && Box.HalfExtentY <= KINDA_SMALL_NUMBER && Box.HalfExtentZ <= KINDA_SMALL_NUMBER;
	case ECollisionShape::Sphere:
		return Sphere.Radius <= KINDA_SMALL_NUMBER;
	case ECollisionShape::Capsule:
		// A capsule without radius has no volume, whatever its height.
		return Capsule.Radius <= KINDA_SMALL_NUMBER;
	default:
		return true;
	}
}

bool FCollisionShape::IsValidShape() const
{
	// Zero passes; negative values, infinities and NaN fail.
	const auto IsSize = [](float Value) { return FMath::IsFinite(Value) && Value >= 0.0f; };
	switch (ShapeType)
	{
	case ECollisionShape::Line:
		return true;
	case ECollisionShape::Box:
		return IsSize(Box.HalfExtentX) && IsSize(Box.HalfExtentY) && IsSize(Box.HalfExtentZ);
	case ECollisionShape::Sphere:
		return IsSize(Sphere.Radius);
	case ECollisionShape::Capsule:
		return IsSize(Capsule.Radius) && IsSize(Capsule.HalfHeight);
	default:
		return false;
	}
}

FVector FCollisionShape::GetExtent() const
{
	switch (ShapeType)
	{
	case ECollisionShape::Box:
		return FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ);
	case ECollisionShape::Sphere:
		return FVector(Sphere.Radius);
	case ECollisionShape::Capsule:
		// Radius 30 and half height 90 give (30, 30, 90).
		return FVector(Capsule.Radius, Capsule.Radius, Capsule.HalfHeight);
	default:
		return FVector::ZeroVector;
	}
}

bool FCollisionShape::operator==(const FCollisionShape& Other) const
{
	// Two lines are equal, as both have a zero extent.
	return ShapeType == Other.ShapeType && GetExtent() == Other.GetExtent();
}
