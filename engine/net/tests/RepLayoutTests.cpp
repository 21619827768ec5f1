/*
 * Checks how FRepLayout turns differences between an object and its shadow into a byte block, and
 * how a receiver parses and applies that block. The fixture registers the same fourteen properties
 * for each test. Handles count from 1 in registration order, so the literal handles in the
 * expectations and in the hand-written blocks depend on that order. Round trips run Transfer first
 * and then Apply, because reading only fills an FRepReceivedValues and the receiving object
 * changes in Apply. Malformed blocks skip the writer's compare step and go straight to ReadBlock.
 */
#include "Net/RepLayout.h"
#include "NetTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Covers every value type the layout is tested with. A member takes part only if the fixture
// registers it, and SameObject must compare it too, or a lost value would go unnoticed.
struct FTestObject
{
	float A = 0.0f;
	float B = 0.0f;
	float C = 0.0f;
	int32 Count = 0;
	FString Label;
	bool bFlag = false;
	uint8 Mode = 0;
	FVector Where;
	FRotator Facing;
	FName Tag;
	FText Caption;
	FGuid Id;
	double Precise = 0.0;
	int16 Small = 0;
};

// Measures the distance in bytes between a member and the start of a real object. The probe is a
// live static, so the member pointer is applied to an existing object and not to a null address.
template <typename MemberType>
int32 OffsetOf(MemberType FTestObject::*Member)
{
	static const FTestObject Probe;
	return static_cast<int32>(reinterpret_cast<const char*>(&(Probe.*Member)) - reinterpret_cast<const char*>(&Probe));
}

class RepLayoutTest : public testing::Test
{
protected:
	RepLayoutTest()
	{
		// Call order fixes the handles: A is 1, B 2, Count 4, Label 5, bFlag 6, Mode 7, Where 8,
		// Caption 11, Precise 13 and Small 14. A property inserted in the middle shifts the later
		// ones and breaks the numbers used below.
		Layout.AddProperty<float>(OffsetOf(&FTestObject::A));
		Layout.AddProperty<float>(OffsetOf(&FTestObject::B));
		Layout.AddProperty<float>(OffsetOf(&FTestObject::C));
		Layout.AddProperty<int32>(OffsetOf(&FTestObject::Count));
		Layout.AddProperty<FString>(OffsetOf(&FTestObject::Label));
		Layout.AddProperty<bool>(OffsetOf(&FTestObject::bFlag));
		Layout.AddProperty<uint8>(OffsetOf(&FTestObject::Mode));
		Layout.AddProperty<FVector>(OffsetOf(&FTestObject::Where));
		Layout.AddProperty<FRotator>(OffsetOf(&FTestObject::Facing));
		Layout.AddProperty<FName>(OffsetOf(&FTestObject::Tag));
		Layout.AddProperty<FText>(OffsetOf(&FTestObject::Caption));
		Layout.AddProperty<FGuid>(OffsetOf(&FTestObject::Id));
		Layout.AddProperty<double>(OffsetOf(&FTestObject::Precise));
		Layout.AddProperty<int16>(OffsetOf(&FTestObject::Small));
	}

	// Each value has to differ from the member's default, since
	// EveryKindOfValueArrivesAndOldValuesAreKept expects all the handles to be sent.
	static void ChangeEverything(FTestObject& Object)
	{
		Object.A = 1.5f;
		Object.B = -2.0f;
		Object.C = 1e30f;
		// Too large for 16 bits, as -300 below is too large for 8, so a value narrowed on the way
		// would not compare equal.
		Object.Count = -70000;
		Object.Label = TEXT("Stone \u00e9");
		Object.bFlag = true;
		Object.Mode = 3;
		Object.Where = FVector(1.0f, 2.0f, 3.0f);
		Object.Facing = FRotator(10.0f, 20.0f, 30.0f);
		Object.Tag = FName(TEXT("Item.Sword"));
		Object.Caption = NSLOCTEXT("Game", "Hello", "Hello there");
		Object.Id = FGuid(1, 2, 3, 4);
		// 0.1 has no exact binary form, so passing it through a float would change it and fail the
		// exact comparison.
		Object.Precise = 0.1;
		Object.Small = -300;
	}

