/*
 * Checks the packet codec from both sides: what the encoder writes must decode to the same
 * bunches, and damaged bytes must be rejected with the right error. Valid packets come from the
 * shared sample; broken ones are made by changing bytes of a good packet or by assembling raw
 * bunch bodies field by field. Some cases call DecodeNetPacket directly, others go through an
 * endpoint, which also shows that a rejected packet hands on nothing and is counted. The last test
 * holds the encoder to the same rules as the decoder.
 */
#include "Net/NetEndpoint.h"
#include "Net/NetPacket.h"
#include "NetTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace NetTest;

namespace
{
// Decodes Bytes and returns the error, checking on the way that a failed decode leaves no bunches
// in the packet, not even those that were valid before the bad one.
ENetError Decode(const TArray<uint8>& Bytes)
{
	FNetPacket Packet;
	const ENetError Error = DecodeNetPacket(Bytes.GetData(), Bytes.Num(), Packet);
	if (Error != ENetError::None)
	{
		EXPECT_TRUE(Packet.Bunches.IsEmpty());
	}
	return Error;
}

TEST(NetPacket, EveryBunchTypeSurvivesTheRoundTrip)
{
	const FNetPacket Sent = MakeSamplePacket();
	TArray<uint8> Bytes;
	ASSERT_TRUE(EncodeNetPacket(Sent, Bytes));

	FNetPacket Read;
	ASSERT_EQ(DecodeNetPacket(Bytes.GetData(), Bytes.Num(), Read), ENetError::None);
	EXPECT_EQ(Read.Sequence, 7u);
	EXPECT_EQ(Read.FirstReliableSequence, 40u);
	ASSERT_EQ(Read.Bunches.Num(), Sent.Bunches.Num());
	// Compares all fields for each bunch type, so a field that a type does not carry must come out
	// of the decoder with the value it had in the sample.
	for (int32 Index = 0; Index < Sent.Bunches.Num(); ++Index)
	{
		const FNetBunch& A = Sent.Bunches[Index];
		const FNetBunch& B = Read.Bunches[Index];
		SCOPED_TRACE(Index);
		EXPECT_EQ(A.Type, B.Type);
		EXPECT_EQ(A.IsReliable(), B.IsReliable());
		EXPECT_EQ(A.NetId, B.NetId);
		EXPECT_EQ(A.SubObjectIndex, B.SubObjectIndex);
		EXPECT_EQ(A.OpenFlags, B.OpenFlags);
		EXPECT_TRUE(A.ClassPath.Equals(B.ClassPath));
		EXPECT_EQ(A.ObjectName, B.ObjectName);
		EXPECT_EQ(A.OwnerNetId, B.OwnerNetId);
		EXPECT_EQ(A.Role, B.Role);
		EXPECT_EQ(A.Location, B.Location);
		EXPECT_TRUE(A.Rotation == B.Rotation);
		EXPECT_EQ(A.FunctionName, B.FunctionName);
		EXPECT_EQ(A.Payload, B.Payload);
	}
	// Reliable bunches are numbered from the header on; unreliable calls take no number.
	const uint64 Expected[] = {40, 0, 41, 42, 43, 0, 44};
	// The table has one entry for each bunch of the sample, with 0 for the unreliable calls. It is
	// indexed by the bunches read, so a bunch added to the sample needs an entry here too.
	for (int32 Index = 0; Index < Read.Bunches.Num(); ++Index)
	{
		EXPECT_EQ(Read.Bunches[Index].ReliableSequence, Expected[Index]) << Index;
	}
}

// Cuts the sample after 0, 1, 2 and so on up to all but its last byte, feeding each piece to the
// same receiver, so the counters must end at exactly the length of the packet. Truncated is
// expected at each cut, also between two bunches, whereas a wrong count or bunch size in a packet
// of full length gives Malformed in the tests below.
TEST(NetPacket, EveryTruncationPointIsRejectedAndCounted)
{
	const TArray<uint8> Whole = Encode(MakeSamplePacket());
	// Makes sure the sample is long enough for the loop to mean something; an empty one would pass
	// without a single cut.
	ASSERT_GT(Whole.Num(), 40);
	FNetEndpoint Receiver;
	for (int32 Cut = 0; Cut < Whole.Num(); ++Cut)
	{
		// Exactly Cut bytes, so that AddressSanitizer sees a read past the end.
		std::vector<uint8> Part(Whole.GetData(), Whole.GetData() + Cut);
		TArray<FNetBunch> Ready;
		EXPECT_EQ(Receiver.ReceivePacket(Part.data(), Cut, Ready), ENetError::Truncated) << "cut at " << Cut;
		EXPECT_TRUE(Ready.IsEmpty());
	}
	EXPECT_EQ(Receiver.GetErrors().Get(ENetError::Truncated), Whole.Num());
	EXPECT_EQ(Receiver.GetErrors().Total(), Whole.Num());
	EXPECT_EQ(Receiver.GetStats().PacketsDropped, static_cast<uint64>(Whole.Num()));

	// The endpoint is none the worse: the whole packet is read afterwards.
	TArray<FNetBunch> Ready;
	EXPECT_EQ(Receiver.ReceivePacket(Whole.GetData(), Whole.Num(), Ready), ENetError::None);
	// The unreliable calls are handed on; the reliable bunches (40 and on) wait for 1 to 39.
	EXPECT_EQ(Ready.Num(), 2);
	// Bunches 40 to 44. The receiver is new and has not seen reliable bunch 1, so it has to keep
	// them.
	EXPECT_EQ(Receiver.NumHeldReliable(), 5);
}

TEST(NetPacket, OversizedPacketIsRejectedBeforeItIsRead)
{
	TArray<uint8> Huge = Encode(MakeSamplePacket());
	// One byte over the limit, with the start of a real packet in front. The size alone must
	// decide, whatever the content.
	Huge.SetNumZeroed(NetMaxPacketBytes + 1);
	EXPECT_EQ(Decode(Huge), ENetError::Oversized);

	FNetPacket TooBig;
	TArray<uint8> Blob;
	// The payload alone fills the bunch limit, so net id and sub-object index push the body over
	// it. The encoder must fail and leave the output empty.
	Blob.SetNumZeroed(NetMaxBunchBytes);
	TooBig.Bunches.Add(FNetBunch::PropertyUpdate(1, 0, Blob));
	TArray<uint8> Out;
	EXPECT_FALSE(EncodeNetPacket(TooBig, Out));
	EXPECT_TRUE(Out.IsEmpty());
}

// Each case differs from one valid packet in a single respect. The Valid case proves that the base
// is accepted, so the errors of the others come from the change made to them.
TEST(NetPacket, HeaderProblems)
{
	struct FCase
	{
		const char* Name;
		TArray<uint8> Bytes;
		ENetError Expected;
	};
	const TArray<uint8> Good = RawPacket({{2, CloseBody(3)}});
	auto Spoil = [&Good](int32 Index, uint8 Value)
	{
		// Works on a copy, so that the cases do not add up their changes.
		TArray<uint8> Bytes = Good;
		Bytes[Index] = Value;
		return Bytes;
	};
	TArray<uint8> Trailing = Good;
	Trailing.Add(0);
	TArray<uint8> CountTooHigh = Good;
	CountTooHigh[5] = 2; // magic(2) version(1) sequence(1) reliable(1) count
	// Two complete bunches under a count of one: the second must be reported, not silently
	// skipped.
	TArray<uint8> TwoBunchesCountOne = RawPacket({{2, CloseBody(3)}, {2, CloseBody(4)}});
	TwoBunchesCountOne[5] = 1;
	TArray<uint8> CountBeyondSize = Good;
	// A count of 100 in a packet with a single small bunch, which has far too few bytes for that
	// many.
	CountBeyondSize[5] = 100;

	const FCase Cases[] = {
		{"Valid", Good, ENetError::None},
		{"BadMagic", Spoil(0, 'X'), ENetError::Malformed},
		{"BadSecondMagic", Spoil(1, 'X'), ENetError::Malformed},
		{"NextVersion", Spoil(2, NetPacketVersion + 1), ENetError::BadVersion},
		{"VersionZero", Spoil(2, 0), ENetError::BadVersion},
		{"TrailingByte", Trailing, ENetError::Malformed},
		{"CountAboveBunches", CountTooHigh, ENetError::Malformed},
		{"CountBelowBunches", TwoBunchesCountOne, ENetError::Malformed},
		{"CountBeyondSize", CountBeyondSize, ENetError::Malformed},
		{"Empty", TArray<uint8>(), ENetError::Truncated},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Decode(Case.Bytes), Case.Expected) << Case.Name;
	}
}

