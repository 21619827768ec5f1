// FMath: scalar maths, interpolation and the process-wide (unseeded) random numbers.
#pragma once

#include "HAL/Platform.h"
#include "Math/MathFwd.h"

#include <cmath>

#define PI (3.1415926535897932f)
#define HALF_PI (1.57079632679f)
#define SMALL_NUMBER (1.e-8f)
#define KINDA_SMALL_NUMBER (1.e-4f)
#define BIG_NUMBER (3.4e+38f)

struct FMath
{
	template <typename T>
	static constexpr FORCEINLINE T Abs(const T A) { return A >= T(0) ? A : -A; }
	template <typename T>
	static constexpr FORCEINLINE T Min(const T A, const T B) { return A <= B ? A : B; }
	template <typename T>
	static constexpr FORCEINLINE T Max(const T A, const T B) { return A >= B ? A : B; }
	// Min when X is below it, else Max when X is not below Max; so a NaN gives Max.
	template <typename T>
	static constexpr FORCEINLINE T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <typename T>
	static constexpr FORCEINLINE T Square(const T A) { return A * A; }

	static FORCEINLINE float Sqrt(float Value) { return std::sqrt(Value); }
	static FORCEINLINE float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	static FORCEINLINE float Sin(float Value) { return std::sin(Value); }
	static FORCEINLINE float Cos(float Value) { return std::cos(Value); }
	static FORCEINLINE float Tan(float Value) { return std::tan(Value); }
	static FORCEINLINE float Atan2(float Y, float X) { return std::atan2(Y, X); }
	// Inputs are clamped to [-1, 1], so rounding just past the domain does not give NaN.
	static FORCEINLINE float Acos(float Value) { return std::acos(Clamp(Value, -1.0f, 1.0f)); }
	static FORCEINLINE float Asin(float Value) { return std::asin(Clamp(Value, -1.0f, 1.0f)); }
	static FORCEINLINE void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	// A divisor within SMALL_NUMBER of zero gives 0 rather than NaN.
	static FORCEINLINE float Fmod(float X, float Y)
	{
		return Abs(Y) <= SMALL_NUMBER ? 0.0f : std::fmod(X, Y);
	}

	// Float to int conversions saturate at the int32 range; NaN gives 0.
	static int32 TruncToInt(float F);
	static FORCEINLINE int32 FloorToInt(float F) { return TruncToInt(std::floor(F)); }
	static FORCEINLINE float FloorToFloat(float F) { return std::floor(F); }
	static FORCEINLINE int32 CeilToInt(float F) { return TruncToInt(std::ceil(F)); }
	// Halves round up: RoundToInt(-1.5) is -1.
	static FORCEINLINE int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }

	static FORCEINLINE bool IsNaN(float A) { return std::isnan(A); }
	static FORCEINLINE bool IsFinite(float A) { return std::isfinite(A); }
	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}

	template <typename T, typename U>
	static FORCEINLINE T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}
	template <typename T>
	static FORCEINLINE auto DegreesToRadians(const T& DegVal) -> decltype(DegVal * (PI / 180.f))
	{
		return DegVal * (PI / 180.f);
	}
	template <typename T>
	static FORCEINLINE auto RadiansToDegrees(const T& RadVal) -> decltype(RadVal * (180.f / PI))
	{
		return RadVal * (180.f / PI);
	}

	// Moves Current toward Target by a share DeltaTime * InterpSpeed (at most all) of the way.
	// A speed of zero or less, or a squared distance below SMALL_NUMBER, gives Target.
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	// Moves by at most InterpSpeed * DeltaTime; lands exactly on Target once the squared
	// distance is below SMALL_NUMBER.
	static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	// FInterpTo on vectors, except that the snap to Target happens once the remaining distance is
	// below KINDA_SMALL_NUMBER.
	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed);
	// Interpolates along the shortest way round each axis; the result is normalised.
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);

	// Where Value lies in the input range, as a share clamped to [0, 1], mapped onto the output
	// range. An empty input range maps values at or above it to the output's end, others to its start.
	static float GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);

	// Process-wide random numbers, unseeded; use FRandomStream where results must repeat.
	static int32 Rand();
	// Uniform in [0, 1).
	static float FRand();
	// Uniform in [0, A - 1]; 0 when A <= 0.
	static int32 RandHelper(int32 A);
	// Uniform in [Min, Max], both included; Min when Max < Min.
	static int32 RandRange(int32 Min, int32 Max);
	static float FRandRange(float InMin, float InMax);
};
