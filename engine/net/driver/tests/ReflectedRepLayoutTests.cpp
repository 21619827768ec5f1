/*
 * Checks how a layout built by reflection turns objects and function parameters into a property
 * block and back, without a driver. A sender is compared with a shadow of the defaults, and the
 * differences are written as handle and value pairs that end with handle 0. The receiver reads the
 * block into FRepReceivedValues, and Apply then copies those values into the object. Reading and
 * applying are separate steps, so a bad block can be refused before the object is touched. Object
 * references pass through FTestObjectMap, which stands between pointers and ids.
 */
#include "Net/ReflectedRepLayout.h"
#include "NetTestTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Net ids for the tests: what the driver's map does, without a driver.
class FTestObjectMap : public INetObjectMap
{
public:
	// Ids must not be 0, because 0 stands for null in the data.
	void Add(UObject* Object, uint32 Id)
	{
		Ids.Add(Object, Id);
		Objects.Add(Id, Object);
	}
	// An object that was never added is also written as 0, since FindRef gives the default for a
	// missing key; the receiver then sees a plain null.
	void WriteObject(FNetWriter& Writer, UObject* Object) override { Writer.WritePackedUInt32(Object ? Ids.FindRef(Object) : 0); }
	UObject* ReadObject(FNetReader& Reader) override
	{
		const uint32 Id = Reader.ReadPackedUInt32();
		// A null reference is a proper value and is not counted as unmapped. After a read error
		// the id means nothing, so it is not looked up.
		if (Id == 0 || Reader.IsError())
		{
			return nullptr;
		}
		if (UObject* const* Found = Objects.Find(Id))
		{
			return *Found;
		}
		// An id that was sent but is not known here: the value becomes null, and the count lets a
		// test tell this from a null that was sent on purpose.
		++Unmapped;
		return nullptr;
	}

	int32 Unmapped = 0;

private:
	TMap<UObject*, uint32> Ids;
	TMap<uint32, UObject*> Objects;
};

int32 HandleOf(const FReflectedRepLayout& Layout, const TCHAR* Name)
{
	// Handles start at 1, because 0 ends a block.
	for (int32 Handle = 1; Handle <= Layout.Num(); ++Handle)
	{
		if (Layout.GetProperty(Handle)->GetFName() == FName(Name))
		{
			return Handle;
		}
	}
	// Fails the test but still returns; the 0 that follows is not the handle of any property.
	ADD_FAILURE() << "no replicated property " << FString(Name).Len();
	return 0;
}

class ReflectedRepLayoutTest : public testing::Test
{
protected:
	ReflectedRepLayoutTest() : Layout(FReflectedRepLayout::ForClass(UNetTestObject::StaticClass())) {}

	// Gives every replicated property a value other than its default, except bOtherBit and Lookup.
	// EveryKindOfValueArrives counts on exactly that one bit being left out of the block.
	static void ChangeEverything(UNetTestObject* Object, UObject* Target, UNetTestBase* Partner)
	{
		Object->BaseValue = -5;
		Object->Speed = 600.0f;
		Object->bFlag = true;
		Object->bBit = 1;
		Object->Small = -300;
		// Above 2147483647, so the value survives only if it is handled as unsigned.
		Object->Big = 4000000000u;
		Object->Precise = 0.25;
		Object->Tag = FName(TEXT("Item.Sword"));
		Object->Label = TEXT("Label \u00e9");
		Object->Caption = NSLOCTEXT("Game", "Hello", "Hello there");
		Object->Mode = ENetTestMode::Run;
		Object->Where = FVector(1.0f, 2.0f, 3.0f);
		Object->Facing = FRotator(10.0f, 20.0f, 30.0f);
		Object->Id = FGuid(1, 2, 3, 4);
		Object->Plain.A = 1.5f;
		Object->Plain.B = 9;
		FNetTestEntry& First = Object->Entries.AddDefaulted_GetRef();
		First.Id = FName(TEXT("L"));
		First.Item = Target;
		First.Tags = {FName(TEXT("A")), FName(TEXT("B"))};
		First.LocalOnly = 77;
		// Adding an element may move the array's storage, so the reference First must not be used
		// from here on.
		Object->Entries.AddDefaulted_GetRef().Id = FName(TEXT("R"));
		Object->Target = Target;
		Object->Partner = Partner;
	}

