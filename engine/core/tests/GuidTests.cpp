/*
 * Checks FGuid from the outside: validity, uniqueness, ordering, hashing, formatting and parsing.
 * Fixed texts tie the four words to their printed forms, and a table of cases reads those forms
 * back beside malformed variants. The last test closes the loop by formatting a fresh id and
 * parsing it again.
 */
#include "Containers/UnrealString.h"
#include "Misc/Guid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

// Kept outside the anonymous namespace so that gtest finds it by argument-dependent lookup on
// FGuid. Hex is sticky on a stream, so std::dec restores the base for whatever is printed next.
static std::ostream& operator<<(std::ostream& Out, const FGuid& Guid)
{
	return Out << "{" << std::hex << Guid.A << "," << Guid.B << "," << Guid.C << "," << Guid.D << std::dec << "}";
}

namespace
{
TEST(FGuid, DefaultIsZeroAndInvalid)
{
	const FGuid Guid;
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_EQ(Guid, FGuid(0, 0, 0, 0));
	// One non-zero word at either end is enough to be valid, so a check of only A or only D fails
	// here.
	EXPECT_TRUE(FGuid(0, 0, 0, 1).IsValid());
	EXPECT_TRUE(FGuid(1, 0, 0, 0).IsValid());

	FGuid Reset(1, 2, 3, 4);
	Reset.Invalidate();
	EXPECT_FALSE(Reset.IsValid());
	EXPECT_EQ(Reset, FGuid());
}

TEST(FGuid, NewGuidsAreValidAndDistinct)
{
	std::set<FGuid> Seen;
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		ASSERT_TRUE(Seen.insert(Guid).second) << "repeated " << Guid;
	}
}

TEST(FGuid, ComparisonAndIndexing)
{
	const FGuid Guid(1, 2, 3, 4);
	EXPECT_EQ(Guid[0], 1u);
	EXPECT_EQ(Guid[3], 4u);
	EXPECT_NE(Guid, FGuid(1, 2, 3, 5));
	EXPECT_LT(FGuid(1, 2, 3, 4), FGuid(1, 2, 3, 5));
	// The first word decides: 1 < 2 wins although the other words are larger.
	EXPECT_LT(FGuid(1, 9, 9, 9), FGuid(2, 0, 0, 0));
	EXPECT_FALSE(FGuid(2, 0, 0, 0) < FGuid(1, 9, 9, 9));
	EXPECT_FALSE(Guid < Guid);
	EXPECT_EQ(GetTypeHash(Guid), GetTypeHash(FGuid(1, 2, 3, 4)));
	// Same words in reverse order: a hash that merely summed them would give 10 for both and fail.
	EXPECT_NE(GetTypeHash(Guid), GetTypeHash(FGuid(4, 3, 2, 1)));
}

TEST(FGuid, ToStringForms)
{
	// The last word has leading zeros, so a form that drops padding shows up as a shorter text.
	const FGuid Guid(0x0123ABCD, 0x4567EF01, 0x89ABCDEF, 0x00000A0B);
	EXPECT_STREQ(*Guid.ToString(), TEXT("0123ABCD4567EF0189ABCDEF00000A0B"));
	EXPECT_STREQ(*Guid.ToString(EGuidFormats::DigitsWithHyphens), TEXT("0123ABCD-4567-EF01-89AB-CDEF00000A0B"));
	EXPECT_STREQ(*Guid.ToString(EGuidFormats::DigitsWithHyphensInBraces), TEXT("{0123ABCD-4567-EF01-89AB-CDEF00000A0B}"));
	EXPECT_STREQ(*FGuid().ToString(), TEXT("00000000000000000000000000000000"));

	const FString Random = FGuid::NewGuid().ToString();
	ASSERT_EQ(Random.Len(), 32);
	for (const TCHAR C : Random)
	{
		EXPECT_TRUE((C >= '0' && C <= '9') || (C >= 'A' && C <= 'F')) << "in " << *Random;
	}
}

