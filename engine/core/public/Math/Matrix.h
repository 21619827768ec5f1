// FMatrix: a 4x4 float matrix acting on row vectors (V' = V * M). Rows 0-2 are the X, Y and Z
// axes, row 3 the origin; A * B applies A first, then B.
#pragma once

#include "HAL/Platform.h"
#include "Math/Axis.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FMatrix
{
	float M[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

	static const FMatrix Identity;

	// The identity, unlike the engine, so that no value is ever left undefined.
	constexpr FMatrix() = default;
	constexpr explicit FMatrix(EForceInit) : M{} {}
	// Rows X, Y, Z and origin W; the last column is (0, 0, 0, 1).
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0.0f}, {InY.X, InY.Y, InY.Z, 0.0f}, {InZ.X, InZ.Y, InZ.Z, 0.0f}, {InW.X, InW.Y, InW.Z, 1.0f}}
	{
	}

	void SetIdentity() { *this = FMatrix(); }

	FMatrix operator*(const FMatrix& Other) const;
	FMatrix& operator*=(const FMatrix& Other) { *this = *this * Other; return *this; }
	bool operator==(const FMatrix& Other) const;
	bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

	// V * M with w = 1 (translated) and w = 0 (not translated); no projective divide.
	FVector TransformPosition(const FVector& V) const;
	FVector TransformVector(const FVector& V) const;

	FMatrix GetTransposed() const;
	float Determinant() const;
	// A singular matrix has no inverse: it gives the identity.
	FMatrix Inverse() const;

	// Row 0, 1 or 2 as a vector, with the matrix's scale in it or normalised; EAxis::None gives zero.
	FVector GetScaledAxis(EAxis::Type Axis) const;
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	// Sets axis row i (0, 1 or 2); the fourth column is left alone.
	void SetAxis(int32 i, const FVector& Axis);
	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
	void SetOrigin(const FVector& NewOrigin) { M[3][0] = NewOrigin.X; M[3][1] = NewOrigin.Y; M[3][2] = NewOrigin.Z; }

	// The rotation whose forward axis is row 0 and whose roll best matches rows 1 and 2.
	FRotator Rotator() const;
	FQuat ToQuat() const;
};

inline constexpr FMatrix FMatrix::Identity{};
