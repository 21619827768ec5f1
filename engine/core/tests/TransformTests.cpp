/*
 * Checks FTransform against results worked out by hand. A transform scales first, then rotates,
 * then translates, and A * B applies A before B; most expected numbers follow from those two
 * rules. The fixture supplies two transforms whose yaws cancel, which makes a wrong order show up
 * in the translation. Inverses, relative transforms and matrices are then checked against the same
 * points.
 */
#include "MathTestHelpers.h"

#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets SameTransform put both transforms into its failure message, in the constructor's order of
// rotation, translation and scale.
static std::ostream& operator<<(std::ostream& Out, const FTransform& T)
{
	return Out << "{R=" << T.GetRotation() << " T=" << T.GetTranslation() << " S=" << T.GetScale3D() << "}";
}

namespace
{
::testing::AssertionResult SameTransform(const FTransform& Actual, const FTransform& Expected)
{
	// A tolerance is needed because rotations by 90 degrees do not come out exact in float.
	if (Actual.Equals(Expected, 1e-4f))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << Actual << " differs from " << Expected;
}

// A: scale 2, yaw 90, then move by (10,0,0). B: yaw -90, then move by (0,5,0).
// Yaw 90 takes (x,y,z) to (-y,x,z); yaw -90 takes it to (y,-x,z).
class FTransformFixture : public ::testing::Test
{
protected:
	const FTransform A{FRotator(0.0f, 90.0f, 0.0f), FVector(10.0f, 0.0f, 0.0f), FVector(2.0f)};
	// No scale is given, so it is one, and A * B keeps A's scale of 2.
	const FTransform B{FRotator(0.0f, -90.0f, 0.0f), FVector(0.0f, 5.0f, 0.0f)};
};

TEST(FTransform, DefaultsAndAccessors)
{
	const FTransform Default;
	EXPECT_TRUE(Default.GetRotation().IsIdentity());
	EXPECT_EQ(Default.GetTranslation(), FVector::ZeroVector);
	EXPECT_EQ(Default.GetScale3D(), FVector::OneVector);
	EXPECT_TRUE(SameTransform(Default, FTransform::Identity));

	FTransform T(FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(T.GetLocation(), FVector(1.0f, 2.0f, 3.0f));
	T.SetScale3D(FVector(1.0f, 1.0f, 1.0f));
	T.SetRotation(FRotator(0.0f, 45.0f, 0.0f).Quaternion());
	EXPECT_TRUE(NearlyEqual(T.Rotator(), FRotator(0.0f, 45.0f, 0.0f), 1e-3f));
	T.SetIdentity();
	EXPECT_TRUE(SameTransform(T, FTransform::Identity));
}

TEST_F(FTransformFixture, TransformsPointsInScaleRotationTranslationOrder)
{
	// (1,0,0) -> scale (2,0,0) -> yaw (0,2,0) -> move (10,2,0).
	EXPECT_TRUE(NearlyEqual(A.TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(10.0f, 2.0f, 0.0f)));
	// Without scale: (1,0,0) -> yaw (0,1,0) -> move (10,1,0).
	EXPECT_TRUE(NearlyEqual(A.TransformPositionNoScale(FVector(1.0f, 0.0f, 0.0f)), FVector(10.0f, 1.0f, 0.0f)));
	// A vector is a direction, so the move is left out: scale (2,0,0) -> yaw (0,2,0).
	EXPECT_TRUE(NearlyEqual(A.TransformVector(FVector(1.0f, 0.0f, 0.0f)), FVector(0.0f, 2.0f, 0.0f)));
	// The steps are undone in reverse: remove the move (0,2,0), yaw -90 (2,0,0), divide by 2
	// (1,0,0).
	EXPECT_TRUE(NearlyEqual(A.InverseTransformPosition(FVector(10.0f, 2.0f, 0.0f)), FVector(1.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(NearlyEqual(A.InverseTransformVector(FVector(0.0f, 2.0f, 0.0f)), FVector(1.0f, 0.0f, 0.0f)));
	// The matrix has to agree with the transform: (1,-3,2) -> scale (2,-6,4) -> yaw (6,2,4) ->
	// move (16,2,4).
	EXPECT_TRUE(NearlyEqual(A.ToMatrixWithScale().TransformPosition(FVector(1.0f, -3.0f, 2.0f)), A.TransformPosition(FVector(1.0f, -3.0f, 2.0f))));
	EXPECT_TRUE(NearlyEqual(A.ToMatrixNoScale().TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(10.0f, 1.0f, 0.0f)));
}

TEST_F(FTransformFixture, CompositionAppliesLeftOperandFirst)
{
	// B(A(1,0,0)) = B(10,2,0) = (2,-10,0) + (0,5,0).
	const FTransform AB = A * B;
	EXPECT_TRUE(NearlyEqual(AB.TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(2.0f, -5.0f, 0.0f)));
	// The yaws cancel. A's move (10,0,0) is turned by B's yaw to (0,-10,0), and B's own move
	// (0,5,0) brings it to (0,-5,0).
	EXPECT_TRUE(SameTransform(AB, FTransform(FQuat::Identity, FVector(0.0f, -5.0f, 0.0f), FVector(2.0f))));
	// A(B(1,0,0)) = A(0,4,0) = yaw of (0,8,0) = (-8,0,0) + (10,0,0).
	EXPECT_TRUE(NearlyEqual((B * A).TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(2.0f, 0.0f, 0.0f)));
	// Rotating the identity yields AB's own rotation, 90 - 90 = 0.
	EXPECT_TRUE(NearlyEqual(AB.TransformRotation(FQuat::Identity).Rotator(), FRotator::ZeroRotator, 1e-3f));
}

TEST_F(FTransformFixture, InverseAndRelativeTransform)
{
	// Both orders give identity because A's scale is uniform. With rotation and a non-uniform
	// scale, the exact inverse is in general not itself a scale, rotation and translation.
	EXPECT_TRUE(SameTransform(A * A.Inverse(), FTransform::Identity));
	EXPECT_TRUE(SameTransform(A.Inverse() * A, FTransform::Identity));
	EXPECT_TRUE(NearlyEqual(A.Inverse().TransformPosition(FVector(10.0f, 2.0f, 0.0f)), FVector(1.0f, 0.0f, 0.0f)));
	// R * B == A * B means R == A.
	EXPECT_TRUE(SameTransform((A * B).GetRelativeTransform(B), A));
	EXPECT_TRUE(SameTransform(A.GetRelativeTransform(A), FTransform::Identity));
	EXPECT_TRUE(SameTransform(A.GetRelativeTransform(FTransform::Identity), A));
}

TEST(FTransform, InverseTransformPositionUndoesNonUniformScale)
{
	// (1,1,1) -> scale (1,2,4) -> yaw 90 (-2,1,4) -> move (-1,3,7).
	const FTransform T(FRotator(0.0f, 90.0f, 0.0f), FVector(1.0f, 2.0f, 3.0f), FVector(1.0f, 2.0f, 4.0f));
	EXPECT_TRUE(NearlyEqual(T.TransformPosition(FVector(1.0f, 1.0f, 1.0f)), FVector(-1.0f, 3.0f, 7.0f)));
	// Remove the move (-2,1,4), yaw -90 (1,2,4), then divide by the scale (1,1,1). Dividing before
	// turning back would put the factors on the wrong axes.
	EXPECT_TRUE(NearlyEqual(T.InverseTransformPosition(FVector(-1.0f, 3.0f, 7.0f)), FVector(1.0f, 1.0f, 1.0f)));
}

TEST(FTransform, ZeroScaleInvertsToZeroNotInfinity)
{
	// A zero scale has no reciprocal, so zero stands in for it: X 5 becomes 0 while 6 and 7 pass
	// through. Exact comparison also rules out infinity and NaN.
	const FTransform Flat(FQuat::Identity, FVector::ZeroVector, FVector(0.0f, 1.0f, 1.0f));
	EXPECT_EQ(Flat.InverseTransformPosition(FVector(5.0f, 6.0f, 7.0f)), FVector(0.0f, 6.0f, 7.0f));
	EXPECT_EQ(Flat.Inverse().GetScale3D(), FVector(0.0f, 1.0f, 1.0f));
}
}
