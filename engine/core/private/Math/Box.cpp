/*
 * Builds an axis-aligned box from points or other boxes, then tests or transforms it. IsValid
 * tells an empty box from one holding a single point: the first point added sets both corners, and
 * the tests return false until then.
 */
#include "Math/Box.h"

#include "Math/Matrix.h"
#include "Math/Transform.h"

FBox::FBox(const FVector* Points, int32 Count)
{
	// A null array or a count of zero or less adds no points.
	for (int32 Index = 0; Points && Index < Count; ++Index)
	{
		*this += Points[Index];
	}
}

FBox::FBox(const TArray<FVector>& Points)
	: FBox(Points.GetData(), Points.Num())
{
}

FBox& FBox::operator+=(const FVector& Other)
{
	if (IsValid)
	{
		Min = FVector(FMath::Min(Min.X, Other.X), FMath::Min(Min.Y, Other.Y), FMath::Min(Min.Z, Other.Z));
		Max = FVector(FMath::Max(Max.X, Other.X), FMath::Max(Max.Y, Other.Y), FMath::Max(Max.Z, Other.Z));
	}
	else
	{
		Min = Max = Other;
		IsValid = 1;
	}
	return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
	if (IsValid && Other.IsValid)
	{
		Min = FVector(FMath::Min(Min.X, Other.Min.X), FMath::Min(Min.Y, Other.Min.Y), FMath::Min(Min.Z, Other.Min.Z));
		Max = FVector(FMath::Max(Max.X, Other.Max.X), FMath::Max(Max.Y, Other.Max.Y), FMath::Max(Max.Z, Other.Max.Z));
	}
	else if (Other.IsValid)
	{
		*this = Other;
	}
	return *this;
}

bool FBox::IsInside(const FVector& In) const
{
	// Strict on each face, so a box that is flat along one axis contains no point.
	return IsValid && In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
}

bool FBox::IsInsideOrOn(const FVector& In) const
{
	return IsValid && In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
}

bool FBox::Intersect(const FBox& Other) const
{
	if (!IsValid || !Other.IsValid)
	{
		return false;
	}
	// Touching counts as intersecting: X ranges 0..1 and 1..2 meet because 1 <= 1.
	return Min.X <= Other.Max.X && Other.Min.X <= Max.X && Min.Y <= Other.Max.Y && Other.Min.Y <= Max.Y
		&& Min.Z <= Other.Max.Z && Other.Min.Z <= Max.Z;
}

FBox FBox::TransformBy(const FMatrix& M) const
{
	if (!IsValid)
	{
		return FBox();
	}
	FBox Result;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of Corner choose Max over Min for X, Y and Z, so 5 gives (Max.X, Min.Y,
		// Max.Z). Rotation can make any corner an extreme.
		const FVector Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
		Result += M.TransformPosition(Point);
	}
	return Result;
}

FBox FBox::TransformBy(const FTransform& Transform) const
{
	return TransformBy(Transform.ToMatrixWithScale());
}
