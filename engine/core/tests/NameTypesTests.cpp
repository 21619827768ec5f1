/*
 * Checks that names compare without regard to ASCII case, show the spelling they were first
 * created with, treat empty text as None, and can be looked up without being added. The entries
 * are shared by the whole process and outlive each test, so the outcome depends on which spelling
 * is created first. For that reason each test uses texts of its own under a common prefix. The
 * last tests use names as map keys and create them from several threads at once.
 */
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "UObject/NameTypes.h"

#include "UnrealStringTestPrinters.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Made before main runs, as the game's shared name constants are.
const FName GStaticInitName(TEXT("NameTest_StaticInit"));

// Each row makes two names and checks equality, hash and displayed text. A new row needs a text
// that no other test creates in a different case, or First would show that other spelling. The
// "_1" row also shows that a numeric ending remains part of the text.
TEST(NameTypes, EqualityIgnoresCaseAndKeepsFirstSpelling)
{
	struct FCase
	{
		const TCHAR* First;
		const TCHAR* Later;
		bool bEqual;
	};
	const FCase Cases[] = {
		{TEXT("NameTest_Foot_L"), TEXT("nametest_foot_l"), true},
		{TEXT("NAMETEST_MIXED"), TEXT("NameTest_Mixed"), true},
		{TEXT("NameTest_Item"), TEXT("NameTest_Items"), false},
		{TEXT("NameTest_Foo_1"), TEXT("NameTest_Foo"), false},
		{TEXT("NameTest_Größe"), TEXT("NameTest_grÖße"), false}, // only ASCII folds
	};
	for (const FCase& Case : Cases)
	{
		// First has to be constructed before Later, because the earlier creation fixes the
		// displayed spelling.
		const FName First(Case.First);
		const FName Later(Case.Later);
		EXPECT_EQ(First == Later, Case.bEqual) << *FString(Case.First);
		EXPECT_EQ(First != Later, !Case.bEqual) << *FString(Case.First);
		EXPECT_STREQ(*First.ToString(), Case.First);
		if (Case.bEqual)
		{
			EXPECT_STREQ(*Later.ToString(), Case.First) << "the first spelling is the one displayed";
			// Equal names must hash alike, otherwise a map would miss a key written in another
			// case.
			EXPECT_EQ(GetTypeHash(First), GetTypeHash(Later));
		}
		else
		{
			EXPECT_STREQ(*Later.ToString(), Case.Later);
		}
	}
}

TEST(NameTypes, NoneForms)
{
	// The cast picks the wide-text constructor, since a bare nullptr would fit the 8-bit one as
	// well. The last form has length 0, so its text is not read into the name.
	const FName Forms[] = {FName(), FName(NAME_None), FName(TEXT("")), FName(static_cast<const TCHAR*>(nullptr)), FName(""),
		FName(FString()), FName(TEXT("None")), FName(TEXT("nOnE")), FName(0, TEXT("Ignored"))};
	for (const FName& Name : Forms)
	{
		EXPECT_TRUE(Name.IsNone());
		EXPECT_TRUE(Name == NAME_None);
		EXPECT_FALSE(Name != NAME_None);
		// None counts as valid, so IsValid is not the opposite of IsNone.
		EXPECT_TRUE(Name.IsValid());
		EXPECT_EQ(Name.ToString(), FString(TEXT("None")));
	}
	EXPECT_FALSE(FName(TEXT("NameTest_NotNone")).IsNone());
	EXPECT_TRUE(FName(TEXT("NameTest_NotNone")) != NAME_None);
}

TEST(NameTypes, FindDoesNotAdd)
{
	// This text must not be created as a name anywhere in the test program, or the lookups would
	// succeed.
	EXPECT_TRUE(FName(TEXT("NameTest_NeverAdded"), FNAME_Find).IsNone());
	EXPECT_TRUE(FName("NameTest_NeverAdded", FNAME_Find).IsNone());
	// Comparing with text does not add it either.
	EXPECT_FALSE(FName(TEXT("NameTest_Other")) == TEXT("NameTest_NeverAdded"));
	// Repeating the lookup shows that neither the earlier finds nor the comparison left an entry
	// behind.
	EXPECT_TRUE(FName(TEXT("NameTest_NeverAdded"), FNAME_Find).IsNone());

	const FName Added(TEXT("NameTest_AddedLater"));
	const FName Found(TEXT("NAMETEST_ADDEDLATER"), FNAME_Find);
	EXPECT_EQ(Found, Added);
	EXPECT_STREQ(*Found.ToString(), TEXT("NameTest_AddedLater"));
}

