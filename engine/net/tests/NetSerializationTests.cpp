/*
 * Checks the byte format of single values: what the writer produces, what the reader accepts, and
 * how both fail. One table writes a value, compares the exact bytes and reads it back; a second
 * feeds broken bytes to the reader and expects a particular error. Reader and writer both carry an
 * error state instead of throwing, so the tests look at that state, at the read position and at
 * the number of bytes written after a failure. The expected bytes pin down the wire format: a
 * changed encoding fails here even if writer and reader still agree with each other.
 */
#include "Net/NetSerialization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
TArray<uint8> Bytes(std::initializer_list<uint8> List)
{
	return TArray<uint8>(List);
}

std::string Hex(const TArray<uint8>& Data)
{
	std::string Out;
	// Room for two hex digits and the terminating null. The zero padding in the format gives each
	// byte two digits, so 5 becomes 05 and the text can be compared position by position.
	char Buffer[4];
	for (const uint8 Byte : Data)
	{
		std::snprintf(Buffer, sizeof(Buffer), "%02x", Byte);
		Out += Buffer;
	}
	return Out;
}

// Compares bits, because == would accept 0.0 for -0.0 and would never find a NaN equal to itself.
bool SameBits(float A, float B)
{
	return std::memcmp(&A, &B, sizeof(float)) == 0;
}

// Each case writes one value, checks the exact bytes, reads it back and compares.
struct FRoundTripCase
{
	const char* Name;
	std::function<void(FNetWriter&)> Write;
	// The whole output as lower-case hex, or null to skip this check. It is null for the NaN,
	// which is compared by its bits after reading, and for the name whose spelling is tested.
	const char* ExpectedHex;
	// Must read exactly what Write wrote, since the test then expects the reader to be at its end.
	std::function<bool(FNetReader&)> ReadAndCompare;
};

class NetValueRoundTrip : public testing::TestWithParam<FRoundTripCase>
{
};

// Three things have to hold: the bytes match, the value comes back, and nothing is left over. The
// last one catches a reader that takes fewer bytes than the writer produced, which would shift the
// values after it in a real packet.
TEST_P(NetValueRoundTrip, WritesExpectedBytesAndReadsBackTheValue)
{
	const FRoundTripCase& Case = GetParam();
	FNetWriter Writer;
	Case.Write(Writer);
	ASSERT_FALSE(Writer.IsError());
	if (Case.ExpectedHex)
	{
		EXPECT_EQ(Hex(Writer.GetBuffer()), Case.ExpectedHex);
	}
	FNetReader Reader(Writer.GetBuffer());
	EXPECT_TRUE(Case.ReadAndCompare(Reader));
	EXPECT_FALSE(Reader.IsError()) << LexToString(Reader.GetError());
	EXPECT_TRUE(Reader.AtEnd());
}

// Distinct bytes, a zero part and an all-ones part. Each of the four parts is written low byte
// first, so 0x01020304 appears as 04030201 in the expected hex.
const FGuid SampleGuid(0x01020304, 0xA0B0C0D0, 0, 0xFFFFFFFF);
const float NegativeZero = -0.0f;
const float QuietNaN = std::numeric_limits<float>::quiet_NaN();

