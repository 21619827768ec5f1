/*
 * Checks TArray through its public calls: inserting, removing, searching, adding, sizing, sorting,
 * iterating, copying and bounds checking. Where the outcome depends on position, a small table of
 * cases is run against a freshly built array and compared with a whole expected array, so a wrong
 * shift shows up as a wrong neighbour. FString elements are used where moving or reallocating
 * matters, because they own storage that a raw byte mistake would damage. Several checks pass an
 * element of the array to one of its own methods, which works only if the value outlives the shift
 * or regrowth. The tests share no state and can run in any order.
 */
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include "UnrealStringTestPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Wrapping the list in a call keeps its commas inside parentheses, so an expected array can be
// written directly in a gtest macro. A bare TArray<int32>{1, 3} there would be split into two
// macro arguments.
TArray<int32> Make(std::initializer_list<int32> Values)
{
	return TArray<int32>(Values);
}

TEST(Array, InsertMovesTheRestUp)
{
	struct FCase
	{
		int32 Index;
		TArray<int32> Expected;
	};
	// Index 3 equals the length of {1, 2, 3}, so inserting at the end is legal and acts as an
	// append.
	const FCase Cases[] = {
		{0, Make({9, 1, 2, 3})},
		{1, Make({1, 9, 2, 3})},
		{3, Make({1, 2, 3, 9})},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Array = {1, 2, 3};
		EXPECT_EQ(Array.Insert(9, Case.Index), Case.Index);
		EXPECT_EQ(Array, Case.Expected) << "insert at " << Case.Index;
	}

	// Non-trivial elements keep their values across the shift and the regrowth.
	TArray<FString> Strings;
	// Inserting at the front reverses the order, so element i ends up holding 39 - i. That gives
	// "39" first, "0" last and "34" at index 5, which the self-insert below relies on.
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Strings.Insert(FString::FromInt(Index), 0);
	}
	EXPECT_EQ(Strings[0], FString(TEXT("39")));
	EXPECT_EQ(Strings.Last(), FString(TEXT("0")));
	Strings.Insert(Strings[5], 0); // an element of the array itself
	EXPECT_EQ(Strings[0], FString(TEXT("34")));
}

TEST(Array, RemoveAtClosesTheGap)
{
	struct FCase
	{
		int32 Index;
		int32 Count;
		TArray<int32> Expected;
	};
	// {1, 3} removes the values 2, 3 and 4 and leaves 1 and 5. The last two rows are the limits:
	// removing everything, and a count of 0 that changes nothing.
	const FCase Cases[] = {
		{0, 1, Make({2, 3, 4, 5})},
		{2, 1, Make({1, 2, 4, 5})},
		{4, 1, Make({1, 2, 3, 4})},
		{1, 3, Make({1, 5})},
		{0, 5, Make({})},
		{3, 0, Make({1, 2, 3, 4, 5})},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Array = {1, 2, 3, 4, 5};
		Array.RemoveAt(Case.Index, Case.Count);
		EXPECT_EQ(Array, Case.Expected) << Case.Index << "+" << Case.Count;
	}

	TArray<int32> Walk = {1, 2, 3, 4, 5, 6};
	// Walking from the back makes removal by index work, since RemoveAt shifts just the elements
	// after Index, which have been visited already.
	for (int32 Index = Walk.Num() - 1; Index >= 0; --Index)
	{
		if (Walk[Index] % 2 == 0)
		{
			Walk.RemoveAt(Index);
		}
	}
	EXPECT_EQ(Walk, Make({1, 3, 5}));
}

TEST(Array, FindAndContains)
{
	const TArray<int32> Array = {5, 7, 5, 9};
	struct FCase
	{
		int32 Value;
		int32 First;
		int32 Last;
	};
	const FCase Cases[] = {{5, 0, 2}, {7, 1, 1}, {9, 3, 3}, {4, INDEX_NONE, INDEX_NONE}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Array.Find(Case.Value), Case.First);
		// Start from a value no search returns. A failed Find must overwrite it with INDEX_NONE
		// rather than leave 123 in place.
		int32 Index = 123;
		EXPECT_EQ(Array.Find(Case.Value, Index), Case.First != INDEX_NONE);
		EXPECT_EQ(Index, Case.First);
		EXPECT_EQ(Array.FindLast(Case.Value), Case.Last);
		EXPECT_EQ(Array.Contains(Case.Value), Case.First != INDEX_NONE);
		EXPECT_EQ(Array.IndexOfByKey(Case.Value), Case.First);
	}
	EXPECT_EQ(INDEX_NONE, -1);

	const int32* Found = Array.FindByPredicate([](int32 Value) { return Value > 6; });
	ASSERT_NE(Found, nullptr);
	EXPECT_EQ(*Found, 7);
	EXPECT_EQ(Array.FindByPredicate([](int32 Value) { return Value > 100; }), nullptr);
	EXPECT_TRUE(Array.ContainsByPredicate([](int32 Value) { return Value == 9; }));
	EXPECT_EQ(Array.IndexOfByPredicate([](int32 Value) { return Value == 9; }), 3);

	// Contains by identity, the way the game looks up actor pointers.
	int32 Objects[3] = {};
	const TArray<int32*> Pointers = {&Objects[0], &Objects[2]};
	EXPECT_TRUE(Pointers.Contains(&Objects[2]));
	EXPECT_FALSE(Pointers.Contains(&Objects[1]));
}