TEST(NameTypes, ConstructorsAgree)
{
	const FName Wide(TEXT("NameTest_Ctor_Größe"));
	EXPECT_EQ(FName("NameTest_Ctor_Größe"), Wide) << "8-bit input is UTF-8";
	EXPECT_EQ(FName(FString(TEXT("nametest_ctor_größe"))), Wide);
	// The length cuts the text: "NameTest_" is 9 characters and "Ctor_" is 5, so 14 stops just
	// before "Größe".
	EXPECT_EQ(FName(14, TEXT("NameTest_Ctor_Größe and more")), FName(TEXT("NameTest_Ctor_")));
	EXPECT_TRUE(Wide == TEXT("NAMETEST_CTOR_Größe"));
	EXPECT_TRUE(Wide == "nametest_ctor_Größe");
	EXPECT_TRUE(FName() == TEXT(""));
	EXPECT_TRUE(FName() == TEXT("none"));
}

TEST(NameTypes, StaticInitialisationAndStringForms)
{
	EXPECT_EQ(GStaticInitName, FName(TEXT("nametest_staticinit")));
	// ToString(Out) replaces the old contents, while AppendString below keeps the prefix.
	FString Out(TEXT("stale"));
	GStaticInitName.ToString(Out);
	EXPECT_EQ(Out, FString(TEXT("NameTest_StaticInit")));
	FString Appended(TEXT("Prefix."));
	GStaticInitName.AppendString(Appended);
	EXPECT_STREQ(*Appended, TEXT("Prefix.NameTest_StaticInit"));
	EXPECT_STREQ(*GStaticInitName.GetPlainNameString(), TEXT("NameTest_StaticInit"));
	EXPECT_EQ(GStaticInitName.GetNumber(), 0);
}

TEST(NameTypes, LexicalOrderIgnoresCase)
{
	TArray<FName> Names = {FName(TEXT("NameTest_Order_c")), FName(TEXT("NameTest_Order_B")), FName(TEXT("NameTest_Order_a"))};
	Names.Sort(FNameLexicalLess());
	EXPECT_STREQ(*Names[0].ToString(), TEXT("NameTest_Order_a"));
	EXPECT_STREQ(*Names[1].ToString(), TEXT("NameTest_Order_B"));
	EXPECT_STREQ(*Names[2].ToString(), TEXT("NameTest_Order_c"));
	EXPECT_EQ(Names[0].Compare(FName(TEXT("NAMETEST_ORDER_A"))), 0);
	EXPECT_TRUE(Names[0] < Names[1]);
	// FastLess promises no alphabetical order. For two different names exactly one direction must
	// be true, and the test does not say which.
	EXPECT_NE(Names[0].FastLess(Names[1]), Names[1].FastLess(Names[0]));
}

TEST(NameTypes, WorksAsMapKeyAcrossSpellings)
{
	TMap<FName, int32> Map;
	Map.Add(FName(TEXT("NameTest_Key")), 1);
	// The second spelling hits the same key, so the value 1 is replaced by 2 and no entry is
	// added.
	Map.Add(FName(TEXT("NAMETEST_KEY")), 2);
	EXPECT_EQ(Map.Num(), 1);
	EXPECT_EQ(Map.FindRef(FName(TEXT("nametest_key"))), 2);
}

TEST(NameTypes, ConcurrentCreationAgreesOnIndices)
{
	constexpr int32 NumThreads = 8;
	constexpr int32 NumNames = 2000;
	// Sized before any thread starts, so the outer vector never reallocates and each thread
	// appends only to its own inner vector without a lock.
	std::vector<std::vector<FName>> Results(NumThreads);
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		Threads.emplace_back([Thread, &Results]() {
			for (int32 Index = 0; Index < NumNames; ++Index)
			{
				// Odd threads use upper case: they must land on the same entries.
				const FString Text = FString::Printf(Thread % 2 ? TEXT("NAMETEST_THREAD_%d") : TEXT("NameTest_Thread_%d"), Index);
				Results[Thread].push_back(FName(Text));
			}
		});
	}
	// Joining first makes all the threads' writes visible to the comparisons below.
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	for (int32 Index = 0; Index < NumNames; ++Index)
	{
		for (int32 Thread = 1; Thread < NumThreads; ++Thread)
		{
			ASSERT_EQ(Results[Thread][Index], Results[0][Index]);
		}
		// A third spelling, made after the threads have finished, must find the same entry.
		ASSERT_EQ(Results[0][Index], FName(FString::Printf(TEXT("nametest_thread_%d"), Index)));
	}
}
}
