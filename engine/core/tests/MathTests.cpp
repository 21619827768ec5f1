#include "MathTestHelpers.h"

#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct FInterpCase
{
	float Current;
	float Target;
	float DeltaTime;
	float Speed;
	float Expected;
};

// Expected values worked out by hand from the engine's formulas.
class FInterpToTest : public ::testing::TestWithParam<FInterpCase>
{
};

TEST_P(FInterpToTest, MatchesHandComputedValue)
{
	const FInterpCase& Case = GetParam();
	EXPECT_FLOAT_EQ(FMath::FInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FInterpToTest, ::testing::Values(
	FInterpCase{0.0f, 10.0f, 0.1f, 5.0f, 5.0f},      // half of the way
	FInterpCase{2.0f, 4.0f, 0.25f, 2.0f, 3.0f},
	FInterpCase{0.0f, 10.0f, 0.5f, 5.0f, 10.0f},     // share clamped to 1
	FInterpCase{0.0f, 10.0f, -1.0f, 1.0f, 0.0f},     // share clamped to 0
	FInterpCase{0.0f, 10.0f, 0.1f, 0.0f, 10.0f},     // speed 0: target
	FInterpCase{3.0f, -7.0f, 0.1f, -2.0f, -7.0f},    // negative speed: target
	FInterpCase{0.0f, 2e-4f, 0.5f, 1.0f, 1e-4f}));   // D^2 = 4e-8, not snapped

TEST(FInterpTo, TinyDistanceLandsExactlyOnTarget)
{
	// D = 5e-5, D^2 = 2.5e-9 < 1e-8.
	const float Target = 1.00005f;
	EXPECT_EQ(FMath::FInterpTo(1.0f, Target, 0.1f, 1.0f), Target);
}

class FInterpConstantToTest : public ::testing::TestWithParam<FInterpCase>
{
};

TEST_P(FInterpConstantToTest, MatchesHandComputedValue)
{
	const FInterpCase& Case = GetParam();
	EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FInterpConstantToTest, ::testing::Values(
	FInterpCase{0.0f, 10.0f, 0.1f, 20.0f, 2.0f},     // step 2
	FInterpCase{10.0f, 0.0f, 0.5f, 4.0f, 8.0f},      // step 2 downwards
	FInterpCase{0.0f, 10.0f, 1.0f, 20.0f, 10.0f},    // step 20 > distance
	FInterpCase{0.9f, 1.0f, 0.1f, 0.5f, 0.95f},
	FInterpCase{0.0f, 10.0f, 0.1f, 0.0f, 0.0f},      // speed 0: no step at all
	// A negative speed gives Clamp(D, 2, -2) = -2 (X is below neither bound, so the upper one):
	// the value moves away from the target, as the plain formula says.
	FInterpCase{0.0f, 10.0f, 1.0f, -2.0f, -2.0f}));

TEST(FInterpConstantTo, TinyDistanceLandsExactlyOnTarget)
{
	// 1 - 0.99995 = 5e-5, squared 2.5e-9 < 1e-8: a fade back ends on exactly 1.0.
	EXPECT_EQ(FMath::FInterpConstantTo(0.99995f, 1.0f, 0.016f, 0.5f), 1.0f);
	// Even with speed 0 the snap happens first.
	EXPECT_EQ(FMath::FInterpConstantTo(0.99995f, 1.0f, 0.016f, 0.0f), 1.0f);
}

TEST(FInterpConstantTo, RepeatedStepsReachTargetExactly)
{
	float Value = 0.0f;
	for (int32 Frame = 0; Frame < 200 && Value != 1.0f; ++Frame)
	{
		Value = FMath::FInterpConstantTo(Value, 1.0f, 1.0f / 60.0f, 2.0f);
	}
	EXPECT_EQ(Value, 1.0f);
}

struct FVector2DInterpCase
{
	FVector2D Current;
	FVector2D Target;
	float DeltaTime;
	float Speed;
	FVector2D Expected;
};

class Vector2DInterpToTest : public ::testing::TestWithParam<FVector2DInterpCase>
{
};

TEST_P(Vector2DInterpToTest, MatchesHandComputedValue)
{
	const FVector2DInterpCase& Case = GetParam();
	const FVector2D Result = FMath::Vector2DInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed);
	EXPECT_FLOAT_EQ(Result.X, Case.Expected.X);
	EXPECT_FLOAT_EQ(Result.Y, Case.Expected.Y);
}

INSTANTIATE_TEST_SUITE_P(Cases, Vector2DInterpToTest, ::testing::Values(
	FVector2DInterpCase{{0.0f, 0.0f}, {10.0f, 20.0f}, 0.1f, 5.0f, {5.0f, 10.0f}},
	FVector2DInterpCase{{-4.0f, 8.0f}, {4.0f, 0.0f}, 0.25f, 1.0f, {-2.0f, 6.0f}},
	FVector2DInterpCase{{0.0f, 0.0f}, {10.0f, 0.0f}, 2.0f, 1.0f, {10.0f, 0.0f}},      // share clamped to 1
	FVector2DInterpCase{{1.0f, 2.0f}, {3.0f, 4.0f}, 0.1f, 0.0f, {3.0f, 4.0f}},        // speed 0: target
	FVector2DInterpCase{{1.0f, 2.0f}, {3.0f, 4.0f}, 0.1f, -1.0f, {3.0f, 4.0f}},       // negative speed: target
	FVector2DInterpCase{{1.0f, 1.0f}, {1.00005f, 1.0f}, 0.1f, 1.0f, {1.00005f, 1.0f}}, // distance 5e-5: target
	// Distance 5e-3 is not below 1e-4, so no snap: half of the way.
	FVector2DInterpCase{{0.0f, 0.0f}, {0.005f, 0.0f}, 0.5f, 1.0f, {0.0025f, 0.0f}}));

