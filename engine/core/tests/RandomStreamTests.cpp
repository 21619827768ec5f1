/*
 * Pins the random stream to exact numbers, so a change to its arithmetic or to the number of draws
 * a call takes shows up at once. A stream holds an initial seed and a current seed; each draw
 * advances the current one, and Reset goes back to the initial one. The tests compare that state
 * as well as the results, because one extra or missing draw would shift every later value.
 */
#include "Math/RandomStream.h"

#include <gtest/gtest.h>

namespace
{
// Seeds holds the state after each of the three draws, and Fractions the value that GetFraction
// derives from that same state.
struct FSequenceCase
{
	int32 Seed;
	uint32 Seeds[3];
	float Fractions[3];
};

class FRandomStreamSequenceTest : public ::testing::TestWithParam<FSequenceCase>
{
};

// Worked by hand: Seed' = Seed * 196314165 + 907633515 mod 2^32, fraction = (Seed' >> 9) / 2^23.
// For seed 0: Seed' = 907633515 = 0x3619636B, 0x3619636B >> 9 = 1772721, / 8388608 = 0.21132481.
TEST_P(FRandomStreamSequenceTest, FirstThreeDraws)
{
	const FSequenceCase& Case = GetParam();
	FRandomStream Fractions(Case.Seed);
	// The second stream is seeded through Initialize instead of the constructor, so both ways must
	// lead to the same sequence.
	FRandomStream Unsigned;
	Unsigned.Initialize(Case.Seed);
	for (int32 Draw = 0; Draw < 3; ++Draw)
	{
		SCOPED_TRACE(Draw);
		// Exact comparison works because a 23-bit integer divided by 2^23 fits a float without
		// rounding. The draw must come before the seed check on the next line, which reads the
		// advanced state.
		EXPECT_EQ(Fractions.GetFraction(), Case.Fractions[Draw]);
		EXPECT_EQ(Fractions.GetCurrentSeed(), static_cast<int32>(Case.Seeds[Draw]));
		EXPECT_EQ(Unsigned.GetUnsignedInt(), Case.Seeds[Draw]);
	}
	EXPECT_EQ(Fractions.GetInitialSeed(), Case.Seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FRandomStreamSequenceTest, ::testing::Values(
	FSequenceCase{0, {0x3619636Bu, 0x9D6F2492u, 0xF50D3DA5u}, {1772721.0f / 8388608.0f, 5158802.0f / 8388608.0f, 8029854.0f / 8388608.0f}},
	FSequenceCase{1, {0x41CCE7A0u, 0x51D3D78Bu, 0x1149AF32u}, {2156147.0f / 8388608.0f, 2681323.0f / 8388608.0f, 566487.0f / 8388608.0f}},
	FSequenceCase{42, {0x218D141Du, 0x35F4816Cu, 0x96F7DEC7u}, {1099402.0f / 8388608.0f, 1768000.0f / 8388608.0f, 4946927.0f / 8388608.0f}},
	// A negative seed is kept as its 32-bit pattern, 0xFFFFFFFF.
	FSequenceCase{-1, {0x2A65DF36u, 0xE90A7199u, 0xD8D0CC18u}, {1389295.0f / 8388608.0f, 7636280.0f / 8388608.0f, 7104614.0f / 8388608.0f}},
	FSequenceCase{10000, {0x4A75B9BBu, 0x3AFE4322u, 0xEE20D175u}, {2439900.0f / 8388608.0f, 1933089.0f / 8388608.0f, 7802984.0f / 8388608.0f}}));

TEST(FRandomStream, ResetRepeatsTheSequence)
{
	FRandomStream Stream(12345);
	const float First = Stream.FRand();
	const float Second = Stream.FRand();
	Stream.Reset();
	EXPECT_EQ(Stream.GetCurrentSeed(), 12345);
	EXPECT_EQ(Stream.FRand(), First);
	EXPECT_EQ(Stream.FRand(), Second);
	EXPECT_EQ(FRandomStream().GetInitialSeed(), 0);
}

// The fraction is about 0.53128, so 10 to 20 gives about 15.3128, and 20 to 10 gives about
// 14.6872.
TEST(FRandomStream, FRandRangeTakesOneStep)
{
	// Seed 7: first seed 0x880200DE (7 * 196314165 + 907633515 mod 2^32), fraction 4456704 / 2^23.
	const float F = 4456704.0f / 8388608.0f;
	FRandomStream Stream(7);
	EXPECT_FLOAT_EQ(Stream.FRandRange(10.0f, 20.0f), 10.0f + 10.0f * F);

	// Min > Max: between them, Min included. Same first draw.
	Stream.Initialize(7);
	EXPECT_FLOAT_EQ(Stream.FRandRange(20.0f, 10.0f), 20.0f - 10.0f * F);

	// Min == Max: that value, and the stream still advances by one step.
	Stream.Initialize(7);
	EXPECT_EQ(Stream.FRandRange(3.5f, 3.5f), 3.5f);
	// A reference stream that has drawn exactly once shows that the equal-bounds call advanced the
	// state by one step.
	FRandomStream Reference(7);
	Reference.FRand();
	EXPECT_EQ(Stream.GetCurrentSeed(), Reference.GetCurrentSeed());
	EXPECT_EQ(Stream.FRand(), Reference.FRand());
}

// The first bound is included and the second excluded in either order: [-2, 5) upwards and (-2, 5]
// downwards.
TEST(FRandomStream, FRandRangeBoundsOverManyDraws)
{
	FRandomStream Stream(99);
	for (int32 Draw = 0; Draw < 10000; ++Draw)
	{
		const float Up = Stream.FRandRange(-2.0f, 5.0f);
		ASSERT_GE(Up, -2.0f);
		ASSERT_LT(Up, 5.0f);
		const float Down = Stream.FRandRange(5.0f, -2.0f);
		ASSERT_LE(Down, 5.0f);
		ASSERT_GT(Down, -2.0f);
	}
}

TEST(FRandomStream, RandRange)
{
	// Seed 42 fractions 0.131, 0.211, 0.590, 0.595, 0.747: trunc(f * 10) = 1, 2, 5, 5, 7.
	FRandomStream Stream(42);
	const int32 Expected[] = {1, 2, 5, 5, 7};
	for (const int32 Value : Expected)
	{
		EXPECT_EQ(Stream.RandRange(0, 9), Value);
	}
	// Offsets by Min.
	Stream.Reset();
	// -5 to 4 holds ten values, so the first draw gives trunc(0.131 * 10) = 1, and -5 + 1 = -4.
	EXPECT_EQ(Stream.RandRange(-5, 4), -4);

	// A one-value range still takes its draw (trunc(f * 1) = 0); an empty one gives Min without.
	Stream.Reset();
	EXPECT_EQ(Stream.RandRange(3, 3), 3);
	EXPECT_EQ(Stream.GetCurrentSeed(), static_cast<int32>(0x218D141Du));
	EXPECT_EQ(Stream.RandRange(5, 1), 5);
	EXPECT_EQ(Stream.RandHelper(0), 0);
	// Still the seed left by the one-value range, so neither the empty range nor RandHelper(0)
	// took a draw.
	EXPECT_EQ(Stream.GetCurrentSeed(), static_cast<int32>(0x218D141Du));
}

TEST(FRandomStream, UnitVectorsHaveUnitLength)
{
	FRandomStream Stream(5);
	for (int32 Draw = 0; Draw < 1000; ++Draw)
	{
		const FVector V = Stream.GetUnitVector();
		ASSERT_NEAR(V.Size(), 1.0f, 1e-5f);
	}
	// Equal seeds must give exactly the same vector, hence no tolerance here.
	FRandomStream Again(5);
	FRandomStream Same(5);
	EXPECT_EQ(Again.VRand(), Same.VRand());
}
}