	// What changed in Sender against the class defaults, as one property block.
	TArray<uint8> Block(const UNetTestObject* Sender, INetObjectMap* Map)
	{
		// The shadow holds what the receiver is taken to have. Starting from the class defaults,
		// just the properties that differ from them are written.
		FRepShadowBuffer Shadow(Layout->GetLayout(), UNetTestObject::StaticClass()->GetDefaultObject());
		FNetWriter Writer;
		const FRepWriteResult Result = Layout->GetLayout().CompareAndWrite(Sender, Shadow, Writer, Map);
		EXPECT_EQ(Result.NumFailed, 0);
		return Writer.GetBuffer();
	}

	std::unique_ptr<FReflectedRepLayout> Layout;
};

TEST_F(ReflectedRepLayoutTest, HoldsTheReplicatedPropertiesSuperClassFirst)
{
	// The super class comes first, so a subclass that adds properties does not shift the handles
	// of its parent.
	EXPECT_EQ(Layout->GetProperty(1)->GetFName(), FName(TEXT("BaseValue")));
	EXPECT_EQ(Layout->GetProperty(2)->GetFName(), FName(TEXT("Speed")));
	for (int32 Handle = 1; Handle <= Layout->Num(); ++Handle)
	{
		EXPECT_TRUE(Layout->GetProperty(Handle)->HasAnyPropertyFlags(CPF_Net));
	}
	// Every Replicated property of the class but the map.
	EXPECT_EQ(Layout->Num(), 19);
	ASSERT_EQ(Layout->GetProblems().Num(), 1);
	EXPECT_TRUE(Layout->GetProblems()[0].Equals(TEXT("Lookup: maps do not replicate")));
}

TEST(ReflectedRepLayoutRegistration, HoldsWhatTheClassRegisteredInThatOrder)
{
	const std::unique_ptr<FReflectedRepLayout> Layout = FReflectedRepLayout::ForClass(UNetTestRegistered::StaticClass());
	ASSERT_EQ(Layout->Num(), 2) << "a property registered twice is one entry; one never registered is left out";
	EXPECT_EQ(Layout->GetProperty(1)->GetFName(), FName(TEXT("Second")));
	EXPECT_EQ(Layout->GetProperty(2)->GetFName(), FName(TEXT("First")));
}

TEST_F(ReflectedRepLayoutTest, EveryKindOfValueArrives)
{
	UObject* Target = NewObject<UNetTestBase>();
	UNetTestBase* Partner = NewObject<UNetTestBase>();
	FTestObjectMap Map;
	Map.Add(Target, 7);
	Map.Add(Partner, 8);

	UNetTestObject* Sender = NewObject<UNetTestObject>();
	ChangeEverything(Sender, Target, Partner);
	UNetTestObject* Receiver = NewObject<UNetTestObject>();
	// The receiver's other bit, and the fields of its entries that do not replicate, are its own:
	// the update must leave them alone.
	Receiver->bOtherBit = 1;
	// One element against the two that arrive: element 0 is updated in place and keeps its 5,
	// while element 1 is new and has the default 0.
	Receiver->Entries.AddDefaulted_GetRef().LocalOnly = 5;

	const TArray<uint8> Bytes = Block(Sender, &Map);
	FNetReader Reader(Bytes);
	FRepReceivedValues Received;
	ASSERT_TRUE(Layout->GetLayout().ReadBlock(Reader, Received, &Map, Receiver)) << LexToString(Reader.GetError());
	TArray<int32> Changed;
	Layout->GetLayout().Apply(Receiver, Received, Changed);

	// 19 properties less one gives 18.
	EXPECT_EQ(Changed.Num(), Layout->Num() - 1) << "all but bOtherBit, which the sender left at its default";
	for (int32 Handle = 1; Handle <= Layout->Num(); ++Handle)
	{
		const FProperty* Property = Layout->GetProperty(Handle);
		// These two differ on purpose: the bit is 0 at the sender and 1 here, and LocalOnly in the
		// first entry is 77 there and 5 here. They are checked one by one below.
		if (Property->GetFName() != FName(TEXT("bOtherBit")) && Property->GetFName() != FName(TEXT("Entries")))
		{
			EXPECT_TRUE(Property->Identical_InContainer(Sender, Receiver)) << Handle;
		}
	}
	EXPECT_EQ(Receiver->bOtherBit, 1);
	EXPECT_EQ(Receiver->bBit, 1);
	ASSERT_EQ(Receiver->Entries.Num(), 2);
	EXPECT_EQ(Receiver->Entries[0].Id, FName(TEXT("L")));
	EXPECT_EQ(Receiver->Entries[0].Item, Target);
	EXPECT_EQ(Receiver->Entries[0].Tags, Sender->Entries[0].Tags);
	EXPECT_EQ(Receiver->Entries[0].LocalOnly, 5) << "NotReplicated fields stay as the receiver has them";
	EXPECT_EQ(Receiver->Entries[1].Id, FName(TEXT("R")));
	EXPECT_EQ(Receiver->Entries[1].LocalOnly, 0);
	EXPECT_EQ(Map.Unmapped, 0);
	// After Apply the received values still give access to what the object held before, which an
	// OnRep needs: Speed was 0 before 600 arrived.
	ASSERT_NE(Received.GetOldValue(HandleOf(*Layout, TEXT("Speed"))), nullptr);
	EXPECT_EQ(*static_cast<const float*>(Received.GetOldValue(HandleOf(*Layout, TEXT("Speed")))), 0.0f);
}

