// FBoxSphereBounds: a box (origin and half size) and a sphere around the same origin.
#pragma once

#include "HAL/Platform.h"
#include "Math/Box.h"
#include "Math/Vector.h"

struct FBoxSphereBounds
{
	FVector Origin;
	// Half the box's size along each axis.
	FVector BoxExtent;
	float SphereRadius = 0.0f;

	constexpr FBoxSphereBounds() = default;
	constexpr explicit FBoxSphereBounds(EForceInit) {}
	constexpr FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, float InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	// The box's centre and half size; the sphere passes through the box's corners.
	explicit FBoxSphereBounds(const FBox& Box);

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }

	FBoxSphereBounds ExpandBy(float ExpandAmount) const
	{
		return FBoxSphereBounds(Origin, BoxExtent + ExpandAmount, SphereRadius + ExpandAmount);
	}

	// The box around the transformed box, and the sphere scaled by the largest axis scale.
	FBoxSphereBounds TransformBy(const FTransform& Transform) const;
	FBoxSphereBounds TransformBy(const FMatrix& M) const;
};
