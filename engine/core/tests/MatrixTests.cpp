#include "MathTestHelpers.h"

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

#include <gtest/gtest.h>

namespace
{
class FMatrixRotatorRoundTrip : public ::testing::TestWithParam<FRotator>
{
};

TEST_P(FMatrixRotatorRoundTrip, RotatorSurvivesMatrixAndQuat)
{
	const FRotator R = GetParam();
	EXPECT_TRUE(NearlyEqual(FRotationMatrix(R).Rotator(), R, 1e-3f));
	EXPECT_TRUE(NearlyEqual(FRotationMatrix(R).ToQuat().Rotator(), R, 1e-3f));
	EXPECT_TRUE(NearlyEqual(FQuat(FRotationMatrix(R)), FQuat(R), 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(Table, FMatrixRotatorRoundTrip, ::testing::Values(
	FRotator(0.0f, 0.0f, 0.0f),
	FRotator(10.0f, 20.0f, 30.0f),
	FRotator(-45.0f, 170.0f, -90.0f),
	FRotator(89.0f, -30.0f, 10.0f),
	FRotator(-89.0f, 120.0f, 179.0f),
	FRotator(0.0f, -179.0f, 179.0f),
	FRotator(60.0f, 180.0f, -150.0f)));

TEST(FMatrix, RotatorOfScaledAxesIgnoresScale)
{
	// Roll compares Y and Z, so only a scale they share leaves it alone.
	FMatrix M = FRotationMatrix(FRotator(10.0f, 20.0f, 30.0f));
	M.SetAxis(0, M.GetScaledAxis(EAxis::X) * 3.0f);
	M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * 0.5f);
	M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * 0.5f);
	EXPECT_TRUE(NearlyEqual(M.Rotator(), FRotator(10.0f, 20.0f, 30.0f), 1e-3f));
	EXPECT_TRUE(NearlyEqual(M.GetUnitAxis(EAxis::X), FRotator(10.0f, 20.0f, 30.0f).Vector(), 1e-6f));
}

struct FMakeFromCase
{
	const char* Name;
	FVector In;
	FVector X;
	FVector Y;
	FVector Z;
	FRotator Rotator;
};

void ExpectBasis(const FMatrix& M, const FMakeFromCase& Case)
{
	SCOPED_TRACE(Case.Name);
	EXPECT_TRUE(NearlyEqual(M.GetScaledAxis(EAxis::X), Case.X, 1e-5f));
	EXPECT_TRUE(NearlyEqual(M.GetScaledAxis(EAxis::Y), Case.Y, 1e-5f));
	EXPECT_TRUE(NearlyEqual(M.GetScaledAxis(EAxis::Z), Case.Z, 1e-5f));
	EXPECT_EQ(M.GetOrigin(), FVector::ZeroVector);
	EXPECT_TRUE(NearlyEqual(M.Rotator(), Case.Rotator, 1e-3f));
}

TEST(FRotationMatrix, MakeFromX)
{
	const float InvSqrt3 = 0.57735027f;
	const FMakeFromCase Cases[] = {
		{"forward", {2.0f, 0.0f, 0.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.0f, 0.0f, 0.0f}},
		// Y = up x X = (-1, 0, 0), Z = X x Y = up.
		{"right", {0.0f, 5.0f, 0.0f}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0.0f, 90.0f, 0.0f}},
		// Pitch atan2(1/sqrt3, sqrt(2/3)) = 35.26439.
		{"diagonal", {1.0f, 1.0f, 1.0f}, {InvSqrt3, InvSqrt3, InvSqrt3}, {-0.70710678f, 0.70710678f, 0.0f},
			{-0.40824829f, -0.40824829f, 0.81649658f}, {35.26439f, 45.0f, 0.0f}},
		// Vertical: up falls back to (1,0,0), so Y = (1,0,0) x Z = (0,-1,0), Z = X x Y = (1,0,0).
		{"vertical", {0.0f, 0.0f, 3.0f}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {90.0f, 0.0f, 180.0f}},
		// |X.Z| = 0.9999995 is within KINDA_SMALL_NUMBER of 1: the same fallback.
		{"nearly vertical", {0.001f, 0.0f, 1.0f}, {0.001f, 0.0f, 0.9999995f}, {0, -1, 0}, {0.9999995f, 0.0f, -0.001f},
			{89.942704f, 0.0f, 180.0f}},
		// |X.Z| = 0.995: world up is used, Y = up x X = (0,1,0) points the other way.
		{"steep", {0.1f, 0.0f, 1.0f}, {0.09950372f, 0.0f, 0.99503719f}, {0, 1, 0}, {-0.99503719f, 0.0f, 0.09950372f},
			{84.289407f, 0.0f, 0.0f}},
		// A zero vector has no direction: every axis is zero and so is the rotation.
		{"zero", {0.0f, 0.0f, 0.0f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.0f, 0.0f, 0.0f}},
	};
	for (const FMakeFromCase& Case : Cases)
	{
		ExpectBasis(FRotationMatrix::MakeFromX(Case.In), Case);
	}
	EXPECT_TRUE(FRotationMatrix::MakeFromX(FVector::ZeroVector).Rotator().IsZero());
}

TEST(FRotationMatrix, MakeFromZ)
{
	const FMakeFromCase Cases[] = {
		// Floor normal: up falls back to (1,0,0), X = (1,0,0) x Z = (0,-1,0), Y = Z x X = (1,0,0).
		{"floor", {0.0f, 0.0f, 1.0f}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0.0f, -90.0f, 0.0f}},
		// Wall facing +X: X = up x Z = (0,1,0), Y = Z x X = (0,0,1).
		{"wall", {4.0f, 0.0f, 0.0f}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0.0f, 90.0f, -90.0f}},
		// Ceiling normal: X = (1,0,0) x (0,0,-1) = (0,1,0), Y = Z x X = (1,0,0).
		{"ceiling", {0.0f, 0.0f, -1.0f}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0.0f, 90.0f, 180.0f}},
		{"nearly vertical", {0.001f, 0.0f, 1.0f}, {0, -1, 0}, {0.9999995f, 0.0f, -0.001f}, {0.001f, 0.0f, 0.9999995f},
			{0.0f, -90.0f, 0.057296f}},
		// |Z.Z| = 0.995: world up is used, X = up x Z = (0, 0.0995, 0) normalised.
		{"steep", {0.1f, 0.0f, 1.0f}, {0, 1, 0}, {-0.99503719f, 0.0f, 0.09950372f}, {0.09950372f, 0.0f, 0.99503719f},
			{0.0f, 90.0f, -5.710593f}},
		{"zero", {0.0f, 0.0f, 0.0f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.0f, 0.0f, 0.0f}},
	};
	for (const FMakeFromCase& Case : Cases)
	{
		ExpectBasis(FRotationMatrix::MakeFromZ(Case.In), Case);
	}
}

