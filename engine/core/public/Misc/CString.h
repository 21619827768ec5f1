// Character and C-string helpers over TCHAR, and the search options of the string functions.
#pragma once

#include "HAL/Platform.h"

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

// Character classes are ASCII-only on purpose: results never depend on the process locale.
template <typename CharType>
struct TChar
{
	static constexpr bool IsUpper(CharType C) { return C >= 'A' && C <= 'Z'; }
	static constexpr bool IsLower(CharType C) { return C >= 'a' && C <= 'z'; }
	static constexpr bool IsAlpha(CharType C) { return IsUpper(C) || IsLower(C); }
	static constexpr bool IsDigit(CharType C) { return C >= '0' && C <= '9'; }
	static constexpr bool IsAlnum(CharType C) { return IsAlpha(C) || IsDigit(C); }
	static constexpr bool IsHexDigit(CharType C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
	static constexpr bool IsUnderscore(CharType C) { return C == '_'; }
	static constexpr bool IsLinebreak(CharType C) { return C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static constexpr bool IsWhitespace(CharType C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static constexpr bool IsPunct(CharType C)
	{
		return (C >= '!' && C <= '/') || (C >= ':' && C <= '@') || (C >= '[' && C <= '`') || (C >= '{' && C <= '~');
	}
	static constexpr CharType ToUpper(CharType C) { return IsLower(C) ? static_cast<CharType>(C - ('a' - 'A')) : C; }
	static constexpr CharType ToLower(CharType C) { return IsUpper(C) ? static_cast<CharType>(C + ('a' - 'A')) : C; }
	static constexpr int32 ConvertCharDigitToInt(CharType C) { return static_cast<int32>(C) - '0'; }
};

typedef TChar<TCHAR> FChar;
typedef TChar<ANSICHAR> FCharAnsi;

struct FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR C);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR C);
	// Copies at most DestCount - 1 characters and always terminates.
	static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, int32 DestCount);

	// C-library semantics: the longest valid prefix is converted, 0 when there is none.
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);

	// "True", "Yes", "On" (any case) and non-zero numbers are true.
	static bool ToBool(const TCHAR* String);
	// Optional sign, digits with at most one '.', nothing else.
	static bool IsNumeric(const TCHAR* String);
};
