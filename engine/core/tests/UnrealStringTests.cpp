/*
 * Checks FString and the Lex and FCString helpers: formatting, number parsing, searching, cutting,
 * splitting and storage. Most tests run a table of inputs and expected results through one loop,
 * so a new case is usually one more row. Two rules recur. FString's operators ignore case while
 * Equals and Compare are exact by default, which is why many checks compare characters with
 * EXPECT_STREQ. Strict parsing refuses anything but a complete number and leaves its output alone,
 * whereas the lenient forms take what they can.
 */
#include "Containers/UnrealString.h"
#include "Misc/CString.h"

#include "UnrealStringTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A scoped enum with an explicit value, used to show that Printf takes such an enum directly and
// prints its number, 200.
enum class EPrintfTestMode : uint8
{
	First,
	Second = 200,
};

TEST(UnrealString, PrintfFollowsTheEngineConventions)
{
	const FString Note(TEXT("picked up"));
	FString Wide;
	// 700 letters and the two angle brackets make the 702 characters expected at the end.
	for (int32 Index = 0; Index < 700; ++Index)
	{
		Wide.AppendChar(TEXT('w'));
	}
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Rows worth knowing: %*d takes its width from the arguments, so 4 and 7 give three blanks and
	// a 7. An unknown conversion such as %y and a lone % at the end are copied as they stand. A
	// bool prints as 1 under %d.
	const FCase Cases[] = {
		{FString::Printf(TEXT("Has enough items: %s"), TEXT("True")), TEXT("Has enough items: True")},
		{FString::Printf(TEXT("Pick up item %s -- %s"), TEXT("False"), *Note), TEXT("Pick up item False -- picked up")},
		{FString::Printf(TEXT("%s|%s"), TEXT("Größe"), TEXT("日本")), TEXT("Größe|日本")},
		{FString::Printf(TEXT("[%-6s][%6s]"), TEXT("ab"), TEXT("cd")), TEXT("[ab    ][    cd]")},
		{FString::Printf(TEXT("%d %i %u"), -12, 34, 56u), TEXT("-12 34 56")},
		{FString::Printf(TEXT("%x %X %04x"), 255, 255, 10), TEXT("ff FF 000a")},
		{FString::Printf(TEXT("%f|%.2f|%5.1f"), 1.5, 2.345f, 3.0), TEXT("1.500000|2.35|  3.0")},
		{FString::Printf(TEXT("%lld %llu"), std::numeric_limits<int64>::min(), std::numeric_limits<uint64>::max()),
			TEXT("-9223372036854775808 18446744073709551615")},
		{FString::Printf(TEXT("%c%c"), TEXT('ö'), TEXT('k')), TEXT("ök")},
		{FString::Printf(TEXT("100%% %*d"), 4, 7), TEXT("100%    7")},
		{FString::Printf(TEXT("odd %y and %")), TEXT("odd %y and %")},
		{FString::Printf(TEXT("no arguments")), TEXT("no arguments")},
		{FString::Printf(TEXT("%s"), TEXT("")), TEXT("")},
		{FString::Printf(TEXT("%d/%d"), EPrintfTestMode::Second, true), TEXT("200/1")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual, Case.Expected);
	}
	// Longer than the first buffer.
	EXPECT_EQ(FString::Printf(TEXT("<%s>"), *Wide).Len(), 702);
}

TEST(UnrealString, SanitizeFloat)
{
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Expects the fewest digits that identify the value in its own type, so 0.1f gives 0.1 and a
	// double third gives sixteen digits. Exponents are written out: 1e-7f becomes 0.0000001. The
	// second argument is the least number of decimals, one by default: 2.0 with 0 gives 2, and 1.5
	// with 3 gives 1.500. Infinity and NaN get no decimals.
	const FCase Cases[] = {
		{FString::SanitizeFloat(1.0f), TEXT("1.0")},
		{FString::SanitizeFloat(0.5f), TEXT("0.5")},
		{FString::SanitizeFloat(20.833334f), TEXT("20.833334")},
		{FString::SanitizeFloat(0.1f), TEXT("0.1")},
		{FString::SanitizeFloat(-3.25f), TEXT("-3.25")},
		{FString::SanitizeFloat(100.0f), TEXT("100.0")},
		{FString::SanitizeFloat(0.0f), TEXT("0.0")},
		{FString::SanitizeFloat(-0.0f), TEXT("-0.0")},
		{FString::SanitizeFloat(1e-7f), TEXT("0.0000001")},
		{FString::SanitizeFloat(1e10f), TEXT("10000000000.0")},
		{FString::SanitizeFloat(0.1), TEXT("0.1")},
		{FString::SanitizeFloat(1.0 / 3.0), TEXT("0.3333333333333333")},
		{FString::SanitizeFloat(7), TEXT("7.0")},
		{FString::SanitizeFloat(2.0, 0), TEXT("2")},
		{FString::SanitizeFloat(1.5, 3), TEXT("1.500")},
		{FString::SanitizeFloat(std::numeric_limits<double>::infinity()), TEXT("inf")},
		{FString::SanitizeFloat(-std::numeric_limits<float>::infinity()), TEXT("-inf")},
		{FString::SanitizeFloat(std::nan("")), TEXT("nan")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual, Case.Expected);
	}
}

