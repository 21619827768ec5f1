/*
 * Implements C-style string helpers that tolerate null pointers, and number parsers that read a
 * prefix of the text. The parsers first let ScanNumber copy the number into an ASCII token, then
 * hand the token to std::from_chars, so the result does not depend on the C locale. They report
 * malformed and out-of-range input apart; the Ato* functions drop that status and keep only the
 * value. The Strto* functions go to the C library instead and accept other bases.
 */
#include "Misc/CString.h"

#include "NumberParsing.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

namespace UE::Core::Private
{
namespace
{
struct FNumberToken
{
	std::string Text;       // ASCII copy without a leading '+'
	int32 Consumed = 0;     // characters of the input, leading whitespace included
	bool bNegative = false;
	// Lets ParseFloating tell overflow from underflow, which std::from_chars reports with the same
	// error code.
	int64 DecimalExponent = 0; // of the first significant digit; only for floats
	bool bAllZero = true;
};

// [ws][+-]digits, and for floats [.digits][(e|E)[+-]digits]. Consumed stays 0 without digits.
FNumberToken ScanNumber(const TCHAR* String, bool bFloat)
{
	FNumberToken Token;
	if (!String)
	{
		return Token;
	}
	int32 Pos = 0;
	while (FChar::IsWhitespace(String[Pos]))
	{
		++Pos;
	}
	if (String[Pos] == '+' || String[Pos] == '-')
	{
		Token.bNegative = String[Pos] == '-';
		if (Token.bNegative)
		{
			Token.Text.push_back('-');
		}
		++Pos;
	}
	// Counts every digit, leading zeros included, so that "000" is still a number; the two
	// counters below serve only the exponent.
	int32 MantissaDigits = 0;
	int64 IntegerSignificant = 0;
	int64 FractionLeadingZeros = 0;
	bool bSeenSignificant = false;
	while (FChar::IsDigit(String[Pos]))
	{
		const char Digit = static_cast<char>(String[Pos]);
		if (Digit != '0' || bSeenSignificant)
		{
			bSeenSignificant = true;
			++IntegerSignificant;
		}
		Token.Text.push_back(Digit);
		++MantissaDigits;
		++Pos;
	}
	if (bFloat && String[Pos] == '.')
	{
		int32 FractionDigits = 0;
		std::string Fraction(".");
		int32 FractionPos = Pos + 1;
		while (FChar::IsDigit(String[FractionPos]))
		{
			const char Digit = static_cast<char>(String[FractionPos]);
			if (!bSeenSignificant)
			{
				if (Digit == '0')
				{
					++FractionLeadingZeros;
				}
				else
				{
					bSeenSignificant = true;
				}
			}
			Fraction.push_back(Digit);
			++FractionDigits;
			++FractionPos;
		}
		// A dot counts only next to a digit: "5." consumes two characters and ".5" works, but "."
		// alone adds nothing and ends as no number.
		if (MantissaDigits + FractionDigits > 0)
		{
			Token.Text += Fraction;
			MantissaDigits += FractionDigits;
			Pos = FractionPos;
		}
	}
	if (MantissaDigits == 0)
	{
		return FNumberToken();
	}
	Token.bAllZero = !bSeenSignificant;
	int64 Exponent = 0;
	if (bFloat && (String[Pos] == 'e' || String[Pos] == 'E'))
	{
		int32 ExpPos = Pos + 1;
		bool bExpNegative = false;
		if (String[ExpPos] == '+' || String[ExpPos] == '-')
		{
			bExpNegative = String[ExpPos] == '-';
			++ExpPos;
		}
		// An 'e' without digits is not part of the number: for "2em" Consumed is 1 and the 'e' is
		// left to the caller.
		if (FChar::IsDigit(String[ExpPos]))
		{
			Token.Text.push_back('e');
			if (bExpNegative)
			{
				Token.Text.push_back('-');
			}
			while (FChar::IsDigit(String[ExpPos]))
			{
				Token.Text.push_back(static_cast<char>(String[ExpPos]));
				// Stops growing after at most ten digits, so a very long exponent cannot overflow
				// int64. The digits still all go into Text.
				if (Exponent < 1000000000)
				{
					Exponent = Exponent * 10 + (String[ExpPos] - '0');
				}
				++ExpPos;
			}
			Exponent = bExpNegative ? -Exponent : Exponent;
			Pos = ExpPos;
		}
	}
	// Power of ten of the first nonzero digit. "123.4" gives 3 - 1 = 2; "0.0012e5" has two zeros
	// after the dot and gives -(2 + 1) + 5 = 2, matching 120.
	Token.DecimalExponent = (IntegerSignificant > 0 ? IntegerSignificant - 1 : -(FractionLeadingZeros + 1)) + Exponent;
	Token.Consumed = Pos;
	return Token;
}

// Malformed input leaves OutValue as it was, which Atof and Atod rely on for their zero default.
// Consumed is set in every case, and is 0 when no digits were found.
template <typename T>
ENumberParse ParseFloating(const TCHAR* String, T& OutValue, int32& Consumed)
{
	const FNumberToken Token = ScanNumber(String, true);
	Consumed = Token.Consumed;
	if (Token.Consumed == 0)
	{
		return ENumberParse::Malformed;
	}
	T Value = 0;
	const char* First = Token.Text.data();
	const char* Last = First + Token.Text.size();
	const std::from_chars_result Result = std::from_chars(First, Last, Value, std::chars_format::general);
	if (Result.ec == std::errc::result_out_of_range)
	{
		// from_chars leaves Value alone when out of range, so the size comes from the token: for a
		// double, "1e400" becomes infinity with OutOfRange, while "1e-400" becomes zero with Ok.
		if (Token.DecimalExponent > 0)
		{
			OutValue = Token.bNegative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
			return ENumberParse::OutOfRange;
		}
		// Too small to represent: rounds to zero, as a C parser would.
		OutValue = Token.bNegative ? -T(0) : T(0);
		return ENumberParse::Ok;
	}
	if (Result.ec != std::errc() || Result.ptr != Last)
	{
		return ENumberParse::Malformed;
	}
	OutValue = Value;
	return ENumberParse::Ok;
}
}

// Accepts decimal digits with an optional sign and stops at the first other character. A number
// that does not fit is clamped to the nearest limit, and Consumed still covers all its digits.
ENumberParse ParseInt64Prefix(const TCHAR* String, int64& OutValue, int32& Consumed)
{
	const FNumberToken Token = ScanNumber(String, false);
	Consumed = Token.Consumed;
	if (Token.Consumed == 0)
	{
		return ENumberParse::Malformed;
	}
	int64 Value = 0;
	const char* Last = Token.Text.data() + Token.Text.size();
	const std::from_chars_result Result = std::from_chars(Token.Text.data(), Last, Value, 10);
	if (Result.ec == std::errc::result_out_of_range)
	{
		OutValue = Token.bNegative ? std::numeric_limits<int64>::min() : std::numeric_limits<int64>::max();
		return ENumberParse::OutOfRange;
	}
	if (Result.ec != std::errc() || Result.ptr != Last)
	{
		return ENumberParse::Malformed;
	}
	OutValue = Value;
	return ENumberParse::Ok;
}

ENumberParse ParseUInt64Prefix(const TCHAR* String, uint64& OutValue, int32& Consumed)
{
	const FNumberToken Token = ScanNumber(String, false);
	Consumed = Token.Consumed;
	if (Token.Consumed == 0)
	{
		return ENumberParse::Malformed;
	}
	// Handled apart because from_chars takes no minus sign for unsigned types. "-5" gives 0 with
	// OutOfRange, "-00" gives 0 with Ok.
	if (Token.bNegative)
	{
		// "-0" is still zero; any other negative value is out of range.
		const bool bZero = Token.Text.find_first_not_of("-0") == std::string::npos;
		if (!bZero)
		{
			OutValue = 0;
			return ENumberParse::OutOfRange;
		}
		OutValue = 0;
		return ENumberParse::Ok;
	}
	uint64 Value = 0;
	const char* Last = Token.Text.data() + Token.Text.size();
	const std::from_chars_result Result = std::from_chars(Token.Text.data(), Last, Value, 10);
	if (Result.ec == std::errc::result_out_of_range)
	{
		OutValue = std::numeric_limits<uint64>::max();
		return ENumberParse::OutOfRange;
	}
	if (Result.ec != std::errc() || Result.ptr != Last)
	{
		return ENumberParse::Malformed;
	}
	OutValue = Value;
	return ENumberParse::Ok;
}

ENumberParse ParseDoublePrefix(const TCHAR* String, double& OutValue, int32& Consumed)
{
	return ParseFloating(String, OutValue, Consumed);
}

ENumberParse ParseFloatPrefix(const TCHAR* String, float& OutValue, int32& Consumed)
{
	return ParseFloating(String, OutValue, Consumed);
}
}

