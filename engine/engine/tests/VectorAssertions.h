// Vector comparisons with the values in the failure message.
#pragma once

#include "Math/Vector.h"

#include <gtest/gtest.h>

inline void ExpectNear(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-3f)
{
	EXPECT_TRUE(Actual.Equals(Expected, Tolerance)) << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") vs ("
													<< Expected.X << ", " << Expected.Y << ", " << Expected.Z << ")";
}