TEST_F(ReflectedRepLayoutTest, ReferenceTheReceiverDoesNotKnowYetArrivesAsNullAndIsNoted)
{
	UObject* Target = NewObject<UNetTestBase>();
	FTestObjectMap SenderMap;
	SenderMap.Add(Target, 7);
	UNetTestObject* Sender = NewObject<UNetTestObject>();
	Sender->Target = Target;
	FNetTestEntry& Entry = Sender->Entries.AddDefaulted_GetRef();
	Entry.Item = Target;

	// Left empty, so that id 7 in the block is unknown to the receiver.
	FTestObjectMap ReceiverMap;
	UNetTestObject* Receiver = NewObject<UNetTestObject>();
	const TArray<uint8> Bytes = Block(Sender, &SenderMap);
	FNetReader Reader(Bytes);
	FRepReceivedValues Received;
	ASSERT_TRUE(Layout->GetLayout().ReadBlock(Reader, Received, &ReceiverMap));
	TArray<int32> Changed;
	Layout->GetLayout().Apply(Receiver, Received, Changed);
	EXPECT_EQ(Receiver->Target, nullptr);
	ASSERT_EQ(Receiver->Entries.Num(), 1);
	EXPECT_EQ(Receiver->Entries[0].Item, nullptr);
	// Target and the Item inside the array element each count once. Neither stops the block from
	// being read.
	EXPECT_EQ(ReceiverMap.Unmapped, 2);
}

// One damaged value: WriteValue writes the value alone, and the test adds the handle before it and
// the end of the block after it.
struct FBadValueCase
{
	// Also becomes part of the test's name, so it must be unique and made of letters, digits or
	// underscores.
	const char* Name;
	const TCHAR* Property;
	std::function<void(FNetWriter&)> WriteValue;
	ENetError Expected;
};

class ReflectedRepLayoutBadValue : public ReflectedRepLayoutTest, public testing::WithParamInterface<FBadValueCase>
{
};

TEST_P(ReflectedRepLayoutBadValue, IsRefusedAndNothingIsApplied)
{
	const FBadValueCase& Case = GetParam();
	UNetTestBase* Partner = NewObject<UNetTestBase>();
	// A class object is a UObject but not a UNetTestBase. It is mapped under id 9, so the
	// reference resolves and fails on its type alone.
	UObject* NotAPartner = UNetTestObject::StaticClass();
	FTestObjectMap Map;
	Map.Add(Partner, 8);
	Map.Add(NotAPartner, 9);

	FNetWriter Writer;
	Writer.WritePackedUInt32(static_cast<uint32>(HandleOf(*Layout, Case.Property)));
	Case.WriteValue(Writer);
	// Follows even a value that was cut short, so a reader may take this byte as data; it must
	// still run out and report that.
	Writer.WritePackedUInt32(0);
	FNetReader Reader(Writer.GetBuffer());
	FRepReceivedValues Received;
	EXPECT_FALSE(Layout->GetLayout().ReadBlock(Reader, Received, &Map));
	EXPECT_EQ(Reader.GetError(), Case.Expected) << LexToString(Reader.GetError());
	// Refusal is all or nothing: no handle is left behind that a later Apply could write.
	EXPECT_TRUE(Received.GetHandles().IsEmpty());
}

