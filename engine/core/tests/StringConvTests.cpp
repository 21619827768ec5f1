/*
 * Checks conversion between TCHAR text and UTF-8 or seven-bit ANSI bytes, through FString, ToUtf8
 * and the conversion macros. Well-formed pairs are checked in both directions, malformed bytes
 * while decoding and invalid TCHAR values while encoding. Input that cannot be represented turns
 * into a substitute character and conversion carries on: U+FFFD for Unicode, a question mark for
 * ANSI.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include "UnrealStringTestPrinters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(StringConv, Utf8RoundTrip)
{
	struct FCase
	{
		const char* Utf8;
		std::wstring Wide;
	};
	const FCase Cases[] = {
		{"plain ASCII", L"plain ASCII"},
		{"", L""},
		{"Gr\xC3\xB6\xC3\x9F" "e", L"Gr\u00F6\u00DFe"},
		{"\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
		{"\xF0\x9F\x98\x80!", L"\U0001F600!"},
		{"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", L"\uFFFF\U0010FFFF"},
	};
	for (const FCase& Case : Cases)
	{
		const FString Decoded(Case.Utf8);
		// Compared as std::wstring to be exact, because FString's own == ignores case.
		EXPECT_EQ(std::wstring(*Decoded), Case.Wide) << Case.Utf8;
		EXPECT_EQ(ToUtf8(Decoded), std::string(Case.Utf8));
		EXPECT_STREQ(TCHAR_TO_UTF8(*Decoded), Case.Utf8);
		EXPECT_EQ(std::wstring(UTF8_TO_TCHAR(Case.Utf8)), Case.Wide);
	}
}

TEST(StringConv, InvalidUtf8BecomesReplacementCharacters)
{
	struct FCase
	{
		const char* Bytes;
		std::wstring Expected;
	};
	// A valid but cut-off prefix gives one replacement: E2 82 becomes one U+FFFD. Where the second
	// byte can never follow the lead, each byte is replaced alone: E0 80 AF becomes three.
	const FCase Cases[] = {
		{"\x80", L"\uFFFD"},                          // lone continuation byte
		{"a\xC3", L"a\uFFFD"},                        // truncated at the end
		{"\xC3(", L"\uFFFD("},                        // continuation missing
		{"\xC0\xAF", L"\uFFFD\uFFFD"},                // overlong form
		{"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},      // overlong three-byte form
		{"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},      // UTF-16 surrogate
		{"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
		{"\xE2\x82", L"\uFFFD"},                      // truncated three-byte sequence
		{"\xE2\x28\xA1", L"\uFFFD(\uFFFD"},
		{"\xF0\x9F\x98", L"\uFFFD"},                  // truncated four-byte sequence
		{"\xFE\xFF", L"\uFFFD\uFFFD"},
		{"ok\xF5z", L"ok\uFFFDz"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(std::wstring(*FString(Case.Bytes)), Case.Expected);
	}
}

TEST(StringConv, CharactersThatAreNotUnicodeEncodeAsReplacement)
{
	// Needs a TCHAR wider than 16 bits, or 0x110000 would be cut to zero and end the string early.
	// The three bad values each encode as EF BF BD.
	const TCHAR Invalid[] = {TEXT('a'), static_cast<TCHAR>(0xD800), static_cast<TCHAR>(0x110000), static_cast<TCHAR>(-1), 0};
	EXPECT_EQ(ToUtf8(Invalid), std::string("a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(StringConv, AnsiIsSevenBit)
{
	// One question mark per character, not per UTF-8 byte.
	EXPECT_STREQ(TCHAR_TO_ANSI(TEXT("Gr\u00F6\u00DFe")), "Gr??e");
	EXPECT_STREQ(TCHAR_TO_ANSI(TEXT("plain")), "plain");
	EXPECT_EQ(FString(ANSI_TO_TCHAR("plain")), FString(TEXT("plain")));
	// A null pointer converts like an empty string.
	EXPECT_STREQ(TCHAR_TO_UTF8(static_cast<const TCHAR*>(nullptr)), "");
	EXPECT_EQ(FUTF8ToTCHAR(nullptr).Length(), 0);
}
}