// Packed integers carry seven bits a byte, lowest first, with the top bit set while more follow:
// 300 is 2 * 128 + 44, giving 0xac (44 + 128) and 0x02. Signed values are zigzagged first, so -1
// becomes 1, 1 becomes 2, and the smallest int32 becomes 0xFFFFFFFF, the same five bytes as the
// largest uint32. Strings start with their length in UTF-8 bytes: the three characters of
// Utf8String take 2 + 3 + 4, hence 09.
INSTANTIATE_TEST_SUITE_P(Values, NetValueRoundTrip,
	testing::Values(
		FRoundTripCase{"Byte", [](FNetWriter& W) { W.WriteByte(0xAB); }, "ab", [](FNetReader& R) { return R.ReadByte() == 0xAB; }},
		FRoundTripCase{"BoolTrue", [](FNetWriter& W) { W.WriteBool(true); }, "01", [](FNetReader& R) { return R.ReadBool(); }},
		FRoundTripCase{"BoolFalse", [](FNetWriter& W) { W.WriteBool(false); }, "00", [](FNetReader& R) { return !R.ReadBool(); }},
		FRoundTripCase{"UInt32Fixed", [](FNetWriter& W) { W.WriteUInt32(0x11223344); }, "44332211", [](FNetReader& R) { return R.ReadUInt32() == 0x11223344; }},
		FRoundTripCase{"PackedZero", [](FNetWriter& W) { W.WritePackedUInt32(0); }, "00", [](FNetReader& R) { return R.ReadPackedUInt32() == 0; }},
		FRoundTripCase{"Packed127", [](FNetWriter& W) { W.WritePackedUInt32(127); }, "7f", [](FNetReader& R) { return R.ReadPackedUInt32() == 127; }},
		FRoundTripCase{"Packed128", [](FNetWriter& W) { W.WritePackedUInt32(128); }, "8001", [](FNetReader& R) { return R.ReadPackedUInt32() == 128; }},
		FRoundTripCase{"Packed300", [](FNetWriter& W) { W.WritePackedUInt32(300); }, "ac02", [](FNetReader& R) { return R.ReadPackedUInt32() == 300; }},
		FRoundTripCase{"PackedUInt32Max", [](FNetWriter& W) { W.WritePackedUInt32(0xFFFFFFFFu); }, "ffffffff0f",
			[](FNetReader& R) { return R.ReadPackedUInt32() == 0xFFFFFFFFu; }},
		FRoundTripCase{"PackedUInt64Max", [](FNetWriter& W) { W.WritePackedUInt64(~uint64(0)); }, "ffffffffffffffffff01",
			[](FNetReader& R) { return R.ReadPackedUInt64() == ~uint64(0); }},
		FRoundTripCase{"ZigzagMinusOne", [](FNetWriter& W) { W.WritePackedInt32(-1); }, "01", [](FNetReader& R) { return R.ReadPackedInt32() == -1; }},
		FRoundTripCase{"ZigzagOne", [](FNetWriter& W) { W.WritePackedInt32(1); }, "02", [](FNetReader& R) { return R.ReadPackedInt32() == 1; }},
		FRoundTripCase{"ZigzagInt32Min", [](FNetWriter& W) { W.WritePackedInt32(std::numeric_limits<int32>::min()); }, "ffffffff0f",
			[](FNetReader& R) { return R.ReadPackedInt32() == std::numeric_limits<int32>::min(); }},
		FRoundTripCase{"ZigzagInt64Min", [](FNetWriter& W) { W.WritePackedInt64(std::numeric_limits<int64>::min()); }, "ffffffffffffffffff01",
			[](FNetReader& R) { return R.ReadPackedInt64() == std::numeric_limits<int64>::min(); }},
		FRoundTripCase{"Float", [](FNetWriter& W) { W.WriteFloat(1.0f); }, "0000803f", [](FNetReader& R) { return R.ReadFloat() == 1.0f; }},
		FRoundTripCase{"FloatNegativeZero", [](FNetWriter& W) { W.WriteFloat(NegativeZero); }, "00000080",
			[](FNetReader& R) { return SameBits(R.ReadFloat(), NegativeZero); }},
		FRoundTripCase{"FloatNaN", [](FNetWriter& W) { W.WriteFloat(QuietNaN); }, nullptr, [](FNetReader& R) { return SameBits(R.ReadFloat(), QuietNaN); }},
		FRoundTripCase{"EmptyString", [](FNetWriter& W) { W.WriteString(FString()); }, "00", [](FNetReader& R) { return R.ReadString().IsEmpty(); }},
		FRoundTripCase{"AsciiString", [](FNetWriter& W) { W.WriteString(TEXT("Hi")); }, "024869",
			[](FNetReader& R) { return R.ReadString().Equals(TEXT("Hi")); }},
		FRoundTripCase{"Utf8String", [](FNetWriter& W) { W.WriteString(TEXT("\u00e9\u20ac\U0001F600")); }, "09c3a9e282acf09f9880",
			[](FNetReader& R) { return R.ReadString().Equals(TEXT("\u00e9\u20ac\U0001F600")); }},
		FRoundTripCase{"NameNone", [](FNetWriter& W) { W.WriteName(NAME_None); }, "00", [](FNetReader& R) { return R.ReadName().IsNone(); }},
		FRoundTripCase{"NameKeepsSpelling", [](FNetWriter& W) { W.WriteName(FName(TEXT("NetRoundTripName"))); }, nullptr,
			[](FNetReader& R) { return R.ReadName().ToString().Equals(TEXT("NetRoundTripName")); }},
		FRoundTripCase{"TextFromString", [](FNetWriter& W) { W.WriteText(FText::FromString(TEXT("ab"))); }, "03026162",
			[](FNetReader& R)
			{
				// The leading 03 holds both flags checked below. After it comes just the string; a
				// culture-invariant text carries no namespace or key.
				const FText Text = R.ReadText();
				return Text.ToString().Equals(TEXT("ab")) &&
					FTextInspector::GetFlags(Text) == (ETextFlag::CultureInvariant | ETextFlag::InitializedFromString);
			}},
		FRoundTripCase{"TextCultureInvariant", [](FNetWriter& W) { W.WriteText(FText::AsCultureInvariant(TEXT("x"))); }, "010178",
			[](FNetReader& R)
			{
				// Flag byte 01, culture-invariant alone. The flags are compared exactly, so a text
				// that comes back also marked as made from a string would fail.
				const FText Text = R.ReadText();
				return Text.ToString().Equals(TEXT("x")) && FTextInspector::GetFlags(Text) == ETextFlag::CultureInvariant;
			}},
		FRoundTripCase{"TextLocalized", [](FNetWriter& W) { W.WriteText(NSLOCTEXT("Ns", "Key", "Hello")); }, "000548656c6c6f024e73034b6579",
			[](FNetReader& R)
			{
				// With flag byte 00 three strings follow: the source text, the namespace and the
				// key. In the expected hex they are 05 Hello, 02 Ns and 03 Key. TextEmpty has the
				// same shape with three empty strings, which makes four zero bytes.
				const FText Text = R.ReadText();
				return Text.ToString().Equals(TEXT("Hello")) && FTextInspector::GetNamespace(Text).Equals(TEXT("Ns")) &&
					FTextInspector::GetKey(Text).Equals(TEXT("Key")) && !Text.IsCultureInvariant();
			}},
		FRoundTripCase{"TextEmpty", [](FNetWriter& W) { W.WriteText(FText()); }, "00000000", [](FNetReader& R) { return R.ReadText().IsEmpty(); }},
		FRoundTripCase{"Blob", [](FNetWriter& W) { const uint8 Data[] = {1, 2, 3}; W.WriteBytes(Data, 3, 16); }, "03010203",
			[](FNetReader& R)
			{
				TArray<uint8> Out;
				// The limit is the largest length the caller accepts, not the length to read; that
				// one comes from the data, here 3.
				R.ReadBytes(Out, 16);
				return Out == TArray<uint8>({1, 2, 3});
			}},
		FRoundTripCase{"Vector", [](FNetWriter& W) { W.WriteVector(FVector(1.0f, -2.0f, 0.5f)); }, "0000803f000000c00000003f",
			[](FNetReader& R) { return R.ReadVector() == FVector(1.0f, -2.0f, 0.5f); }},
		FRoundTripCase{"Rotator", [](FNetWriter& W) { W.WriteRotator(FRotator(10.0f, 20.0f, 30.0f)); }, "000020410000a0410000f041",
			[](FNetReader& R)
			{
				// The components are compared one by one and exactly. All three differ, so two
				// swapped axes would be noticed.
				const FRotator Read = R.ReadRotator();
				return Read.Pitch == 10.0f && Read.Yaw == 20.0f && Read.Roll == 30.0f;
			}},
		FRoundTripCase{"Guid", [](FNetWriter& W) { W.WriteGuid(SampleGuid); }, "04030201d0c0b0a000000000ffffffff",
			[](FNetReader& R) { return R.ReadGuid() == SampleGuid; }}),
	[](const testing::TestParamInfo<FRoundTripCase>& Info) { return std::string(Info.param.Name); });

