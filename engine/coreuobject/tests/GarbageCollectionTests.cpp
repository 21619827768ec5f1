// Garbage collection: roots, reflected edges, clearing references to pending-kill objects.

#include "TestObjects.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Everything a test keeps must be reachable from Root; the rest goes at CollectGarbage.
struct FCollectorFixture : testing::Test
{
	// Runs before each test, so each one starts with a fresh, rooted Root.
	void SetUp() override
	{
		Root = NewObject<UTestReferencer>();
		Root->AddToRoot();
	}
	// Root has to lose its root status first, or the collection would keep it along with all it
	// references. Collecting here stops leftovers from reaching the next test.
	void TearDown() override
	{
		Root->RemoveFromRoot();
		CollectGarbage();
	}

	UTestReferencer* Root = nullptr;
};

// Passing true makes a pending-kill object count as alive, so false means that it has been freed,
// not just marked.
bool IsAlive(const TWeakObjectPtr<UObject>& Weak)
{
	return Weak.Get(true) != nullptr;
}
}

TEST_F(FCollectorFixture, FreesUnreachableAndKeepsReachable)
{
	UTestObject* Held = NewObject<UTestObject>();
	Root->Slot.ItemActor = Held;
	UTestObject* Chained = NewObject<UTestObject>();
	// Chained is two steps from the root, through Held, so the collector has to follow references
	// of references.
	Held->Other = Chained;
	TWeakObjectPtr<UObject> WeakLoose(NewObject<UTestObject>());
	TWeakObjectPtr<UObject> WeakHeld(Held);
	TWeakObjectPtr<UObject> WeakChained(Chained);

	CollectGarbage();

	EXPECT_FALSE(IsAlive(WeakLoose));
	EXPECT_TRUE(IsAlive(WeakHeld));
	EXPECT_TRUE(IsAlive(WeakChained));
	EXPECT_EQ(Root->Slot.ItemActor, Held);
	// Only a lower bound, because objects left over from earlier tests may be freed in the same
	// pass.
	EXPECT_GE(GetLastGarbageCollectionFreedCount(), 1);
}

TEST_F(FCollectorFixture, ClearsReferencesToPendingKillObjects)
{
	UTestObject* Holder = NewObject<UTestObject>();
	Root->Slot.ItemActor = Holder;
	UTestObject* Dead = NewObject<UTestObject>();
	UTestObject* Kept = NewObject<UTestObject>();
	Holder->Other = Dead;
	// Dead stands at both ends to show that entries are set to null in place: the array keeps its
	// length of 3 and Kept stays at index 1.
	Holder->Items = { Dead, Kept, Dead };
	Holder->Slots.AddDefaulted(2);
	Holder->Slots[0].ItemActor = Dead;
	Holder->Slots[1].ItemActor = Kept;
	Holder->Door = FTestDoor();
	Holder->Tracked.Add(Dead, 1);
	Holder->Tracked.Add(Kept, 2);
	Holder->Seen.Add(Dead);
	Holder->Seen.Add(Kept);
	Root->ByName.Add(TEXT("dead"), Dead);
	Root->ByName.Add(TEXT("kept"), Kept);
	TWeakObjectPtr<UObject> WeakDead(Dead);
	// Holder is reachable and still points at Dead in several ways; the mark outweighs all of
	// those references.
	Dead->MarkPendingKill();

	CollectGarbage();

	EXPECT_FALSE(IsAlive(WeakDead));
	EXPECT_EQ(Holder->Other, nullptr);
	EXPECT_EQ(Holder->Items, (TArray<UObject*>{ nullptr, Kept, nullptr }));
	EXPECT_EQ(Holder->Slots[0].ItemActor, nullptr);
	EXPECT_EQ(Holder->Slots[1].ItemActor, Kept);
	// A map pair whose key was collected is removed; a value is cleared.
	EXPECT_EQ(Holder->Tracked.Num(), 1);
	EXPECT_EQ(Holder->Tracked.FindRef(Kept), 2);
	// A set element is treated like a map key: it is taken out, so the count falls from 2 to 1.
	EXPECT_EQ(Holder->Seen.Num(), 1);
	EXPECT_TRUE(Holder->Seen.Contains(Kept));
	EXPECT_EQ(Root->ByName.FindRef(TEXT("dead")), nullptr);
	// FindRef also gives null for a missing key, so this line is what shows that the pair itself
	// stayed.
	EXPECT_TRUE(Root->ByName.Contains(TEXT("dead")));
	EXPECT_EQ(Root->ByName.FindRef(TEXT("kept")), Kept);
}

TEST_F(FCollectorFixture, WeakAndUnreflectedReferencesDoNotKeepObjectsAlive)
{
	UTestObject* Holder = NewObject<UTestObject>();
	Root->Slot.ItemActor = Holder;
	UTestObject* WeaklyHeld = NewObject<UTestObject>();
	UTestObject* HiddenHeld = NewObject<UTestObject>();
	Holder->Weak = WeaklyHeld;
	// Hidden sits in the same struct as ItemActor, which does keep its object. It must not be
	// dereferenced after the collection, as its object is gone by then.
	Root->Slot.Hidden = HiddenHeld;
	TWeakObjectPtr<UObject> WatchWeak(WeaklyHeld);
	TWeakObjectPtr<UObject> WatchHidden(HiddenHeld);

	CollectGarbage();

	EXPECT_FALSE(IsAlive(WatchWeak));
	EXPECT_FALSE(IsAlive(WatchHidden));
	EXPECT_EQ(Holder->Weak.Get(), nullptr);
}

