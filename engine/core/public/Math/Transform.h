// FTransform: scale, then rotation, then translation. A * B applies A first, then B.
#pragma once

#include "HAL/Platform.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FTransform
{
	static const FTransform Identity;

	constexpr FTransform() = default;
	constexpr explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	constexpr explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	// Composition: this first, then Other. Scale combines per axis, which is exact when Other's
	// scale is uniform.
	FTransform operator*(const FTransform& Other) const;
	FTransform& operator*=(const FTransform& Other) { *this = *this * Other; return *this; }

	// The transform R with R * Other == *this: this transform expressed in Other's space.
	FTransform GetRelativeTransform(const FTransform& Other) const;
	// Undoes this transform under composition (exact for uniform scale). A zero scale component
	// inverts to zero.
	FTransform Inverse() const;

	FVector TransformPosition(const FVector& V) const;
	FVector TransformPositionNoScale(const FVector& V) const;
	FVector TransformVector(const FVector& V) const;
	FVector TransformVectorNoScale(const FVector& V) const;
	// Exact inverses of the above, per component; a zero scale component maps to zero.
	FVector InverseTransformPosition(const FVector& V) const;
	FVector InverseTransformPositionNoScale(const FVector& V) const;
	FVector InverseTransformVector(const FVector& V) const;
	FVector InverseTransformVectorNoScale(const FVector& V) const;
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	FMatrix ToMatrixWithScale() const;
	FMatrix ToMatrixNoScale() const;

	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

	void SetIdentity() { *this = FTransform(); }

	FVector GetLocation() const { return Translation; }
	void SetLocation(const FVector& V) { Translation = V; }
	const FVector& GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& V) { Translation = V; }
	const FQuat& GetRotation() const { return Rotation; }
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	const FVector& GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& S) { Scale3D = S; }

private:
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	FVector Scale3D = FVector::OneVector;
};

inline constexpr FTransform FTransform::Identity{};
