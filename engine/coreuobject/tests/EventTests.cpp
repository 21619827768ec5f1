// Calls by name: native functions, events with and without content implementations, remote calls.

#include "TestObjects.h"
#include "TestTextComponent.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

namespace
{
int32 GContentClassCounter = 0;

// Gives each content class a name of its own within the process. With the counter at 0, the base
// BP_Events yields BP_Events_0_C and the counter moves on to 1.
FString UniqueName(const TCHAR* Base)
{
	return FString::Printf(TEXT("%s_%d_C"), Base, GContentClassCounter++);
}
}

TEST(Events, NativeFunctionsThroughProcessEvent)
{
	UTestObject* Object = NewObject<UTestObject>();
	Object->Note = TEXT("written");
	// ProcessEvent gets only an address, so the members must follow the function's parameters in
	// order and type, with the return value last.
	struct
	{
		FString OutNote;
		bool ReturnValue = false;
	} Parms;
	Object->ProcessEvent(Object->FindFunctionChecked(TEXT("GetNote")), &Parms);
	EXPECT_TRUE(Parms.ReturnValue);
	EXPECT_EQ(Parms.OutNote, TEXT("written"));

	struct
	{
		int32 Value = 21;
		int32 ReturnValue = 0;
	} Static;
	Object->ProcessEvent(Object->FindFunctionChecked(TEXT("Twice")), &Static);
	EXPECT_EQ(Static.ReturnValue, 42);
	// Private functions are reachable by name (delegate handlers often are private).
	EXPECT_NE(Object->FindFunction(TEXT("PrivateHandler")), nullptr);
	EXPECT_EQ(Object->FindFunction(TEXT("NotReflected")), nullptr);
}

TEST(Events, ImplementableEventDoesNothingWithoutContent)
{
	UTestObject* Object = NewObject<UTestObject>();
	// With no content implementation the call has to return quietly; the result of the next event
	// is then zero.
	Object->initialize(FText::FromString(TEXT("hello")));
	EXPECT_EQ(Object->ImplementableWithResult(3), 0.0f);
}

TEST(Events, ImplementableEventRunsTheContentImplementation)
{
	FString Seen;
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Tests/BP_Events"), UniqueName(TEXT("BP_Events")))
		.Implement(TEXT("initialize"), [&](FContentCall& Call) { Seen = Call.Param<FText>(TEXT("text")).ToString(); })
		.Implement(TEXT("ImplementableWithResult"), [](FContentCall& Call) {
			// The return value is reached like any other parameter, under the name ReturnValue. An
			// input of 4 gives 4 * 1.5 = 6.
			Call.Param<float>(TEXT("ReturnValue")) = static_cast<float>(Call.Param<int32>(TEXT("Input"))) * 1.5f;
		})
		.Create();
	ASSERT_NE(Class, nullptr);
	UTestObject* Object = NewObject<UTestObject>(nullptr, Class);
	ASSERT_NE(Object, nullptr);
	// The call goes through the native C++ type, yet the implementation is chosen by the object's
	// own class.
	Object->initialize(FText::FromString(TEXT("hello")));
	EXPECT_EQ(Seen, TEXT("hello"));
	EXPECT_EQ(Object->ImplementableWithResult(4), 6.0f);
	// Objects of the native class are not affected.
	Seen.Reset();
	NewObject<UTestObject>()->initialize(FText::FromString(TEXT("native")));
	EXPECT_TRUE(Seen.IsEmpty());
}

TEST(Events, NativeEventOverrideWinsOverImplementation)
{
	UTestObject* Native = NewObject<UTestObject>();
	EXPECT_EQ(Native->OverwriteCalcVolume(), 0.5f);
	// Starting from a different value means CustomMaterial can only have come from the call.
	TEnumAsByte<EBlockoutMaterialType> Out = BlockoutMaterialType_Grid;
	Native->OverwritePickSurface(BlockoutMaterialType_CustomMaterial, Out);
	EXPECT_EQ(Out, BlockoutMaterialType_CustomMaterial);

	bool bParentResultSeen = false;
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Tests/BP_Native"), UniqueName(TEXT("BP_Native")))
		.Implement(TEXT("OverwriteCalcVolume"), [&](FContentCall& Call) {
			// The parent writes its 0.5 into the same ReturnValue slot that is overwritten two
			// lines later, so it has to be read in between.
			Call.CallParent();
			bParentResultSeen = Call.Param<float>(TEXT("ReturnValue")) == 0.5f;
			Call.Param<float>(TEXT("ReturnValue")) = 2.0f;
		})
		.Create();
	ASSERT_NE(Class, nullptr);
	UTestObject* Object = NewObject<UTestObject>(nullptr, Class);
	EXPECT_EQ(Object->OverwriteCalcVolume(), 2.0f);
	EXPECT_TRUE(bParentResultSeen);
	// Not overridden: the native _Implementation runs.
	Out = BlockoutMaterialType_Grid;
	Object->OverwritePickSurface(BlockoutMaterialType_CustomMaterial, Out);
	EXPECT_EQ(Out, BlockoutMaterialType_CustomMaterial);
}

