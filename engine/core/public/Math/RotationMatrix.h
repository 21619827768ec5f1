// FRotationMatrix: the matrix of a rotator, and bases built around one given axis.
#pragma once

#include "HAL/Platform.h"
#include "Math/Matrix.h"
#include "Math/Rotator.h"

struct FRotationMatrix : public FMatrix
{
	explicit FRotationMatrix(const FRotator& Rot);

	static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
	static FMatrix Make(const FQuat& Rot);

	// Bases whose X (or Y, or Z) axis points along the given vector. The other axes come from
	// world up (0, 0, 1), or from world forward (1, 0, 0) when the vector is within
	// KINDA_SMALL_NUMBER of vertical. A zero vector gives a matrix with zero axes, whose
	// Rotator() is zero.
	static FMatrix MakeFromX(const FVector& XAxis);
	static FMatrix MakeFromY(const FVector& YAxis);
	static FMatrix MakeFromZ(const FVector& ZAxis);
};
