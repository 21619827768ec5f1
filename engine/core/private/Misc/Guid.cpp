/*
 * Creates random 128-bit identifiers and converts them to and from three text layouts: plain hex
 * digits, hyphenated, and hyphenated in braces. Parse picks the layout from the length and hands
 * over to ParseExact, which runs the private parsers and invalidates the output if they fail.
 * Printing and parsing must split the four 32-bit parts at the same places for text to read back
 * correctly.
 */
#include "Misc/Guid.h"

#include "Misc/CString.h"

#include <random>

namespace
{
// -1 for a character that is not a hex digit.
int32 HexDigitValue(TCHAR C)
{
	if (!FChar::IsHexDigit(C))
	{
		return -1;
	}
	// Both cases are accepted: 'c' becomes 'C', which is 2 above 'A' and so gives 12.
	return FChar::IsDigit(C) ? C - '0' : FChar::ToUpper(C) - 'A' + 10;
}

// Reads Count hex digits starting at Text[Start].
bool ParseHex(const TCHAR* Text, int32 Start, int32 Count, uint32& OutValue)
{
	uint32 Value = 0;
	for (int32 Index = Start; Index < Start + Count; ++Index)
	{
		const int32 Digit = HexDigitValue(Text[Index]);
		if (Digit < 0)
		{
			return false;
		}
		// Each digit moves the earlier ones up by four bits: "1F" goes from 1 to 31. Eight digits
		// fill the value, so a larger Count would push the first ones out.
		Value = (Value << 4) | static_cast<uint32>(Digit);
	}
	OutValue = Value;
	return true;
}

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" starting at Text[Start]; the caller checked the length.
bool ParseHyphenated(const TCHAR* Text, int32 Start, FGuid& OutGuid)
{
	const TCHAR* P = Text + Start;
	if (P[8] != '-' || P[13] != '-' || P[18] != '-' || P[23] != '-')
	{
		return false;
	}
	uint32 A, BHigh, BLow, CHigh, CLow, D;
	if (!ParseHex(P, 0, 8, A) || !ParseHex(P, 9, 4, BHigh) || !ParseHex(P, 14, 4, BLow)
		|| !ParseHex(P, 19, 4, CHigh) || !ParseHex(P, 24, 4, CLow) || !ParseHex(P, 28, 8, D))
	{
		return false;
	}
	// The groups do not match the parts one to one. B joins the second and third groups, while C
	// joins the fourth with the first four digits of the last, whose other eight form D.
	OutGuid = FGuid(A, (BHigh << 16) | BLow, (CHigh << 16) | CLow, D);
	return true;
}

bool ParseFormat(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	const TCHAR* Text = *GuidString;
	const int32 Len = GuidString.Len();
	switch (Format)
	{
	case EGuidFormats::Digits:
	{
		uint32 A, B, C, D;
		if (Len != 32 || !ParseHex(Text, 0, 8, A) || !ParseHex(Text, 8, 8, B) || !ParseHex(Text, 16, 8, C) || !ParseHex(Text, 24, 8, D))
		{
			return false;
		}
		OutGuid = FGuid(A, B, C, D);
		return true;
	}
	case EGuidFormats::DigitsWithHyphens:
		return Len == 36 && ParseHyphenated(Text, 0, OutGuid);
	case EGuidFormats::DigitsWithHyphensInBraces:
		// The length is tested first, so the fixed positions are read only when they exist.
		return Len == 38 && Text[0] == '{' && Text[37] == '}' && ParseHyphenated(Text, 1, OutGuid);
	}
	return false;
}
}

FGuid FGuid::NewGuid()
{
	// One generator per thread, seeded from the operating system's entropy source.
	thread_local std::mt19937_64 Generator = []
	{
		std::random_device Device;
		std::seed_seq Seeds{Device(), Device(), Device(), Device(), Device(), Device(), Device(), Device()};
		return std::mt19937_64(Seeds);
	}();

	FGuid Result;
	// Depends on a default FGuid being invalid, otherwise no draw would happen. It also repeats
	// the draw if the random value itself is invalid.
	while (!Result.IsValid())
	{
		// Two 64-bit draws fill all four parts, and no bits are set aside for a version number.
		const uint64 First = Generator();
		const uint64 Second = Generator();
		Result = FGuid(static_cast<uint32>(First >> 32), static_cast<uint32>(First), static_cast<uint32>(Second >> 32), static_cast<uint32>(Second));
	}
	return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsWithHyphens:
		return FString::Printf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return FString::Printf(TEXT("{%08X-%04X-%04X-%04X-%04X%08X}"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::Digits:
	default:
		return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
	}
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	// 32 digits alone, 36 with four hyphens, 38 with two braces as well.
	switch (GuidString.Len())
	{
	case 32:
		return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
	case 36:
		return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
	case 38:
		return ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInBraces, OutGuid);
	default:
		OutGuid.Invalidate();
		return false;
	}
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	if (!ParseFormat(GuidString, Format, OutGuid))
	{
		// A failed parse discards whatever OutGuid held before the call.
		OutGuid.Invalidate();
		return false;
	}
	return true;
}
