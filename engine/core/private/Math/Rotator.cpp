/*
 * Handles rotations held as pitch, yaw and roll in degrees: wrapping, comparing, converting and
 * reading or writing them as text. Comparisons wrap the angles first, so whole turns make no
 * difference. Rotating vectors goes through FRotationMatrix, and conversion from a quaternion
 * passes through a matrix as well.
 */
#include "Math/Rotator.h"

#include "MathText.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

using UE::Math::Private::ENamedValue;
using UE::Math::Private::ParseNamedFloat;

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

// Wraps into 0 up to but not including 360: 725 becomes 5 and -90 becomes 270.
float FRotator::ClampAxis(float Angle)
{
	Angle = FMath::Fmod(Angle, 360.0f);
	if (Angle < 0.0f)
	{
		Angle += 360.0f;
		// A tiny negative angle rounds up to 360 in single precision, which is outside the range.
		if (Angle >= 360.0f)
		{
			Angle = 0.0f;
		}
	}
	return Angle;
}

// Wraps into the range above -180 up to and including 180: 270 becomes -90, while -180 becomes
// 180.
float FRotator::NormalizeAxis(float Angle)
{
	Angle = ClampAxis(Angle);
	if (Angle > 180.0f)
	{
		Angle -= 360.0f;
	}
	return Angle;
}

bool FRotator::IsNearlyZero(float Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::IsZero() const
{
	return ClampAxis(Pitch) == 0.0f && ClampAxis(Yaw) == 0.0f && ClampAxis(Roll) == 0.0f;
}

bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
	// The difference is wrapped, not the inputs: 359 against 1 gives 358, which becomes -2. Angles
	// are compared one by one, so different triples that describe the same rotation are unequal.
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

FVector FRotator::Vector() const
{
	// Whole turns removed first, for precision with large angles.
	float SP, CP, SY, CY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0f)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0f)));
	// This is the X axis of the matching FRotationMatrix; roll turns about that axis and so has no
	// effect.
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	return FQuat(*this);
}

FVector FRotator::Euler() const
{
	// X carries roll, Y pitch and Z yaw; MakeFromEuler relies on the same order.
	return FVector(Roll, Pitch, Yaw);
}

FRotator FRotator::MakeFromEuler(const FVector& Euler)
{
	return FRotator(Euler.Y, Euler.Z, Euler.X);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	const FRotationMatrix M(*this);
	// The axes are perpendicular unit vectors, so dotting with each of them multiplies by the
	// transpose, which is the inverse of a rotation.
	return FVector(V | M.GetScaledAxis(EAxis::X), V | M.GetScaledAxis(EAxis::Y), V | M.GetScaledAxis(EAxis::Z));
}

FRotator FRotator::Clamp() const
{
	return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll));
}

FRotator FRotator::GetNormalized() const
{
	FRotator Result = *this;
	Result.Normalize();
	return Result;
}

void FRotator::Normalize()
{
	Pitch = NormalizeAxis(Pitch);
	Yaw = NormalizeAxis(Yaw);
	Roll = NormalizeAxis(Roll);
}

FRotator FRotator::GetDenormalized() const
{
	return Clamp();
}

FString FRotator::ToString() const
{
	return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll);
}

bool FRotator::InitFromString(const FString& InSourceString)
{
	// Parsed separately so that a missing or malformed angle leaves this rotator unchanged.
	FRotator Parsed;
	if (ParseNamedFloat(*InSourceString, TEXT("P="), Parsed.Pitch) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("Y="), Parsed.Yaw) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("R="), Parsed.Roll) != ENamedValue::Found)
	{
		return false;
	}
	*this = Parsed;
	return true;
}