// One bunch to be decoded: its type byte, its body and the expected result. Body holds just the
// fields; RawPacket puts the type and size in front of it.
struct FBunchCase
{
	const char* Name;
	// A plain number and not an ENetBunchType, so that the unknown types 0, 6 and 255 can be tried
	// as well.
	uint8 Type;
	TArray<uint8> Body;
	ENetError Expected;
};

class NetBunchDecoding : public testing::TestWithParam<FBunchCase>
{
};

// Puts the bunch under test behind a valid close. When it is bad, the close must not be handed on
// either, and the packet counts as one error.
TEST_P(NetBunchDecoding, ChecksEveryField)
{
	const FBunchCase& Case = GetParam();
	// A valid bunch before it: a bad bunch drops the whole packet.
	const TArray<uint8> Bytes = RawPacket({{2, CloseBody(9)}, {Case.Type, Case.Body}});
	FNetEndpoint Receiver;
	TArray<FNetBunch> Ready;
	EXPECT_EQ(Receiver.ReceivePacket(Bytes.GetData(), Bytes.Num(), Ready), Case.Expected);
	if (Case.Expected == ENetError::None)
	{
		EXPECT_EQ(Ready.Num(), 2);
		EXPECT_EQ(Receiver.GetErrors().Total(), 0);
	}
	else
	{
		EXPECT_TRUE(Ready.IsEmpty());
		EXPECT_EQ(Receiver.GetErrors().Get(Case.Expected), 1);
	}
}