using namespace UE::Core::Private;

int32 FCString::Strlen(const TCHAR* String)
{
	return String ? static_cast<int32>(std::wcslen(String)) : 0;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	// The cast gives the largest SIZE_T, so in practice only a difference or the terminator ends
	// the comparison.
	return Strncmp(A, B, static_cast<SIZE_T>(-1));
}

// Null compares as an empty string, and the result is exactly -1, 0 or 1. Characters are compared
// as unsigned numbers, without regard to locale. A Count of 0 makes any two strings equal.
int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	A = A ? A : TEXT("");
	B = B ? B : TEXT("");
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		const uint32 CharA = static_cast<uint32>(A[Index]);
		const uint32 CharB = static_cast<uint32>(B[Index]);
		if (CharA != CharB)
		{
			return CharA < CharB ? -1 : 1;
		}
		if (CharA == 0)
		{
			break;
		}
	}
	return 0;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	return Strnicmp(A, B, static_cast<SIZE_T>(-1));
}

// Same rules as Strncmp, but both characters are lowered first, so the order is that of the
// lower-case forms.
int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	A = A ? A : TEXT("");
	B = B ? B : TEXT("");
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		const uint32 CharA = static_cast<uint32>(FChar::ToLower(A[Index]));
		const uint32 CharB = static_cast<uint32>(FChar::ToLower(B[Index]));
		if (CharA != CharB)
		{
			return CharA < CharB ? -1 : 1;
		}
		if (CharA == 0)
		{
			break;
		}
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	if (!String || !Find)
	{
		return nullptr;
	}
	return std::wcsstr(String, Find);
}

