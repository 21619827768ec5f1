// FString: the engine's mutable string of TCHAR, always null-terminated when not empty.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <string>
#include <type_traits>

namespace UE::Core::Private
{
// What may travel through the C variadic call behind FString::Printf.
template <typename T>
inline constexpr bool TIsValidPrintfArg = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> || std::is_null_pointer_v<T>;

// Scoped enums skip the integer promotion of variadic calls, so they are promoted here.
template <typename T>
FORCEINLINE auto PromotePrintfArg(T Value)
{
	if constexpr (std::is_enum_v<T>)
	{
		return +static_cast<std::underlying_type_t<T>>(Value);
	}
	else
	{
		return Value;
	}
}
}

class FString
{
public:
	typedef TCHAR ElementType;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* Str);
	// UTF-8; invalid sequences become U+FFFD.
	FString(const ANSICHAR* Str);
	FString(int32 Count, const TCHAR* Str);
	FString(int32 Count, const ANSICHAR* Str);
	explicit FString(const std::wstring& Str);
	explicit FString(const std::string& Utf8Str);

	FString& operator=(const TCHAR* Str);

	// Storage

	FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }
	FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
	FORCEINLINE TArray<TCHAR>& GetCharArray() { return Data; }
	FORCEINLINE const TArray<TCHAR>& GetCharArray() const { return Data; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	void Reserve(int32 CharacterCount);
	void Shrink() { Data.Shrink(); }

	FORCEINLINE TCHAR& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return Data.GetData()[Index];
	}
	FORCEINLINE const TCHAR& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data.GetData()[Index];
	}

	// Appending

	FString& Append(const TCHAR* Str, int32 Count);
	FString& Append(const TCHAR* Str);
	FString& Append(const FString& Str) { return Append(*Str, Str.Len()); }
	FString& AppendChar(TCHAR Char);
	FString& AppendChars(const TCHAR* Str, int32 Count) { return Append(Str, Count); }
	void AppendInt(int32 Value);

	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }

	friend FString operator+(const FString& A, const FString& B);
	friend FString operator+(FString&& A, const FString& B);
	friend FString operator+(const FString& A, const TCHAR* B);
	friend FString operator+(FString&& A, const TCHAR* B);
	friend FString operator+(const TCHAR* A, const FString& B);

	// Comparison. As in the engine, the operators ignore case; Equals and Compare default to
	// case-sensitive.

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B ? B : TEXT("")) == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return B == A; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(B == A); }
	friend bool operator<(const FString& A, const FString& B) { return FCString::Stricmp(*A, *B) < 0; }
	friend bool operator<(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B ? B : TEXT("")) < 0; }
	friend bool operator<(const TCHAR* A, const FString& B) { return FCString::Stricmp(A ? A : TEXT(""), *B) < 0; }
	friend bool operator>(const FString& A, const FString& B) { return B < A; }
	friend bool operator<=(const FString& A, const FString& B) { return !(B < A); }
	friend bool operator>=(const FString& A, const FString& B) { return !(A < B); }

	// Substrings (counts are clamped to the string)

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	void LeftInline(int32 Count, bool bAllowShrinking = true);
	void LeftChopInline(int32 Count, bool bAllowShrinking = true);
	void RightInline(int32 Count, bool bAllowShrinking = true);
	void RightChopInline(int32 Count, bool bAllowShrinking = true);
	void MidInline(int32 Start, int32 Count = 0x7fffffff, bool bAllowShrinking = true);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);
	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Characters);

	// Searching. Find, Contains, StartsWith, EndsWith, Replace and Split ignore case by
	// default, as in the engine. StartPosition INDEX_NONE means the start (or end, from the end).

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return StartsWith(*Prefix, SearchCase); }
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return EndsWith(*Suffix, SearchCase); }

	// Splits at the first (or last) occurrence of InS; false, outputs untouched, when absent.
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// Appends the pieces between delimiters to OutArray (after emptying it); returns its Num.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	// Transforms

	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// Returns the number of replacements. An empty From replaces nothing.
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();
	FString TrimStartAndEnd() const;
	FString TrimStart() const;
	FString TrimEnd() const;
	void TrimStartAndEndInline();
	void TrimStartInline();
	void TrimEndInline();
	FString Reverse() const;
	void ReverseString();

	// Optional sign, digits, at most one '.'; an empty string is not numeric.
	bool IsNumeric() const;

	// Construction helpers

	static FString Chr(TCHAR Char);
	static FString FromInt(int32 Num);
	// Shortest text that reads back as the same value, with at least MinFractionalDigits
	// decimals: 1.0, 0.5, 20.833334. A float argument is rounded as a float.
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	template <typename T>
		requires std::is_same_v<T, float>
	static FString SanitizeFloat(T Value, int32 MinFractionalDigits = 1)
	{
		return SanitizeFloatSingle(Value, MinFractionalDigits);
	}

	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Element;
			bFirst = false;
		}
		return Result;
	}

	// "%s" takes a const TCHAR* (pass *MyString), as everywhere in the engine.
	template <typename FmtType, typename... Types>
	static FString Printf(const FmtType& Fmt, Types... Args)
	{
		static_assert(std::is_convertible_v<const FmtType&, const TCHAR*>, "Formatting string must be a TCHAR array.");
		static_assert((UE::Core::Private::TIsValidPrintfArg<Types> && ...), "Invalid argument(s) passed to FString::Printf (an FString needs a leading *).");
		return PrintfImpl(Fmt, UE::Core::Private::PromotePrintfArg(Args)...);
	}

	static FString PrintfImpl(const TCHAR* Fmt, ...);

	// Range-for over the characters, without the terminator.
	FORCEINLINE TCHAR* begin() { return Data.GetData(); }
	FORCEINLINE const TCHAR* begin() const { return Data.GetData(); }
	FORCEINLINE TCHAR* end() { return Data.GetData() + Len(); }
	FORCEINLINE const TCHAR* end() const { return Data.GetData() + Len(); }