// One input with its outcome. Expected is read only when bOk is true, so the value written in
// refused rows does not matter.
template <typename T>
struct TParseCase
{
	const TCHAR* Input;
	bool bOk;
	T Expected;
};

// Runs each row through LexTryParseString and checks both the returned flag and the output value.
// The input is printed with FTestPrint because it may be null.
template <typename T>
void CheckParseCases(std::initializer_list<TParseCase<T>> Cases)
{
	for (const TParseCase<T>& Case : Cases)
	{
		// A known start value shows whether a refused input wrote to the output. For bool, T(42)
		// is true.
		T Value = T(42);
		const bool bOk = LexTryParseString(Value, Case.Input);
		EXPECT_EQ(bOk, Case.bOk) << "input \"" << FTestPrint(Case.Input) << "\"";
		if (Case.bOk)
		{
			EXPECT_EQ(Value, Case.Expected) << "input \"" << FTestPrint(Case.Input) << "\"";
		}
		else
		{
			EXPECT_EQ(Value, T(42)) << "a refused input leaves the value alone: \"" << FTestPrint(Case.Input) << "\"";
		}
	}
}

TEST(UnrealString, LexTryParseStringIntegers)
{
	// Outer whitespace and a plus sign are accepted, but everything between must belong to the
	// number, so 12abc and 1 2 are refused. The limits are tested on both sides: 2147483647
	// passes, 2147483648 does not. The minimum is written as -2147483647 - 1 because 2147483648
	// does not fit an int literal.
	CheckParseCases<int32>({
		{TEXT("42"), true, 42},
		{TEXT("  -7  "), true, -7},
		{TEXT("+3"), true, 3},
		{TEXT("\t0\n"), true, 0},
		{TEXT("2147483647"), true, 2147483647},
		{TEXT("-2147483648"), true, -2147483647 - 1},
		{TEXT("2147483648"), false, 0},
		{TEXT("-2147483649"), false, 0},
		{TEXT("99999999999999999999999"), false, 0},
		{TEXT(""), false, 0},
		{TEXT("   "), false, 0},
		{TEXT("-"), false, 0},
		{TEXT("12abc"), false, 0},
		{TEXT("abc"), false, 0},
		{TEXT("1.5"), false, 0},
		{TEXT("0x10"), false, 0},
		{TEXT("1 2"), false, 0},
		{nullptr, false, 0},
	});
	// For an unsigned type the value decides, not the sign: -0 is zero and fits, -1 does not.
	CheckParseCases<uint8>({
		{TEXT("255"), true, 255},
		{TEXT("256"), false, 0},
		{TEXT("-1"), false, 0},
		{TEXT("-0"), true, 0},
	});
	CheckParseCases<uint32>({
		{TEXT("4294967295"), true, 4294967295u},
		{TEXT("4294967296"), false, 0},
	});
	// One past the maximum has no int64 representation, so overflow has to be noticed while the
	// digits are read, not by comparing the result afterwards.
	CheckParseCases<int64>({
		{TEXT("9223372036854775807"), true, std::numeric_limits<int64>::max()},
		{TEXT("9223372036854775808"), false, 0},
	});
}

