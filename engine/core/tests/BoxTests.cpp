/*
 * Checks the axis-aligned box and the combined box and sphere bounds built from it. Boxes are
 * grown from points, merged, queried, expanded and transformed, with attention to the empty box,
 * whose IsValid flag rather than its corners says that it holds nothing. Results of plain
 * arithmetic are compared exactly, while transformed ones use NearlyEqual or a tolerance because
 * the rotation brings in rounding.
 */
#include "MathTestHelpers.h"

#include "Containers/Array.h"
#include "Math/Box.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

namespace
{
TEST(FBox, GrowsFromPoints)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	// The first point sets both corners. Merging it with the zero corners of an empty box would
	// wrongly leave Min at the origin.
	Box += FVector(1.0f, 2.0f, 3.0f);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Box.Max, FVector(1.0f, 2.0f, 3.0f));
	Box += FVector(-1.0f, 4.0f, 0.0f);
	EXPECT_EQ(Box.Min, FVector(-1.0f, 2.0f, 0.0f));
	EXPECT_EQ(Box.Max, FVector(1.0f, 4.0f, 3.0f));

	const TArray<FVector> Points = {FVector(0.0f, 0.0f, 0.0f), FVector(2.0f, -4.0f, 6.0f), FVector(1.0f, 1.0f, 1.0f)};
	const FBox FromArray(Points);
	EXPECT_EQ(FromArray, FBox(FVector(0.0f, -4.0f, 0.0f), FVector(2.0f, 1.0f, 6.0f)));
	// On Y the corners are -4 and 1: centre -1.5, size 5, and extent 2.5 because an extent is half
	// the size.
	EXPECT_EQ(FromArray.GetCenter(), FVector(1.0f, -1.5f, 3.0f));
	EXPECT_EQ(FromArray.GetExtent(), FVector(1.0f, 2.5f, 3.0f));
	EXPECT_EQ(FromArray.GetSize(), FVector(2.0f, 5.0f, 6.0f));
	EXPECT_FALSE(FBox(TArray<FVector>()).IsValid);
	// A null pointer gives an empty box even with a count of 3.
	EXPECT_FALSE(FBox(nullptr, 3).IsValid);
}

TEST(FBox, UnionInsideAndIntersect)
{
	const FBox Unit(FVector(0.0f), FVector(1.0f));
	const FBox Far(FVector(2.0f), FVector(3.0f));
	EXPECT_EQ(Unit + Far, FBox(FVector(0.0f), FVector(3.0f)));
	EXPECT_EQ(FBox() + Unit, Unit);
	EXPECT_EQ(Unit + FBox(), Unit);

	EXPECT_TRUE(Unit.IsInside(FVector(0.5f)));
	// IsInside is strict, so a point on a face fails here and passes IsInsideOrOn below.
	EXPECT_FALSE(Unit.IsInside(FVector(1.0f, 0.5f, 0.5f)));
	EXPECT_TRUE(Unit.IsInsideOrOn(FVector(1.0f, 0.5f, 0.5f)));
	EXPECT_FALSE(Unit.Intersect(Far));
	EXPECT_TRUE(Unit.Intersect(FBox(FVector(1.0f), FVector(2.0f))));  // touching counts
	EXPECT_TRUE(Unit.Intersect(FBox(FVector(0.25f), FVector(0.75f))));

	// An empty box holds and touches nothing, even at the origin where its corners sit.
	EXPECT_FALSE(FBox().IsInsideOrOn(FVector::ZeroVector));
	EXPECT_FALSE(FBox().Intersect(Unit));
	EXPECT_FALSE(Unit.Intersect(FBox()));

	EXPECT_EQ(Unit.ExpandBy(1.0f), FBox(FVector(-1.0f), FVector(2.0f)));
	EXPECT_EQ(Unit.ExpandBy(FVector(1.0f, 0.0f, 2.0f)), FBox(FVector(-1.0f, 0.0f, -2.0f), FVector(2.0f, 1.0f, 3.0f)));
}

TEST(FBox, TransformByBoundsTheMovedCorners)
{
	// Box (0,0,0)-(2,1,1), scaled 2, turned yaw 90 ((x,y,z) -> (-y,x,z)), moved (10,0,0).
	const FBox Box(FVector(0.0f), FVector(2.0f, 1.0f, 1.0f));
	const FTransform T(FRotator(0.0f, 90.0f, 0.0f), FVector(10.0f, 0.0f, 0.0f), FVector(2.0f));
	// Scaling gives (0,0,0)-(4,2,2). The turn maps X to -Y, so X runs from -2 to 0 and Y from 0 to
	// 4. Moving by 10 puts X at 8 to 10.
	const FBox Moved = Box.TransformBy(T);
	EXPECT_TRUE(Moved.IsValid);
	EXPECT_TRUE(NearlyEqual(Moved.Min, FVector(8.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(NearlyEqual(Moved.Max, FVector(10.0f, 4.0f, 2.0f)));
	EXPECT_FALSE(FBox().TransformBy(T).IsValid);
}

TEST(FBoxSphereBounds, FromBoxAndTransform)
{
	const FBoxSphereBounds Bounds(FBox(FVector(-1.0f, -2.0f, -3.0f), FVector(1.0f, 2.0f, 3.0f)));
	EXPECT_EQ(Bounds.Origin, FVector::ZeroVector);
	EXPECT_EQ(Bounds.BoxExtent, FVector(1.0f, 2.0f, 3.0f));
	// sqrt(1 + 4 + 9)
	EXPECT_FLOAT_EQ(Bounds.SphereRadius, 3.7416574f);
	EXPECT_EQ(Bounds.GetBox(), FBox(FVector(-1.0f, -2.0f, -3.0f), FVector(1.0f, 2.0f, 3.0f)));

	const FBoxSphereBounds Expanded = Bounds.ExpandBy(1.0f);
	EXPECT_EQ(Expanded.BoxExtent, FVector(2.0f, 3.0f, 4.0f));
	// The radius grows by the amount itself, 3.7416574 + 1. Recomputing it from the new extent
	// would give about 5.385.
	EXPECT_FLOAT_EQ(Expanded.SphereRadius, 4.7416574f);

	// Scale 2 and yaw 90 swap and double the X and Y extents.
	const FTransform T(FRotator(0.0f, 90.0f, 0.0f), FVector(5.0f, 0.0f, 0.0f), FVector(2.0f));
	const FBoxSphereBounds Moved = Bounds.TransformBy(T);
	EXPECT_TRUE(NearlyEqual(Moved.Origin, FVector(5.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(NearlyEqual(Moved.BoxExtent, FVector(4.0f, 2.0f, 6.0f)));
	// The radius is scaled but not affected by the turn: 3.7416574 * 2.
	EXPECT_NEAR(Moved.SphereRadius, 7.4833148f, 1e-4f);
}
}
