// Dynamic delegates: binding by name, broadcast order, gone objects, content binding.

#include "TestObjects.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

// Checks that dynamic delegates bind a target object together with a reflected function name, and
// that a broadcast reaches those handlers, which record the call in counters and lists on the
// target. Each test makes its own source and handlers, so no binding carries over from one test to
// the next. The objects are mostly held by plain local pointers, which the collector does not see,
// so the test that collects garbage has to root what it still needs. Tests that expect a refusal
// capture stderr around the call, either to read the message or to keep it out of the output.
TEST(Delegates, BroadcastWithoutParametersInBindingOrder)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* A = NewObject<UTestObject>();
	UTestObject* B = NewObject<UTestObject>();
	EXPECT_FALSE(Source->OnPinged.IsBound());
	// An empty list has no handler to count, so this passes simply by returning.
	Source->OnPinged.Broadcast();
	Source->OnPinged.AddDynamic(A, &UTestObject::HandlePinged);
	Source->OnPinged.AddDynamic(B, &UTestObject::HandlePinged);
	EXPECT_TRUE(Source->OnPinged.IsBound());
	// Contains takes the function name, so a binding made from a member pointer can also be found
	// by its plain name.
	EXPECT_TRUE(Source->OnPinged.Contains(A, TEXT("HandlePinged")));
	Source->OnPinged.Broadcast();
	EXPECT_EQ(A->PingCount, 1);
	EXPECT_EQ(B->PingCount, 1);
	// The ping counts would be the same in either order; only this ordered comparison shows that A
	// comes before B.
	EXPECT_EQ(Source->OnPinged.GetAllObjects(), (TArray<UObject*>{ A, B }));
}

TEST(Delegates, BroadcastWithFiveParameters)
{
	UTestObject* Source = NewObject<UTestObject>();
	// The explicit name is needed because FiveRecord prints the object argument by name, and a
	// generated name could not be written into the expected string.
	UTestObject* Handler = NewObject<UTestObject>(nullptr, TEXT("FiveHandler"));
	Source->OnFive.AddDynamic(Handler, &UTestObject::HandleFive);
	Source->OnFive.Broadcast(4, 2.5f, FString(TEXT("steps")), Handler, TEXT("L"));
	EXPECT_EQ(Handler->FiveRecord, TEXT("4 2.5 steps FiveHandler L"));
}

TEST(Delegates, PropertyNamedLikeItsType)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Handler = NewObject<UTestObject>();
	UTestObject* Item = NewObject<UTestObject>();
	Source->FOnTestSplit.AddDynamic(Handler, &UTestObject::HandleSplit);
	Source->FOnTestSplit.Broadcast(Item);
	EXPECT_EQ(Handler->SplitItems, (TArray<UObject*>{ Item }));
}

TEST(Delegates, BindingAMissingNameIsRefused)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Handler = NewObject<UTestObject>();
	testing::internal::CaptureStderr();
	// NotReflected is a real member function, or its address would not compile, but it has no
	// reflected entry. The refusal therefore happens at run time and shows in the message and the
	// still empty list.
	Source->OnPinged.AddDynamic(Handler, &UTestObject::NotReflected);
	const std::string Errors = testing::internal::GetCapturedStderr();
	EXPECT_NE(Errors.find("no reflected function 'NotReflected'"), std::string::npos);
	EXPECT_FALSE(Source->OnPinged.IsBound());

	FScriptDelegate ByName;
	testing::internal::CaptureStderr();
	// Binding by name reports failure through its return value, so the captured text is simply
	// dropped.
	EXPECT_FALSE(ByName.BindUFunction(Handler, TEXT("Nope")));
	testing::internal::GetCapturedStderr();
	EXPECT_FALSE(ByName.IsBound());
}

