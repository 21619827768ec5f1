// FGuid: a 128-bit id in four uint32 parts. All zero means "no id" (invalid).
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

enum class EGuidFormats
{
	// "00000000000000000000000000000000"
	Digits,
	// "00000000-0000-0000-0000-000000000000"
	DigitsWithHyphens,
	// "{00000000-0000-0000-0000-000000000000}"
	DigitsWithHyphensInBraces,
};

struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	// A random, valid id from a per-thread generator seeded by the operating system.
	static FGuid NewGuid();

	constexpr bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }

	constexpr bool operator==(const FGuid& Other) const { return A == Other.A && B == Other.B && C == Other.C && D == Other.D; }
	constexpr bool operator!=(const FGuid& Other) const { return !(*this == Other); }
	// Ordered by A, then B, C and D.
	constexpr bool operator<(const FGuid& Other) const
	{
		return A != Other.A ? A < Other.A : (B != Other.B ? B < Other.B : (C != Other.C ? C < Other.C : D < Other.D));
	}

	uint32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D));
	}
	uint32 operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D));
	}

	// Upper-case hex: A, B, C, D in that order, eight digits each.
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Accepts any of the EGuidFormats forms, hex digits in either case. On failure returns false
	// and leaves OutGuid zero (invalid).
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	// Accepts only the given form; on failure returns false and leaves OutGuid zero.
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	friend uint32 GetTypeHash(const FGuid& Guid)
	{
		return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
	}
};
