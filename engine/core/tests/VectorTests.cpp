/*
 * Checks the vector and integer point types: arithmetic, lengths, normalising, tolerant
 * comparison, conversion to a rotation, and text. Exact equality is used where inputs and results
 * have exact float values, and a tolerance where roots, trigonometry or decimal fractions are
 * involved. In these types | is the dot product and ^ the cross product, and their low precedence
 * in C++ calls for parentheses in larger expressions. Failed operations must leave the vector as
 * it was.
 */
#include "MathTestHelpers.h"

#include "Math/IntPoint.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

namespace
{
TEST(FVector, ArithmeticAndProducts)
{
	const FVector A(1.0f, 2.0f, 3.0f);
	const FVector B(4.0f, -5.0f, 6.0f);
	EXPECT_EQ(A + B, FVector(5.0f, -3.0f, 9.0f));
	EXPECT_EQ(A - B, FVector(-3.0f, 7.0f, -3.0f));
	EXPECT_EQ(A * B, FVector(4.0f, -10.0f, 18.0f));
	EXPECT_EQ(A * 2.0f, FVector(2.0f, 4.0f, 6.0f));
	EXPECT_EQ(2.0f * A, FVector(2.0f, 4.0f, 6.0f));
	EXPECT_EQ(B / 2.0f, FVector(2.0f, -2.5f, 3.0f));
	EXPECT_EQ(-A, FVector(-1.0f, -2.0f, -3.0f));
	// 4 - 10 + 18
	EXPECT_EQ(A | B, 12.0f);
	EXPECT_EQ(FVector::DotProduct(A, B), 12.0f);
	// (2*6 - 3*-5, 3*4 - 1*6, 1*-5 - 2*4)
	EXPECT_EQ(A ^ B, FVector(27.0f, 6.0f, -13.0f));
	// Fixes the handedness of the axes: forward cross right is up, and swapping the operands would
	// give down.
	EXPECT_EQ(FVector::CrossProduct(FVector::ForwardVector, FVector::RightVector), FVector::UpVector);
	EXPECT_EQ(A[0], 1.0f);
	EXPECT_EQ(A[2], 3.0f);
}

TEST(FVector, SizesAndDistances)
{
	// 9 + 16 + 144 = 169, whose root is 13. The 2D forms leave out Z: 9 + 16 = 25, root 5.
	const FVector V(3.0f, 4.0f, 12.0f);
	EXPECT_FLOAT_EQ(V.Size(), 13.0f);
	EXPECT_FLOAT_EQ(V.SizeSquared(), 169.0f);
	EXPECT_FLOAT_EQ(V.Size2D(), 5.0f);
	EXPECT_FLOAT_EQ(V.SizeSquared2D(), 25.0f);
	// The difference is (3,4,12), the same lengths as above.
	EXPECT_FLOAT_EQ(FVector::Dist(FVector(1.0f, 1.0f, 1.0f), FVector(4.0f, 5.0f, 13.0f)), 13.0f);
	EXPECT_FLOAT_EQ(FVector::DistSquared(FVector::ZeroVector, V), 169.0f);
	// Z differs by 107 here and must not count.
	EXPECT_FLOAT_EQ(FVector::Dist2D(FVector(1.0f, 1.0f, 100.0f), FVector(4.0f, 5.0f, -7.0f)), 5.0f);
	EXPECT_EQ(FVector(-1.0f, 2.0f, -3.0f).GetAbs(), FVector(1.0f, 2.0f, 3.0f));
	// The largest signed component, so 2 wins although -3 has the greater magnitude.
	EXPECT_EQ(FVector(-1.0f, 2.0f, -3.0f).GetMax(), 2.0f);
}

TEST(FVector, SafeNormalTable)
{
	struct FCase
	{
		FVector In;
		FVector Expected;
	};
	const FCase Cases[] = {
		{{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
		{{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
		{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
		// Squared length 1e-10 < 1e-8: zero.
		{{1e-5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
		// Squared length 4e-8 >= 1e-8: still normalised.
		{{2e-4f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(NearlyEqual(Case.In.GetSafeNormal(), Case.Expected, 1e-6f)) << "for " << Case.In;
	}
	// Z is dropped before the length is taken: (3,4) has length 5. A vector along Z alone
	// therefore has nothing left and gives zero.
	EXPECT_TRUE(NearlyEqual(FVector(3.0f, 4.0f, 7.0f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.0f), 1e-6f));
	EXPECT_EQ(FVector(0.0f, 0.0f, 7.0f).GetSafeNormal2D(), FVector::ZeroVector);
}

TEST(FVector, NormalizeLeavesTooShortVectorsAlone)
{
	FVector V(0.0f, 5.0f, 0.0f);
	EXPECT_TRUE(V.Normalize());
	EXPECT_EQ(V, FVector(0.0f, 1.0f, 0.0f));
	FVector Tiny(1e-5f, 0.0f, 0.0f);
	// The squared length is 1e-10. GetSafeNormal returns zero for this vector, but Normalize
	// returns false and keeps the old value, so callers who need a unit vector must check the
	// result.
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-5f, 0.0f, 0.0f));
}

TEST(FVector, ZeroAndEquality)
{
	// The tolerance applies to each component: 5e-5 is within it, and a single 2e-4 is enough to
	// fail.
	EXPECT_TRUE(FVector(5e-5f, -5e-5f, 0.0f).IsNearlyZero());
	EXPECT_FALSE(FVector(5e-5f, 0.0f, 2e-4f).IsNearlyZero());
	EXPECT_TRUE(FVector::ZeroVector.IsZero());
	// IsZero is exact, with no tolerance at all.
	EXPECT_FALSE(FVector(0.0f, 1e-30f, 0.0f).IsZero());
	// The default tolerance accepts a difference of 5e-5 and rejects 0.001; an explicit 0.01
	// accepts the latter.
	EXPECT_TRUE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.00005f, 2.0f, 2.99995f)));
	EXPECT_FALSE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.001f, 2.0f, 3.0f)));
	EXPECT_TRUE(FVector(1.0f, 2.0f, 3.0f).Equals(FVector(1.001f, 2.0f, 3.0f), 0.01f));
	EXPECT_NE(FVector(1.0f, 2.0f, 3.0f), FVector(1.0f, 2.0f, 3.5f));
}

TEST(FVector, RotationPointsForwardAxisAlongVector)
{
	// A direction fixes pitch and yaw but says nothing about roll, which is expected to be 0.
	EXPECT_TRUE(NearlyEqual(FVector(1.0f, 1.0f, 0.0f).Rotation(), FRotator(0.0f, 45.0f, 0.0f)));
	// Straight down has no horizontal part to take a yaw from, so yaw is 0.
	EXPECT_TRUE(NearlyEqual(FVector(0.0f, 0.0f, -3.0f).Rotation(), FRotator(-90.0f, 0.0f, 0.0f)));
	// atan2(1, sqrt 2) = 35.26439 degrees.
	EXPECT_TRUE(NearlyEqual(FVector(1.0f, -1.0f, 1.0f).Rotation(), FRotator(35.26439f, -45.0f, 0.0f)));
}

TEST(FVector, TextForm)
{
	EXPECT_STREQ(*FVector(1.0f, -2.5f, 1234.5678f).ToString(), TEXT("X=1.000 Y=-2.500 Z=1234.568"));

	FVector Parsed;
	EXPECT_TRUE(Parsed.InitFromString(TEXT("X=1.5 Y=-2 Z=3e2")));
	EXPECT_EQ(Parsed, FVector(1.5f, -2.0f, 300.0f));
	// The round trip is exact only because these values need no more than three decimals, which is
	// what ToString writes.
	EXPECT_TRUE(Parsed.InitFromString(FVector(0.25f, 0.5f, -8.0f).ToString()));
	EXPECT_EQ(Parsed, FVector(0.25f, 0.5f, -8.0f));

	// The last entry shows that X= must not be found inside a longer key such as AX=.
	const TCHAR* Bad[] = {TEXT(""), TEXT("X=1 Y=2"), TEXT("X=1 Y=two Z=3"), TEXT("1 2 3"), TEXT("AX=1 Y=2 Z=3")};
	for (const TCHAR* Text : Bad)
	{
		// Some of these inputs have a readable X and Y, yet nothing may be written until all three
		// components have parsed.
		FVector Unchanged(7.0f, 8.0f, 9.0f);
		EXPECT_FALSE(Unchanged.InitFromString(Text)) << "for \"" << Text << "\"";
		EXPECT_EQ(Unchanged, FVector(7.0f, 8.0f, 9.0f));
	}
}

TEST(FVector2D, ArithmeticAndSize)
{
	const FVector2D A(3.0f, 4.0f);
	EXPECT_FLOAT_EQ(A.Size(), 5.0f);
	EXPECT_FLOAT_EQ(A.SizeSquared(), 25.0f);
	EXPECT_EQ(A + FVector2D(1.0f, 1.0f), FVector2D(4.0f, 5.0f));
	EXPECT_EQ(A - FVector2D::UnitVector, FVector2D(2.0f, 3.0f));
	EXPECT_EQ(A * 2.0f, FVector2D(6.0f, 8.0f));
	EXPECT_EQ(A / 2.0f, FVector2D(1.5f, 2.0f));
	EXPECT_EQ(A | FVector2D(2.0f, -1.0f), 2.0f);
	// In 2D the cross product is a single number: 3 * -1 - 4 * 2 = -11.
	EXPECT_EQ(A ^ FVector2D(2.0f, -1.0f), -11.0f);
	EXPECT_TRUE(NearlyEqual(A.GetSafeNormal(), FVector2D(0.6f, 0.8f), 1e-6f));
	EXPECT_EQ(FVector2D(1e-5f, 0.0f).GetSafeNormal(), FVector2D::ZeroVector);
	EXPECT_TRUE(A.Equals(FVector2D(3.00005f, 3.99995f)));
	EXPECT_FALSE(A.Equals(FVector2D(3.01f, 4.0f)));
}

TEST(FVector2D, TextFormAndIntPoint)
{
	EXPECT_STREQ(*FVector2D(1.0f, 2.0f).ToString(), TEXT("X=1.000 Y=2.000"));
	FVector2D Parsed;
	EXPECT_TRUE(Parsed.InitFromString(TEXT("X=2.5 Y=-3")));
	EXPECT_EQ(Parsed, FVector2D(2.5f, -3.0f));
	EXPECT_FALSE(Parsed.InitFromString(TEXT("X=2.5")));
	EXPECT_EQ(Parsed, FVector2D(2.5f, -3.0f));

	// Halves round up.
	EXPECT_EQ(FVector2D(1.5f, -1.5f).IntPoint(), FIntPoint(2, -1));
	EXPECT_EQ(FVector2D(FIntPoint(1920, 1080)), FVector2D(1920.0f, 1080.0f));
}

TEST(FIntPoint, Arithmetic)
{
	EXPECT_EQ(FIntPoint::ZeroValue, FIntPoint(0, 0));
	EXPECT_EQ(FIntPoint(1, 2) + FIntPoint(3, 4), FIntPoint(4, 6));
	EXPECT_EQ(FIntPoint(1, 2) - FIntPoint(3, 4), FIntPoint(-2, -2));
	EXPECT_EQ(FIntPoint(1, 2) * 3, FIntPoint(3, 6));
	EXPECT_NE(FIntPoint(1, 2), FIntPoint(2, 1));
	EXPECT_EQ(FIntPoint(1920, 1080).GetMin(), 1080);
	EXPECT_EQ(FIntPoint(1920, 1080).GetMax(), 1920);
}
}