// Each case is bytes that must put the reader into the given error, at the given read.
struct FBadInputCase
{
	const char* Name;
	// Small on purpose: the fault must be found from these bytes alone. It may be empty, as in
	// EmptyByte.
	std::vector<uint8> Data;
	std::function<void(FNetReader&)> Read;
	// Truncated means the data ends before the value does. Oversized means a length is over its
	// limit, and this is decided before looking for the bytes: StringLengthHuge has none after its
	// length and is still Oversized. Malformed is for bytes that are present but not allowed, such
	// as a bool of 2.
	ENetError Expected;
};

class NetReaderRejects : public testing::TestWithParam<FBadInputCase>
{
};

TEST_P(NetReaderRejects, EntersTheErrorStateWithoutReadingPastTheEnd)
{
	const FBadInputCase& Case = GetParam();
	// A copy of exactly the case's size, so that AddressSanitizer sees any read past it.
	std::vector<uint8> Exact(Case.Data);
	// An empty case is passed as a null pointer with size 0, which the reader must treat as having
	// no data.
	FNetReader Reader(Exact.empty() ? nullptr : Exact.data(), static_cast<int64>(Exact.size()));
	Case.Read(Reader);
	EXPECT_EQ(Reader.GetError(), Case.Expected) << LexToString(Reader.GetError());
	// Once in error, every read gives nothing and the position stays.
	const int64 Position = Reader.GetPosition();
	EXPECT_EQ(Reader.ReadByte(), 0);
	// The reads after the failure use different kinds of value, to show that none of them touches
	// the data again. Callers can therefore read a whole series of fields and check the error once
	// at the end.
	EXPECT_EQ(Reader.ReadPackedUInt64(), 0u);
	EXPECT_TRUE(Reader.ReadString().IsEmpty());
	EXPECT_EQ(Reader.GetPosition(), Position);
	EXPECT_EQ(Reader.GetError(), Case.Expected);
}

