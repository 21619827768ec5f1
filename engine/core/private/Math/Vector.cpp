/*
 * Normalizes vectors, turns a direction into a rotator and converts to and from text. The
 * normalizing methods differ in how they treat a vector that is too short: the GetSafeNormal pair
 * returns zero, while Normalize reports failure.
 */
#include "Math/Vector.h"

#include "MathText.h"
#include "Math/Rotator.h"

using UE::Math::Private::ENamedValue;
using UE::Math::Private::ParseNamedFloat;

FVector FVector::GetSafeNormal(float Tolerance) const
{
	const float SquareSum = SizeSquared();
	// An exact unit vector is returned as it is, without further rounding.
	if (SquareSum == 1.0f)
	{
		return *this;
	}
	// Tolerance is compared with the squared length, so 0.0001 stands for a length of 0.01.
	if (SquareSum < Tolerance)
	{
		return ZeroVector;
	}
	const float Scale = FMath::InvSqrt(SquareSum);
	return FVector(X * Scale, Y * Scale, Z * Scale);
}

FVector FVector::GetSafeNormal2D(float Tolerance) const
{
	const float SquareSum = SizeSquared2D();
	if (SquareSum == 1.0f)
	{
		return FVector(X, Y, 0.0f);
	}
	if (SquareSum < Tolerance)
	{
		return ZeroVector;
	}
	const float Scale = FMath::InvSqrt(SquareSum);
	return FVector(X * Scale, Y * Scale, 0.0f);
}

bool FVector::Normalize(float Tolerance)
{
	const float SquareSum = SizeSquared();
	if (SquareSum < Tolerance)
	{
		// On failure the vector keeps its value.
		return false;
	}
	*this *= FMath::InvSqrt(SquareSum);
	return true;
}

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}

FRotator FVector::ToOrientationRotator() const
{
	// Needs no unit length: (1, 0, 1) gives pitch 45 and yaw 0. A direction cannot define a roll,
	// so that is 0.
	return FRotator(
		FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y))),
		FMath::RadiansToDegrees(FMath::Atan2(Y, X)),
		0.0f);
}

FString FVector::ToString() const
{
	// Three decimals are kept, so reading the text back can lose precision.
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z);
}

bool FVector::InitFromString(const FString& InSourceString)
{
	FVector Parsed;
	if (ParseNamedFloat(*InSourceString, TEXT("X="), Parsed.X) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("Y="), Parsed.Y) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("Z="), Parsed.Z) != ENamedValue::Found)
	{
		return false;
	}
	*this = Parsed;
	return true;
}
