// Readable GoogleTest output for strings, names and keys.
#pragma once

#include "Containers/StringConv.h"
#include "InputCoreTypes.h"

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads stay in the global
// namespace. The quotes make empty strings visible.
inline void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

inline void PrintTo(const FName& Name, std::ostream* Out)
{
	*Out << ToUtf8(Name.ToString());
}

inline void PrintTo(const FKey& Key, std::ostream* Out)
{
	*Out << "FKey(" << ToUtf8(Key.ToString()) << ')';
}
