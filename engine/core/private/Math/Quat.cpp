#include "Math/Quat.h"

#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

FQuat::FQuat(const FRotator& R)
{
	// Roll about X, then pitch about Y, then yaw about Z. A positive pitch lifts the forward
	// axis and a positive roll lowers the right axis, so both turn against the right-hand rule.
	float SP, CP, SY, CY, SR, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(R.Pitch, 360.0f)) * 0.5f);
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(R.Yaw, 360.0f)) * 0.5f);
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(FMath::Fmod(R.Roll, 360.0f)) * 0.5f);
	const FQuat YawQuat(0.0f, 0.0f, SY, CY);
	const FQuat PitchQuat(0.0f, -SP, 0.0f, CP);
	const FQuat RollQuat(-SR, 0.0f, 0.0f, CR);
	*this = YawQuat * PitchQuat * RollQuat;
}

FQuat::FQuat(const FMatrix& InM)
{
	FVector Axes[3] = {InM.GetScaledAxis(EAxis::X), InM.GetScaledAxis(EAxis::Y), InM.GetScaledAxis(EAxis::Z)};
	for (FVector& Axis : Axes)
	{
		if (!Axis.Normalize())
		{
			*this = Identity;
			return;
		}
	}
	// M[i][j] is component j of axis i; the usual (column vector) rotation matrix is its transpose.
	auto M = [&Axes](int32 Row, int32 Column) { return Axes[Row][Column]; };
	const float Trace = M(0, 0) + M(1, 1) + M(2, 2);
	if (Trace > 0.0f)
	{
		const float S = FMath::Sqrt(Trace + 1.0f) * 2.0f;
		*this = FQuat((M(1, 2) - M(2, 1)) / S, (M(2, 0) - M(0, 2)) / S, (M(0, 1) - M(1, 0)) / S, 0.25f * S);
	}
	else if (M(0, 0) > M(1, 1) && M(0, 0) > M(2, 2))
	{
		const float S = FMath::Sqrt(1.0f + M(0, 0) - M(1, 1) - M(2, 2)) * 2.0f;
		*this = FQuat(0.25f * S, (M(1, 0) + M(0, 1)) / S, (M(2, 0) + M(0, 2)) / S, (M(1, 2) - M(2, 1)) / S);
	}
	else if (M(1, 1) > M(2, 2))
	{
		const float S = FMath::Sqrt(1.0f + M(1, 1) - M(0, 0) - M(2, 2)) * 2.0f;
		*this = FQuat((M(0, 1) + M(1, 0)) / S, 0.25f * S, (M(2, 1) + M(1, 2)) / S, (M(2, 0) - M(0, 2)) / S);
	}
	else
	{
		const float S = FMath::Sqrt(1.0f + M(2, 2) - M(0, 0) - M(1, 1)) * 2.0f;
		*this = FQuat((M(0, 2) + M(2, 0)) / S, (M(1, 2) + M(2, 1)) / S, 0.25f * S, (M(0, 1) - M(1, 0)) / S);
	}
	Normalize();
}

FQuat::FQuat(const FVector& Axis, float AngleRad)
{
	float S, Cos;
	FMath::SinCos(&S, &Cos, AngleRad * 0.5f);
	X = Axis.X * S;
	Y = Axis.Y * S;
	Z = Axis.Z * S;
	W = Cos;
}

FQuat FQuat::operator*(const FQuat& Q) const
{
	// Hamilton product.
	return FQuat(
		W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
		W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
		W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
		W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
}

bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
	const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance
		&& FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
	const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance
		&& FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
	return bSame || bNegated;
}

void FQuat::Normalize(float Tolerance)
{
	const float SquareSum = SizeSquared();
	if (SquareSum >= Tolerance)
	{
		const float Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
	}
	else
	{
		*this = Identity;
	}
}

FQuat FQuat::GetNormalized(float Tolerance) const
{
	FQuat Result = *this;
	Result.Normalize(Tolerance);
	return Result;
}

FVector FQuat::RotateVector(const FVector& V) const
{
	// V + 2w(q x V) + 2 q x (q x V), with q the vector part.
	const FVector Q(X, Y, Z);
	const FVector T = (Q ^ V) * 2.0f;
	return V + T * W + (Q ^ T);
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
	return Inverse().RotateVector(V);
}

FRotator FQuat::Rotator() const
{
	return FRotationMatrix::Make(*this).Rotator();
}

FQuat FQuat::Slerp(const FQuat& Quat1, const FQuat& Quat2, float Alpha)
{
	const float RawCosom = Quat1 | Quat2;
	// Q and -Q are the same rotation: take the shorter way.
	const float Cosom = FMath::Abs(RawCosom);
	float Scale0, Scale1;
	if (Cosom < 0.9999f)
	{
		const float Omega = FMath::Acos(Cosom);
		const float InvSin = 1.0f / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.0f - Alpha) * Omega) * InvSin;
		Scale1 = FMath::Sin(Alpha * Omega) * InvSin;
	}
	else
	{
		// Nearly parallel: a linear blend is accurate and avoids dividing by a tiny sine.
		Scale0 = 1.0f - Alpha;
		Scale1 = Alpha;
	}
	if (RawCosom < 0.0f)
	{
		Scale1 = -Scale1;
	}
	return (Quat1 * Scale0 + Quat2 * Scale1).GetNormalized();
}
