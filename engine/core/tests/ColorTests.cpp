/*
 * Checks the 8-bit sRGB colour and the floating-point linear colour, and the conversions between
 * them and to and from text. Values go from bytes through the sRGB decoding to linear floats and
 * back, and the round trip must restore the starting bytes. Hex text and the (R=,G=,B=,A=) form
 * are parsed from good and malformed input; bad hex gives transparent black, while a failed
 * InitFromString leaves its target untouched.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <ostream>

// These printers let gtest show colours in failure messages. They stay outside the unnamed
// namespace because argument-dependent lookup searches the global one, where the colour types
// live. The int casts keep byte channels from printing as characters.
static std::ostream& operator<<(std::ostream& Out, const FColor& C)
{
	return Out << "(R=" << int(C.R) << ",G=" << int(C.G) << ",B=" << int(C.B) << ",A=" << int(C.A) << ")";
}

static std::ostream& operator<<(std::ostream& Out, const FLinearColor& C)
{
	return Out << "(R=" << C.R << ",G=" << C.G << ",B=" << C.B << ",A=" << C.A << ")";
}

namespace
{
TEST(FColor, StoresBytesAsBGRA)
{
	const FColor C(0x11, 0x22, 0x33, 0x44);
	EXPECT_EQ(C.R, 0x11);
	EXPECT_EQ(C.G, 0x22);
	EXPECT_EQ(C.B, 0x33);
	EXPECT_EQ(C.A, 0x44);
	// The packed value is A, R, G, B from the highest byte down. On a little-endian machine that
	// puts blue first in memory, which the byte checks below confirm.
	EXPECT_EQ(C.DWColor(), 0x44112233u);
	EXPECT_EQ(FColor(0x44112233u), C);
	const uint8* Bytes = reinterpret_cast<const uint8*>(&C);
	EXPECT_EQ(Bytes[0], 0x33);
	EXPECT_EQ(Bytes[2], 0x11);
	// Alpha defaults to 255 when left out.
	EXPECT_EQ(FColor(1, 2, 3).A, 255);
	EXPECT_NE(FColor(1, 2, 3), FColor(1, 2, 3, 254));
}

TEST(FColor, NamedColours)
{
	EXPECT_EQ(FColor::White, FColor(255, 255, 255, 255));
	EXPECT_EQ(FColor::Black, FColor(0, 0, 0, 255));
	EXPECT_EQ(FColor::Transparent, FColor(0, 0, 0, 0));
	EXPECT_EQ(FColor::Red, FColor(255, 0, 0));
	EXPECT_EQ(FColor::Green, FColor(0, 255, 0));
	EXPECT_EQ(FColor::Blue, FColor(0, 0, 255));
	EXPECT_EQ(FColor::Yellow, FColor(255, 255, 0));
	EXPECT_EQ(FColor::Cyan, FColor(0, 255, 255));
	EXPECT_EQ(FColor::Magenta, FColor(255, 0, 255));
}

struct FHexCase
{
	const TCHAR* Text;
	FColor Expected;
};

// Adds nothing of its own; it ties the parameter type to the test below.
class FColorFromHexTest : public ::testing::TestWithParam<FHexCase>
{
};

TEST_P(FColorFromHexTest, Parses)
{
	EXPECT_EQ(FColor::FromHex(GetParam().Text), GetParam().Expected);
}

// Digits are read as RRGGBBAA in either case after at most one '#'. Six digits mean alpha 255, so
// "#0a0B0c" gives 10, 11, 12, 255. Any other length, a space or a non-hex letter rejects the whole
// text.
INSTANTIATE_TEST_SUITE_P(Table, FColorFromHexTest, ::testing::Values(
	FHexCase{TEXT("00A8FFFF"), FColor(0x00, 0xA8, 0xFF, 0xFF)},
	FHexCase{TEXT("12345678"), FColor(0x12, 0x34, 0x56, 0x78)},
	FHexCase{TEXT("abcdef80"), FColor(0xAB, 0xCD, 0xEF, 0x80)},
	FHexCase{TEXT("#FF000080"), FColor(255, 0, 0, 128)},
	FHexCase{TEXT("00A8FF"), FColor(0x00, 0xA8, 0xFF, 255)},
	FHexCase{TEXT("#0a0B0c"), FColor(10, 11, 12, 255)},
	// Malformed input gives transparent black.
	FHexCase{TEXT(""), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("#"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("FFF"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("FFFFFFF"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("FFFFFFFFF"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("##FFFFFF"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("00A8FG"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT("00A8 FFF"), FColor(0, 0, 0, 0)},
	FHexCase{TEXT(" 00A8FF"), FColor(0, 0, 0, 0)}));

TEST(FColor, ToHexRoundTrips)
{
	EXPECT_STREQ(*FColor(0x00, 0xA8, 0xFF, 0x0F).ToHex(), TEXT("00A8FF0F"));
	// The values 1 and 4 need a leading zero in hex. Without padding the text would be too short
	// to parse back.
	EXPECT_EQ(FColor::FromHex(FColor(1, 22, 203, 4).ToHex()), FColor(1, 22, 203, 4));
}

TEST(FLinearColor, FromColorDecodesSRGB)
{
	// c/255/12.92 up to 0.04045, else ((c/255 + 0.055)/1.055)^2.4, evaluated by hand:
	// 10 -> 0.039216/12.92 = 0.0030353; 11 -> 0.0033465; 128 -> 0.2158605; 200 -> 0.5775804.
	struct FCase
	{
		uint8 Value;
		float Linear;
	};
	// 10 and 11 sit on either side of the switch from the linear to the power segment: 10/255 is
	// 0.0392 and 11/255 is 0.0431, with the limit at 0.04045.
	const FCase Cases[] = {{0, 0.0f}, {10, 0.0030352698f}, {11, 0.0033465358f}, {128, 0.2158605f}, {200, 0.57758044f}, {255, 1.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int(Case.Value));
		const FLinearColor Linear(FColor(Case.Value, Case.Value, Case.Value, Case.Value));
		EXPECT_NEAR(Linear.R, Case.Linear, 1e-6f);
		EXPECT_NEAR(Linear.G, Case.Linear, 1e-6f);
		EXPECT_NEAR(Linear.B, Case.Linear, 1e-6f);
		// Alpha is linear already.
		EXPECT_FLOAT_EQ(Linear.A, Case.Value / 255.0f);
	}
	// The trace colours: red and blue stay pure.
	EXPECT_EQ(FLinearColor(FColor(255, 0, 0, 255)), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(FLinearColor(FColor(0, 0, 255, 255)), FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(FLinearColor, ToFColorInvertsTheDecoding)
{
	for (int32 Value = 0; Value < 256; ++Value)
	{
		// Green runs against the other channels, so a mix-up with green shows for each value,
		// since Value and 255 - Value are never equal.
		const FColor Original(static_cast<uint8>(Value), static_cast<uint8>(255 - Value), static_cast<uint8>(Value), static_cast<uint8>(Value));
		ASSERT_EQ(FLinearColor(Original).ToFColor(true), Original);
	}
	// 0.5 * 255 is 127.5, and the result is 128, so the conversion rounds instead of truncating.
	EXPECT_EQ(FLinearColor(0.5f, 0.0f, 1.0f, 1.0f).ToFColor(false), FColor(128, 0, 255, 255));
	// Out of range values are clamped.
	EXPECT_EQ(FLinearColor(2.0f, -1.0f, 0.0f, 1.5f).ToFColor(false), FColor(255, 0, 0, 255));
	EXPECT_EQ(FLinearColor(2.0f, -1.0f, 0.0f, 1.5f).ToFColor(true), FColor(255, 0, 0, 255));
}

TEST(FLinearColor, NamedColoursAndArithmetic)
{
	EXPECT_EQ(FLinearColor::Green, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
	EXPECT_EQ(FLinearColor::White, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_EQ(FLinearColor::Black, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(FLinearColor::Gray, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
	// Arithmetic covers alpha too and does not clamp: 1 + 1 gives 2 here, and the subtraction
	// below gives 0.
	EXPECT_EQ(FLinearColor::Red + FLinearColor::Blue, FLinearColor(1.0f, 0.0f, 1.0f, 2.0f));
	EXPECT_EQ(FLinearColor::White * 0.5f, FLinearColor(0.5f, 0.5f, 0.5f, 0.5f));
	EXPECT_EQ(FLinearColor::White * FLinearColor::Red, FLinearColor::Red);
	EXPECT_EQ(FLinearColor::White - FLinearColor::Red, FLinearColor(0.0f, 1.0f, 1.0f, 0.0f));
	EXPECT_TRUE(FLinearColor(0.5f, 0.5f, 0.5f).Equals(FLinearColor(0.50005f, 0.5f, 0.5f)));
}

TEST(FLinearColor, TextForm)
{
	EXPECT_STREQ(*FLinearColor(1.0f, 0.5f, 0.0f, 1.0f).ToString(), TEXT("(R=1.000000,G=0.500000,B=0.000000,A=1.000000)"));

	FLinearColor Parsed;
	EXPECT_TRUE(Parsed.InitFromString(TEXT("(R=0.25,G=0.5,B=1.0,A=0.75)")));
	EXPECT_EQ(Parsed, FLinearColor(0.25f, 0.5f, 1.0f, 0.75f));
	// A missing A means 1. Parsed still holds 0.75 from the previous call, so this also shows that
	// the old alpha does not leak through.
	EXPECT_TRUE(Parsed.InitFromString(TEXT("(R=1,G=0,B=0)")));
	EXPECT_EQ(Parsed, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	// Channel names are matched without regard to case or order, and a space may follow a comma.
	EXPECT_TRUE(Parsed.InitFromString(TEXT("(b=0.1, g=0.2, r=0.3, a=0.4)")));
	EXPECT_EQ(Parsed, FLinearColor(0.3f, 0.2f, 0.1f, 0.4f));
	// The 2.0 survives, so neither direction clamps to the 0 to 1 range.
	EXPECT_TRUE(Parsed.InitFromString(FLinearColor(0.125f, 0.0f, 2.0f, 0.5f).ToString()));
	EXPECT_EQ(Parsed, FLinearColor(0.125f, 0.0f, 2.0f, 0.5f));

	// R, G and B are required. Alpha may be absent, but an A= with nothing or a non-number after
	// it fails the whole parse.
	const TCHAR* Bad[] = {TEXT(""), TEXT("(R=1,G=0)"), TEXT("(R=1,G=zero,B=0,A=1)"), TEXT("(R=1,G=0,B=0,A=)"), TEXT("(R=1,G=0,B=0,A=x)"), TEXT("1,0,0,1")};
	for (const TCHAR* Text : Bad)
	{
		FLinearColor Unchanged(0.1f, 0.2f, 0.3f, 0.4f);
		EXPECT_FALSE(Unchanged.InitFromString(Text)) << "for \"" << Text << "\"";
		// Parsing is all or nothing: channels read before the bad one must not be stored.
		EXPECT_EQ(Unchanged, FLinearColor(0.1f, 0.2f, 0.3f, 0.4f));
	}
}
}
