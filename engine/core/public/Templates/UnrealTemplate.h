// Small generic helpers of the engine: move/forward spellings, swapping, array counts.
#pragma once

#include "HAL/Platform.h"

#include <type_traits>
#include <utility>

// Casts and small helpers that let callers move, forward, swap and replace values, and count array
// elements at compile time.
template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp called on a const object");
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

// Accepts const objects too; the result is then a const rvalue, which usually ends up copied.
template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B) noexcept(std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

template <typename T, typename U = T>
FORCEINLINE T Exchange(T& Obj, U&& NewValue)
{
	// The old value is moved out before the assignment overwrites it.
	T Old = MoveTemp(Obj);
	Obj = Forward<U>(NewValue);
	return Old;
}

// Never defined, as it is used only inside sizeof. For int[5] it returns a reference to char[5],
// whose size is 5; a pointer does not match and fails to compile.
template <typename T, SIZE_T N>
char (&UE4ArrayCountHelper(const T (&)[N]))[N];

#define UE_ARRAY_COUNT(Array) (sizeof(UE4ArrayCountHelper(Array)) + 0)
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)
