// The shape of a query or of a body: a line (no volume), a box, a sphere or a capsule.
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace ECollisionShape
{
enum Type
{
	Line,
	Box,
	Sphere,
	Capsule,
};
}

// A capsule stands along its local Z axis; its half height runs from the centre to the tip, caps
// included, so a capsule whose half height is not above its radius is a sphere.
struct FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;

	struct FBoxData
	{
		float HalfExtentX;
		float HalfExtentY;
		float HalfExtentZ;
	};
	struct FSphereData
	{
		float Radius;
	};
	struct FCapsuleData
	{
		float Radius;
		float HalfHeight;
	};
	union
	{
		FBoxData Box;
		FSphereData Sphere;
		FCapsuleData Capsule;
	};

	// A line.
	constexpr FCollisionShape() : Box{0.0f, 0.0f, 0.0f} {}

	static constexpr FCollisionShape MakeBox(const FVector& BoxHalfExtent)
	{
		FCollisionShape Shape;
		Shape.SetBox(BoxHalfExtent);
		return Shape;
	}
	static constexpr FCollisionShape MakeSphere(float SphereRadius)
	{
		FCollisionShape Shape;
		Shape.SetSphere(SphereRadius);
		return Shape;
	}
	static constexpr FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
	{
		FCollisionShape Shape;
		Shape.SetCapsule(CapsuleRadius, CapsuleHalfHeight);
		return Shape;
	}
	// Extent (radius, ignored, half height), the form GetExtent returns.
	static constexpr FCollisionShape MakeCapsule(const FVector& Extent)
	{
		return MakeCapsule(Extent.X, Extent.Z);
	}

	constexpr void SetBox(const FVector& HalfExtent)
	{
		ShapeType = ECollisionShape::Box;
		Box = FBoxData{HalfExtent.X, HalfExtent.Y, HalfExtent.Z};
	}
	constexpr void SetSphere(float Radius)
	{
		ShapeType = ECollisionShape::Sphere;
		Sphere = FSphereData{Radius};
	}
	constexpr void SetCapsule(float Radius, float HalfHeight)
	{
		ShapeType = ECollisionShape::Capsule;
		Capsule = FCapsuleData{Radius, HalfHeight};
	}
	constexpr void SetCapsule(const FVector& Extent) { SetCapsule(Extent.X, Extent.Z); }

	constexpr bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	constexpr bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	constexpr bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	constexpr bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }

	// True for a line, and for a shape whose every size is below KINDA_SMALL_NUMBER: a query
	// with such a shape runs as a line trace.
	bool IsNearlyZero() const;

	// Finite, and no size below zero (a line is always valid).
	bool IsValidShape() const;

	// Box: the half extent; sphere: (R, R, R); capsule: (R, R, half height); line: zero.
	FVector GetExtent() const;
	FVector GetBox() const { return IsBox() ? FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ) : FVector::ZeroVector; }
	float GetSphereRadius() const { return IsSphere() ? Sphere.Radius : 0.0f; }
	float GetCapsuleRadius() const { return IsCapsule() ? Capsule.Radius : 0.0f; }
	float GetCapsuleHalfHeight() const { return IsCapsule() ? Capsule.HalfHeight : 0.0f; }
	// Half the length of the capsule's inner segment: half height minus radius, at least zero.
	float GetCapsuleAxisHalfLength() const { return IsCapsule() ? FMath::Max(Capsule.HalfHeight - Capsule.Radius, 0.0f) : 0.0f; }

	bool operator==(const FCollisionShape& Other) const;
	bool operator!=(const FCollisionShape& Other) const { return !(*this == Other); }

	static const FCollisionShape LineShape;
};

inline constexpr FCollisionShape FCollisionShape::LineShape{};
