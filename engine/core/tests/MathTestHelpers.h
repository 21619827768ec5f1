// Tolerant comparisons of math values, with readable failure messages.
#pragma once

#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <ostream>

// NearlyEqual and gtest's own failure messages print values through these operators. gtest finds
// them by argument-dependent lookup, so they belong in the same namespace as the math types.
inline std::ostream& operator<<(std::ostream& Out, const FVector& V)
{
	return Out << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
}

inline std::ostream& operator<<(std::ostream& Out, const FVector2D& V)
{
	return Out << "(" << V.X << ", " << V.Y << ")";
}

inline std::ostream& operator<<(std::ostream& Out, const FRotator& R)
{
	return Out << "(P=" << R.Pitch << ", Y=" << R.Yaw << ", R=" << R.Roll << ")";
}

inline std::ostream& operator<<(std::ostream& Out, const FQuat& Q)
{
	return Out << "(" << Q.X << ", " << Q.Y << ", " << Q.Z << ", " << Q.W << ")";
}

// Needs a T with Equals(T, float) and one of the stream operators above. FRotator::Equals compares
// modulo 360, so rotators a full turn apart count as near.
template <typename T>
::testing::AssertionResult NearlyEqual(const T& Actual, const T& Expected, float Tolerance = 1e-4f)
{
	if (Actual.Equals(Expected, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << Actual << " is not within " << Tolerance << " of " << Expected;
}