// Each 'a' is one byte in UTF-8, so Length is also the size that the decoder compares with its
// limit.
FString LongString(int32 Length)
{
	FString Result;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		Result.AppendChar('a');
	}
	return Result;
}

TArray<uint8> OpenBody(uint32 NetId, uint8 Flags, const FString& Class, uint8 Role)
{
	return Body([&](FNetWriter& W)
	{
		W.WritePackedUInt32(NetId);
		W.WriteByte(Flags);
		// The explicit limit lets the writer pass a class path one byte over NetMaxClassPathBytes,
		// so that it is the decoder that refuses it.
		W.WriteString(Class, 4096);
		W.WriteName(FName(TEXT("A")));
		W.WritePackedUInt32(0);
		W.WriteByte(Role);
		W.WriteVector(FVector::ZeroVector);
		W.WriteRotator(FRotator::ZeroRotator);
	});
}

// A call to sub-object 0. The final 42 stands behind the last field, as the parameters; the
// ValidCall case shows that such a byte is accepted here, while a close with an extra byte is
// malformed.
TArray<uint8> CallBody(uint32 NetId, FName Function, uint8 Flags)
{
	return Body([&](FNetWriter& W)
	{
		W.WritePackedUInt32(NetId);
		W.WritePackedUInt32(0);
		W.WriteName(Function);
		W.WriteByte(Flags);
		W.WriteByte(42);
	});
}