TEST(FMath, ClampKeepsOrdinarySemantics)
{
	EXPECT_EQ(FMath::Clamp(5, 1, 90), 5);
	EXPECT_EQ(FMath::Clamp(-3, 1, 90), 1);
	EXPECT_EQ(FMath::Clamp(100, 1, 90), 90);
	// NaN is below nothing: it comes out as the upper bound, so callers test IsNaN themselves.
	EXPECT_EQ(FMath::Clamp(std::numeric_limits<float>::quiet_NaN(), 1.0f, 90.0f), 90.0f);
}

TEST(FMath, RoundingTable)
{
	struct FCase
	{
		float Value;
		int32 Floor;
		int32 Ceil;
		int32 Round;
		int32 Trunc;
	};
	const FCase Cases[] = {
		{1.2f, 1, 2, 1, 1},
		{-1.2f, -2, -1, -1, -1},
		{2.5f, 2, 3, 3, 2},
		{-1.5f, -2, -1, -1, -1},
		{-0.5f, -1, 0, 0, 0},
		{7.0f, 7, 7, 7, 7},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor);
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil);
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round);
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc);
	}
	EXPECT_EQ(FMath::FloorToFloat(-1.5f), -2.0f);
}

TEST(FMath, ConversionsOfUnrepresentableValuesSaturate)
{
	EXPECT_EQ(FMath::TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
	EXPECT_EQ(FMath::FloorToInt(1e20f), std::numeric_limits<int32>::max());
	EXPECT_EQ(FMath::CeilToInt(-1e20f), std::numeric_limits<int32>::min());
	EXPECT_EQ(FMath::RoundToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int32>::max());
}

TEST(FMath, FmodByZeroGivesZero)
{
	EXPECT_FLOAT_EQ(FMath::Fmod(7.5f, 2.0f), 1.5f);
	EXPECT_FLOAT_EQ(FMath::Fmod(-7.5f, 2.0f), -1.5f);
	EXPECT_EQ(FMath::Fmod(7.5f, 0.0f), 0.0f);
}

TEST(FMath, InverseTrigonometryClampsItsInput)
{
	EXPECT_FLOAT_EQ(FMath::Acos(1.0000001f), 0.0f);
	EXPECT_FLOAT_EQ(FMath::Asin(-1.5f), -HALF_PI);
}

TEST(FMath, NearlyEqualAndAngles)
{
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.0f + 5e-9f));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0f, 1.001f));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.001f, 0.01f));
	EXPECT_TRUE(FMath::IsNearlyZero(-1e-9f));
	EXPECT_FALSE(FMath::IsNearlyZero(1e-6f));
	EXPECT_FLOAT_EQ(FMath::DegreesToRadians(180.0f), 3.14159265f);
	EXPECT_FLOAT_EQ(FMath::RadiansToDegrees(HALF_PI), 90.0f);
	EXPECT_FLOAT_EQ(FMath::Lerp(2.0f, 6.0f, 0.25f), 3.0f);
}

TEST(FMath, MappedRangeValueClamped)
{
	const FVector2D In(0.0f, 10.0f);
	const FVector2D Out(100.0f, 200.0f);
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(In, Out, 5.0f), 150.0f);
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(In, Out, -1.0f), 100.0f);
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(In, Out, 20.0f), 200.0f);
	// A reversed output range maps downwards.
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(In, FVector2D(1.0f, 0.0f), 2.5f), 0.75f);
	// An empty input range: at or above it gives the output's end, below it the start.
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(FVector2D(5.0f, 5.0f), Out, 5.0f), 200.0f);
	EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(FVector2D(5.0f, 5.0f), Out, 4.0f), 100.0f);
}

TEST(FMath, GlobalRandomNumbersStayInRange)
{
	for (int32 Draw = 0; Draw < 1000; ++Draw)
	{
		const float F = FMath::FRand();
		ASSERT_GE(F, 0.0f);
		ASSERT_LT(F, 1.0f);
		const int32 I = FMath::RandRange(-3, 4);
		ASSERT_GE(I, -3);
		ASSERT_LE(I, 4);
		const float R = FMath::FRandRange(2.0f, 3.0f);
		ASSERT_GE(R, 2.0f);
		ASSERT_LT(R, 3.0f);
	}
	EXPECT_EQ(FMath::RandRange(3, 3), 3);
	EXPECT_EQ(FMath::RandRange(5, 1), 5);
	EXPECT_EQ(FMath::RandHelper(0), 0);
	EXPECT_EQ(FMath::RandHelper(-4), 0);
}
}
