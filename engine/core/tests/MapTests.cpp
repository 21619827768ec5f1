/*
 * Checks TMap, chiefly that iteration follows slot order and that freed slots are refilled
 * last-freed first. The fixture tests start from the same five keys and compare the concatenated
 * key names after each change, which makes the layout visible as a short string. The remaining
 * tests build their own maps to cover lookups, growth with non-trivial values, and other key
 * types.
 */
#include "Containers/EnumAsByte.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include "UnrealStringTestPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// With one-letter keys each character stands for one occupied slot. Holes leave no mark: after B
// and D are removed the result is ACE.
template <typename MapType>
FString KeysInOrder(const MapType& Map)
{
	FString Result;
	for (const auto& Pair : Map)
	{
		Result += Pair.Key.ToString();
	}
	return Result;
}

// Keys A..E in slots 0..4.
class MapSlotOrderTest : public ::testing::Test
{
protected:
	// gtest builds a new fixture object and calls this before each test, so a test may change Map
	// freely.
	void SetUp() override
	{
		for (const TCHAR* Key : {TEXT("A"), TEXT("B"), TEXT("C"), TEXT("D"), TEXT("E")})
		{
			// The value is the character code of the key, which lets later checks compare against
			// 'A' or 'E' directly.
			Map.Add(FName(Key), static_cast<int32>(Key[0]));
		}
	}

	TMap<FName, int32> Map;
};

TEST_F(MapSlotOrderTest, NewKeysTakeTheMostRecentlyFreedSlotFirst)
{
	EXPECT_EQ(Map.Remove(FName(TEXT("B"))), 1);
	EXPECT_EQ(Map.Remove(FName(TEXT("D"))), 1);
	// Removing an absent key reports 0 and must not free the slot a second time, or the reuse
	// order checked below would break.
	EXPECT_EQ(Map.Remove(FName(TEXT("D"))), 0);
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("ACE")));

	Map.Add(FName(TEXT("X")), 1); // D's slot, freed last
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("ACXE")));
	Map.Add(FName(TEXT("Y")), 2); // B's slot
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("AYCXE")));
	Map.Add(FName(TEXT("Z")), 3); // no hole left: appended
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("AYCXEZ")));
	EXPECT_EQ(Map.Num(), 6);
}

TEST_F(MapSlotOrderTest, ReAddingAKeyReplacesItsValueInPlace)
{
	// FName compares without regard to case, so "c" finds the existing C: the count stays 5 and no
	// slot is added.
	int32& Value = Map.Add(FName(TEXT("c")), 99);
	EXPECT_EQ(Value, 99);
	EXPECT_EQ(Map.Num(), 5);
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("ABCDE")));
	EXPECT_EQ(Map[FName(TEXT("C"))], 99);

	// FindOrAdd of an existing key changes nothing; of a new key, adds a default value.
	EXPECT_EQ(Map.FindOrAdd(FName(TEXT("A"))), 'A');
	EXPECT_EQ(Map.FindOrAdd(FName(TEXT("F"))), 0);
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("ABCDEF")));
}

TEST_F(MapSlotOrderTest, RemoveCurrentWhileIterating)
{
	FString Visited;
	for (TMap<FName, int32>::TIterator It = Map.CreateIterator(); It; ++It)
	{
		Visited += It.Key().ToString();
		if (It.Key() == FName(TEXT("B")) || It.Key() == FName(TEXT("C")) || It.Key() == FName(TEXT("E")))
		{
			// Removal leaves a hole and moves no other pair, so ++It can go on from here. B and C
			// are neighbours, which would expose a skipped pair, and E tests removal at the very
			// end.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Visited, FString(TEXT("ABCDE"))) << "every pair is visited once";
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("AD")));
	EXPECT_FALSE(Map.Contains(FName(TEXT("C"))));

	// The freed slots are reused last-removed first: E, C, B.
	Map.Add(FName(TEXT("P")), 0);
	Map.Add(FName(TEXT("Q")), 0);
	Map.Add(FName(TEXT("R")), 0);
	// P went to slot 4, Q to slot 2 and R to slot 1, around the untouched A and D.
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("ARQDP")));
}

TEST_F(MapSlotOrderTest, KeyAndValueArraysFollowSlots)
{
	Map.Remove(FName(TEXT("A")));
	// Z takes A's slot 0 and so leads both arrays. The arrays share one order, so equal indices
	// belong to the same pair.
	Map.Add(FName(TEXT("Z")), 'Z');
	TArray<FName> Keys;
	Map.GenerateKeyArray(Keys);
	TArray<int32> Values;
	Map.GenerateValueArray(Values);
	ASSERT_EQ(Keys.Num(), 5);
	EXPECT_EQ(Keys[0], FName(TEXT("Z")));
	EXPECT_EQ(Keys[4], FName(TEXT("E")));
	EXPECT_EQ(Values, (TArray<int32>{'Z', 'B', 'C', 'D', 'E'}));
}

TEST_F(MapSlotOrderTest, CopyKeepsTheLayoutAndHoles)
{
	Map.Remove(FName(TEXT("B")));
	Map.Remove(FName(TEXT("D")));
	// The copy must carry over the order in which slots were freed, too: X lands in D's slot and Y
	// in B's, while the original still reads ACE.
	TMap<FName, int32> Copy = Map;
	Copy.Add(FName(TEXT("X")), 0);
	Copy.Add(FName(TEXT("Y")), 0);
	EXPECT_EQ(KeysInOrder(Copy), FString(TEXT("AYCXE")));
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("ACE")));
}