TEST(UnrealString, LexTryParseStringFloats)
{
	// Too small and too large are treated differently: 1e-50 rounds to zero and is accepted, 1e40
	// exceeds the float range and is refused. An exponent without digits, a type suffix, a decimal
	// comma and the words inf and nan are refused too.
	CheckParseCases<float>({
		{TEXT("1.5"), true, 1.5f},
		{TEXT(" -2.5e2 "), true, -250.0f},
		{TEXT(".5"), true, 0.5f},
		{TEXT("1."), true, 1.0f},
		{TEXT("7"), true, 7.0f},
		{TEXT("3.4028235e38"), true, std::numeric_limits<float>::max()},
		{TEXT("1e-50"), true, 0.0f},
		{TEXT("1e40"), false, 0},
		{TEXT("-1e40"), false, 0},
		{TEXT("1e"), false, 0},
		{TEXT("."), false, 0},
		{TEXT("1.2.3"), false, 0},
		{TEXT("inf"), false, 0},
		{TEXT("nan"), false, 0},
		{TEXT("1.0f"), false, 0},
		{TEXT("1,5"), false, 0},
		{TEXT(""), false, 0},
	});
	// The range follows the target type: 1e308 fits a double though it is far beyond float, and
	// 1e309 fits neither.
	CheckParseCases<double>({
		{TEXT("0.1"), true, 0.1},
		{TEXT("1e308"), true, 1e308},
		{TEXT("1e309"), false, 0},
		{TEXT("--1"), false, 0},
	});
}

TEST(UnrealString, LexTryParseStringBool)
{
	// Words are matched without regard to case and after trimming, but as a whole, so truex is
	// refused.
	CheckParseCases<bool>({
		{TEXT("true"), true, true},
		{TEXT("True"), true, true},
		{TEXT("FALSE"), true, false},
		{TEXT(" yes "), true, true},
		{TEXT("off"), true, false},
		{TEXT("1"), true, true},
		{TEXT("0"), true, false},
		{TEXT("maybe"), false, false},
		{TEXT("truex"), false, false},
		{TEXT(""), false, false},
	});
}

TEST(UnrealString, LexToStringAndLexFromString)
{
	EXPECT_EQ(LexToString(true), FString(TEXT("true")));
	EXPECT_EQ(LexToString(-5), FString(TEXT("-5")));
	EXPECT_EQ(LexToString(static_cast<uint8>(200)), FString(TEXT("200")));
	// Plain conversion writes six fixed decimals, as %f does; the sanitized form below drops the
	// extra zeros.
	EXPECT_EQ(LexToString(1.0f), FString(TEXT("1.000000")));
	EXPECT_EQ(LexToSanitizedString(1.0f), FString(TEXT("1.0")));

	int32 Int = 0;
	// LexTryParseString refuses this same input. Use the strict form where trailing text must
	// count as an error.
	LexFromString(Int, TEXT("12abc"));
	EXPECT_EQ(Int, 12) << "the lenient form reads the leading number";
	float Float = 0;
	LexFromString(Float, TEXT("2.5xyz"));
	EXPECT_EQ(Float, 2.5f);
	bool bValue = false;
	LexFromString(bValue, TEXT("Yes"));
	EXPECT_TRUE(bValue);
	EXPECT_EQ(FCString::Atoi(TEXT("  -17 apples")), -17);
	// No leading number gives 0, which the caller cannot tell from a real zero.
	EXPECT_EQ(FCString::Atoi(TEXT("apples")), 0);
	EXPECT_EQ(FCString::Atof(TEXT("1e3")), 1000.0f);
}

