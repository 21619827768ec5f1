// Readable GoogleTest output for strings and names.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <ostream>

inline void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

inline void PrintTo(const FName& Name, std::ostream* Out)
{
	*Out << ToUtf8(Name.ToString());
}