struct FParseCase
{
	// Expected is read only when bValid is true; failing rows leave it as {}.
	const TCHAR* Text;
	bool bValid;
	FGuid Expected;
};

class FGuidParseTest : public ::testing::TestWithParam<FParseCase>
{
};

TEST_P(FGuidParseTest, ParsesOrLeavesZero)
{
	const FParseCase& Case = GetParam();
	// Starts non-zero so that a failed parse which leaves Out untouched is caught.
	FGuid Out(7, 7, 7, 7);
	EXPECT_EQ(FGuid::Parse(Case.Text, Out), Case.bValid);
	// On failure the output is zero, never a stale id.
	EXPECT_EQ(Out, Case.bValid ? Case.Expected : FGuid());
}

const FGuid Sample(0x0123ABCD, 0x4567EF01, 0x89ABCDEF, 0x00000A0B);

// The all-zero text parses successfully although the resulting id is not valid. The rows with a
// space or a plus sign still have 32 characters, so a length check alone cannot reject them.
INSTANTIATE_TEST_SUITE_P(Table, FGuidParseTest, ::testing::Values(
	FParseCase{TEXT("0123ABCD4567EF0189ABCDEF00000A0B"), true, Sample},
	FParseCase{TEXT("0123abcd4567ef0189abcdef00000a0b"), true, Sample},
	FParseCase{TEXT("0123ABCD-4567-EF01-89AB-CDEF00000A0B"), true, Sample},
	FParseCase{TEXT("{0123ABCD-4567-EF01-89AB-CDEF00000A0B}"), true, Sample},
	FParseCase{TEXT("00000000000000000000000000000000"), true, FGuid()},
	FParseCase{TEXT(""), false, {}},
	FParseCase{TEXT("0123ABCD4567EF0189ABCDEF00000A0"), false, {}},     // 31 digits
	FParseCase{TEXT("0123ABCD4567EF0189ABCDEF00000A0BC"), false, {}},   // 33 digits
	FParseCase{TEXT("0123ABCD4567EF0189ABCDEF00000A0G"), false, {}},    // not hex
	FParseCase{TEXT("0123ABCD4567EF0189ABCDEF 0000A0B"), false, {}},
	FParseCase{TEXT("0123ABCD-4567-EF01-89AB_CDEF00000A0B"), false, {}}, // wrong separator
	FParseCase{TEXT("0123ABC-D4567-EF01-89AB-CDEF00000A0B"), false, {}}, // hyphen misplaced
	FParseCase{TEXT("(0123ABCD-4567-EF01-89AB-CDEF00000A0B)"), false, {}},
	FParseCase{TEXT("{0123ABCD-4567-EF01-89AB-CDEF00000A0B"), false, {}},
	FParseCase{TEXT("-0123ABCD4567EF0189ABCDEF00000A0B-"), false, {}},
	FParseCase{TEXT("+123ABCD4567EF0189ABCDEF00000A0B"), false, {}}));

TEST(FGuid, ParseExactAcceptsOnlyItsForm)
{
	const FGuid Guid = FGuid::NewGuid();
	for (const EGuidFormats Format : {EGuidFormats::Digits, EGuidFormats::DigitsWithHyphens, EGuidFormats::DigitsWithHyphensInBraces})
	{
		FGuid Out;
		EXPECT_TRUE(FGuid::ParseExact(Guid.ToString(Format), Format, Out));
		EXPECT_EQ(Out, Guid);
		EXPECT_TRUE(FGuid::Parse(Guid.ToString(Format), Out));
		EXPECT_EQ(Out, Guid);
	}
	// Holds a valid id beforehand, so the zero expected after the failed ParseExact must have been
	// written by it.
	FGuid Out = Guid;
	EXPECT_FALSE(FGuid::ParseExact(Guid.ToString(EGuidFormats::DigitsWithHyphens), EGuidFormats::Digits, Out));
	EXPECT_EQ(Out, FGuid());
}
}
