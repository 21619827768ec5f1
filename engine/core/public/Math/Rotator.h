// FRotator: a rotation as pitch (about Y), yaw (about Z) and roll (about X), in degrees.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FRotator
{
	float Pitch = 0.0f;
	float Yaw = 0.0f;
	float Roll = 0.0f;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	constexpr explicit FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr explicit FRotator(EForceInit) {}
	explicit FRotator(const FQuat& Quat);

	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	constexpr FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
	FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
	FRotator& operator*=(float Scale) { Pitch *= Scale; Yaw *= Scale; Roll *= Scale; return *this; }

	// Exact comparison; Equals compares the angles modulo 360.
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

	// Each axis, normalised, within Tolerance of zero.
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
	// Each axis a whole number of turns.
	bool IsZero() const;
	// Equal axis by axis modulo 360, within Tolerance.
	bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;

	// The forward (X) axis of the rotation.
	FVector Vector() const;
	FQuat Quaternion() const;
	// (Roll, Pitch, Yaw)
	FVector Euler() const;
	static FRotator MakeFromEuler(const FVector& Euler);

	// Rotates V by this rotation, and back: UnrotateVector(V) is (V|X, V|Y, V|Z) over the axes.
	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;

	// Each axis in [0, 360).
	FRotator Clamp() const;
	// Each axis in (-180, 180].
	FRotator GetNormalized() const;
	void Normalize();
	// Each axis in [0, 360), as Clamp.
	FRotator GetDenormalized() const;

	// "P=0.000000 Y=0.000000 R=0.000000"
	FString ToString() const;
	// Reads the "P=... Y=... R=..." form; false (and no change) unless all three values parse.
	bool InitFromString(const FString& InSourceString);

	// fmod(Angle, 360) moved into [0, 360).
	static float ClampAxis(float Angle);
	// ClampAxis moved into (-180, 180].
	static float NormalizeAxis(float Angle);
};

inline constexpr FRotator FRotator::ZeroRotator(0.0f, 0.0f, 0.0f);

constexpr FRotator operator*(float Scale, const FRotator& R) { return R * Scale; }