// Tries a match at every position, so the cost can reach the product of both lengths. Strnicmp
// stops at the terminator of String, so a Find longer than the rest is simply a mismatch.
const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	if (!String || !Find)
	{
		return nullptr;
	}
	const int32 FindLen = Strlen(Find);
	for (const TCHAR* Start = String; *Start; ++Start)
	{
		if (Strnicmp(Start, Find, static_cast<SIZE_T>(FindLen)) == 0)
		{
			return Start;
		}
	}
	// Reached with an empty Find only when String is empty too, since the loop otherwise matches
	// at once; the empty string is then found at its start.
	return FindLen == 0 ? String : nullptr;
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR C)
{
	return String ? std::wcschr(String, C) : nullptr;
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR C)
{
	return String ? std::wcsrchr(String, C) : nullptr;
}

// Terminates Dest whenever it writes to it, and does not pad the rest with zeros as the C function
// does. With DestCount 4, "abcdef" becomes "abc". A null Src gives an empty string.
TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, int32 DestCount)
{
	if (!Dest || DestCount <= 0)
	{
		return Dest;
	}
	int32 Index = 0;
	if (Src)
	{
		for (; Index < DestCount - 1 && Src[Index]; ++Index)
		{
			Dest[Index] = Src[Index];
		}
	}
	Dest[Index] = 0;
	return Dest;
}

// Parses in 64 bits and clamps: "3000000000" gives INT32_MAX. "12abc" gives 12, and text without a
// leading number gives 0, because the parser leaves Value untouched.
int32 FCString::Atoi(const TCHAR* String)
{
	int64 Value = 0;
	int32 Consumed = 0;
	ParseInt64Prefix(String, Value, Consumed);
	if (Value > INT32_MAX)
	{
		return INT32_MAX;
	}
	return Value < INT32_MIN ? INT32_MIN : static_cast<int32>(Value);
}

int64 FCString::Atoi64(const TCHAR* String)
{
	int64 Value = 0;
	int32 Consumed = 0;
	ParseInt64Prefix(String, Value, Consumed);
	return Value;
}

float FCString::Atof(const TCHAR* String)
{
	float Value = 0.0f;
	int32 Consumed = 0;
	ParseFloatPrefix(String, Value, Consumed);
	return Value;
}

double FCString::Atod(const TCHAR* String)
{
	double Value = 0.0;
	int32 Consumed = 0;
	ParseDoublePrefix(String, Value, Consumed);
	return Value;
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	// End is set from the 64-bit parse, so it points behind all the digits even when the value is
	// clamped below.
	const int64 Value = Strtoi64(Start, End, Base);
	if (Value > INT32_MAX)
	{
		return INT32_MAX;
	}
	return Value < INT32_MIN ? INT32_MIN : static_cast<int32>(Value);
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	// The C function must not get a null string; End then becomes null, not a position.
	if (!Start)
	{
		if (End)
		{
			*End = nullptr;
		}
		return 0;
	}
	return std::wcstoll(Start, End, Base);
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	if (!Start)
	{
		if (End)
		{
			*End = nullptr;
		}
		return 0;
	}
	// The C function accepts a minus sign and wraps, so "-1" gives the largest uint64, unlike
	// ParseUInt64Prefix.
	return std::wcstoull(Start, End, Base);
}

bool FCString::ToBool(const TCHAR* String)
{
	if (!String)
	{
		return false;
	}
	if (Stricmp(String, TEXT("True")) == 0 || Stricmp(String, TEXT("Yes")) == 0 || Stricmp(String, TEXT("On")) == 0)
	{
		return true;
	}
	if (Stricmp(String, TEXT("False")) == 0 || Stricmp(String, TEXT("No")) == 0 || Stricmp(String, TEXT("Off")) == 0)
	{
		return false;
	}
	// Anything but the six words counts as a leading integer: "2" is true, while "0.5" and "maybe"
	// both give 0 and are false.
	return Atoi(String) != 0;
}

// Checks the whole string: one optional sign, at most one dot and at least one digit. "-1." and
// ".5" pass; "-", " 1" and "1e5" do not.
bool FCString::IsNumeric(const TCHAR* String)
{
	if (!String)
	{
		return false;
	}
	if (*String == '-' || *String == '+')
	{
		++String;
	}
	bool bHasDot = false;
	bool bHasDigit = false;
	for (; *String; ++String)
	{
		if (*String == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (FChar::IsDigit(*String))
		{
			bHasDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bHasDigit;
}
