/*
 * Checks that a set iterates in slot order, that adds reuse the slots freed by removals, and that
 * copies and moves carry the free slots along.
 */
#include "Containers/Array.h"
#include "Containers/Set.h"

#include <gtest/gtest.h>

namespace
{
TEST(Set, SlotOrderAndIteratorRemoval)
{
	TSet<int32> Set = {10, 20, 30, 40};
	bool bAlreadyInSet = false;
	Set.Add(20, &bAlreadyInSet);
	EXPECT_TRUE(bAlreadyInSet);
	EXPECT_EQ(Set.Num(), 4);
	for (TSet<int32>::TIterator It = Set.CreateIterator(); It; ++It)
	{
		if (*It == 10 || *It == 30)
		{
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Set.Array(), (TArray<int32>{20, 40}));
	// The slot freed last is filled first; with none left, 70 goes to the end.
	Set.Add(50); // 30's slot
	Set.Add(60); // 10's slot
	Set.Add(70);
	EXPECT_EQ(Set.Array(), (TArray<int32>{60, 20, 50, 40, 70}));
	EXPECT_TRUE(Set.Contains(50));
	EXPECT_FALSE(Set.Contains(30));
	ASSERT_NE(Set.Find(60), nullptr);
	EXPECT_EQ(Set.Remove(60), 1);
	EXPECT_EQ(Set.Remove(60), 0);
	EXPECT_EQ(Set.Find(60), nullptr);
	Set.Empty();
	EXPECT_EQ(Set.Num(), 0);
}

TEST(Set, CopiesAndMovesKeepOrder)
{
	TSet<int32> Set = {3, 1, 2};
	Set.Remove(1);
	TSet<int32> Copy = Set;
	TSet<int32> Moved = MoveTemp(Set);
	EXPECT_EQ(Set.Num(), 0);
	// Removing 1 left the middle slot free, so 9 lands between 3 and 2 in both sets.
	Copy.Add(9);
	Moved.Add(9);
	EXPECT_EQ(Copy.Array(), (TArray<int32>{3, 9, 2}));
	EXPECT_EQ(Moved.Array(), Copy.Array());
}
}
