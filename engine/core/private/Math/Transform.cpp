/*
 * Combines scale, rotation and translation, applied to a point in that order. The inverse point
 * and vector methods undo the steps in reverse, and the variants without scale skip that step in
 * both directions. Composition and relative transforms work on the three parts directly, while the
 * matrix conversions write them into rows.
 */
#include "Math/Transform.h"

#include "Math/RotationMatrix.h"

namespace
{
// 1 / S per component; components within SMALL_NUMBER of zero give zero instead of infinity.
FVector SafeReciprocal(const FVector& S)
{
	auto Recip = [](float V) { return FMath::Abs(V) <= SMALL_NUMBER ? 0.0f : 1.0f / V; };
	return FVector(Recip(S.X), Recip(S.Y), Recip(S.Z));
}
}

FTransform FTransform::operator*(const FTransform& Other) const
{
	// Other(this(V)) = Other.R(Other.S * (R(S * V) + T)) + Other.T.
	FTransform Result;
	// A quaternion product applies its right-hand factor first, so this rotation comes before
	// Other's. FMatrix multiplication has the opposite order.
	Result.Rotation = Other.Rotation * Rotation;
	Result.Scale3D = Scale3D * Other.Scale3D;
	Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
	return Result;
}

// Expresses this transform in the space of Other, so that Result * Other gives this one back when
// Other has a unit rotation and no scale component near zero. Without rotation, a translation of
// 30 against an Other at 10 with scale 2 gives (30 - 10) * 0.5 = 10, and 10 * 2 + 10 is 30 again.
FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	const FVector InvScale = SafeReciprocal(Other.Scale3D);
	const FQuat InvRotation = Other.Rotation.Inverse();
	FTransform Result;
	Result.Rotation = InvRotation * Rotation;
	Result.Scale3D = Scale3D * InvScale;
	Result.Translation = InvRotation.RotateVector(Translation - Other.Translation) * InvScale;
	return Result;
}

FTransform FTransform::Inverse() const
{
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale = SafeReciprocal(Scale3D);
	// The new translation sends the old one back to the origin. With scale 2, translation 10 and
	// no rotation, the inverse has scale 0.5 and translation -5, so 1 maps to 12 and back to 1.
	return FTransform(InvRotation, InvRotation.RotateVector(InvScale * -Translation), InvScale);
}

FVector FTransform::TransformPosition(const FVector& V) const
{
	return Rotation.RotateVector(Scale3D * V) + Translation;
}

FVector FTransform::TransformPositionNoScale(const FVector& V) const
{
	return Rotation.RotateVector(V) + Translation;
}

FVector FTransform::TransformVector(const FVector& V) const
{
	// Directions have no position, so the translation is left out.
	return Rotation.RotateVector(Scale3D * V);
}

FVector FTransform::TransformVectorNoScale(const FVector& V) const
{
	return Rotation.RotateVector(V);
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
	// The scale is undone last because it was applied first. A component whose scale is near zero
	// comes back as 0.
	return Rotation.UnrotateVector(V - Translation) * SafeReciprocal(Scale3D);
}

FVector FTransform::InverseTransformPositionNoScale(const FVector& V) const
{
	return Rotation.UnrotateVector(V - Translation);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
	return Rotation.UnrotateVector(V) * SafeReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVectorNoScale(const FVector& V) const
{
	return Rotation.UnrotateVector(V);
}

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix Result = FRotationMatrix::Make(Rotation);
	// Scaling the rows of a row-vector matrix scales the input before it is rotated, as
	// TransformPosition does.
	Result.SetAxis(0, Result.GetScaledAxis(EAxis::X) * Scale3D.X);
	Result.SetAxis(1, Result.GetScaledAxis(EAxis::Y) * Scale3D.Y);
	Result.SetAxis(2, Result.GetScaledAxis(EAxis::Z) * Scale3D.Z);
	Result.SetOrigin(Translation);
	return Result;
}

FMatrix FTransform::ToMatrixNoScale() const
{
	FMatrix Result = FRotationMatrix::Make(Rotation);
	Result.SetOrigin(Translation);
	return Result;
}

bool FTransform::Equals(const FTransform& Other, float Tolerance) const
{
	// FQuat::Equals also accepts the negated quaternion, which is the same rotation.
	return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance)
		&& Scale3D.Equals(Other.Scale3D, Tolerance);
}
