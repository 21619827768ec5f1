/*
 * Normalizes two-component vectors and converts them to and from text. Tolerance applies to the
 * squared length in both normalizing methods.
 */
#include "Math/Vector2D.h"

#include "MathText.h"

using UE::Math::Private::ENamedValue;
using UE::Math::Private::ParseNamedFloat;

FVector2D FVector2D::GetSafeNormal(float Tolerance) const
{
	const float SquareSum = SizeSquared();
	if (SquareSum < Tolerance)
	{
		return ZeroVector;
	}
	const float Scale = FMath::InvSqrt(SquareSum);
	return FVector2D(X * Scale, Y * Scale);
}

bool FVector2D::Normalize(float Tolerance)
{
	const float SquareSum = SizeSquared();
	if (SquareSum < Tolerance)
	{
		// A vector that is too short is set to zero here, unlike FVector::Normalize, which leaves
		// its value alone.
		X = 0.0f;
		Y = 0.0f;
		return false;
	}
	*this *= FMath::InvSqrt(SquareSum);
	return true;
}

FString FVector2D::ToString() const
{
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y);
}

bool FVector2D::InitFromString(const FString& InSourceString)
{
	// A separate value keeps this vector unchanged unless both X and Y are read.
	FVector2D Parsed;
	if (ParseNamedFloat(*InSourceString, TEXT("X="), Parsed.X) != ENamedValue::Found
		|| ParseNamedFloat(*InSourceString, TEXT("Y="), Parsed.Y) != ENamedValue::Found)
	{
		return false;
	}
	*this = Parsed;
	return true;
}