TEST(UnrealString, ComparisonAndSearch)
{
	// Positions used below: Hello starts at 0, World at 6, hello at 12, and the last character is
	// at 16, for a length of 17.
	const FString Text(TEXT("Hello World hello"));
	// Operators ignore case, as the engine's do; Equals is exact unless asked.
	EXPECT_TRUE(FString(TEXT("abc")) == FString(TEXT("ABC")));
	EXPECT_TRUE(FString(TEXT("abc")) == TEXT("aBc"));
	EXPECT_FALSE(FString(TEXT("abc")).Equals(TEXT("ABC")));
	EXPECT_TRUE(FString(TEXT("abc")).Equals(TEXT("ABC"), ESearchCase::IgnoreCase));
	// By character code B is 66 and a is 97, so B sorts first; the operator below ignores case and
	// puts a first.
	EXPECT_LT(FString(TEXT("B")).Compare(TEXT("a")), 0) << "case-sensitive: 'B' < 'a'";
	EXPECT_TRUE(FString(TEXT("a")) < FString(TEXT("B")));

	struct FCase
	{
		const TCHAR* Sub;
		ESearchCase::Type Case;
		ESearchDir::Type Dir;
		// INDEX_NONE starts at whichever end the direction implies.
		int32 Start;
		int32 Expected;
	};
	// Searching forward from 1 skips the match at 0 and finds 12. Searching backward from 12
	// excludes the match that begins there and finds 0. The last row is 18 characters long, one
	// more than the text, so it cannot match.
	const FCase Cases[] = {
		{TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 0},
		{TEXT("hello"), ESearchCase::CaseSensitive, ESearchDir::FromStart, INDEX_NONE, 12},
		{TEXT("HELLO"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 12},
		{TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 1, 12},
		{TEXT("hello"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 12, 0},
		{TEXT("o"), ESearchCase::CaseSensitive, ESearchDir::FromEnd, INDEX_NONE, 16},
		{TEXT("xyz"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
		{TEXT("Hello World hello!"), ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Text.Find(Case.Sub, Case.Case, Case.Dir, Case.Start), Case.Expected) << FTestPrint(Case.Sub);
	}
	EXPECT_TRUE(Text.Contains(TEXT("WORLD")));
	EXPECT_FALSE(Text.Contains(TEXT("WORLD"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.StartsWith(TEXT("hello")));
	// An empty prefix does not count as a match.
	EXPECT_FALSE(Text.StartsWith(TEXT("")));
	EXPECT_TRUE(Text.EndsWith(TEXT("HELLO")));
	EXPECT_FALSE(Text.EndsWith(TEXT("HELLO"), ESearchCase::CaseSensitive));
}

TEST(UnrealString, Substrings)
{
	const FString Text(TEXT("abcdef"));
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Counts outside the string are clamped. Mid(-2, 4) covers positions -2 to 1, and only 0 and 1
	// exist, so the result is ab. Replace goes left to right without overlap: in aaa the first two
	// letters become b and the single a stays, giving ba. An empty search text changes nothing.
	const FCase Cases[] = {
		{Text.Left(2), TEXT("ab")},
		{Text.Left(10), TEXT("abcdef")},
		{Text.Left(-1), TEXT("")},
		{Text.Right(2), TEXT("ef")},
		{Text.Right(10), TEXT("abcdef")},
		{Text.Mid(2, 3), TEXT("cde")},
		{Text.Mid(4), TEXT("ef")},
		{Text.Mid(10, 2), TEXT("")},
		{Text.Mid(-2, 4), TEXT("ab")},
		{Text.LeftChop(2), TEXT("abcd")},
		{Text.LeftChop(10), TEXT("")},
		{Text.RightChop(2), TEXT("cdef")},
		{Text.RightChop(10), TEXT("")},
		{Text.Reverse(), TEXT("fedcba")},
		{FString(TEXT("  \tpad \n")).TrimStartAndEnd(), TEXT("pad")},
		{FString(TEXT("  pad ")).TrimStart(), TEXT("pad ")},
		{FString(TEXT("  pad ")).TrimEnd(), TEXT("  pad")},
		{FString(TEXT("   ")).TrimStartAndEnd(), TEXT("")},
		{FString(TEXT("MiXeD-1")).ToUpper(), TEXT("MIXED-1")},
		{FString(TEXT("MiXeD-1")).ToLower(), TEXT("mixed-1")},
		{FString(TEXT("a.b.A")).Replace(TEXT("a"), TEXT("xy")), TEXT("xy.b.xy")},
		{FString(TEXT("a.b.A")).Replace(TEXT("a"), TEXT("xy"), ESearchCase::CaseSensitive), TEXT("xy.b.A")},
		{FString(TEXT("aaa")).Replace(TEXT("aa"), TEXT("b")), TEXT("ba")},
		{FString(TEXT("abc")).Replace(TEXT(""), TEXT("x")), TEXT("abc")},
		{FString(TEXT("Item")) + TEXT("_") + FString::FromInt(-3), TEXT("Item_-3")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual, Case.Expected);
	}
	// Valid indices are 0 to 5; 6 equals the length. EXPECT_DEATH runs the statement in a child
	// process, so the failed assertion does not end the test run.
	EXPECT_DEATH(Text[6], "Assertion failed");
}

TEST(UnrealString, SplitAndParse)
{
	FString Left, Right;
	// The cut is at the first delimiter, or at the last one with FromEnd, so any other delimiter
	// stays inside one of the halves.
	EXPECT_TRUE(FString(TEXT("key=value=more")).Split(TEXT("="), &Left, &Right));
	EXPECT_EQ(Left, FString(TEXT("key")));
	EXPECT_EQ(Right, FString(TEXT("value=more")));
	EXPECT_TRUE(FString(TEXT("key=value=more")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(Left, FString(TEXT("key=value")));
	EXPECT_EQ(Right, FString(TEXT("more")));
	EXPECT_FALSE(FString(TEXT("novalue")).Split(TEXT("="), &Left, &Right));
	// Left still holds the result of the previous split, which makes an unwanted write visible.
	EXPECT_EQ(Left, FString(TEXT("key=value"))) << "outputs untouched on failure";

	struct FCase
	{
		const TCHAR* Input;
		const TCHAR* Delimiter;
		bool bCullEmpty;
		TArray<FString> Expected;
	};
	// Without culling, n delimiters give n + 1 pieces: ,a, has two commas and yields an empty
	// string, a and another empty string. Culling drops the empty pieces, so an empty input yields
	// no entries. An empty delimiter never splits and returns the input as one piece.
	const FCase Cases[] = {
		{TEXT("a,b,,c"), TEXT(","), true, {TEXT("a"), TEXT("b"), TEXT("c")}},
		{TEXT("a,b,,c"), TEXT(","), false, {TEXT("a"), TEXT("b"), TEXT(""), TEXT("c")}},
		{TEXT(",a,"), TEXT(","), false, {TEXT(""), TEXT("a"), TEXT("")}},
		{TEXT("a--b--"), TEXT("--"), true, {TEXT("a"), TEXT("b")}},
		{TEXT(""), TEXT(","), true, {}},
		{TEXT("whole"), TEXT(""), true, {TEXT("whole")}},
	};
	for (const FCase& Case : Cases)
	{
		// The stale entry shows that the array is emptied first and not appended to.
		TArray<FString> Out = {TEXT("stale")};
		EXPECT_EQ(FString(Case.Input).ParseIntoArray(Out, Case.Delimiter, Case.bCullEmpty), Case.Expected.Num());
		EXPECT_EQ(Out, Case.Expected) << FTestPrint(Case.Input);
	}
}

TEST(UnrealString, IsNumeric)
{
	struct FCase
	{
		const TCHAR* Input;
		bool bNumeric;
	};
	// Narrower than LexTryParseString for floats: an exponent or a leading blank makes the answer
	// false, although the parser accepts both.
	const FCase Cases[] = {
		{TEXT("12"), true}, {TEXT("-1.5"), true}, {TEXT("+.5"), true}, {TEXT("1."), true},
		{TEXT(""), false}, {TEXT("-"), false}, {TEXT("."), false}, {TEXT("1.2.3"), false},
		{TEXT("1e5"), false}, {TEXT(" 1"), false}, {TEXT("abc"), false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FString(Case.Input).IsNumeric(), Case.bNumeric) << FTestPrint(Case.Input);
	}
}

TEST(UnrealString, StorageAndAppending)
{
	FString Text;
	EXPECT_TRUE(Text.IsEmpty());
	// An empty string still yields a valid, terminated pointer, so the result can be passed on
	// without a null check.
	EXPECT_STREQ(*Text, TEXT(""));
	Text += TEXT("ab");
	Text += TEXT('c');
	Text.AppendChar(0); // ignored: would cut the string short
	// Growing may move the buffer being read from, so Append has to cope with its own storage as
	// the source. The string abc becomes abcabc, six characters.
	Text.Append(Text); // from itself
	EXPECT_STREQ(*Text, TEXT("abcabc"));
	EXPECT_EQ(Text.Len(), 6);
	Text.Reset();
	EXPECT_EQ(Text.Len(), 0);
	// The literal is seven bytes in UTF-8, two each for the third and fourth letters, but five
	// characters once decoded.
	EXPECT_EQ(FString("Größe").Len(), 5) << "8-bit input is UTF-8";
	EXPECT_EQ(FString(std::wstring(L"wide")), FString(TEXT("wide")));
	EXPECT_EQ(FString::Join(TArray<FString>{TEXT("a"), TEXT("b")}, TEXT(", ")), FString(TEXT("a, b")));
	// Strings that compare equal must hash equal. As == ignores case, the hash has to ignore it as
	// well, or map lookups would miss.
	EXPECT_EQ(GetTypeHash(FString(TEXT("Key"))), GetTypeHash(FString(TEXT("KEY"))));
}
}