TEST_F(FCollectorFixture, ClassesAddTheirOwnReferences)
{
	UTestObject* Kept = NewObject<UTestObject>();
	Root->Kept = Kept;
	TWeakObjectPtr<UObject> Watch(Kept);
	CollectGarbage();
	EXPECT_TRUE(IsAlive(Watch));
	// The class's own reference follows the same rule as a reflected one: it keeps a live object,
	// but is set to null once that object is pending kill.
	Root->Kept->MarkPendingKill();
	CollectGarbage();
	EXPECT_EQ(Root->Kept, nullptr);
	EXPECT_FALSE(IsAlive(Watch));
}

TEST_F(FCollectorFixture, DefaultSubobjectsLiveWithTheirOwner)
{
	UTestOwner* Owner = NewObject<UTestOwner>();
	Root->Slot.ItemActor = Owner;
	TWeakObjectPtr<UObject> First(Owner->First);
	// Clearing the member does not release the subobject, because its owner still keeps it. It
	// goes only when the owner itself becomes unreachable.
	Owner->First = nullptr;
	CollectGarbage();
	EXPECT_TRUE(IsAlive(First));

	Root->Slot.ItemActor = nullptr;
	CollectGarbage();
	EXPECT_FALSE(IsAlive(First));
}

TEST_F(FCollectorFixture, RootProvidersAndRootedObjects)
{
	UTestObject* Provided = NewObject<UTestObject>();
	UTestObject* Rooted = NewObject<UTestObject>();
	Rooted->AddToRoot();
	TWeakObjectPtr<UObject> WatchProvided(Provided);
	TWeakObjectPtr<UObject> WatchRooted(Rooted);
	// The provider is asked during a collection for as long as it is registered. It refers to the
	// local Provided, so it has to be unregistered before the test returns; TearDown collects once
	// more.
	const int32 Handle = RegisterGCRootProvider([&](FReferenceCollector& Collector) { Collector.AddReferencedObject(Provided); });
	CollectGarbage();
	EXPECT_TRUE(IsAlive(WatchProvided));
	EXPECT_TRUE(IsAlive(WatchRooted));

	// A rooted object survives even when pending kill.
	Rooted->MarkPendingKill();
	CollectGarbage();
	EXPECT_TRUE(IsAlive(WatchRooted));
	Rooted->RemoveFromRoot();

	UnregisterGCRootProvider(Handle);
	CollectGarbage();
	EXPECT_FALSE(IsAlive(WatchProvided));
	EXPECT_FALSE(IsAlive(WatchRooted));
}

TEST_F(FCollectorFixture, DestroyHooksRunAndSlotsAreReusedSafely)
{
	UTestReferencer* Doomed = NewObject<UTestReferencer>();
	TWeakObjectPtr<UTestReferencer> Watch(Doomed);
	// Read now, because Doomed is a dangling pointer after the collection.
	const int32 Index = Doomed->GetUniqueID();
	CollectGarbage();
	EXPECT_FALSE(Watch.Get(true));
	// A new object may take the freed slot; the old weak pointer still reads null.
	TArray<UObject*> Fresh;
	// The freed slot need not be the first one handed out, so several objects are made and one
	// match is enough.
	for (int32 I = 0; I < 8; ++I)
	{
		Fresh.Add(NewObject<UTestObject>());
	}
	bool bReused = false;
	for (UObject* Object : Fresh)
	{
		bReused |= Object->GetUniqueID() == Index;
	}
	EXPECT_TRUE(bReused);
	// The slot now belongs to another object, so the weak pointer must compare more than the index
	// to read null.
	EXPECT_FALSE(Watch.Get(true));
}

TEST_F(FCollectorFixture, ClassDefaultObjectsAreRoots)
{
	UTestObject* Mutable = GetMutableDefault<UTestObject>();
	UTestObject* Referenced = NewObject<UTestObject>();
	Mutable->Other = Referenced;
	TWeakObjectPtr<UObject> Watch(Referenced);
	CollectGarbage();
	EXPECT_TRUE(IsAlive(Watch));
	EXPECT_EQ(GetDefault<UTestObject>(), Mutable);
	// The default object outlives this test, so the reference is taken back, both to let
	// Referenced go and to leave the shared defaults as they were.
	Mutable->Other = nullptr;
	CollectGarbage();
	EXPECT_FALSE(IsAlive(Watch));
}

TEST_F(FCollectorFixture, StructsThatHoldThemselvesAreWalked)
{
	UTestObject* Deep = NewObject<UTestObject>();
	UTestObject* Dead = NewObject<UTestObject>();
	Root->Tree.Children.AddDefaulted(1);
	// The leaves sit two levels below Tree, inside arrays of the same struct type, so the walk has
	// to recurse to reach them.
	Root->Tree.Children[0].Children.AddDefaulted(2);
	Root->Tree.Children[0].Children[0].Leaf = Deep;
	Root->Tree.Children[0].Children[1].Leaf = Dead;
	Dead->MarkPendingKill();
	TWeakObjectPtr<UObject> Watch(Deep);
	CollectGarbage();
	EXPECT_TRUE(IsAlive(Watch));
	EXPECT_EQ(Root->Tree.Children[0].Children[0].Leaf, Deep);
	EXPECT_EQ(Root->Tree.Children[0].Children[1].Leaf, nullptr);
	FString Text;
	ASSERT_TRUE(GetPropertyValueAsText(Root, TEXT("Tree"), Text));
	// Only the start is compared, because the leaf's object name is generated. The nesting reads
	// Tree, its one child, then the first grandchild with an empty Children and its Leaf.
	EXPECT_TRUE(Text.StartsWith(TEXT("(Children=((Children=((Children=(),Leaf=TestObject'")));
}