TEST(Array, RemovingByValue)
{
	TArray<int32> Array = {1, 2, 1, 3, 1};
	EXPECT_EQ(Array.RemoveSingle(1), 1);
	EXPECT_EQ(Array, Make({2, 1, 3, 1}));
	EXPECT_EQ(Array.Remove(1), 2);
	EXPECT_EQ(Array, Make({2, 3}));
	EXPECT_EQ(Array.Remove(7), 0);
	EXPECT_EQ(Array.RemoveAll([](int32 Value) { return Value > 2; }), 1);
	EXPECT_EQ(Array, Make({2}));

	// The value to remove is itself an element.
	TArray<FString> Strings = {TEXT("a"), TEXT("b"), TEXT("a"), TEXT("c")};
	// The argument refers to slot 0, which is itself removed and may be overwritten as the rest
	// closes up. Both "a" entries must still go, so the comparison cannot depend on what the slot
	// holds later.
	EXPECT_EQ(Strings.Remove(Strings[0]), 2);
	EXPECT_EQ(Strings, (TArray<FString>{TEXT("b"), TEXT("c")}));

	// A value already present gives its existing index, here 1, and the array does not grow. A new
	// value gives the index it was appended at.
	EXPECT_EQ(Strings.AddUnique(TEXT("c")), 1);
	EXPECT_EQ(Strings.AddUnique(TEXT("d")), 2);
	EXPECT_EQ(Strings.Num(), 3);
}

TEST(Array, AddingReturnsIndicesAndSurvivesSelfReference)
{
	TArray<FString> Array;
	EXPECT_EQ(Array.Add(TEXT("first")), 0);
	EXPECT_EQ(Array.Emplace(TEXT("second")), 1);
	for (int32 Step = 0; Step < 100; ++Step)
	{
		// Each growth reallocates while the argument still points into the old block.
		Array.Add(Array[0]);
	}
	EXPECT_EQ(Array.Num(), 102);
	EXPECT_EQ(Array.Last(), FString(TEXT("first")));

	TArray<int32> Numbers = {1, 2};
	// The adders return the index of the first new element: two zeroes go to 2 and 3, then the
	// defaulted one to 4.
	EXPECT_EQ(Numbers.AddZeroed(2), 2);
	EXPECT_EQ(Numbers.AddDefaulted(), 4);
	EXPECT_EQ(Numbers, Make({1, 2, 0, 0, 0}));
	// Source and destination are the same array, so the five elements to copy must be fixed before
	// the count changes to 10.
	Numbers.Append(Numbers);
	EXPECT_EQ(Numbers.Num(), 10);
	Numbers += {7};
	EXPECT_EQ(Numbers.Top(), 7);
	EXPECT_EQ(Numbers.Pop(), 7);
	EXPECT_EQ(Numbers.Num(), 10);
}

TEST(Array, EmptyReleasesAndResetKeeps)
{
	TArray<int32> Array;
	Array.Reserve(100);
	EXPECT_EQ(Array.Max(), 100);
	Array.SetNum(50);
	EXPECT_EQ(Array.Num(), 50);
	// Slack is capacity minus count, 100 - 50.
	EXPECT_EQ(Array.GetSlack(), 50);
	Array.Reset();
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), 100);
	Array.SetNumZeroed(3);
	EXPECT_EQ(Array, Make({0, 0, 0}));
	Array.Empty();
	EXPECT_EQ(Array.Max(), 0);
	EXPECT_EQ(Array.GetData(), nullptr);
	Array.Empty(8);
	EXPECT_EQ(Array.Max(), 8);

	TArray<FString> Strings = {TEXT("a"), TEXT("b"), TEXT("c")};
	Strings.SetNum(5);
	EXPECT_TRUE(Strings[4].IsEmpty());
	Strings.SetNum(1);
	EXPECT_EQ(Strings, (TArray<FString>{TEXT("a")}));
}