// Several inputs sit just past a limit. In UInt32TooLarge the fifth byte adds 0x10 << 28, which is
// 2^32. The tenth byte of a 64-bit value has room for bit 63 alone, so 0x02 is too big.
// NameOverLimit claims 1 + 8 * 128 = 1025 bytes. The UTF-8 cases include a surrogate (U+D800) and
// the first code point past the end of Unicode (U+110000). Utf8CutInSequence is Malformed, not
// Truncated, because both bytes promised by its length are there; the sequence inside them is
// incomplete.
INSTANTIATE_TEST_SUITE_P(BadInput, NetReaderRejects,
	testing::Values(
		FBadInputCase{"EmptyByte", {}, [](FNetReader& R) { R.ReadByte(); }, ENetError::Truncated},
		FBadInputCase{"ShortUInt32", {1, 2, 3}, [](FNetReader& R) { R.ReadUInt32(); }, ENetError::Truncated},
		FBadInputCase{"ShortFloat", {1}, [](FNetReader& R) { R.ReadFloat(); }, ENetError::Truncated},
		FBadInputCase{"ShortVector", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, [](FNetReader& R) { R.ReadVector(); }, ENetError::Truncated},
		FBadInputCase{"ShortGuid", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, [](FNetReader& R) { R.ReadGuid(); }, ENetError::Truncated},
		FBadInputCase{"VarintEndsInContinuation", {0x80, 0x80}, [](FNetReader& R) { R.ReadPackedUInt64(); }, ENetError::Truncated},
		FBadInputCase{"VarintOverlong", {0x80, 0x00}, [](FNetReader& R) { R.ReadPackedUInt32(); }, ENetError::Malformed},
		FBadInputCase{"VarintElevenBytes", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01},
			[](FNetReader& R) { R.ReadPackedUInt64(); }, ENetError::Malformed},
		FBadInputCase{"VarintTenthByteTooBig", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02},
			[](FNetReader& R) { R.ReadPackedUInt64(); }, ENetError::Malformed},
		FBadInputCase{"UInt32TooLarge", {0x80, 0x80, 0x80, 0x80, 0x10}, [](FNetReader& R) { R.ReadPackedUInt32(); }, ENetError::Malformed},
		FBadInputCase{"Int32TooLarge", {0x80, 0x80, 0x80, 0x80, 0x10}, [](FNetReader& R) { R.ReadPackedInt32(); }, ENetError::Malformed},
		FBadInputCase{"BoolTwo", {2}, [](FNetReader& R) { R.ReadBool(); }, ENetError::Malformed},
		FBadInputCase{"StringShorterThanLength", {5, 'a', 'b'}, [](FNetReader& R) { R.ReadString(); }, ENetError::Truncated},
		FBadInputCase{"StringLengthHuge", {0xff, 0xff, 0xff, 0xff, 0x0f}, [](FNetReader& R) { R.ReadString(); }, ENetError::Oversized},
		FBadInputCase{"StringOverCallerLimit", {3, 'a', 'b', 'c'}, [](FNetReader& R) { R.ReadString(2); }, ENetError::Oversized},
		FBadInputCase{"StringWithNul", {3, 'a', 0, 'c'}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8LoneContinuation", {1, 0x80}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8OverlongSlash", {2, 0xc0, 0xaf}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8OverlongThreeBytes", {3, 0xe0, 0x80, 0xaf}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8Surrogate", {3, 0xed, 0xa0, 0x80}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8AboveMax", {4, 0xf4, 0x90, 0x80, 0x80}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8CutInSequence", {2, 0xe2, 0x82}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"Utf8BadLead", {1, 0xff}, [](FNetReader& R) { R.ReadString(); }, ENetError::Malformed},
		FBadInputCase{"NameOverLimit", {0x81, 0x08}, [](FNetReader& R) { R.ReadName(); }, ENetError::Oversized},
		FBadInputCase{"TextUnknownFlag", {0x04, 0}, [](FNetReader& R) { R.ReadText(); }, ENetError::Malformed},
		FBadInputCase{"TextFromStringWithoutInvariant", {0x02, 0}, [](FNetReader& R) { R.ReadText(); }, ENetError::Malformed},
		FBadInputCase{"TextMissingKey", {0x00, 0, 0}, [](FNetReader& R) { R.ReadText(); }, ENetError::Truncated},
		FBadInputCase{"BlobOverLimit", {5, 1, 2, 3, 4, 5}, [](FNetReader& R) { TArray<uint8> Out; R.ReadBytes(Out, 4); }, ENetError::Oversized},
		FBadInputCase{"BlobShort", {5, 1, 2}, [](FNetReader& R) { TArray<uint8> Out; R.ReadBytes(Out, 16); }, ENetError::Truncated},
		FBadInputCase{"RawPastEnd", {1, 2}, [](FNetReader& R) { uint8 Out[3]; R.ReadRaw(Out, 3); }, ENetError::Truncated}),
	[](const testing::TestParamInfo<FBadInputCase>& Info) { return std::string(Info.param.Name); });