private:
	static FString SanitizeFloatSingle(float Value, int32 MinFractionalDigits);
	void SetFrom(const TCHAR* Str, int32 Count);

	TArray<TCHAR> Data;
};

// Case-insensitive, matching the string operators.
uint32 GetTypeHash(const FString& String);

// Lexical conversions between values and their text

FString LexToString(int8 Value);
FString LexToString(uint8 Value);
FString LexToString(int16 Value);
FString LexToString(uint16 Value);
FString LexToString(int32 Value);
FString LexToString(uint32 Value);
FString LexToString(long Value);
FString LexToString(unsigned long Value);
FString LexToString(long long Value);
FString LexToString(unsigned long long Value);
// Printf("%f"), as the engine: 1.000000. LexToSanitizedString gives 1.0.
FString LexToString(float Value);
FString LexToString(double Value);
FString LexToString(bool Value);
FString LexToString(const TCHAR* Value);
inline FString LexToString(const FString& Value) { return Value; }
inline FString LexToString(FString&& Value) { return MoveTemp(Value); }
FString LexToSanitizedString(float Value);
FString LexToSanitizedString(double Value);

// C-library semantics (longest valid prefix, 0 without one); bool as FCString::ToBool.
void LexFromString(int8& OutValue, const TCHAR* Buffer);
void LexFromString(uint8& OutValue, const TCHAR* Buffer);
void LexFromString(int16& OutValue, const TCHAR* Buffer);
void LexFromString(uint16& OutValue, const TCHAR* Buffer);
void LexFromString(int32& OutValue, const TCHAR* Buffer);
void LexFromString(uint32& OutValue, const TCHAR* Buffer);
void LexFromString(int64& OutValue, const TCHAR* Buffer);
void LexFromString(uint64& OutValue, const TCHAR* Buffer);
void LexFromString(float& OutValue, const TCHAR* Buffer);
void LexFromString(double& OutValue, const TCHAR* Buffer);
void LexFromString(bool& OutValue, const TCHAR* Buffer);
void LexFromString(FString& OutValue, const TCHAR* Buffer);

// Strict parsing: surrounding whitespace is allowed; anything else that is not part of the
// number, an empty input or a value out of the type's range returns false and leaves OutValue
// untouched. Integers are decimal with an optional sign; floats also take a fraction and an
// exponent ("inf"/"nan" are refused). bool takes true/false/yes/no/on/off in any case, or an
// integer (non-zero is true).
bool LexTryParseString(int8& OutValue, const TCHAR* Buffer);
bool LexTryParseString(uint8& OutValue, const TCHAR* Buffer);
bool LexTryParseString(int16& OutValue, const TCHAR* Buffer);
bool LexTryParseString(uint16& OutValue, const TCHAR* Buffer);
bool LexTryParseString(int32& OutValue, const TCHAR* Buffer);
bool LexTryParseString(uint32& OutValue, const TCHAR* Buffer);
bool LexTryParseString(int64& OutValue, const TCHAR* Buffer);
bool LexTryParseString(uint64& OutValue, const TCHAR* Buffer);
bool LexTryParseString(float& OutValue, const TCHAR* Buffer);
bool LexTryParseString(double& OutValue, const TCHAR* Buffer);
bool LexTryParseString(bool& OutValue, const TCHAR* Buffer);
