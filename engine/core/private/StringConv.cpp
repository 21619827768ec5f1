/*
 * Converts between UTF-8 and TCHAR text in which one TCHAR holds a whole code point, and narrows
 * TCHAR text to ASCII. The two append functions do the UTF-8 work, and the ToUtf8 helpers and
 * converter classes wrap them around a buffer of their own. Malformed input never fails a
 * conversion: it comes out as U+FFFD, or as '?' in the ASCII case. A negative length means that
 * the source is null-terminated and gets measured.
 */
#include "Containers/StringConv.h"

#include "Containers/UnrealString.h"

#include <cstring>

namespace
{
constexpr TCHAR ReplacementChar = static_cast<TCHAR>(0xFFFD);

bool IsScalarValue(uint32 CodePoint)
{
	return CodePoint < 0xD800 || (CodePoint > 0xDFFF && CodePoint <= 0x10FFFF);
}
}

namespace UE::Core::String
{
// Adds no terminator; callers that need a C string append it themselves.
void AppendUtf8(TArray<TCHAR>& Out, const ANSICHAR* Source, int32 Len)
{
	if (!Source)
	{
		return;
	}
	const uint8* Bytes = reinterpret_cast<const uint8*>(Source);
	const SIZE_T Count = Len < 0 ? std::strlen(Source) : static_cast<SIZE_T>(Len);
	// Enough for the worst case, since each byte yields at most one TCHAR.
	Out.Reserve(Out.Num() + static_cast<int32>(Count));

	SIZE_T Index = 0;
	while (Index < Count)
	{
		const uint8 Lead = Bytes[Index];
		if (Lead < 0x80)
		{
			Out.Add(static_cast<TCHAR>(Lead));
			++Index;
			continue;
		}

		// Continuation count and the allowed range of the second byte, which rules out overlong
		// forms, surrogates and values above U+10FFFF.
		int32 Needed;
		uint8 Low = 0x80;
		uint8 High = 0xBF;
		uint32 CodePoint;
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			Needed = 1;
			CodePoint = Lead & 0x1F;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Needed = 2;
			CodePoint = Lead & 0x0F;
			Low = Lead == 0xE0 ? 0xA0 : 0x80;
			High = Lead == 0xED ? 0x9F : 0xBF;
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Needed = 3;
			CodePoint = Lead & 0x07;
			Low = Lead == 0xF0 ? 0x90 : 0x80;
			High = Lead == 0xF4 ? 0x8F : 0xBF;
		}
		else
		{
			// Stray continuation bytes and the leads C0, C1 and F5 to FF end here, one replacement
			// for each byte.
			Out.Add(ReplacementChar);
			++Index;
			continue;
		}

		SIZE_T Next = Index + 1;
		bool bComplete = true;
		for (int32 Step = 0; Step < Needed; ++Step, ++Next)
		{
			if (Next >= Count || Bytes[Next] < Low || Bytes[Next] > High)
			{
				bComplete = false;
				break;
			}
			// Each continuation byte adds six bits. For E2 82 AC the value goes from 2 to 0x82 to
			// 0x20AC, the euro sign.
			CodePoint = (CodePoint << 6) | (Bytes[Next] & 0x3F);
			Low = 0x80;
			High = 0xBF;
		}
		// An incomplete sequence is replaced once; the byte that broke it starts afresh.
		Out.Add(bComplete ? static_cast<TCHAR>(CodePoint) : ReplacementChar);
		// Next is past the lead at least, so the loop always advances. In E2 82 41 it stops on 41,
		// giving U+FFFD and then 'A'.
		Index = Next;
	}
}

void AppendAsUtf8(std::string& Out, const TCHAR* Source, int32 Len)
{
	if (!Source)
	{
		return;
	}
	const SIZE_T Count = Len < 0 ? std::wcslen(Source) : static_cast<SIZE_T>(Len);
	Out.reserve(Out.size() + Count);
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		uint32 CodePoint = static_cast<uint32>(Source[Index]);
		// Surrogates and values above U+10FFFF have no valid UTF-8 form, so they are written as EF
		// BF BD.
		if (!IsScalarValue(CodePoint))
		{
			CodePoint = 0xFFFD;
		}
		if (CodePoint < 0x80)
		{
			Out.push_back(static_cast<char>(CodePoint));
		}
		else if (CodePoint < 0x800)
		{
			// The lead byte carries the high bits and the next one the low six: 0xE9 becomes C3
			// A9.
			Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
			Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
			Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
			Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
		}
	}
}
}

std::string ToUtf8(const TCHAR* Source)
{
	std::string Result;
	UE::Core::String::AppendAsUtf8(Result, Source);
	return Result;
}

std::string ToUtf8(const FString& Source)
{
	std::string Result;
	UE::Core::String::AppendAsUtf8(Result, *Source, Source.Len());
	return Result;
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 Len)
{
	UE::Core::String::AppendAsUtf8(Buffer, Source, Len);
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 Len)
{
	UE::Core::String::AppendUtf8(Buffer, Source, Len);
	// Added for a null or empty source too, so Buffer always holds a terminated string.
	Buffer.Add(TEXT('\0'));
}

// Writes one byte per character, so positions match the source, but text outside ASCII is lost.
FTCHARToANSI::FTCHARToANSI(const TCHAR* Source, int32 Len)
{
	if (!Source)
	{
		return;
	}
	const SIZE_T Count = Len < 0 ? std::wcslen(Source) : static_cast<SIZE_T>(Len);
	Buffer.reserve(Count);
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		const uint32 Char = static_cast<uint32>(Source[Index]);
		Buffer.push_back(Char < 0x80 ? static_cast<char>(Char) : '?');
	}
}
