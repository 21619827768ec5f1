/*
 * Finds a key in text, ignoring case, and parses the number after it, reporting a missing key
 * separately from a malformed value so that callers can make fields optional.
 */
#include "MathText.h"

#include "Containers/UnrealString.h"
#include "Misc/CString.h"

namespace UE::Math::Private
{
namespace
{
bool MatchesAt(const TCHAR* At, const TCHAR* Key)
{
	for (; *Key; ++At, ++Key)
	{
		if (*At == 0 || FChar::ToUpper(*At) != FChar::ToUpper(*Key))
		{
			return false;
		}
	}
	return true;
}

bool IsIdentifierChar(TCHAR C)
{
	return FChar::IsAlnum(C) || C == '_';
}
}

ENamedValue ParseNamedFloat(const TCHAR* Source, const TCHAR* Key, float& OutValue)
{
	for (const TCHAR* At = Source; *At; ++At)
	{
		// A key must not continue an identifier: "R=" is skipped inside "BAR=1".
		if ((At != Source && IsIdentifierChar(At[-1])) || !MatchesAt(At, Key))
		{
			continue;
		}
		const TCHAR* Start = At + FCString::Strlen(Key);
		while (FChar::IsWhitespace(*Start))
		{
			++Start;
		}
		const TCHAR* End = Start;
		while (*End && *End != ',' && *End != ')' && !FChar::IsWhitespace(*End))
		{
			++End;
		}
		const FString Token(static_cast<int32>(End - Start), Start);
		// The first matching key decides the result, even when its value is malformed.
		return LexTryParseString(OutValue, *Token) ? ENamedValue::Found : ENamedValue::Malformed;
	}
	return ENamedValue::Missing;
}
}
