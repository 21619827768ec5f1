// Conversions between TCHAR (UTF-32 on this platform) and 8-bit strings.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"

#include <string>

class FString;

namespace UE::Core::String
{
// Decodes UTF-8 and appends the code points to Out (no terminator added). Len < 0 reads up to
// the null. Invalid or truncated sequences, overlong forms, surrogates and values above
// U+10FFFF each become one U+FFFD per maximal invalid subpart.
void AppendUtf8(TArray<TCHAR>& Out, const ANSICHAR* Source, int32 Len = -1);
// Encodes to UTF-8; characters that are not Unicode scalar values become U+FFFD.
void AppendAsUtf8(std::string& Out, const TCHAR* Source, int32 Len = -1);
}

std::string ToUtf8(const TCHAR* Source);
std::string ToUtf8(const FString& Source);

// Holds a converted copy for the lifetime of the object; the macros below make a temporary that
// lives until the end of the full expression, so the pointer must not be kept.
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source, int32 Len = -1);
	const ANSICHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::string Buffer;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source, int32 Len = -1);
	const TCHAR* Get() const { return Buffer.GetData(); }
	int32 Length() const { return Buffer.Num() - 1; }

private:
	TArray<TCHAR> Buffer;
};

// 7-bit: characters outside ASCII become '?'.
class FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Source, int32 Len = -1);
	const ANSICHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::string Buffer;
};

// ASCII is a subset of UTF-8, so ANSI input decodes as UTF-8.
typedef FUTF8ToTCHAR FANSIToTCHAR;

#define TCHAR_TO_UTF8(str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)(str)).Get()
#define UTF8_TO_TCHAR(str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(str)).Get()
#define TCHAR_TO_ANSI(str) (ANSICHAR*)FTCHARToANSI((const TCHAR*)(str)).Get()
#define ANSI_TO_TCHAR(str) (TCHAR*)FANSIToTCHAR((const ANSICHAR*)(str)).Get()