// The limits behind the numbers: 3 is not among the enum's 0, 1 and 5; 40000 is above the int16
// maximum of 32767; 1 shifted left by 33 is 8589934592, above the uint32 maximum of 4294967295.
// The array cases are told apart by length: one element over the limit is Oversized, while 50 is
// allowed but has no data behind it and is Truncated.
INSTANTIATE_TEST_SUITE_P(Values, ReflectedRepLayoutBadValue,
	testing::Values(
		FBadValueCase{"EnumValueNotInTheEnum", TEXT("Mode"), [](FNetWriter& W) { W.WriteByte(3); }, ENetError::Malformed},
		FBadValueCase{"Int16OutOfRange", TEXT("Small"), [](FNetWriter& W) { W.WritePackedInt32(40000); }, ENetError::Malformed},
		FBadValueCase{"UInt32OutOfRange", TEXT("Big"), [](FNetWriter& W) { W.WritePackedUInt64(uint64(1) << 33); }, ENetError::Malformed},
		FBadValueCase{"BoolTwo", TEXT("bBit"), [](FNetWriter& W) { W.WriteByte(2); }, ENetError::Malformed},
		FBadValueCase{"ArrayTooLong", TEXT("Entries"), [](FNetWriter& W) { W.WritePackedUInt32(NetMaxArrayElements + 1); }, ENetError::Oversized},
		FBadValueCase{"ArrayLongerThanTheData", TEXT("Entries"), [](FNetWriter& W) { W.WritePackedUInt32(50); }, ENetError::Truncated},
		FBadValueCase{"ElementCut", TEXT("Entries"), [](FNetWriter& W) { W.WritePackedUInt32(1); W.WriteName(FName(TEXT("X"))); }, ENetError::Truncated},
		FBadValueCase{"ObjectOfTheWrongClass", TEXT("Partner"), [](FNetWriter& W) { W.WritePackedUInt32(9); }, ENetError::Malformed},
		FBadValueCase{"StructCut", TEXT("Plain"), [](FNetWriter& W) { W.WriteFloat(1.0f); }, ENetError::Truncated}),
	[](const testing::TestParamInfo<FBadValueCase>& Info) { return std::string(Info.param.Name); });

TEST(ReflectedRepLayout, FunctionParametersTravelAsABlock)
{
	UFunction* Function = UNetTestObject::StaticClass()->FindFunctionByName(FName(TEXT("ClientShow")));
	ASSERT_NE(Function, nullptr);
	const std::unique_ptr<FReflectedRepLayout> Layout = FReflectedRepLayout::ForFunction(Function);
	ASSERT_EQ(Layout->Num(), 4);
	EXPECT_TRUE(Layout->GetProblems().IsEmpty());

	// Builds a parameter buffer as raw bytes and constructs the parameters inside it. Returning
	// the vector keeps its heap block, so the constructed values do not move.
	auto MakeParms = [Function]
	{
		std::vector<uint8> Parms(static_cast<size_t>(Function->ParmsSize) + 16);
		Function->InitializeStruct(Parms.data());
		return Parms;
	};
	std::vector<uint8> Defaults = MakeParms();
	std::vector<uint8> Sent = MakeParms();
	*Layout->GetProperty(1)->ContainerPtrToValuePtr<FText>(Sent.data()) = FText::FromString(TEXT("+10"));
	*Layout->GetProperty(2)->ContainerPtrToValuePtr<FVector>(Sent.data()) = FVector(100.0f, 0.0f, 50.0f);
	*Layout->GetProperty(3)->ContainerPtrToValuePtr<float>(Sent.data()) = 2.0f;
	*Layout->GetProperty(4)->ContainerPtrToValuePtr<ENetTestMode>(Sent.data()) = ENetTestMode::Walk;

	// The default parameters serve as the shadow. All four values set above differ from them, so
	// all four are written.
	FRepShadowBuffer Shadow(Layout->GetLayout(), Defaults.data());
	FNetWriter Writer;
	// No object map is passed, because none of the four parameters is an object reference.
	Layout->GetLayout().CompareAndWrite(Sent.data(), Shadow, Writer);
	std::vector<uint8> Arrived = MakeParms();
	FNetReader Reader(Writer.GetBuffer());
	FRepReceivedValues Received;
	ASSERT_TRUE(Layout->GetLayout().ReadBlock(Reader, Received));
	TArray<int32> Changed;
	Layout->GetLayout().Apply(Arrived.data(), Received, Changed);
	for (int32 Handle = 1; Handle <= 4; ++Handle)
	{
		EXPECT_TRUE(Layout->GetProperty(Handle)->Identical_InContainer(Sent.data(), Arrived.data())) << Handle;
	}
	// Lets go of the received values before the parameter buffers are torn down.
	Received.Reset();
	// The vectors free just their bytes. What InitializeStruct constructed, such as the FText, has
	// to be destroyed by hand, once for each buffer.
	Function->DestroyStruct(Defaults.data());
	Function->DestroyStruct(Sent.data());
	Function->DestroyStruct(Arrived.data());
}
}
