// FIntPoint: a pair of int32, used for sizes in pixels.
#pragma once

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Misc/AssertionMacros.h"

// Holds two int32 components and works on each separately, returning a new point or changing this
// one in place. The arithmetic is plain int32, so callers must keep results in range: signed
// overflow is undefined.
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	// Only declared here because FIntPoint is incomplete inside its own body; the constexpr
	// definition follows the struct.
	static const FIntPoint ZeroValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	constexpr explicit FIntPoint(EForceInit) {}

	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	FIntPoint& operator+=(const FIntPoint& Other) { X += Other.X; Y += Other.Y; return *this; }
	FIntPoint& operator-=(const FIntPoint& Other) { X -= Other.X; Y -= Other.Y; return *this; }
	FIntPoint& operator*=(int32 Scale) { X *= Scale; Y *= Scale; return *this; }

	// Index 0 is X and 1 is Y; the returned reference lets callers write the component.
	int32& operator[](int32 Index) { check(Index >= 0 && Index < 2); return Index == 0 ? X : Y; }
	int32 operator[](int32 Index) const { check(Index >= 0 && Index < 2); return Index == 0 ? X : Y; }

	// Compares the point's own two components: (1920, 1080) gives 1080 here and 1920 from GetMax.
	constexpr int32 GetMin() const { return X <= Y ? X : Y; }
	constexpr int32 GetMax() const { return X >= Y ? X : Y; }
};

inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