TEST(Delegates, AddDynamicTwiceBindsTwiceAddUniqueOnce)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Handler = NewObject<UTestObject>();
	Source->OnPinged.AddDynamic(Handler, &UTestObject::HandlePinged);
	Source->OnPinged.AddDynamic(Handler, &UTestObject::HandlePinged);
	// The existing entries make this call add nothing: two plain adds and one unique add give 2
	// pings, not 3.
	Source->OnPinged.AddUniqueDynamic(Handler, &UTestObject::HandlePinged);
	Source->OnPinged.Broadcast();
	EXPECT_EQ(Handler->PingCount, 2);

	UTestObject* Unique = NewObject<UTestObject>();
	Source->OnPinged.Clear();
	Source->OnPinged.AddUniqueDynamic(Unique, &UTestObject::HandlePinged);
	Source->OnPinged.AddUniqueDynamic(Unique, &UTestObject::HandlePinged);
	Source->OnPinged.Broadcast();
	EXPECT_EQ(Unique->PingCount, 1);
	EXPECT_TRUE(Source->OnPinged.IsAlreadyBound(Unique, &UTestObject::HandlePinged));
	// One removal empties the list because the second unique add stored no entry.
	Source->OnPinged.RemoveDynamic(Unique, &UTestObject::HandlePinged);
	EXPECT_FALSE(Source->OnPinged.IsBound());
}

TEST(Delegates, RemoveKeepsTheOrderOfTheRest)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* A = NewObject<UTestObject>();
	UTestObject* B = NewObject<UTestObject>();
	UTestObject* C = NewObject<UTestObject>();
	for (UTestObject* Handler : { A, B, C })
	{
		Source->OnPinged.AddDynamic(Handler, &UTestObject::HandlePinged);
	}
	// Filling the gap with the last entry would turn A, B, C into C, B; the comparison with B, C
	// rules that out.
	Source->OnPinged.Remove(A, TEXT("HandlePinged"));
	EXPECT_EQ(Source->OnPinged.GetAllObjects(), (TArray<UObject*>{ B, C }));
	// RemoveAll needs only the object, where Remove also needs the function name.
	Source->OnPinged.RemoveAll(C);
	EXPECT_EQ(Source->OnPinged.GetAllObjects(), (TArray<UObject*>{ B }));
	Source->OnPinged.Clear();
	EXPECT_FALSE(Source->OnPinged.IsBound());
}

TEST(Delegates, GoneObjectsAreSkipped)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Gone = NewObject<UTestObject>();
	UTestObject* Alive = NewObject<UTestObject>();
	Source->OnPinged.AddDynamic(Gone, &UTestObject::HandlePinged);
	Source->OnPinged.AddDynamic(Alive, &UTestObject::HandlePinged);
	// The mark alone is enough for the skip. The memory stays readable until a collection, so
	// Gone->PingCount can still be checked.
	Gone->MarkPendingKill();
	Source->OnPinged.Broadcast();
	EXPECT_EQ(Gone->PingCount, 0);
	EXPECT_EQ(Alive->PingCount, 1);

	Alive->MarkPendingKill();
	// Nothing was removed from the list; it reads as unbound because neither target is usable now.
	EXPECT_FALSE(Source->OnPinged.IsBound());
	// The binding outlives the mark, so Alive is called again below and its count goes from 1 to
	// 2.
	Alive->ClearPendingKill();

	// Gone is freed by a collection; its binding then reads as unbound and is skipped.
	TWeakObjectPtr<UTestObject> WeakGone(Gone);
	// Without the two roots the collection would free Source and Alive, and the lines after it
	// would use dangling pointers.
	Source->AddToRoot();
	Alive->AddToRoot();
	CollectGarbage();
	// Get(true) also returns objects that are only marked, so null here means that Gone has really
	// been freed.
	EXPECT_FALSE(WeakGone.Get(true));
	Source->OnPinged.Broadcast();
	EXPECT_EQ(Alive->PingCount, 2);
	EXPECT_EQ(Source->OnPinged.GetAllObjects(), (TArray<UObject*>{ Alive }));
	Source->RemoveFromRoot();
	Alive->RemoveFromRoot();
}

TEST(Delegates, ContentBindsThroughThePropertyWithASignatureCheck)
{
	UTestObject* Source = NewObject<UTestObject>();
	UTestObject* Handler = NewObject<UTestObject>();
	FMulticastDelegateProperty* Split = CastField<FMulticastDelegateProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("FOnTestSplit")));
	ASSERT_NE(Split, nullptr);
	// AddDelegate works on the raw address of the delegate value inside Source, with the type
	// known only through the property.
	void* Value = Split->ContainerPtrToValuePtr<void>(Source);

	FScriptDelegate Good;
	ASSERT_TRUE(Good.BindUFunction(Handler, TEXT("HandleSplit")));
	EXPECT_TRUE(Split->AddDelegate(Good, Value));

	FScriptDelegate Mismatch;
	// Binding succeeds because it looks up the name alone. The parameters are compared later, when
	// AddDelegate holds the function against the property's signature.
	ASSERT_TRUE(Mismatch.BindUFunction(Handler, TEXT("HandleFive")));
	FString Error;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Split->AddDelegate(Mismatch, Value, &Error));
	testing::internal::GetCapturedStderr();
	EXPECT_NE(Error.Find(TEXT("do not match")), INDEX_NONE);

	Source->FOnTestSplit.Broadcast(Source);
	EXPECT_EQ(Handler->SplitItems, (TArray<UObject*>{ Source }));
}