TEST(Events, RemoteCallRunsLocallyByDefault)
{
	UTestTextComponent* Component = NewObject<UTestTextComponent>();
	Component->AddFloatingText_CLIENT(FText::FromString(TEXT("ten")), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Component->Received, TEXT("ten"));

	UTestObject* Object = NewObject<UTestObject>();
	Object->AddFloatingText_CLIENT(FText::FromString(TEXT("text")), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Object->LastText, TEXT("text"));
	EXPECT_EQ(Object->LastLocation, FVector(1.0f, 2.0f, 3.0f));
}

TEST(Events, RemoteCallspaceRoutesThroughCallRemoteFunction)
{
	struct FCase
	{
		int32 Callspace;
		bool bSent;
		bool bRanHere;
	};
	// The callspace values combine as bits: Remote with Local both sends the call and runs it
	// here, while Absorbed does neither.
	const FCase Cases[] = {
		{ FunctionCallspace::Local, false, true },
		{ FunctionCallspace::Remote, true, false },
		{ FunctionCallspace::Remote | FunctionCallspace::Local, true, true },
		{ FunctionCallspace::Absorbed, false, false },
	};
	for (const FCase& Case : Cases)
	{
		// A new object per case keeps RemoteCalls and Count from adding up across the rows.
		UTestNetObject* Object = NewObject<UTestNetObject>();
		Object->Callspace = Case.Callspace;
		Object->ServerSetCount(9);
		EXPECT_EQ(Object->RemoteCalls.Num(), Case.bSent ? 1 : 0) << Case.Callspace;
		// Count starts at 3, so 3 means the body did not run here and 9 means it did.
		EXPECT_EQ(Object->Count, Case.bRanHere ? 9 : 3) << Case.Callspace;
		if (Case.bSent)
		{
			EXPECT_EQ(Object->RemoteCalls[0], FName(TEXT("ServerSetCount")));
		}
	}
}

TEST(Events, AuthorityOnlyFunctionsAskTheCallspaceWhenCalledByName)
{
	UTestNetObject* Object = NewObject<UTestNetObject>();
	// A filled Note makes the empty OutNote below meaningful: it shows the call was dropped, not
	// that there was nothing to copy.
	Object->Note = TEXT("kept");
	Object->Callspace = FunctionCallspace::Absorbed;
	struct
	{
		FString OutNote;
		bool ReturnValue = false;
	} Parms;
	// The absorbed call leaves the block untouched, so both members keep the values they started
	// with.
	Object->ProcessEvent(Object->FindFunctionChecked(TEXT("GetNote")), &Parms);
	EXPECT_FALSE(Parms.ReturnValue);
	EXPECT_TRUE(Parms.OutNote.IsEmpty());
	// A native call is a plain C++ call.
	FString Direct;
	// This succeeds although the callspace is still Absorbed, because a direct call does not go
	// through ProcessEvent.
	EXPECT_TRUE(Object->GetNote(Direct));
	// Ordinary functions ignore the callspace.
	struct
	{
		int32 Amount = 1;
		int32 ReturnValue = 0;
	} Add;
	// Also called by name under Absorbed, but it runs: the starting 3 plus 1 gives 4.
	Object->ProcessEvent(Object->FindFunctionChecked(TEXT("AddCount")), &Add);
	EXPECT_EQ(Add.ReturnValue, 4);
}

TEST(Events, CallByNameWithParametersInTextForm)
{
	// How level timelines and content call reflected functions: a parameter block built from the
	// function's own layout.
	UTestObject* Object = NewObject<UTestObject>();
	UFunction* Function = Object->FindFunctionChecked(TEXT("AddFloatingText_CLIENT"));
	// Malloc returns raw memory. InitializeStruct must construct the parameters before any text is
	// imported into them, because the import assigns to values such as FText that have to exist
	// already.
	void* Parms = FMemory::Malloc(Function->GetPropertiesSize(), Function->GetMinAlignment());
	Function->InitializeStruct(Parms);
	// The keys must match the reflected parameter names exactly, since each one is looked up with
	// FindPropertyByName.
	const TPair<const TCHAR*, const TCHAR*> Values[] = { { TEXT("text"), TEXT("INVTEXT(\"By name\")") }, { TEXT("world_location"), TEXT("(X=4,Y=5,Z=6)") } };
	for (const auto& Value : Values)
	{
		FProperty* Param = Function->FindPropertyByName(Value.Key);
		ASSERT_NE(Param, nullptr);
		FString Error;
		ASSERT_TRUE(Param->ImportValueFromText(Value.Value, Param->ContainerPtrToValuePtr<void>(Parms), Object, Error));
	}
	Object->ProcessEvent(Function, Parms);
	// Destroying comes before freeing, so that the parameters release what they own. Object holds
	// its own copies, which is why its members can be checked after the block is gone.
	Function->DestroyStruct(Parms);
	FMemory::Free(Parms);
	EXPECT_EQ(Object->LastText, TEXT("By name"));
	EXPECT_EQ(Object->LastLocation, FVector(4.0f, 5.0f, 6.0f));
}
