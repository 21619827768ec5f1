// TTuple of two elements, named Key and Value: the TPair that TMap stores.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <type_traits>

// Holds a two-element pair whose comparison and hash are built from those of its elements, so each
// operation works only for element types that support it.
template <typename... Types>
struct TTuple;

template <typename KeyType, typename ValueType>
struct TTuple<KeyType, ValueType>
{
	KeyType Key;
	ValueType Value;

	// Elements of built-in type stay uninitialized in a plain declaration; empty braces zero them.
	TTuple() = default;

	template <typename KeyArg, typename ValueArg>
		requires std::is_constructible_v<KeyType, KeyArg&&> && std::is_constructible_v<ValueType, ValueArg&&>
	TTuple(KeyArg&& InKey, ValueArg&& InValue)
		: Key(Forward<KeyArg>(InKey)), Value(Forward<ValueArg>(InValue))
	{
	}

	// The index is a compile-time constant, and if constexpr drops the other branch, so the
	// deduced return type may differ between elements.
	template <uint32 Index>
	auto& Get()
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}

	template <uint32 Index>
	const auto& Get() const
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}

	friend bool operator==(const TTuple& A, const TTuple& B) { return A.Key == B.Key && A.Value == B.Value; }
	friend bool operator!=(const TTuple& A, const TTuple& B) { return !(A == B); }
	friend bool operator<(const TTuple& A, const TTuple& B)
	{
		// Key decides first and Value breaks ties, using only operator<. (1, 5) comes before (1,
		// 7) because neither key is less and 5 < 7.
		return A.Key < B.Key || (!(B.Key < A.Key) && A.Value < B.Value);
	}

	friend uint32 GetTypeHash(const TTuple& Tuple)
	{
		return HashCombine(GetTypeHash(Tuple.Key), GetTypeHash(Tuple.Value));
	}
};

template <typename KeyType, typename ValueType>
using TPair = TTuple<KeyType, ValueType>;

// Decay strips references and const, so the pair stores its own values and not references to the
// arguments.
template <typename KeyType, typename ValueType>
FORCEINLINE TTuple<std::decay_t<KeyType>, std::decay_t<ValueType>> MakeTuple(KeyType&& Key, ValueType&& Value)
{
	return TTuple<std::decay_t<KeyType>, std::decay_t<ValueType>>(Forward<KeyType>(Key), Forward<ValueType>(Value));
}
