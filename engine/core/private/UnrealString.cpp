/*
 * Implements the engine's string class, its printf-style formatting and the Lex conversions
 * between strings and values. Text lives in the array Data, which holds either nothing at all or
 * the characters plus one terminator; the editing methods restore that state before they return.
 * The methods that return a new string mostly copy and then call their Inline counterpart, and
 * edits funnel into SetFrom, Append and RemoveAt. The LexFromString functions take what they can
 * read, while LexTryParseString demands that the whole text is a value in range and reports
 * failure.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"
#include "NumberParsing.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <limits>

using namespace UE::Core::Private;

namespace
{
bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
{
	return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
}

// Checks no bounds: callers must make sure that both sides have Count characters. A Count of 0 is
// a match.
bool RangeEquals(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!CharsEqual(A[Index], B[Index], SearchCase))
		{
			return false;
		}
	}
	return true;
}

int32 ClampInt(int32 Value, int32 Min, int32 Max)
{
	return Value < Min ? Min : (Value > Max ? Max : Value);
}
}

FString::FString(const TCHAR* Str)
{
	SetFrom(Str, FCString::Strlen(Str));
}

FString::FString(const ANSICHAR* Str)
{
	// Empty input leaves Data without elements, because a lone terminator is not a valid state.
	if (Str && *Str)
	{
		UE::Core::String::AppendUtf8(Data, Str);
		Data.Add(TEXT('\0'));
	}
}

FString::FString(int32 Count, const TCHAR* Str)
{
	SetFrom(Str, Str ? Count : 0);
}

FString::FString(int32 Count, const ANSICHAR* Str)
{
	if (Str && Count > 0)
	{
		UE::Core::String::AppendUtf8(Data, Str, Count);
		Data.Add(TEXT('\0'));
	}
}

FString::FString(const std::wstring& Str)
{
	SetFrom(Str.c_str(), static_cast<int32>(Str.size()));
}

FString::FString(const std::string& Utf8Str)
	: FString(static_cast<int32>(Utf8Str.size()), Utf8Str.c_str())
{
}

FString& FString::operator=(const TCHAR* Str)
{
	// SetFrom clears the buffer before it copies, so assigning a part of this string to itself
	// needs a separate copy.
	if (Str >= Data.GetData() && Str < Data.GetData() + Data.Num())
	{
		FString Copy(Str);
		*this = MoveTemp(Copy);
		return *this;
	}
	SetFrom(Str, FCString::Strlen(Str));
	return *this;
}

// Null or empty input leaves no elements. Str must not point into Data, which is reset before Str
// is read.
void FString::SetFrom(const TCHAR* Str, int32 Count)
{
	Data.Reset();
	if (Str && Count > 0)
	{
		Data.Reserve(Count + 1);
		Data.Append(Str, Count);
		Data.Add(TEXT('\0'));
	}
}

void FString::Empty(int32 Slack)
{
	// The extra element is for the terminator, which callers don't count.
	Data.Empty(Slack > 0 ? Slack + 1 : 0);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.Reset(NewReservedSize > 0 ? NewReservedSize + 1 : 0);
}

void FString::Reserve(int32 CharacterCount)
{
	if (CharacterCount > 0)
	{
		Data.Reserve(CharacterCount + 1);
	}
}

FString& FString::Append(const TCHAR* Str, int32 Count)
{
	if (!Str || Count <= 0)
	{
		return *this;
	}
	if (Str >= Data.GetData() && Str < Data.GetData() + Data.Num())
	{
		// Growing would move the characters being appended.
		const FString Copy(Count, Str);
		return Append(*Copy, Copy.Len());
	}
	// The old terminator is dropped, the text added and a new terminator written. With 3
	// characters and Count 2, room for 6 elements is reserved up front, so the later steps don't
	// reallocate.
	const int32 OldLen = Len();
	Data.Reserve(OldLen + Count + 1);
	if (Data.Num())
	{
		Data.RemoveAt(OldLen, 1, false);
	}
	Data.Append(Str, Count);
	Data.Add(TEXT('\0'));
	return *this;
}

FString& FString::Append(const TCHAR* Str)
{
	return Append(Str, FCString::Strlen(Str));
}

FString& FString::AppendChar(TCHAR Char)
{
	// A null would end the string early for every C-string user: ignored.
	if (Char != 0)
	{
		Append(&Char, 1);
	}
	return *this;
}

void FString::AppendInt(int32 Value)
{
	Append(FromInt(Value));
}

FString operator+(const FString& A, const FString& B)
{
	FString Result;
	Result.Reserve(A.Len() + B.Len());
	Result.Append(A);
	Result.Append(B);
	return Result;
}

// Appends to the expiring left operand, so a chain of + can keep reusing one buffer.
FString operator+(FString&& A, const FString& B)
{
	A.Append(B);
	return MoveTemp(A);
}

FString operator+(const FString& A, const TCHAR* B)
{
	FString Result;
	Result.Reserve(A.Len() + FCString::Strlen(B));
	Result.Append(A);
	Result.Append(B);
	return Result;
}

FString operator+(FString&& A, const TCHAR* B)
{
	A.Append(B);
	return MoveTemp(A);
}

FString operator+(const TCHAR* A, const FString& B)
{
	FString Result;
	Result.Reserve(FCString::Strlen(A) + B.Len());
	Result.Append(A);
	Result.Append(B);
	return Result;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	const int32 Length = Len();
	// The length test comes first because RangeEquals would otherwise read past the shorter
	// string.
	return Length == Other.Len() && RangeEquals(**this, *Other, Length, SearchCase);
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

FString FString::Left(int32 Count) const
{
	return FString(ClampInt(Count, 0, Len()), **this);
}

FString FString::LeftChop(int32 Count) const
{
	return FString(ClampInt(Len() - ClampInt(Count, 0, Len()), 0, Len()), **this);
}

// For "hello" and 2 the copy starts at 5 - 2 = 3 and gives "lo". Counts outside the string are
// clamped, so a negative one gives an empty string.
FString FString::Right(int32 Count) const
{
	const int32 Length = Len();
	const int32 Take = ClampInt(Count, 0, Length);
	return FString(Take, **this + Length - Take);
}

FString FString::RightChop(int32 Count) const
{
	const int32 Length = Len();
	const int32 Skip = ClampInt(Count, 0, Length);
	return FString(Length - Skip, **this + Skip);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	const int32 Length = Len();
	const int32 First = ClampInt(Start, 0, Length);
	// Start may be negative: the characters before 0 count against Count, as in the engine.
	const int64 End = static_cast<int64>(Start) + (Count < 0 ? 0 : Count);
	// "hello" with Start -2 and Count 4 has First 0 and End 2, giving "he". End is 64-bit so that
	// a huge Count can't overflow when Start is added.
	const int32 Last = static_cast<int32>(End < First ? First : (End > Length ? Length : End));
	return FString(Last - First, **this + First);
}

void FString::LeftInline(int32 Count, bool bAllowShrinking)
{
	const int32 Length = Len();
	const int32 Keep = ClampInt(Count, 0, Length);
	RemoveAt(Keep, Length - Keep, bAllowShrinking);
}

void FString::LeftChopInline(int32 Count, bool bAllowShrinking)
{
	const int32 Length = Len();
	LeftInline(Length - ClampInt(Count, 0, Length), bAllowShrinking);
}

void FString::RightInline(int32 Count, bool bAllowShrinking)
{
	const int32 Length = Len();
	RemoveAt(0, Length - ClampInt(Count, 0, Length), bAllowShrinking);
}

void FString::RightChopInline(int32 Count, bool bAllowShrinking)
{
	RemoveAt(0, ClampInt(Count, 0, Len()), bAllowShrinking);
}

// Mid returns a separate string, so the old characters stay readable until the assignment.
void FString::MidInline(int32 Start, int32 Count, bool bAllowShrinking)
{
	*this = Mid(Start, Count);
	if (bAllowShrinking)
	{
		Shrink();
	}
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	const int32 Length = Len();
	const int32 First = ClampInt(Index, 0, Length);
	// Limited to the characters after First, so the terminator is never removed.
	const int32 Remove = ClampInt(Count, 0, Length - First);
	if (Remove == 0)
	{
		return;
	}
	Data.RemoveAt(First, Remove, bAllowShrinking);
	// Only the terminator is left, so the array is emptied to keep the rule that an empty string
	// has no elements. Without shrinking, the capacity is kept.
	if (Data.Num() == 1)
	{
		Data.Empty(bAllowShrinking ? 0 : Data.Max());
	}
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	// A null inside the text would cut it short for C-string readers, so it is ignored as in
	// AppendChar.
	if (Character == 0)
	{
		return;
	}
	const TCHAR Chars[2] = {Character, 0};
	InsertAt(Index, FString(Chars));
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	if (Characters.IsEmpty())
	{
		return;
	}
	const int32 At = ClampInt(Index, 0, Len());
	// With no elements there is no terminator to insert before, so the whole string is assigned,
	// terminator included.
	if (Data.Num() == 0)
	{
		*this = Characters;
		return;
	}
	// The temporary array leaves out the terminator, since the one already here moves right with
	// the tail. It also allows a string to be inserted into itself.
	Data.Insert(TArray<TCHAR>(*Characters, Characters.Len()), At);
}

// Returns the position of the match from the start of the string in both directions. An empty
// SubStr matches at once, at the clamped start position or, searching backwards, at the end
// position.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 Length = Len();
	const int32 SubLen = FCString::Strlen(SubStr);
	const TCHAR* Chars = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE ? 0 : ClampInt(StartPosition, 0, Length);
		for (int32 Index = First; Index + SubLen <= Length; ++Index)
		{
			if (RangeEquals(Chars + Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// From the end: a match must end at or before StartPosition.
	const int32 End = StartPosition == INDEX_NONE ? Length : ClampInt(StartPosition, 0, Length);
	// In "abcabc", searching for "bc" backwards from 5 starts at 5 - 2 = 3 and finds 1; the match
	// at 4 would end at 6, beyond the limit.
	for (int32 Index = End - SubLen; Index >= 0; --Index)
	{
		if (RangeEquals(Chars + Index, SubStr, SubLen, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Index doubles as the loop counter, so it is overwritten even when nothing is found and then ends
// as INDEX_NONE.
bool FString::FindChar(TCHAR Char, int32& Index) const
{
	const int32 Length = Len();
	for (Index = 0; Index < Length; ++Index)
	{
		if (Data.GetData()[Index] == Char)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	for (Index = Len() - 1; Index >= 0; --Index)
	{
		if (Data.GetData()[Index] == Char)
		{
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	// An empty prefix never matches, unlike in Find.
	return PrefixLen > 0 && PrefixLen <= Len() && RangeEquals(**this, Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	const int32 Length = Len();
	return SuffixLen > 0 && SuffixLen <= Length && RangeEquals(**this + Length - SuffixLen, Suffix, SuffixLen, SearchCase);
}

// Cuts at a single match and drops the separator: "a=b=c" split at "=" from the start gives "a"
// and "b=c". Either output may be null, and both stay untouched when the result is false.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	if (InS.IsEmpty())
	{
		return false;
	}
	const int32 Index = Find(InS, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// Compute both before assigning: an output may alias this string.
	FString NewLeft = Left(Index);
	FString NewRight = Mid(Index + InS.Len());
	if (LeftS)
	{
		*LeftS = MoveTemp(NewLeft);
	}
	if (RightS)
	{
		*RightS = MoveTemp(NewRight);
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	// A copy, since OutArray may hold this string.
	const FString Source = *this;
	OutArray.Reset();
	const int32 DelimLen = FCString::Strlen(Delimiter);
	if (DelimLen == 0)
	{
		// Nothing to split on: the whole string is the single piece.
		if (!Source.IsEmpty() || !bCullEmpty)
		{
			OutArray.Add(Source);
		}
		return OutArray.Num();
	}
	const TCHAR* Chars = *Source;
	const int32 Length = Source.Len();
	int32 PieceStart = 0;
	// Runs up to and including Length, so that the text after the last delimiter becomes a piece
	// too. "a,,b" gives "a", "" and "b", or just "a" and "b" when culling; "a," ends with an empty
	// piece unless culled.
	for (int32 Index = 0; Index <= Length;)
	{
		const bool bAtDelimiter = Index + DelimLen <= Length && RangeEquals(Chars + Index, Delimiter, DelimLen, ESearchCase::CaseSensitive);
		if (bAtDelimiter || Index == Length)
		{
			if (Index > PieceStart || !bCullEmpty)
			{
				OutArray.Add(FString(Index - PieceStart, Chars + PieceStart));
			}
			if (Index == Length)
			{
				break;
			}
			// Skips the whole delimiter, so matches never overlap.
			Index += DelimLen;
			PieceStart = Index;
		}
		else
		{
			++Index;
		}
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// The pair must be replaced first, or each "\r\n" would become two line breaks and add an
	// empty line.
	FString Normalized = Replace(TEXT("\r\n"), TEXT("\n"), ESearchCase::CaseSensitive);
	Normalized.ReplaceInline(TEXT("\r"), TEXT("\n"), ESearchCase::CaseSensitive);
	return Normalized.ParseIntoArray(OutArray, TEXT("\n"), bCullEmpty);
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result = *this;
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Rebuilds the string from left to right and returns the number of replacements. Inserted text is
// not searched again: replacing "aa" with "a" in "aaa" gives "aa" and a count of 1. A null To
// deletes the matches.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	// Copies: From or To may point into this string.
	const FString FromCopy(From);
	const FString ToCopy(To ? To : TEXT(""));
	// Source takes over the old text, and this string starts again from an empty array that the
	// loop appends to.
	const FString Source = MoveTemp(*this);
	Data = TArray<TCHAR>();
	const TCHAR* Chars = *Source;
	const int32 Length = Source.Len();
	int32 Count = 0;
	int32 Index = 0;
	// Only a first estimate; Append grows the buffer when the replacements are longer.
	Reserve(Length);
	while (Index < Length)
	{
		if (Index + FromLen <= Length && RangeEquals(Chars + Index, *FromCopy, FromLen, SearchCase))
		{
			Append(ToCopy);
			Index += FromLen;
			++Count;
		}
		else
		{
			Append(Chars + Index, 1);
			++Index;
		}
	}
	return Count;
}

FString FString::ToUpper() const
{
	FString Result = *this;
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result = *this;
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : *this)
	{
		Char = FChar::ToUpper(Char);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : *this)
	{
		Char = FChar::ToLower(Char);
	}
}

FString FString::TrimStartAndEnd() const
{
	FString Result = *this;
	Result.TrimStartAndEndInline();
	return Result;
}

FString FString::TrimStart() const
{
	FString Result = *this;
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const
{
	FString Result = *this;
	Result.TrimEndInline();
	return Result;
}

void FString::TrimStartAndEndInline()
{
	// The end goes first, so that fewer characters have to move when the start is removed.
	TrimEndInline();
	TrimStartInline();
}

void FString::TrimStartInline()
{
	int32 Count = 0;
	const int32 Length = Len();
	while (Count < Length && FChar::IsWhitespace(Data.GetData()[Count]))
	{
		++Count;
	}
	// Passing false keeps the allocation, since trimmed strings are often edited further.
	RemoveAt(0, Count, false);
}

void FString::TrimEndInline()
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data.GetData()[End - 1]))
	{
		--End;
	}
	RemoveAt(End, Len() - End, false);
}

FString FString::Reverse() const
{
	FString Result = *this;
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	const int32 Length = Len();
	// Swaps pairs from the outside in, so five characters need two swaps and the middle one stays.
	// The terminator is outside the range.
	for (int32 Index = 0; Index < Length / 2; ++Index)
	{
		::Swap(Data.GetData()[Index], Data.GetData()[Length - 1 - Index]);
	}
}

bool FString::IsNumeric() const
{
	return FCString::IsNumeric(**this);
}

FString FString::Chr(TCHAR Char)
{
	FString Result;
	Result.AppendChar(Char);
	return Result;
}

FString FString::FromInt(int32 Num)
{
	return Printf(TEXT("%d"), Num);
}

namespace
{
// Shortest round-trip digits in fixed notation, then at least MinFractionalDigits decimals.
template <typename T>
FString SanitizeFloatImpl(T Value, int32 MinFractionalDigits)
{
	// Handled before to_chars so that the sign of a NaN never shows in the text.
	if (std::isnan(Value))
	{
		return FString(TEXT("nan"));
	}
	if (std::isinf(Value))
	{
		return FString(Value < 0 ? TEXT("-inf") : TEXT("inf"));
	}
	// Fixed notation gets long: the largest double has 309 digits before the point, and the
	// smallest ones need over 300 after it.
	char Buffer[400];
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed);
	if (Result.ec != std::errc())
	{
		return FString(TEXT("0.0"));
	}
	FString Text(static_cast<int32>(Result.ptr - Buffer), Buffer);
	int32 DotIndex = INDEX_NONE;
	int32 FractionDigits = 0;
	// Digits are only added, never cut. With a minimum of 1, 3.0 comes out of to_chars as "3" and
	// becomes "3.0"; with 3, 2.5 becomes "2.500".
	if (Text.FindChar(TEXT('.'), DotIndex))
	{
		FractionDigits = Text.Len() - DotIndex - 1;
	}
	else if (MinFractionalDigits > 0)
	{
		Text.AppendChar(TEXT('.'));
	}
	for (; FractionDigits < MinFractionalDigits; ++FractionDigits)
	{
		Text.AppendChar(TEXT('0'));
	}
	return Text;
}
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	return SanitizeFloatImpl(Value, MinFractionalDigits);
}

// Stays in float, where the shortest digits for 0.1f are "0.1"; widened to double, they would be a
// long tail of digits.
FString FString::SanitizeFloatSingle(float Value, int32 MinFractionalDigits)
{
	return SanitizeFloatImpl(Value, MinFractionalDigits);
}

namespace
{
// Rewrites the engine's conventions for the wide printf family: %s and %c take TCHARs here,
// so they become %ls and %lc. A '%' that starts no valid conversion is printed literally.
std::wstring TranslateFormat(const TCHAR* Fmt)
{
	std::wstring Out;
	for (const TCHAR* Ptr = Fmt; *Ptr;)
	{
		if (*Ptr != '%')
		{
			Out.push_back(*Ptr++);
			continue;
		}
		if (Ptr[1] == '%')
		{
			Out += L"%%";
			Ptr += 2;
			continue;
		}
		const TCHAR* Spec = Ptr + 1;
		// The test for the end comes first because wcschr also finds the terminator of its own
		// list, and the scan would run past the format.
		while (*Spec && std::wcschr(L"-+ #0'", *Spec))
		{
			++Spec;
		}
		if (*Spec == '*')
		{
			++Spec;
		}
		while (FChar::IsDigit(*Spec))
		{
			++Spec;
		}
		if (*Spec == '.')
		{
			++Spec;
			if (*Spec == '*')
			{
				++Spec;
			}
			while (FChar::IsDigit(*Spec))
			{
				++Spec;
			}
		}
		// Flags, width and precision before this point are copied unchanged; the length modifier
		// is held back because it may be replaced.
		const TCHAR* LengthStart = Spec;
		std::wstring Length;
		// The I64 prefix has no meaning in the standard family, so "%I64d" becomes "%lld".
		if (Spec[0] == 'I' && Spec[1] == '6' && Spec[2] == '4')
		{
			Length = L"ll";
			Spec += 3;
		}
		else
		{
			while (*Spec && std::wcschr(L"hlLqjzt", *Spec))
			{
				++Spec;
			}
			Length.assign(LengthStart, Spec);
		}
		const TCHAR Conversion = *Spec;
		if (Conversion == 0 || !std::wcschr(L"diouxXeEfFgGaAcspS", Conversion))
		{
			// Not a conversion: keep the text, with the '%' escaped.
			Out += L"%%";
			// Only the '%' is consumed, and the characters after it are copied by later rounds:
			// "50%!" becomes "50%%!". The conversion 'n' is not in the list, so "%n" is printed as
			// text.
			++Ptr;
			continue;
		}
		Out.append(Ptr, LengthStart);
		switch (Conversion)
		{
		case 's':
			// An h keeps the argument narrow: "%hs" becomes "%s", while "%-8s" becomes "%-8ls".
			Out += Length == L"h" ? L"s" : L"ls";
			break;
		case 'S':
			Out += L"s";
			break;
		case 'c':
			Out += Length == L"h" ? L"c" : L"lc";
			break;
		default:
			Out += Length;
			Out.push_back(Conversion);
			break;
		}
		Ptr = Spec + 1;
	}
	return Out;
}
}

// Formats with the translated string but reads the arguments after Fmt, so translation must keep
// their number and order.
FString FString::PrintfImpl(const TCHAR* Fmt, ...)
{
	if (!Fmt)
	{
		return FString();
	}
	const std::wstring Format = TranslateFormat(Fmt);
	TArray<TCHAR> Buffer;
	// vswprintf reports too small a buffer only by failing, so grow until it fits.
	for (int32 Size = 512; Size <= (1 << 26); Size *= 2)
	{
		Buffer.SetNumUninitialized(Size, false);
		va_list Args;
		// Restarted for every attempt, because vswprintf uses up the argument list.
		va_start(Args, Fmt);
		const int Written = std::vswprintf(Buffer.GetData(), static_cast<size_t>(Size), Format.c_str(), Args);
		va_end(Args);
		// Other errors, such as a character that can't be converted, are also negative, so they
		// run through all 18 sizes before the error text is returned.
		if (Written >= 0 && Written < Size)
		{
			return FString(Written, Buffer.GetData());
		}
	}
	return FString(TEXT("<format error>"));
}

// Strings that differ only in case hash alike, which a case-insensitive lookup needs. An empty
// string gives the starting value.
uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over case-folded characters.
	uint32 Hash = 2166136261u;
	for (const TCHAR Char : String)
	{
		Hash ^= static_cast<uint32>(FChar::ToLower(Char));
		Hash *= 16777619u;
	}
	return Hash;
}

// The types narrower than int32 are widened explicitly to match the format.
FString LexToString(int8 Value) { return FString::Printf(TEXT("%d"), static_cast<int32>(Value)); }
FString LexToString(uint8 Value) { return FString::Printf(TEXT("%u"), static_cast<uint32>(Value)); }
FString LexToString(int16 Value) { return FString::Printf(TEXT("%d"), static_cast<int32>(Value)); }
FString LexToString(uint16 Value) { return FString::Printf(TEXT("%u"), static_cast<uint32>(Value)); }
FString LexToString(int32 Value) { return FString::Printf(TEXT("%d"), Value); }
FString LexToString(uint32 Value) { return FString::Printf(TEXT("%u"), Value); }
// long and long long are distinct types even where they have the same size, so each has its own
// overload and format.
FString LexToString(long Value) { return FString::Printf(TEXT("%ld"), Value); }
FString LexToString(unsigned long Value) { return FString::Printf(TEXT("%lu"), Value); }
FString LexToString(long long Value) { return FString::Printf(TEXT("%lld"), Value); }
FString LexToString(unsigned long long Value) { return FString::Printf(TEXT("%llu"), Value); }
// Writes six decimals, so 0.1234567 becomes "0.123457"; LexToSanitizedString gives the shortest
// exact digits instead.
FString LexToString(float Value) { return FString::Printf(TEXT("%f"), static_cast<double>(Value)); }
FString LexToString(double Value) { return FString::Printf(TEXT("%f"), Value); }
FString LexToString(bool Value) { return FString(Value ? TEXT("true") : TEXT("false")); }
FString LexToString(const TCHAR* Value) { return FString(Value); }
FString LexToSanitizedString(float Value) { return FString::SanitizeFloat(Value); }
FString LexToSanitizedString(double Value) { return FString::SanitizeFloat(Value); }

namespace
{
// Narrows without a range check: "300" read into a uint8 keeps the low eight bits, 44.
// LexTryParseString rejects such a value.
template <typename T>
void LexFromInteger(T& OutValue, const TCHAR* Buffer)
{
	OutValue = static_cast<T>(FCString::Atoi64(Buffer));
}
}

void LexFromString(int8& OutValue, const TCHAR* Buffer) { LexFromInteger(OutValue, Buffer); }
void LexFromString(uint8& OutValue, const TCHAR* Buffer) { LexFromInteger(OutValue, Buffer); }
void LexFromString(int16& OutValue, const TCHAR* Buffer) { LexFromInteger(OutValue, Buffer); }
void LexFromString(uint16& OutValue, const TCHAR* Buffer) { LexFromInteger(OutValue, Buffer); }
void LexFromString(int32& OutValue, const TCHAR* Buffer) { LexFromInteger(OutValue, Buffer); }
void LexFromString(uint32& OutValue, const TCHAR* Buffer) { LexFromInteger(OutValue, Buffer); }
void LexFromString(int64& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atoi64(Buffer); }
// Needs the unsigned parser, since the upper half of the range doesn't fit in an int64.
void LexFromString(uint64& OutValue, const TCHAR* Buffer) { OutValue = FCString::Strtoui64(Buffer, nullptr, 10); }
void LexFromString(float& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atof(Buffer); }
void LexFromString(double& OutValue, const TCHAR* Buffer) { OutValue = FCString::Atod(Buffer); }
void LexFromString(bool& OutValue, const TCHAR* Buffer) { OutValue = FCString::ToBool(Buffer); }
void LexFromString(FString& OutValue, const TCHAR* Buffer) { OutValue = FString(Buffer); }

namespace
{
// Lets a number be followed by whitespace but by nothing else: "12 " is accepted and "12x" is not.
bool OnlyWhitespaceFrom(const TCHAR* Buffer, int32 Index)
{
	while (FChar::IsWhitespace(Buffer[Index]))
	{
		++Index;
	}
	return Buffer[Index] == 0;
}

// Parses at 64 bits and then checks the range of T, so "128" fails for an int8 instead of wrapping
// to -128. OutValue is written only on success, so a caller can set a default beforehand.
template <typename T>
bool TryParseSigned(T& OutValue, const TCHAR* Buffer)
{
	int64 Value = 0;
	int32 Consumed = 0;
	// The null test must stay first, as both calls after it read Buffer. Consumed is filled by the
	// parser before OnlyWhitespaceFrom uses it.
	if (!Buffer || ParseInt64Prefix(Buffer, Value, Consumed) != ENumberParse::Ok || !OnlyWhitespaceFrom(Buffer, Consumed))
	{
		return false;
	}
	if (Value < static_cast<int64>(std::numeric_limits<T>::min()) || Value > static_cast<int64>(std::numeric_limits<T>::max()))
	{
		return false;
	}
	OutValue = static_cast<T>(Value);
	return true;
}

// Works like TryParseSigned, with only an upper limit to check because the parsed value can't be
// negative.
template <typename T>
bool TryParseUnsigned(T& OutValue, const TCHAR* Buffer)
{
	uint64 Value = 0;
	int32 Consumed = 0;
	if (!Buffer || ParseUInt64Prefix(Buffer, Value, Consumed) != ENumberParse::Ok || !OnlyWhitespaceFrom(Buffer, Consumed))
	{
		return false;
	}
	if (Value > static_cast<uint64>(std::numeric_limits<T>::max()))
	{
		return false;
	}
	OutValue = static_cast<T>(Value);
	return true;
}

template <typename T>
bool TryParseFloating(T& OutValue, const TCHAR* Buffer)
{
	T Value = 0;
	int32 Consumed = 0;
	ENumberParse Result;
	// A float is parsed directly rather than through double, which avoids rounding twice.
	if constexpr (std::is_same_v<T, float>)
	{
		Result = Buffer ? ParseFloatPrefix(Buffer, Value, Consumed) : ENumberParse::Malformed;
	}
	else
	{
		Result = Buffer ? ParseDoublePrefix(Buffer, Value, Consumed) : ENumberParse::Malformed;
	}
	if (Result != ENumberParse::Ok || !OnlyWhitespaceFrom(Buffer, Consumed))
	{
		return false;
	}
	OutValue = Value;
	return true;
}
}

bool LexTryParseString(int8& OutValue, const TCHAR* Buffer) { return TryParseSigned(OutValue, Buffer); }
bool LexTryParseString(uint8& OutValue, const TCHAR* Buffer) { return TryParseUnsigned(OutValue, Buffer); }
bool LexTryParseString(int16& OutValue, const TCHAR* Buffer) { return TryParseSigned(OutValue, Buffer); }
bool LexTryParseString(uint16& OutValue, const TCHAR* Buffer) { return TryParseUnsigned(OutValue, Buffer); }
bool LexTryParseString(int32& OutValue, const TCHAR* Buffer) { return TryParseSigned(OutValue, Buffer); }
bool LexTryParseString(uint32& OutValue, const TCHAR* Buffer) { return TryParseUnsigned(OutValue, Buffer); }
bool LexTryParseString(int64& OutValue, const TCHAR* Buffer) { return TryParseSigned(OutValue, Buffer); }
bool LexTryParseString(uint64& OutValue, const TCHAR* Buffer) { return TryParseUnsigned(OutValue, Buffer); }
bool LexTryParseString(float& OutValue, const TCHAR* Buffer) { return TryParseFloating(OutValue, Buffer); }
bool LexTryParseString(double& OutValue, const TCHAR* Buffer) { return TryParseFloating(OutValue, Buffer); }

// Tries the words first, ignoring case and surrounding whitespace, and then a whole number. "Yes"
// and "-3" are true, "0" is false, and "1.5" or an empty string fails and leaves OutValue alone.
bool LexTryParseString(bool& OutValue, const TCHAR* Buffer)
{
	if (!Buffer)
	{
		return false;
	}
	const FString Trimmed = FString(Buffer).TrimStartAndEnd();
	static const TCHAR* const TrueWords[] = {TEXT("true"), TEXT("yes"), TEXT("on")};
	static const TCHAR* const FalseWords[] = {TEXT("false"), TEXT("no"), TEXT("off")};
	for (const TCHAR* Word : TrueWords)
	{
		if (FCString::Stricmp(*Trimmed, Word) == 0)
		{
			OutValue = true;
			return true;
		}
	}
	for (const TCHAR* Word : FalseWords)
	{
		if (FCString::Stricmp(*Trimmed, Word) == 0)
		{
			OutValue = false;
			return true;
		}
	}
	int64 Number = 0;
	// Buffer can be used untrimmed, since the number parser accepts whitespace on both sides.
	if (TryParseSigned(Number, Buffer))
	{
		OutValue = Number != 0;
		return true;
	}
	return false;
}
