// FQuat: a rotation as a unit quaternion. A * B rotates by B first, then by A.
#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat
{
	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;
	float W = 1.0f;

	static const FQuat Identity;

	// The identity, unlike the engine, so that no value is ever left undefined.
	constexpr FQuat() = default;
	constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// ForceInitToZero gives all zeros, ForceInit the identity.
	constexpr explicit FQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? 0.0f : 1.0f) {}
	explicit FQuat(const FRotator& R);
	// From the rotation part of M; its axes are normalised first. Degenerate axes give the identity.
	explicit FQuat(const FMatrix& M);
	// Rotation by AngleRad radians about the unit vector Axis.
	FQuat(const FVector& Axis, float AngleRad);

	// Composition: the result rotates by Q first, then by this.
	FQuat operator*(const FQuat& Q) const;
	FQuat& operator*=(const FQuat& Q) { *this = *this * Q; return *this; }
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	constexpr FQuat operator*(float Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	// Four-component dot product.
	constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	// Exact comparison; Equals treats Q and -Q, the same rotation, as equal.
	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
	bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	float Size() const { return FMath::Sqrt(SizeSquared()); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	// Scales to unit length; a quaternion whose squared size is below Tolerance becomes the identity.
	void Normalize(float Tolerance = SMALL_NUMBER);
	FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const;

	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;
	// The conjugate; the inverse rotation of a unit quaternion.
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

	FVector GetAxisX() const { return RotateVector(FVector(1.0f, 0.0f, 0.0f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.0f, 1.0f, 0.0f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.0f, 0.0f, 1.0f)); }
	// The forward (X) axis.
	FVector Vector() const { return GetAxisX(); }

	FRotator Rotator() const;

	// Spherical interpolation along the shorter arc; the result is normalised.
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Alpha);
};

inline constexpr FQuat FQuat::Identity(0.0f, 0.0f, 0.0f, 1.0f);
