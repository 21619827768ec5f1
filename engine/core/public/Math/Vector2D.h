// FVector2D: a 2D vector of floats (sizes, screen positions, aim offsets).
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Math/IntPoint.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/AssertionMacros.h"

// Holds a pair of floats and defines their arithmetic inline, working on X and Y separately except
// in the products and lengths. The named helpers lean on the operators and on each other:
// DotProduct and CrossProduct forward to | and ^, and Distance is the root of DistSquared.
// Comparison comes in two strengths, exact through == and !=, and within a tolerance through
// Equals and IsNearlyZero.
struct FVector2D
{
	float X = 0.0f;
	float Y = 0.0f;

	static const FVector2D ZeroVector;
	// (1, 1)
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	// The argument only selects this overload; both components stay zero through their member
	// initialisers.
	constexpr explicit FVector2D(EForceInit) {}
	// A float holds whole numbers exactly only up to 2^24, so 16777217 becomes 16777216.
	constexpr explicit FVector2D(FIntPoint InPos) : X(static_cast<float>(InPos.X)), Y(static_cast<float>(InPos.Y)) {}

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	constexpr FVector2D operator+(float A) const { return FVector2D(X + A, Y + A); }
	constexpr FVector2D operator-(float A) const { return FVector2D(X - A, Y - A); }
	constexpr FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	// Divides once and multiplies twice, so the last bit can differ from a direct division. A zero
	// Scale is not caught: (3, 0) / 0 gives (infinity, NaN).
	FVector2D operator/(float Scale) const { const float RScale = 1.0f / Scale; return FVector2D(X * RScale, Y * RScale); }
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	// Dot and cross (the Z of the 3D cross product) products.
	constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// The order of operands sets the sign: (1, 0) ^ (0, 1) is 1, and swapping them gives -1.
	constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

	FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }
	FVector2D& operator*=(float Scale) { X *= Scale; Y *= Scale; return *this; }
	FVector2D& operator/=(float V) { const float RV = 1.0f / V; X *= RV; Y *= RV; return *this; }

	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }

	// Returns a reference, so writing through it changes the component; an index other than 0 or 1
	// fails the check.
	float& operator[](int32 Index) { check(Index >= 0 && Index < 2); return Index == 0 ? X : Y; }
	float operator[](int32 Index) const { check(Index >= 0 && Index < 2); return Index == 0 ? X : Y; }

	static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	// Skips the root, which is enough for ordering distances: (1, 2) to (4, 6) gives 9 + 16 = 25,
	// where Distance gives 5.
	static constexpr float DistSquared(const FVector2D& A, const FVector2D& B) { return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y); }
	static float Distance(const FVector2D& A, const FVector2D& B) { return FMath::Sqrt(DistSquared(A, B)); }

	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared() const { return X * X + Y * Y; }
	// The zero vector when the squared length is below Tolerance.
	FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const;
	// Normalises in place; a vector too short to normalise becomes zero and false is returned.
	bool Normalize(float Tolerance = SMALL_NUMBER);
	// Tests each component rather than the length, so the accepted region is a square.
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
	constexpr bool IsZero() const { return X == 0.0f && Y == 0.0f; }
	// The bound is inclusive. Two equal infinities fail here, since their difference is NaN,
	// though == accepts them.
	bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	// Compares signed values, not magnitudes: (-5, 2) gives 2.
	constexpr float GetMax() const { return FMath::Max(X, Y); }
	constexpr float GetMin() const { return FMath::Min(X, Y); }

	// Each component rounded to the nearest integer.
	FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }

	// "X=1.000 Y=2.000"
	FString ToString() const;
	// Reads the "X=... Y=..." form; false (and no change) unless both values parse.
	bool InitFromString(const FString& InSourceString);
};

// Defined outside the struct because the type is still incomplete inside its own body; inline lets
// several source files include the definition.
inline constexpr FVector2D FVector2D::ZeroVector(0.0f, 0.0f);
inline constexpr FVector2D FVector2D::UnitVector(1.0f, 1.0f);

constexpr FVector2D operator*(float Scale, const FVector2D& V) { return V * Scale; }
