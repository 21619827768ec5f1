/*
 * Checks rotators from single angles up to whole rotations: wrapping of an axis, comparison,
 * arithmetic, rotation of vectors, conversion to quaternions and text. Expected values come from
 * tables worked out from the axis formulas, and inverse operations are run back to their input.
 * Angles are in degrees, in the order pitch, yaw, roll. Equals treats angles a full turn apart as
 * the same while == does not, so the choice of comparison decides what a test proves.
 */
#include "MathTestHelpers.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

namespace
{
// Clamped lies in [0, 360) and Normalized in (-180, 180]. For example, 270 stays 270 when clamped
// but normalizes to 270 - 360 = -90, and -180 gives 180 in both.
struct FAxisCase
{
	float Angle;
	float Clamped;
	float Normalized;
};

class FRotatorAxisTest : public ::testing::TestWithParam<FAxisCase>
{
};

TEST_P(FRotatorAxisTest, ClampAndNormalize)
{
	const FAxisCase& Case = GetParam();
	// Single precision: 360 - 0.0001 is 359.99990845, within 2e-5.
	EXPECT_NEAR(FRotator::ClampAxis(Case.Angle), Case.Clamped, 2e-5f);
	EXPECT_NEAR(FRotator::NormalizeAxis(Case.Angle), Case.Normalized, 2e-5f);
	// The bounds are checked apart from the values, because a result just outside the range, such
	// as -0.00001 for an expected 0, would pass the 2e-5 tolerance.
	EXPECT_GE(FRotator::ClampAxis(Case.Angle), 0.0f);
	EXPECT_LT(FRotator::ClampAxis(Case.Angle), 360.0f);
	EXPECT_GT(FRotator::NormalizeAxis(Case.Angle), -180.0f);
	EXPECT_LE(FRotator::NormalizeAxis(Case.Angle), 180.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, FRotatorAxisTest, ::testing::Values(
	FAxisCase{0.0f, 0.0f, 0.0f},
	FAxisCase{90.0f, 90.0f, 90.0f},
	FAxisCase{180.0f, 180.0f, 180.0f},
	FAxisCase{-180.0f, 180.0f, 180.0f},
	FAxisCase{181.0f, 181.0f, -179.0f},
	FAxisCase{270.0f, 270.0f, -90.0f},
	FAxisCase{-90.0f, 270.0f, -90.0f},
	FAxisCase{360.0f, 0.0f, 0.0f},
	FAxisCase{540.0f, 180.0f, 180.0f},
	FAxisCase{-540.0f, 180.0f, 180.0f},
	FAxisCase{720.5f, 0.5f, 0.5f},
	FAxisCase{-0.0001f, 359.9999f, -0.0001f},
	// 360 - 1e-6 rounds to 360 in single precision; the range is kept by giving 0.
	FAxisCase{-1e-6f, 0.0f, 0.0f}));

TEST(FRotator, NormalizedAndDenormalized)
{
	// One turn is taken off or added where needed: 270 - 360 = -90, -190 + 360 = 170 and 540 - 360
	// = 180. The denormalized form keeps the 270.
	const FRotator R(270.0f, -190.0f, 540.0f);
	EXPECT_TRUE(NearlyEqual(R.GetNormalized(), FRotator(-90.0f, 170.0f, 180.0f)));
	const FRotator Clamped = R.GetDenormalized();
	// Compared axis by axis, since Equals works modulo 360 and could not tell 270 from -90.
	EXPECT_FLOAT_EQ(Clamped.Pitch, 270.0f);
	EXPECT_FLOAT_EQ(Clamped.Yaw, 170.0f);
	EXPECT_FLOAT_EQ(Clamped.Roll, 180.0f);
	EXPECT_EQ(R.Clamp(), Clamped);
	FRotator InPlace = R;
	InPlace.Normalize();
	EXPECT_EQ(InPlace, R.GetNormalized());
}

TEST(FRotator, EqualsComparesModulo360)
{
	EXPECT_TRUE(FRotator(0.0f, 360.0f, -180.0f).Equals(FRotator(0.0f, 0.0f, 180.0f)));
	EXPECT_TRUE(FRotator(10.0f, 20.0f, 30.0f).Equals(FRotator(10.00005f, 20.0f, 30.0f)));
	EXPECT_FALSE(FRotator(10.0f, 20.0f, 30.0f).Equals(FRotator(10.0f, 21.0f, 30.0f)));
	// The inequality operator compares the raw components, so a full turn differs from zero here
	// although Equals would accept it.
	EXPECT_NE(FRotator(0.0f, 360.0f, 0.0f), FRotator::ZeroRotator);
	EXPECT_TRUE(FRotator(0.0f, 360.0f, -720.0f).IsZero());
	EXPECT_FALSE(FRotator(0.0f, 0.001f, 0.0f).IsZero());
	// 359.99999f rounds to 360 in single precision and wraps to 0. The roll of 0.00005 is within
	// the default tolerance, and the 0.001 below is not.
	EXPECT_TRUE(FRotator(0.0f, 359.99999f, 0.00005f).IsNearlyZero());
	EXPECT_FALSE(FRotator(0.0f, 0.001f, 0.0f).IsNearlyZero());
}

TEST(FRotator, Arithmetic)
{
	EXPECT_EQ(FRotator(10.0f, 20.0f, 30.0f) - FRotator(1.0f, 2.0f, 3.0f), FRotator(9.0f, 18.0f, 27.0f));
	EXPECT_EQ(FRotator(10.0f, 20.0f, 30.0f) + FRotator(1.0f, 2.0f, 3.0f), FRotator(11.0f, 22.0f, 33.0f));
	EXPECT_EQ(FRotator(10.0f, 20.0f, 30.0f) * 0.5f, FRotator(5.0f, 10.0f, 15.0f));
	EXPECT_EQ(FRotator(), FRotator::ZeroRotator);
	// Euler vectors are ordered roll, pitch, yaw, unlike the constructor's pitch, yaw, roll.
	EXPECT_EQ(FRotator(10.0f, 20.0f, 30.0f).Euler(), FVector(30.0f, 10.0f, 20.0f));
	EXPECT_EQ(FRotator::MakeFromEuler(FVector(30.0f, 10.0f, 20.0f)), FRotator(10.0f, 20.0f, 30.0f));
}

struct FForwardCase
{
	FRotator Rotation;
	FVector Forward;
};

class FRotatorVectorTest : public ::testing::TestWithParam<FForwardCase>
{
};

// For pitch 30 and yaw -60 this is (0.866 * 0.5, 0.866 * -0.866, 0.5) = (0.433, -0.75, 0.5),
// whatever the roll. A yaw of 420 acts as 60.
TEST_P(FRotatorVectorTest, ForwardAxis)
{
	EXPECT_TRUE(NearlyEqual(GetParam().Rotation.Vector(), GetParam().Forward, 1e-6f));
}

// (cos P cos Y, cos P sin Y, sin P); roll never moves the forward axis.
INSTANTIATE_TEST_SUITE_P(Table, FRotatorVectorTest, ::testing::Values(
	FForwardCase{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
	FForwardCase{{0.0f, 90.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
	FForwardCase{{90.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
	FForwardCase{{0.0f, 180.0f, 45.0f}, {-1.0f, 0.0f, 0.0f}},
	FForwardCase{{45.0f, 45.0f, 0.0f}, {0.5f, 0.5f, 0.70710678f}},
	FForwardCase{{30.0f, -60.0f, 77.0f}, {0.4330127f, -0.75f, 0.5f}},
	FForwardCase{{-30.0f, 420.0f, 0.0f}, {0.4330127f, 0.75f, -0.5f}}));

struct FUnrotateCase
{
	FRotator Rotation;
	FVector In;
	FVector Expected;
};

class FRotatorUnrotateTest : public ::testing::TestWithParam<FUnrotateCase>
{
};

// Each local component is the dot product of the input with one rotated axis. At yaw 90, (1, 2, 3)
// gives 2 along X, -1 along Y and 3 along Z. The axes are perpendicular unit vectors, so summing
// the components times their axes restores the input.
TEST_P(FRotatorUnrotateTest, ProjectsOntoTheAxes)
{
	const FUnrotateCase& Case = GetParam();
	const FVector Local = Case.Rotation.UnrotateVector(Case.In);
	EXPECT_TRUE(NearlyEqual(Local, Case.Expected, 1e-3f));
	// RotateVector undoes it.
	EXPECT_TRUE(NearlyEqual(Case.Rotation.RotateVector(Local), Case.In, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Table, FRotatorUnrotateTest, ::testing::Values(
	// Yaw 90: X = (0,1,0), Y = (-1,0,0), Z = (0,0,1).
	FUnrotateCase{{0.0f, 90.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {2.0f, -1.0f, 3.0f}},
	// Moving along +Y while facing +Y is all forward speed.
	FUnrotateCase{{0.0f, 90.0f, 0.0f}, {0.0f, 300.0f, 0.0f}, {300.0f, 0.0f, 0.0f}},
	// Roll 90: Y = (0,0,-1), Z = (0,1,0).
	FUnrotateCase{{0.0f, 0.0f, 90.0f}, {1.0f, 2.0f, 3.0f}, {1.0f, -3.0f, 2.0f}},
	// Pitch 90: X = (0,0,1), Z = (-1,0,0).
	FUnrotateCase{{90.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {3.0f, 2.0f, -1.0f}},
	// The axes from the rotation formula, evaluated in double precision.
	FUnrotateCase{{30.0f, 45.0f, 60.0f}, {100.0f, 0.0f, 50.0f}, {86.237244f, -42.236717f, -57.264278f}}));

TEST(FRotator, RotateVectorMatchesFormula)
{
	// V.X * X + V.Y * Y + V.Z * Z over the axes of (30, 45, 60), in double precision.
	EXPECT_TRUE(NearlyEqual(FRotator(30.0f, 45.0f, 60.0f).RotateVector(FVector(100.0f, 0.0f, 50.0f)),
		FVector(21.779787f, 83.017031f, 71.650635f), 1e-3f));
}

TEST(FRotator, QuaternionAgreesWithRotationMatrix)
{
	const FRotator Rotators[] = {{0.0f, 90.0f, 0.0f}, {30.0f, 45.0f, 60.0f}, {-45.0f, 170.0f, -90.0f}, {89.0f, -30.0f, 10.0f}, {10.0f, 400.0f, -20.0f}};
	const FVector Probe(1.0f, -2.0f, 3.0f);
	for (const FRotator& R : Rotators)
	{
		const FQuat Q = R.Quaternion();
		EXPECT_NEAR(Q.Size(), 1.0f, 1e-6f);
		EXPECT_TRUE(NearlyEqual(Q.RotateVector(Probe), R.RotateVector(Probe), 1e-4f)) << "for " << R;
		EXPECT_TRUE(NearlyEqual(Q.UnrotateVector(Probe), R.UnrotateVector(Probe), 1e-4f)) << "for " << R;
		EXPECT_TRUE(NearlyEqual(Q.Vector(), R.Vector(), 1e-6f)) << "for " << R;
		EXPECT_TRUE(NearlyEqual(FRotator(Q), R, 1e-3f)) << "for " << R;
	}
}

TEST(FRotator, TextForm)
{
	EXPECT_STREQ(*FRotator(10.0f, -20.5f, 0.0f).ToString(), TEXT("P=10.000000 Y=-20.500000 R=0.000000"));
	FRotator Parsed;
	EXPECT_TRUE(Parsed.InitFromString(TEXT("P=1 Y=2 R=3")));
	EXPECT_EQ(Parsed, FRotator(1.0f, 2.0f, 3.0f));
	// These angles are exact in binary and need no more than six decimals, so printing and parsing
	// returns them unchanged and == can be used.
	EXPECT_TRUE(Parsed.InitFromString(FRotator(-45.25f, 170.0f, 0.5f).ToString()));
	EXPECT_EQ(Parsed, FRotator(-45.25f, 170.0f, 0.5f));
	EXPECT_FALSE(Parsed.InitFromString(TEXT("P=1 Y=2")));
	EXPECT_FALSE(Parsed.InitFromString(TEXT("P=1 Y=2 R=x")));
	// A failed parse leaves the old value whole, even when P and Y were readable and only R was
	// not.
	EXPECT_EQ(Parsed, FRotator(-45.25f, 170.0f, 0.5f));
}
}