	static bool SameObject(const FTestObject& X, const FTestObject& Y)
	{
		// Floats are compared exactly because the format must not round them. EqualTo looks at the
		// displayed text only, so the caption's key is compared separately to show that the
		// localisation identity arrived as well.
		return X.A == Y.A && X.B == Y.B && X.C == Y.C && X.Count == Y.Count && X.Label.Equals(Y.Label) && X.bFlag == Y.bFlag &&
			X.Mode == Y.Mode && X.Where == Y.Where && X.Facing.Pitch == Y.Facing.Pitch && X.Facing.Yaw == Y.Facing.Yaw &&
			X.Facing.Roll == Y.Facing.Roll && X.Tag == Y.Tag && X.Caption.EqualTo(Y.Caption) &&
			FTextInspector::GetKey(X.Caption).Equals(FTextInspector::GetKey(Y.Caption)) && X.Id == Y.Id && X.Precise == Y.Precise &&
			X.Small == Y.Small;
	}

	// Writes what changed in Sender since Shadow, reads it into Received; true when it was read.
	bool Transfer(const FTestObject& Sender, FRepShadowBuffer& Shadow, FRepReceivedValues& Received, int32* OutBytes = nullptr)
	{
		FNetWriter Writer;
		// Also brings the shadow up to date with what was written, so a second Transfer with the
		// same shadow carries only newer changes.
		Layout.CompareAndWrite(&Sender, Shadow, Writer);
		if (OutBytes)
		{
			*OutBytes = Writer.Num();
		}
		FNetReader Reader(Writer.GetBuffer());
		// No change means no bytes at all, and ReadBlock refuses an empty block as Truncated, so
		// that case counts as success without a read and leaves Received as it was.
		return Writer.Num() == 0 || Layout.ReadBlock(Reader, Received);
	}

	FRepLayout Layout;
};

TEST_F(RepLayoutTest, UnchangedObjectWritesNothing)
{
	FTestObject Object;
	ChangeEverything(Object);
	FRepShadowBuffer Shadow(Layout, &Object);
	FNetWriter Writer;
	const FRepWriteResult Result = Layout.CompareAndWrite(&Object, Shadow, Writer);
	EXPECT_EQ(Result.NumWritten, 0);
	// Not even a terminator is written, which lets a caller tell from the size alone that there is
	// nothing to send.
	EXPECT_EQ(Writer.Num(), 0);
}

TEST_F(RepLayoutTest, OneChangedFloatCostsFiveBytesAndIsSentOnce)
{
	FTestObject Object;
	FRepShadowBuffer Shadow(Layout, &Object);
	Object.B = 42.0f;
	FNetWriter Writer;
	EXPECT_EQ(Layout.CompareAndWrite(&Object, Shadow, Writer).NumWritten, 1);
	// Handle delta 2, the float, the terminator.
	ASSERT_EQ(Writer.Num(), 1 + 4 + 1);
	EXPECT_EQ(Writer.GetBuffer()[0], 2);
	EXPECT_EQ(Writer.GetBuffer()[5], 0);

	// The first compare stored 42 in the shadow, so the same object now has no difference left to
	// write.
	Writer.Reset();
	EXPECT_EQ(Layout.CompareAndWrite(&Object, Shadow, Writer).NumWritten, 0);
	EXPECT_EQ(Writer.Num(), 0);
}

TEST_F(RepLayoutTest, EveryKindOfValueArrivesAndOldValuesAreKept)
{
	const FTestObject Defaults;
	FTestObject Sender;
	FRepShadowBuffer Shadow(Layout, &Defaults);
	ChangeEverything(Sender);

	FTestObject Receiver;
	// These differ from both the sender's values and the defaults, so the old values checked at
	// the end can only have come from the receiver itself.
	Receiver.A = 7.0f;
	Receiver.Label = TEXT("before");
	FRepReceivedValues Received;
	ASSERT_TRUE(Transfer(Sender, Shadow, Received));
	EXPECT_EQ(Received.GetHandles().Num(), Layout.Num());

	TArray<int32> Changed;
	Layout.Apply(&Receiver, Received, Changed);
	EXPECT_EQ(Changed.Num(), Layout.Num());
	EXPECT_TRUE(SameObject(Sender, Receiver));
	ASSERT_NE(Received.GetOldValue(1), nullptr);
	EXPECT_EQ(*static_cast<const float*>(Received.GetOldValue(1)), 7.0f);
	EXPECT_TRUE(static_cast<const FString*>(Received.GetOldValue(5))->Equals(TEXT("before")));
}