TEST(Array, Sorting)
{
	TArray<int32> Array = {3, 1, 2};
	Array.Sort();
	EXPECT_EQ(Array, Make({1, 2, 3}));
	Array.Sort([](int32 A, int32 B) { return A > B; });
	EXPECT_EQ(Array, Make({3, 2, 1}));

	struct FItem
	{
		int32 Key;
		int32 Order;
	};
	// Order records the starting position. Equal keys must keep it ascending, so keys 2, 1, 2, 1
	// come out as orders 1, 3, 0, 2.
	TArray<FItem> Items = {{2, 0}, {1, 1}, {2, 2}, {1, 3}};
	Items.StableSort([](const FItem& A, const FItem& B) { return A.Key < B.Key; });
	EXPECT_EQ(Items[0].Order, 1);
	EXPECT_EQ(Items[1].Order, 3);
	EXPECT_EQ(Items[2].Order, 0);
	EXPECT_EQ(Items[3].Order, 2);

	// An array of pointers sorts by the pointed-to values, as the engine's does.
	int32 Values[3] = {30, 10, 20};
	TArray<int32*> Pointers = {&Values[0], &Values[1], &Values[2]};
	// The predicate receives the pointed-to values although the elements are pointers. Sort
	// dereferences them before calling it.
	Pointers.Sort([](const int32& A, const int32& B) { return A < B; });
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[2], 30);
}

TEST(Array, IteratorRemoveCurrent)
{
	TArray<int32> Array = {1, 2, 2, 3, 4};
	TArray<int32> Visited;
	for (TArray<int32>::TIterator It = Array.CreateIterator(); It; ++It)
	{
		Visited.Add(*It);
		if (*It % 2 == 0)
		{
			// Removal moves the next element into the current slot, so the iterator has to step
			// back for ++It to land on it. The two adjacent 2s would expose a skip.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Visited, Make({1, 2, 2, 3, 4}));
	EXPECT_EQ(Array, Make({1, 3}));

	int32 Sum = 0;
	for (TArray<int32>::TConstIterator It = Array.CreateConstIterator(); It; ++It)
	{
		Sum += *It;
	}
	EXPECT_EQ(Sum, 4);
}

TEST(Array, SwapAndValueSemantics)
{
	TArray<FString> Array = {TEXT("a"), TEXT("b")};
	Array.Swap(0, 1);
	EXPECT_EQ(Array[0], FString(TEXT("b")));
	TArray<FString> Copy = Array;
	Copy[0] = TEXT("changed");
	EXPECT_EQ(Array[0], FString(TEXT("b")));
	TArray<FString> Moved = MoveTemp(Copy);
	EXPECT_EQ(Moved.Num(), 2);
	EXPECT_EQ(Copy.Num(), 0);
	EXPECT_NE(Moved, Array);
	EXPECT_TRUE(Array.IsValidIndex(1));
	EXPECT_FALSE(Array.IsValidIndex(2));
	EXPECT_FALSE(Array.IsValidIndex(-1));
}

TEST(Array, OutOfBoundsAccessFailsCheck)
{
	TArray<int32> Array = {1, 2, 3};
	// gtest runs a death statement in a child process, so Array still has three elements for the
	// later checks. RemoveAt(2, 2) starts inside the array but would end at 4.
	EXPECT_DEATH(Array[3] = 0, "Assertion failed");
	EXPECT_DEATH(Array[-1] = 0, "Assertion failed");
	EXPECT_DEATH(Array.RemoveAt(2, 2), "Assertion failed");
	TArray<int32> Empty;
	EXPECT_DEATH(Empty.Pop(), "Assertion failed");
}
}

TEST(Array, GetRefAddersStayValidAcrossGrowth)
{
	// Each adder may reallocate; the reference must point into the new storage.
	TArray<FString> Strings;
	for (int32 Index = 0; Index < 64; ++Index)
	{
		FString& Added = (Index % 2) ? Strings.Add_GetRef(FString(TEXT("odd"))) : Strings.Emplace_GetRef(TEXT("even"));
		Added += TEXT("!");
		// This call may reallocate in turn, so Added must not be used after it.
		FString& Defaulted = Strings.AddDefaulted_GetRef();
		Defaulted = TEXT("d");
	}
	ASSERT_EQ(Strings.Num(), 128);
	// An iteration appends two strings, so the one for Index sits at 2 * Index: slot 0 comes from
	// Index 0 and slot 2 from Index 1.
	EXPECT_EQ(Strings[0], FString(TEXT("even!")));
	EXPECT_EQ(Strings[2], FString(TEXT("odd!")));
	EXPECT_EQ(Strings[127], FString(TEXT("d")));
}
