// FBox: an axis-aligned box. A box starts invalid (empty) and becomes valid with its first point.
#pragma once

#include "Containers/Array.h"
#include "HAL/Platform.h"
#include "Math/Vector.h"

struct FBox
{
	FVector Min;
	FVector Max;
	uint8 IsValid = 0;

	// Empty: zero corners, not valid.
	constexpr FBox() = default;
	constexpr explicit FBox(EForceInit) {}
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
	// The smallest box holding the points; invalid when there are none.
	FBox(const FVector* Points, int32 Count);
	explicit FBox(const TArray<FVector>& Points);

	FBox& operator+=(const FVector& Other);
	FBox& operator+=(const FBox& Other);
	FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }

	bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const FBox& Other) const { return !(*this == Other); }

	FVector GetCenter() const { return (Min + Max) * 0.5f; }
	// Half the size.
	FVector GetExtent() const { return (Max - Min) * 0.5f; }
	FVector GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		Extents = GetExtent();
		Center = Min + Extents;
	}

	// Strictly inside; an invalid box contains nothing.
	bool IsInside(const FVector& In) const;
	// Inside or on a face; an invalid box contains nothing.
	bool IsInsideOrOn(const FVector& In) const;
	// Overlapping or touching; an invalid box intersects nothing.
	bool Intersect(const FBox& Other) const;

	FBox ExpandBy(float W) const { return FBox(Min - FVector(W), Max + FVector(W)); }
	FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }

	// The box around the transformed corners; an invalid box stays invalid.
	FBox TransformBy(const FTransform& Transform) const;
	FBox TransformBy(const FMatrix& M) const;
};