TEST_F(RepLayoutTest, ValueTheReceiverAlreadyHoldsIsNotAChange)
{
	FTestObject Sender;
	FRepShadowBuffer Shadow(Layout, &Sender);
	Sender.A = 5.0f;
	Sender.Label = TEXT("same");
	Sender.Count = 9;

	// The receiver wrote A and Label itself before the update came.
	FTestObject Receiver;
	Receiver.A = 5.0f;
	Receiver.Label = TEXT("same");
	FRepReceivedValues Received;
	ASSERT_TRUE(Transfer(Sender, Shadow, Received));
	// All three values arrive. Dropping those the receiver already holds is the work of Apply, not
	// of ReadBlock.
	EXPECT_EQ(Received.GetHandles().Num(), 3);

	TArray<int32> Changed;
	Layout.Apply(&Receiver, Received, Changed);
	EXPECT_EQ(Changed, TArray<int32>({4}));
	// A value that was equal already has no old value, so a null here means "not changed". Count
	// did change, and its old value is the default 0.
	EXPECT_EQ(Received.GetOldValue(1), nullptr);
	EXPECT_EQ(*static_cast<const int32*>(Received.GetOldValue(4)), 0);
	EXPECT_EQ(Receiver.Count, 9);
}

TEST_F(RepLayoutTest, ShadowFromDefaultsSendsOnlyWhatDiffersFromThem)
{
	FTestObject Defaults;
	Defaults.A = 3.0f;
	Defaults.Label = TEXT("default");
	FTestObject Object = Defaults;
	Object.Mode = 2;
	// The shadow starts from the defaults, not from the object, so A and Label match it although
	// they are not zero or empty. Only Mode, handle 7, is sent.
	FRepShadowBuffer Shadow(Layout, &Defaults);
	FRepReceivedValues Received;
	ASSERT_TRUE(Transfer(Object, Shadow, Received));
	EXPECT_EQ(Received.GetHandles(), TArray<int32>({7}));
}

TEST_F(RepLayoutTest, ChangeOfCaseIsAChange)
{
	FTestObject Object;
	Object.Label = TEXT("stone");
	FRepShadowBuffer Shadow(Layout, &Object);
	// FString's == ignores case, so a compare built on it would miss this change.
	Object.Label = TEXT("Stone");
	FNetWriter Writer;
	EXPECT_EQ(Layout.CompareAndWrite(&Object, Shadow, Writer).NumWritten, 1);
}

TEST_F(RepLayoutTest, ValueTheFormatCannotCarryIsSkippedAndKeptPending)
{
	FTestObject Object;
	FRepShadowBuffer Shadow(Layout, &Object);
	// Builds a string one byte longer than the format allows; each 'x' takes one byte in UTF-8.
	for (int32 Index = 0; Index < NetMaxStringBytes + 1; ++Index)
	{
		Object.Label.AppendChar('x');
	}
	Object.A = 1.0f;
	Object.Mode = 1;
	FNetWriter Writer;
	const FRepWriteResult Result = Layout.CompareAndWrite(&Object, Shadow, Writer);
	EXPECT_EQ(Result.NumWritten, 2);
	EXPECT_EQ(Result.NumFailed, 1);
	// One value that cannot be written must not spoil the writer, or the good values around it
	// would be lost too.
	EXPECT_FALSE(Writer.IsError());

	FRepReceivedValues Received;
	FNetReader Reader(Writer.GetBuffer());
	ASSERT_TRUE(Layout.ReadBlock(Reader, Received));
	EXPECT_EQ(Received.GetHandles(), TArray<int32>({1, 7}));
	// The shadow keeps the old empty Label, so the property still counts as different and is tried
	// again on the next compare.
	EXPECT_TRUE(static_cast<const FString*>(Shadow.GetValue(5))->IsEmpty());

	Writer.Reset();
	EXPECT_EQ(Layout.CompareAndWrite(&Object, Shadow, Writer).NumFailed, 1);
}

struct FBadBlockCase
{
	// Becomes part of the test name, where googletest accepts only letters, digits and
	// underscores.
	const char* Name;
	std::function<void(FNetWriter&)> Write;
	ENetError Expected;
};

class RepLayoutBadBlock : public RepLayoutTest, public testing::WithParamInterface<FBadBlockCase>
{
};

TEST_P(RepLayoutBadBlock, IsRefusedWholeAndChangesNothing)
{
	const FBadBlockCase& Case = GetParam();
	FNetWriter Writer;
	Case.Write(Writer);
	// Copies the block into a buffer of exactly its size, so that a read past the end leaves the
	// allocation, where a memory checker can notice it.
	std::vector<uint8> Exact(Writer.GetData(), Writer.GetData() + Writer.Num());
	FNetReader Reader(Exact.data(), static_cast<int64>(Exact.size()));
	FRepReceivedValues Received;
	EXPECT_FALSE(Layout.ReadBlock(Reader, Received));
	EXPECT_EQ(Reader.GetError(), Case.Expected);
	EXPECT_TRUE(Received.GetHandles().IsEmpty());

	FTestObject Receiver;
	TArray<int32> Changed;
	// Applying after a refused read must do nothing, even where earlier values in the block were
	// well formed.
	Layout.Apply(&Receiver, Received, Changed);
	EXPECT_TRUE(Changed.IsEmpty());
	EXPECT_TRUE(SameObject(Receiver, FTestObject()));
}

