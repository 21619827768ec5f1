// GetTypeHash for the built-in types; containers find a key's hash through this overload set.
#pragma once

#include "HAL/Platform.h"

#include <cstring>
#include <type_traits>

// Turns built-in values into 32-bit hashes and merges two hashes into one. Small integers pass
// through almost unchanged, while the double, pointer and signed 64-bit overloads funnel into the
// uint64 one, which folds its halves together. Values that compare equal within one type must hash
// alike, and both combiners depend on argument order.
FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	// Bob Jenkins' mix, as used for combining two hashes.
	uint32 B = 0x9e3779b9u;
	A += B;
	// Unsigned arithmetic wraps by definition. Each step reads the results of the previous ones,
	// so reordering them changes the hash.
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

// One cheap round instead of the full mix: (1, 2) gives 0x9e3779fa, but (2, 1) gives 0x9e377a38.
FORCEINLINE constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

FORCEINLINE constexpr uint32 GetTypeHash(uint8 Value) { return Value; }
FORCEINLINE constexpr uint32 GetTypeHash(int8 Value) { return static_cast<uint32>(Value); }
FORCEINLINE constexpr uint32 GetTypeHash(uint16 Value) { return Value; }
FORCEINLINE constexpr uint32 GetTypeHash(int16 Value) { return static_cast<uint32>(Value); }
FORCEINLINE constexpr uint32 GetTypeHash(uint32 Value) { return Value; }
FORCEINLINE constexpr uint32 GetTypeHash(int32 Value) { return static_cast<uint32>(Value); }
// Both halves count: 0x0000000100000002 gives 2 + 1 * 23 = 25.
FORCEINLINE constexpr uint32 GetTypeHash(uint64 Value) { return static_cast<uint32>(Value) + (static_cast<uint32>(Value >> 32) * 23); }
// Negative values hash differently by width: -1 gives 0xFFFFFFE8 here but 0xFFFFFFFF as int32.
FORCEINLINE constexpr uint32 GetTypeHash(int64 Value) { return GetTypeHash(static_cast<uint64>(Value)); }
// int64 is long here; long long is a distinct type of the same size.
FORCEINLINE constexpr uint32 GetTypeHash(unsigned long long Value) { return GetTypeHash(static_cast<uint64>(Value)); }
FORCEINLINE constexpr uint32 GetTypeHash(long long Value) { return GetTypeHash(static_cast<uint64>(Value)); }
// Going through unsigned char avoids sign extension where char is signed, so byte 0xE9 gives 233.
FORCEINLINE constexpr uint32 GetTypeHash(char Value) { return static_cast<uint32>(static_cast<unsigned char>(Value)); }
FORCEINLINE constexpr uint32 GetTypeHash(wchar_t Value) { return static_cast<uint32>(Value); }
FORCEINLINE constexpr uint32 GetTypeHash(char16_t Value) { return static_cast<uint32>(Value); }
FORCEINLINE constexpr uint32 GetTypeHash(char32_t Value) { return static_cast<uint32>(Value); }
FORCEINLINE constexpr uint32 GetTypeHash(bool Value) { return Value ? 1u : 0u; }

FORCEINLINE uint32 GetTypeHash(float Value)
{
	// +0 and -0 compare equal, so they must hash alike.
	if (Value == 0.0f)
	{
		return 0;
	}
	uint32 Bits;
	// Copies the bit pattern without breaking aliasing rules; 1.0f gives 0x3F800000.
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	// Also catches -0.0, whose sign bit would otherwise change the hash.
	if (Value == 0.0)
	{
		return 0;
	}
	uint64 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

FORCEINLINE uint32 GetTypeHash(const void* Value)
{
	// Allocations are aligned, so the low bits carry little information.
	const UPTRINT Ptr = reinterpret_cast<UPTRINT>(Value) >> 4;
	return GetTypeHash(static_cast<uint64>(Ptr));
}

// Hashes the address, not what it points to, so equal C strings at different addresses usually
// differ.
template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Value)
{
	return GetTypeHash(static_cast<const void*>(Value));
}

FORCEINLINE uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}

// An enumerator hashes like its underlying integer.
template <typename EnumType>
	requires std::is_enum_v<EnumType>
FORCEINLINE constexpr uint32 GetTypeHash(EnumType Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<EnumType>>(Value));
}
