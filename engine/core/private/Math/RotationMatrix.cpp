/*
 * Builds rotation matrices from angles, from a quaternion or from a single direction. The axes are
 * written as rows, which is the layout FMatrix uses to transform vectors. The three builders that
 * take a direction keep it as one axis and derive the other two with cross products against a
 * reference direction.
 */
#include "Math/RotationMatrix.h"

#include "Math/Quat.h"

FRotationMatrix::FRotationMatrix(const FRotator& Rot)
{
	float SP, CP, SY, CY, SR, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Rot.Pitch, 360.0f)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Rot.Yaw, 360.0f)));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(FMath::Fmod(Rot.Roll, 360.0f)));

	// With yaw 90 and no pitch or roll, the rows become (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
	SetAxis(0, FVector(CP * CY, CP * SY, SP));
	SetAxis(1, FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP));
	SetAxis(2, FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP));
}

FMatrix FRotationMatrix::Make(const FQuat& Q)
{
	// The formula holds for a unit quaternion; Q is not normalized here, so another length
	// distorts the axes.
	const float X2 = Q.X * Q.X, Y2 = Q.Y * Q.Y, Z2 = Q.Z * Q.Z;
	const float XY = Q.X * Q.Y, XZ = Q.X * Q.Z, YZ = Q.Y * Q.Z;
	const float WX = Q.W * Q.X, WY = Q.W * Q.Y, WZ = Q.W * Q.Z;
	// Row i is the image of the i-th basis vector under the rotation.
	return FMatrix(
		FVector(1.0f - 2.0f * (Y2 + Z2), 2.0f * (XY + WZ), 2.0f * (XZ - WY)),
		FVector(2.0f * (XY - WZ), 1.0f - 2.0f * (X2 + Z2), 2.0f * (YZ + WX)),
		FVector(2.0f * (XZ + WY), 2.0f * (YZ - WX), 1.0f - 2.0f * (X2 + Y2)),
		FVector::ZeroVector);
}

namespace
{
// World up, or world forward when Axis is (nearly) vertical and up would be parallel to it.
FVector ReferenceUp(const FVector& UnitAxis)
{
	return FMath::Abs(UnitAxis.Z) < (1.0f - KINDA_SMALL_NUMBER) ? FVector(0.0f, 0.0f, 1.0f) : FVector(1.0f, 0.0f, 0.0f);
}
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	// The cross product of two unit vectors that are not perpendicular is shorter than 1, hence
	// the second normalization. NewZ needs none, as its factors are perpendicular unit vectors.
	const FVector NewY = (ReferenceUp(NewX) ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector NewX = (NewY ^ ReferenceUp(NewY)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	// A vertical axis takes the forward reference, so an input of (0, 0, 1) gives X = (0, -1, 0)
	// and Y = (1, 0, 0), not the identity.
	const FVector NewX = (ReferenceUp(NewZ) ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}