TEST(NetReader, KeepsTheFirstErrorAndStopsWhereItWasFound)
{
	// A good byte, followed by 0 spelled in two bytes where one would do. The second read has to
	// fail on that overlong form.
	const TArray<uint8> Data = Bytes({7, 0x80, 0x00});
	FNetReader Reader(Data);
	EXPECT_EQ(Reader.ReadByte(), 7);
	EXPECT_EQ(Reader.ReadPackedUInt32(), 0u);
	EXPECT_EQ(Reader.GetError(), ENetError::Malformed);
	// The position is that of the failed value's first byte, although its second byte had to be
	// looked at to find the fault.
	EXPECT_EQ(Reader.GetPosition(), 1);
	// A later error must not replace the first, which names the actual cause.
	Reader.SetError(ENetError::UnknownNetId);
	EXPECT_EQ(Reader.GetError(), ENetError::Malformed);
}

TEST(NetReader, AReaderWithoutDataIsTruncatedAtOnce)
{
	// The size of 100 goes with a null pointer, so it must be ignored: no bytes are left, and the
	// first read fails instead of following the pointer.
	FNetReader Reader(nullptr, 100);
	EXPECT_EQ(Reader.GetBytesLeft(), 0);
	Reader.ReadByte();
	EXPECT_EQ(Reader.GetError(), ENetError::Truncated);
}