TEST_F(MapSlotOrderTest, EmptyAndResetStartAgainFromTheFirstSlot)
{
	Map.Remove(FName(TEXT("B")));
	Map.Reset();
	EXPECT_EQ(Map.Num(), 0);
	Map.Add(FName(TEXT("Q")), 0);
	Map.Add(FName(TEXT("R")), 0);
	EXPECT_EQ(KeysInOrder(Map), FString(TEXT("QR")));
	Map.Empty();
	EXPECT_TRUE(Map.IsEmpty());
	EXPECT_EQ(Map.Find(FName(TEXT("Q"))), nullptr);
}

TEST(Map, Lookups)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("One"), 1);
	Map.Emplace(FString(TEXT("Two")), 2);
	// ASSERT rather than EXPECT, because the next line dereferences the result.
	ASSERT_NE(Map.Find(TEXT("One")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("One")), 1);
	EXPECT_EQ(Map.Find(TEXT("Three")), nullptr);
	// A missing key yields a default value, so FindRef alone cannot tell absence from a stored 0.
	EXPECT_EQ(Map.FindRef(TEXT("Three")), 0);
	EXPECT_EQ(Map.FindChecked(TEXT("Two")), 2);
	// Searches by value and returns a pointer to the key, the reverse of Find.
	ASSERT_NE(Map.FindKey(2), nullptr);
	EXPECT_EQ(*Map.FindKey(2), FString(TEXT("Two")));
	int32 Removed = 0;
	EXPECT_TRUE(Map.RemoveAndCopyValue(TEXT("Two"), Removed));
	EXPECT_EQ(Removed, 2);
	EXPECT_FALSE(Map.RemoveAndCopyValue(TEXT("Two"), Removed));
	// FString keys ignore case, as FString's == does.
	EXPECT_TRUE(Map.Contains(TEXT("ONE")));
}

TEST(Map, FindCheckedOfMissingKeyFails)
{
	TMap<int32, int32> Map;
	// The death test runs the call in a child process and matches its error output, so the abort
	// does not end this run.
	EXPECT_DEATH(Map.FindChecked(7), "Assertion failed");
}

TEST(Map, ManyKeysSurviveGrowthAndHoles)
{
	// std::string is not trivially relocatable (small-string buffer): growth must move properly.
	TMap<int32, std::string> Map;
	for (int32 Key = 0; Key < 1000; ++Key)
	{
		Map.Add(Key, std::to_string(Key));
	}
	// Even keys are removed in ascending order, which makes slot 998 the last one freed.
	for (int32 Key = 0; Key < 1000; Key += 2)
	{
		ASSERT_EQ(Map.Remove(Key), 1);
	}
	for (int32 Key = 0; Key < 1000; ++Key)
	{
		const std::string* Value = Map.Find(Key);
		ASSERT_EQ(Value != nullptr, Key % 2 == 1) << Key;
		if (Value)
		{
			ASSERT_EQ(*Value, std::to_string(Key));
		}
	}
	// The first new key fills the last hole made (slot 998), the next one slot 996.
	Map.Add(5000, "a");
	Map.Add(5001, "b");
	TArray<int32> Keys;
	Map.GenerateKeyArray(Keys);
	// Counting back from the end: slot 999 holds key 999, slot 998 holds 5000, slot 997 holds 997
	// and slot 996 holds 5001. The total is 500 surviving odd keys plus 2.
	EXPECT_EQ(Keys.Last(), 999);
	EXPECT_EQ(Keys.Last(1), 5000);
	EXPECT_EQ(Keys.Last(3), 5001);
	EXPECT_EQ(Map.Num(), 502);
}

enum EMapTestSurface : uint8
{
	SurfaceTest_Default,
	SurfaceTest_Grass,
};

TEST(Map, EnumAsBytePointerAndNameKeys)
{
	TMap<TEnumAsByte<EMapTestSurface>, int32> BySurface;
	BySurface.Add(SurfaceTest_Default, 1);
	// A plain enumerator and an explicitly wrapped one both serve as keys, and the lookup below
	// uses the plain form for a key added wrapped.
	BySurface.Add(TEnumAsByte<EMapTestSurface>(SurfaceTest_Grass), 2);
	EXPECT_EQ(BySurface.FindRef(SurfaceTest_Grass), 2);
	const TEnumAsByte<EMapTestSurface> Surface = SurfaceTest_Grass;
	EXPECT_EQ(Surface.GetValue(), SurfaceTest_Grass);
	EXPECT_EQ(Surface.GetIntValue(), 1);
	EXPECT_TRUE(Surface == SurfaceTest_Grass);

	int32 Objects[2] = {};
	TMap<int32*, FName> ByPointer;
	ByPointer.Add(&Objects[0], FName(TEXT("First")));
	ByPointer.Add(&Objects[1], FName(TEXT("Second")));
	// A null pointer is an ordinary key here, not a marker for an empty slot.
	ByPointer.Add(nullptr, NAME_None);
	EXPECT_EQ(ByPointer.FindRef(&Objects[1]), FName(TEXT("Second")));
	EXPECT_TRUE(ByPointer.Contains(nullptr));
}
}
