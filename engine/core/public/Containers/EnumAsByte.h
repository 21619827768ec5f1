// TEnumAsByte: an old-style enum stored in one byte.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <type_traits>

// Stores an enum value in a single uint8, for members that should not take the enum's own size.
// Values are narrowed to eight bits on the way in and cast back to the enum on the way out, so
// only enumerators from 0 to 255 survive the round trip.
template <typename InEnumType>
class TEnumAsByte
{
	static_assert(std::is_enum_v<InEnumType>, "TEnumAsByte takes an enum type");

public:
	typedef InEnumType EnumType;

	FORCEINLINE constexpr TEnumAsByte() : Value(0) {}
	FORCEINLINE constexpr TEnumAsByte(EnumType InValue) : Value(static_cast<uint8>(InValue)) {}
	// Explicit, so a plain integer never converts silently. Only the low eight bits are kept: 257
	// is stored as 1.
	FORCEINLINE explicit constexpr TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	FORCEINLINE explicit constexpr TEnumAsByte(uint8 InValue) : Value(InValue) {}

	FORCEINLINE constexpr TEnumAsByte& operator=(EnumType InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	FORCEINLINE constexpr operator EnumType() const { return static_cast<EnumType>(Value); }
	FORCEINLINE constexpr EnumType GetValue() const { return static_cast<EnumType>(Value); }
	FORCEINLINE constexpr uint8 GetIntValue() const { return Value; }

	FORCEINLINE constexpr bool operator==(EnumType InValue) const { return static_cast<EnumType>(Value) == InValue; }
	FORCEINLINE constexpr bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	FORCEINLINE constexpr bool operator!=(EnumType InValue) const { return static_cast<EnumType>(Value) != InValue; }
	FORCEINLINE constexpr bool operator!=(TEnumAsByte InValue) const { return Value != InValue.Value; }

	// Hashes the stored byte, so wrappers that compare equal also hash equal.
	friend FORCEINLINE constexpr uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	uint8 Value;
};
