// Readable GoogleTest output for the core string types.
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <ostream>
#include <string>

// Null gets its own text, because the parse tables contain a null input that still has to be
// printable.
inline std::string FTestPrint(const TCHAR* String)
{
	return String ? ToUtf8(String) : std::string("(null)");
}

// GoogleTest calls PrintTo for failure output; the quotes make empty strings and outer blanks
// visible.
inline void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

inline void PrintTo(const FName& Name, std::ostream* Out)
{
	*Out << ToUtf8(Name.ToString());
}