// Blocks are a handle delta, a value, and so on, closed by delta 0. Handle 15 is one past the
// last, 40000 exceeds the int16 maximum of 32767, a bool may be only 0 or 1, and 0xff never occurs
// in UTF-8.
INSTANTIATE_TEST_SUITE_P(Blocks, RepLayoutBadBlock,
	testing::Values(
		FBadBlockCase{"Empty", [](FNetWriter&) {}, ENetError::Truncated},
		FBadBlockCase{"NoTerminator", [](FNetWriter& W) { W.WritePackedUInt32(1); W.WriteFloat(1.0f); }, ENetError::Truncated},
		FBadBlockCase{"HandleBeyondLayout", [](FNetWriter& W) { W.WritePackedUInt32(15); W.WriteFloat(1.0f); W.WritePackedUInt32(0); }, ENetError::Malformed},
		FBadBlockCase{"DeltaRunsPastTheEnd",
			[](FNetWriter& W)
			{
				// Handle 13 is the double, read from eight zero bytes. The next delta of 2 leads
				// to 13 + 2 = 15, past the last handle 14, though the delta itself is small.
				W.WritePackedUInt32(13);
				W.WriteRaw("\0\0\0\0\0\0\0\0", 8);
				W.WritePackedUInt32(2);
				W.WritePackedUInt32(0);
				W.WritePackedUInt32(0);
			},
			ENetError::Malformed},
		FBadBlockCase{"BytesAfterTerminator", [](FNetWriter& W) { W.WritePackedUInt32(1); W.WriteFloat(1.0f); W.WritePackedUInt32(0); W.WriteByte(0); }, ENetError::Malformed},
		FBadBlockCase{"FloatCut", [](FNetWriter& W) { W.WritePackedUInt32(1); W.WriteByte(0); W.WriteByte(0); }, ENetError::Truncated},
		FBadBlockCase{"BoolTwo", [](FNetWriter& W) { W.WritePackedUInt32(6); W.WriteByte(2); W.WritePackedUInt32(0); }, ENetError::Malformed},
		FBadBlockCase{"StringThenCutVector",
			[](FNetWriter& W)
			{
				// Label is complete, then delta 3 leads to 5 + 3 = 8, the vector, which has one
				// byte. The string already decoded must be thrown away with the rest.
				W.WritePackedUInt32(5);
				W.WriteString(TEXT("kept only if all is well"));
				W.WritePackedUInt32(3);
				W.WriteByte(1);
			},
			ENetError::Truncated},
		FBadBlockCase{"BadUtf8", [](FNetWriter& W) { W.WritePackedUInt32(5); W.WriteByte(1); W.WriteByte(0xff); W.WritePackedUInt32(0); }, ENetError::Malformed},
		FBadBlockCase{"Int16OutOfRange", [](FNetWriter& W) { W.WritePackedUInt32(14); W.WritePackedInt32(40000); W.WritePackedUInt32(0); }, ENetError::Malformed},
		FBadBlockCase{"TextBadFlags", [](FNetWriter& W) { W.WritePackedUInt32(11); W.WriteByte(0x10); W.WriteByte(0); W.WritePackedUInt32(0); }, ENetError::Malformed}),
	[](const testing::TestParamInfo<FBadBlockCase>& Info) { return std::string(Info.param.Name); });

TEST_F(RepLayoutTest, ReceivedValuesAreReusable)
{
	FTestObject Sender;
	FRepShadowBuffer Shadow(Layout, &Sender);
	FRepReceivedValues Received;
	FTestObject Receiver;
	TArray<int32> Changed;
	for (int32 Round = 0; Round < 3; ++Round)
	{
		Sender.Label = FString::Printf(TEXT("round %d"), Round);
		Sender.Caption = FText::FromString(Sender.Label);
		ASSERT_TRUE(Transfer(Sender, Shadow, Received));
		// Only Changed is emptied between rounds; Received goes back in as it is, so ReadBlock has
		// to replace what the previous round left there.
		Changed.Reset();
		Layout.Apply(&Receiver, Received, Changed);
		EXPECT_EQ(Changed, TArray<int32>({5, 11}));
		EXPECT_TRUE(SameObject(Sender, Receiver));
	}
}
}