// The writer applies the reader's limits, so a value that the other side would reject is already
// stopped here. The matching reader cases are StringOverCallerLimit, StringWithNul and
// BlobOverLimit.
TEST(NetWriter, RefusesWhatTheReaderWouldRefuse)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FNetWriter&)> Write;
	};
	// The string with a null inside is built from a character count, since an ordinary literal
	// would end at the null and be a valid string.
	const FCase Cases[] = {
		{"StringOverLimit", [](FNetWriter& W) { W.WriteString(TEXT("abc"), 2); }},
		{"StringWithNul", [](FNetWriter& W) { const TCHAR Chars[] = {'a', 0, 'b'}; W.WriteString(FString(3, Chars)); }},
		{"BlobOverLimit", [](FNetWriter& W) { const uint8 Data[4] = {}; W.WriteBytes(Data, 4, 3); }},
	};
	for (const FCase& Case : Cases)
	{
		FNetWriter Writer;
		// A byte written beforehand shows that a refusal removes just the refused value: the count
		// has to stay at 1, neither growing by a stray length nor falling to 0.
		Writer.WriteByte(9);
		Case.Write(Writer);
		EXPECT_TRUE(Writer.IsError()) << Case.Name;
		// Nothing of the refused value was written.
		EXPECT_EQ(Writer.Num(), 1) << Case.Name;
	}
}

// A limit counted in characters would let both writes pass, since the string has two of them.
// Counted in bytes, 3 is one too few and 4 is just enough.
TEST(NetWriter, StringLimitCountsUtf8Bytes)
{
	FNetWriter Writer;
	// Two characters, four bytes of UTF-8.
	Writer.WriteString(TEXT("\u00e9\u00e9"), 3);
	EXPECT_TRUE(Writer.IsError());
	// Reset has to clear the error as well as the content, or the second write could not succeed.
	Writer.Reset();
	Writer.WriteString(TEXT("\u00e9\u00e9"), 4);
	EXPECT_FALSE(Writer.IsError());
	// One byte of length and four of text.
	EXPECT_EQ(Writer.Num(), 5);
}

TEST(NetWriter, TruncateTakesBackTheTail)
{
	FNetWriter Writer;
	Writer.WriteByte(1);
	// The mark is the size before the value that may be taken back, here 1.
	const int32 Mark = Writer.Num();
	// 123456 lies between 2^14 and 2^21 and so packs into three bytes; Truncate has to remove all
	// of them, not just the last, and keep the byte before the mark.
	Writer.WritePackedUInt32(123456);
	Writer.Truncate(Mark);
	EXPECT_EQ(Hex(Writer.GetBuffer()), "01");
}
}
