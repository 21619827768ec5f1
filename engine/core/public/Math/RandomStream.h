// FRandomStream: a seeded, reproducible stream of random numbers (a 32-bit linear congruential
// generator). Every draw advances the seed first, then reads it.
#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <bit>

struct FRandomStream
{
	constexpr FRandomStream() = default;
	constexpr FRandomStream(int32 InSeed) : InitialSeed(static_cast<uint32>(InSeed)), Seed(static_cast<uint32>(InSeed)) {}

	void Initialize(int32 InSeed)
	{
		InitialSeed = static_cast<uint32>(InSeed);
		Seed = InitialSeed;
	}
	// Back to the initial seed: the same sequence again.
	void Reset() const { Seed = InitialSeed; }
	int32 GetInitialSeed() const { return static_cast<int32>(InitialSeed); }
	int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }
	// Reseeds from the process-wide FMath::Rand.
	void GenerateNewSeed() { Initialize(FMath::Rand()); }

	// Uniform in [0, 1), with 23 bits of the new seed. Inline: generators draw once per element.
	float GetFraction() const
	{
		MutateSeed();
		// The top 23 bits of the seed as the mantissa of a float in [1, 2).
		return std::bit_cast<float>(0x3F800000u | (Seed >> 9)) - 1.0f;
	}
	float FRand() const { return GetFraction(); }
	// The new seed itself.
	uint32 GetUnsignedInt() const;
	// Uniform in [0, A - 1]; 0 without a draw when A <= 0.
	int32 RandHelper(int32 A) const;
	// Uniform in [Min, Max], both included; Min without a draw when Max < Min.
	int32 RandRange(int32 Min, int32 Max) const;
	// Min + (Max - Min) * FRand(): one draw; Min when they are equal, in (Max, Min] when Min > Max.
	float FRandRange(float Min, float Max) const { return Min + (Max - Min) * FRand(); }
	// A uniformly distributed unit vector (draws triples until one falls inside the unit ball).
	FVector VRand() const;
	FVector GetUnitVector() const { return VRand(); }

private:
	void MutateSeed() const { Seed = Seed * 196314165u + 907633515u; }

	uint32 InitialSeed = 0;
	// Draws are const, as in the engine, so that a stream can be read through a const reference.
	mutable uint32 Seed = 0;
};
