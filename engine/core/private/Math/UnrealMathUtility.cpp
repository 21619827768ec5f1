/*
 * Holds scalar conversion, frame-by-frame interpolation, range mapping and random numbers. The
 * interpolation functions are meant to be called repeatedly with the previous result as Current,
 * and they return Target itself once the gap is tiny. The random functions all draw from the C
 * library's std::rand, so they share its sequence and its seed.
 */
#include "Math/UnrealMathUtility.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <cstdlib>

int32 FMath::TruncToInt(float F)
{
	// A plain cast of NaN or of a value beyond the int32 range is undefined.
	if (IsNaN(F))
	{
		return 0;
	}
	// The largest int32 has no exact float form, so the test uses 2147483648, the first float
	// above the range.
	if (F >= 2147483648.0f)
	{
		return 2147483647;
	}
	if (F <= -2147483648.0f)
	{
		// Written as a subtraction because 2147483648 does not fit in an int literal.
		return -2147483647 - 1;
	}
	return static_cast<int32>(F);
}

float FMath::FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const float Dist = Target - Current;
	if (Square(Dist) < SMALL_NUMBER)
	{
		return Target;
	}
	// Covers a fraction of the remaining gap, so the motion slows near the target: from 0 to 100
	// with speed 2 and steps of 0.1 it gives 20, then 36. The clamp stops a long frame from
	// overshooting.
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

float FMath::FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	const float Dist = Target - Current;
	if (Square(Dist) < SMALL_NUMBER)
	{
		return Target;
	}
	const float Step = InterpSpeed * DeltaTime;
	// Moves by at most Step, so the speed does not fall off near the target. A speed of 0 stays at
	// Current, where FInterpTo would jump to Target.
	return Current + Clamp(Dist, -Step, Step);
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	// Both sides are squared, so the snap distance is KINDA_SMALL_NUMBER itself.
	if (Dist.SizeSquared() < Square(KINDA_SMALL_NUMBER))
	{
		return Target;
	}
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const FVector2D Dist = Target - Current;
	if (Dist.SizeSquared() < Square(KINDA_SMALL_NUMBER))
	{
		return Target;
	}
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	// Normalizing the difference picks the shorter way round: from 350 to 10 it is 20, not -340.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	return (Current + Delta * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f)).GetNormalized();
}

float FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	const float Divisor = InputRange.Y - InputRange.X;
	// An empty input range acts as a step at its end instead of dividing by zero. A reversed range
	// works too: 2.5 in 10 to 0 gives 0.75.
	const float Pct = IsNearlyZero(Divisor) ? (Value >= InputRange.Y ? 1.0f : 0.0f) : (Value - InputRange.X) / Divisor;
	return Lerp(OutputRange.X, OutputRange.Y, Clamp(Pct, 0.0f, 1.0f));
}

int32 FMath::Rand()
{
	return std::rand();
}

float FMath::FRand()
{
	// 24 random bits over 2^24: every value is exact and below 1.
	return static_cast<float>(Rand() & 0x00ffffff) / 16777216.0f;
}

int32 FMath::RandHelper(int32 A)
{
	return A > 0 ? Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0;
}

int32 FMath::RandRange(int32 Min, int32 Max)
{
	// Both ends are included, and the count can exceed int32, hence int64. For 1 to 6 it is 6, and
	// a draw of 0.99 gives offset 5 and result 6.
	const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
	if (Range <= 0)
	{
		return Min;
	}
	const int64 Offset = static_cast<int64>(static_cast<double>(FRand()) * static_cast<double>(Range));
	return static_cast<int32>(Min + (Offset < Range ? Offset : Range - 1));
}

float FMath::FRandRange(float InMin, float InMax)
{
	return InMin + (InMax - InMin) * FRand();
}
