// Cast<T>: the object as a T, or null when it is null or not a T (a content subclass of T is a T).
#pragma once

#include "UObject/Class.h"

template <typename To, typename From>
FORCEINLINE To* Cast(From* Src)
{
	return Src && static_cast<const UObject*>(Src)->IsA(To::StaticClass()) ? static_cast<To*>(const_cast<std::remove_const_t<From>*>(Src)) : nullptr;
}

template <typename To, typename From>
FORCEINLINE const To* Cast(const From* Src)
{
	return Src && static_cast<const UObject*>(Src)->IsA(To::StaticClass()) ? static_cast<const To*>(Src) : nullptr;
}

// A failed cast of a non-null object is a programming error.
template <typename To, typename From>
FORCEINLINE To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	check(Src == nullptr || Result != nullptr);
	return Result;
}

template <typename To, typename From>
FORCEINLINE To* ExactCast(From* Src)
{
	return Src && static_cast<const UObject*>(Src)->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