TEST(FRotationMatrix, MakeFromYKeepsAxisAndHandedness)
{
	EXPECT_TRUE(FRotationMatrix::MakeFromY(FVector(0.0f, 2.0f, 0.0f)).Equals(FMatrix::Identity, 1e-6f));
	const FMatrix M = FRotationMatrix::MakeFromY(FVector(1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(NearlyEqual(M.GetScaledAxis(EAxis::Y), FVector(1.0f, 2.0f, 3.0f).GetSafeNormal(), 1e-6f));
	EXPECT_NEAR(M.Determinant(), 1.0f, 1e-5f);
}

TEST(FMatrix, ProductAppliesLeftOperandFirst)
{
	const FMatrix Yaw = FRotationMatrix(FRotator(0.0f, 90.0f, 0.0f));
	FMatrix Move;
	Move.SetOrigin(FVector(10.0f, 0.0f, 0.0f));
	// Rotate (1,0,0) to (0,1,0), then move by (10,0,0).
	EXPECT_TRUE(NearlyEqual((Yaw * Move).TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(10.0f, 1.0f, 0.0f), 1e-5f));
	// Move first to (11,0,0), then rotate to (0,11,0).
	EXPECT_TRUE(NearlyEqual((Move * Yaw).TransformPosition(FVector(1.0f, 0.0f, 0.0f)), FVector(0.0f, 11.0f, 0.0f), 1e-5f));
	EXPECT_TRUE(NearlyEqual((Move * Yaw).TransformVector(FVector(1.0f, 0.0f, 0.0f)), FVector(0.0f, 1.0f, 0.0f), 1e-5f));
}

TEST(FMatrix, InverseAndTranspose)
{
	FMatrix M = FRotationMatrix(FRotator(10.0f, 20.0f, 30.0f));
	M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * 2.0f);
	M.SetOrigin(FVector(1.0f, -2.0f, 3.0f));
	EXPECT_TRUE((M * M.Inverse()).Equals(FMatrix::Identity, 1e-5f));
	EXPECT_TRUE((M.Inverse() * M).Equals(FMatrix::Identity, 1e-5f));
	EXPECT_NEAR(M.Determinant(), 2.0f, 1e-5f);

	const FRotationMatrix R(FRotator(10.0f, 20.0f, 30.0f));
	EXPECT_TRUE(R.GetTransposed().Equals(R.Inverse(), 1e-6f));
	EXPECT_EQ(R.GetTransposed().M[0][1], R.M[1][0]);

	// A singular matrix has no inverse: the identity comes back.
	FMatrix Flat;
	Flat.SetAxis(2, FVector::ZeroVector);
	EXPECT_EQ(Flat.Determinant(), 0.0f);
	EXPECT_EQ(Flat.Inverse(), FMatrix::Identity);
}
}