TEST(Delegates, SingleCastExecute)
{
	UTestObject* Source = NewObject<UTestObject>();
	EXPECT_FALSE(Source->OnSingle.ExecuteIfBound(1));
	// Execute has no result to check for an unbound delegate; the line passes by returning
	// normally.
	Source->OnSingle.Execute(1);
	EXPECT_FALSE(Source->OnSingle.IsBound());
}

// A handler that changes the list and destroys a later listener, with lists short enough for the
// broadcast's inline snapshot and longer than it.
TEST(Delegates, HandlersChangingTheListTakeEffectFromTheNextBroadcast)
{
	// The meddler's own binding comes on top, so the broadcast starts with 5 and 21 entries.
	for (const int32 NumListeners : {4, 20})
	{
		UTestObject* Source = NewObject<UTestObject>();
		TArray<UTestObject*> Listeners;
		UTestObject* Late = NewObject<UTestObject>();
		int32 MeddleCalls = 0;
		// The count in the path and name keeps the two passes from asking for the same class. The
		// lambda refers to locals of this pass, so Meddle may run only while they exist.
		UClass* MeddlerClass = FContentClassBuilder(UTestObject::StaticClass(),
			FString::Printf(TEXT("/Game/Tests/BP_Meddler%d"), NumListeners), FString::Printf(TEXT("BP_Meddler%d_C"), NumListeners))
								   .AddFunction(TEXT("Meddle"), nullptr,
									   [&](FContentCall&) {
										   // Only the first call changes anything. A second round
										   // of changes would add Late again, since AddDynamic
										   // does not look for duplicates.
										   if (MeddleCalls++ == 0)
										   {
											   Listeners[0]->MarkPendingKill();
											   Source->OnPinged.Remove(Listeners[1], TEXT("HandlePinged"));
											   Source->OnPinged.AddDynamic(Late, &UTestObject::HandlePinged);
										   }
									   })
								   .Create();
		ASSERT_NE(MeddlerClass, nullptr);
		FScriptDelegate Meddle;
		ASSERT_TRUE(Meddle.BindUFunction(NewObject<UObject>(nullptr, MeddlerClass), TEXT("Meddle")));
		// Bound before the listeners, so its changes happen while all of them are still waiting to
		// be called.
		Source->OnPinged.Add(Meddle);
		for (int32 Index = 0; Index < NumListeners; ++Index)
		{
			Listeners.Add(NewObject<UTestObject>());
			Source->OnPinged.AddDynamic(Listeners.Last(), &UTestObject::HandlePinged);
		}

		Source->OnPinged.Broadcast();
		// Three outcomes within one broadcast: the destroyed listener is skipped at once, the
		// removed one still gets its call from the snapshot, and the added one has to wait.
		EXPECT_EQ(Listeners[0]->PingCount, 0) << NumListeners;
		EXPECT_EQ(Listeners[1]->PingCount, 1) << NumListeners;
		EXPECT_EQ(Listeners.Last()->PingCount, 1) << NumListeners;
		EXPECT_EQ(Late->PingCount, 0) << NumListeners;

		Source->OnPinged.Broadcast();
		EXPECT_EQ(MeddleCalls, 2);
		EXPECT_EQ(Listeners[0]->PingCount, 0) << NumListeners;
		// The removal counts from this broadcast on: Listeners[1] stays at 1, the last listener
		// reaches 2 and Late gets its first call.
		EXPECT_EQ(Listeners[1]->PingCount, 1) << NumListeners;
		EXPECT_EQ(Listeners.Last()->PingCount, 2) << NumListeners;
		EXPECT_EQ(Late->PingCount, 1) << NumListeners;
	}
}