// A body that ends before its last field is Malformed and not Truncated, because the packet around
// it is complete. The one Oversized case is the class path over its limit. PropertyOverlongNetId
// spells net id 1 in two bytes, 0x81 0x00, where 0x01 would do; the third byte is the sub-object
// index, so the spelling is the only thing wrong.
INSTANTIATE_TEST_SUITE_P(Bunches, NetBunchDecoding,
	testing::Values(
		FBunchCase{"ValidOpen", 1, OpenBody(1, 0, TEXT("/Script/Engine.Actor"), 1), ENetError::None},
		FBunchCase{"ValidCall", 4, CallBody(1, FName(TEXT("F")), 1), ENetError::None},
		FBunchCase{"TypeZero", 0, CloseBody(1), ENetError::Malformed},
		FBunchCase{"TypeSix", 6, CloseBody(1), ENetError::Malformed},
		FBunchCase{"Type255", 255, CloseBody(1), ENetError::Malformed},
		FBunchCase{"CloseNetIdZero", 2, CloseBody(0), ENetError::Malformed},
		FBunchCase{"CloseTrailingByte", 2, Body([](FNetWriter& W) { W.WritePackedUInt32(1); W.WriteByte(0); }), ENetError::Malformed},
		FBunchCase{"CloseEmptyBody", 2, TArray<uint8>(), ENetError::Malformed},
		FBunchCase{"OpenEmptyClass", 1, OpenBody(1, 0, FString(), 1), ENetError::Malformed},
		FBunchCase{"OpenClassTooLong", 1, OpenBody(1, 0, LongString(NetMaxClassPathBytes + 1), 1), ENetError::Oversized},
		FBunchCase{"OpenRoleNone", 1, OpenBody(1, 0, TEXT("C"), 0), ENetError::Malformed},
		FBunchCase{"OpenRoleAuthority", 1, OpenBody(1, 0, TEXT("C"), 3), ENetError::Malformed},
		FBunchCase{"OpenUnknownFlag", 1, OpenBody(1, 2, TEXT("C"), 1), ENetError::Malformed},
		FBunchCase{"OpenCutShort", 1, Body([](FNetWriter& W) { W.WritePackedUInt32(1); W.WriteByte(0); }), ENetError::Malformed},
		FBunchCase{"OpenWithoutRotation", 1,
			Body([](FNetWriter& W)
			{
				// Valid fields of an open up to the location. The rotation is left out, so the
				// decoder has to notice the end of the body at the very last field.
				W.WritePackedUInt32(1);
				W.WriteByte(0);
				W.WriteString(TEXT("C"));
				W.WriteName(NAME_None);
				W.WritePackedUInt32(0);
				W.WriteByte(1);
				W.WriteVector(FVector::ZeroVector);
			}),
			ENetError::Malformed},
		FBunchCase{"OwnerRoleBad", 5, Body([](FNetWriter& W) { W.WritePackedUInt32(1); W.WritePackedUInt32(0); W.WriteByte(7); }), ENetError::Malformed},
		FBunchCase{"CallFunctionNone", 4, CallBody(1, NAME_None, 0), ENetError::Malformed},
		FBunchCase{"CallUnknownFlag", 4, CallBody(1, FName(TEXT("F")), 0x80), ENetError::Malformed},
		FBunchCase{"CallNetIdZero", 4, CallBody(0, FName(TEXT("F")), 0), ENetError::Malformed},
		FBunchCase{"PropertyNoSubObject", 3, Body([](FNetWriter& W) { W.WritePackedUInt32(1); }), ENetError::Malformed},
		FBunchCase{"PropertyOverlongNetId", 3, TArray<uint8>({0x81, 0x00, 0x00}), ENetError::Malformed}),
	[](const testing::TestParamInfo<FBunchCase>& Info) { return std::string(Info.param.Name); });

TEST(NetPacket, BunchLongerThanThePacketIsMalformed)
{
	TArray<uint8> Bytes = RawPacket({{2, CloseBody(1)}});
	// The bunch size field sits after the type byte; make it claim more than there is.
	const int32 BunchStart = Bytes.Num() - 3;
	// The packet ends in type 2, size 1 and net id 1, which is where the 3 above comes from.
	// Should the layout change, this stops the test before the wrong byte is altered.
	ASSERT_EQ(Bytes[BunchStart], 2);
	Bytes[BunchStart + 1] = 50;
	EXPECT_EQ(Decode(Bytes), ENetError::Malformed);
}

TEST(NetPacket, EncoderRefusesBunchesTheDecoderWouldRefuse)
{
	// Net id 0, an empty class path, role 3 for an open, role 0 for an owner change, a call
	// without a function name, and a bunch left at its defaults. The first five match decoder
	// cases above.
	const FNetBunch Bad[] = {
		FNetBunch::ActorClose(0),
		FNetBunch::ActorOpen(1, FString(), NAME_None, 0, 1),
		FNetBunch::ActorOpen(1, TEXT("C"), NAME_None, 0, 3),
		FNetBunch::ActorOwner(1, 0, 0),
		FNetBunch::RemoteCall(1, 0, NAME_None, true, TArray<uint8>()),
		FNetBunch(),
	};
	for (const FNetBunch& Bunch : Bad)
	{
		// Each bunch gets its own packet, so that one refusal cannot hide a bunch that was wrongly
		// accepted.
		FNetPacket Packet;
		Packet.Bunches.Add(Bunch);
		TArray<uint8> Out;
		EXPECT_FALSE(EncodeNetPacket(Packet, Out)) << LexToString(Bunch.Type);
	}
}
}
