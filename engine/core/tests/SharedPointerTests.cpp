/*
 * Drives shared, weak and reference pointers through creation, copying, release and use from
 * several threads. FTracked increments an int32 that lives in the test body, so the count can
 * still be read after the object is gone. That counter therefore has to outlive the last owner.
 * The tests drop owners and then read it, or one that a custom deleter increments, to show that
 * destruction ran exactly once.
 */
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
struct FBase
{
	// Virtual so that destroying an FTracked through an FBase pointer still runs ~FTracked and
	// moves the counter.
	virtual ~FBase() = default;
	int32 Value = 0;
};

struct FTracked : FBase
{
	explicit FTracked(int32* InDestroyed) : Destroyed(InDestroyed) {}
	~FTracked() override { ++*Destroyed; }
	int32* Destroyed;
};

TEST(SharedPointer, LastOwnerDestroysAndWeakPointersSeeIt)
{
	struct FCase
	{
		const char* Name;
		TSharedPtr<FBase> (*Make)(int32* Destroyed);
	};
	const FCase Cases[] = {
		{"MakeShared", [](int32* Destroyed) -> TSharedPtr<FBase> { return MakeShared<FTracked>(Destroyed); }},
		{"MakeShareable", [](int32* Destroyed) -> TSharedPtr<FBase> { return MakeShareable(new FTracked(Destroyed)); }},
		{"raw pointer", [](int32* Destroyed) { return TSharedPtr<FBase>(new FTracked(Destroyed)); }},
	};
	for (const FCase& Case : Cases)
	{
		int32 Destroyed = 0;
		TSharedPtr<FBase> First = Case.Make(&Destroyed);
		ASSERT_TRUE(First.IsValid()) << Case.Name;
		// A weak pointer is no owner: with First, Second and Weak alive the shared count below is
		// 2, not 3.
		TWeakPtr<FBase> Weak = First;
		TSharedPtr<FBase> Second = First;
		EXPECT_EQ(First.GetSharedReferenceCount(), 2) << Case.Name;
		First.Reset();
		EXPECT_FALSE(First);
		EXPECT_EQ(Destroyed, 0) << Case.Name;
		EXPECT_TRUE(Weak.Pin().IsValid()) << Case.Name;
		Second = nullptr;
		EXPECT_EQ(Destroyed, 1) << Case.Name;
		EXPECT_FALSE(Weak.IsValid()) << Case.Name;
		EXPECT_FALSE(Weak.Pin().IsValid()) << Case.Name;
	}
}

TEST(SharedPointer, RefsPtrsAndDeleters)
{
	int32 Destroyed = 0;
	{
		TSharedRef<FTracked> Ref = MakeShared<FTracked>(&Destroyed);
		Ref->Value = 5;
		TSharedPtr<FBase> AsBase = Ref;
		EXPECT_EQ(AsBase->Value, 5);
		EXPECT_EQ(AsBase.ToSharedRef()->Value, 5);
		EXPECT_EQ((*Ref).Value, 5);
	}
	EXPECT_EQ(Destroyed, 1);

	int32 Deleted = 0;
	int32 Object = 0;
	{
		// Object is a local variable, so the deleter only counts and must not free it. Two owners
		// end here, but the deleter runs once.
		TSharedPtr<int32> Custom = MakeShareable(&Object, [&Deleted](int32*) { ++Deleted; });
		TSharedPtr<int32> Copy = Custom;
	}
	EXPECT_EQ(Deleted, 1);

	const TSharedPtr<int32> Null;
	EXPECT_FALSE(Null.IsValid());
	EXPECT_EQ(Null.Get(), nullptr);
	EXPECT_TRUE(Null == nullptr);
}

TEST(SharedPointer, CountsAreThreadSafe)
{
	int32 Destroyed = 0;
	TSharedPtr<FTracked> Shared = MakeShared<FTracked>(&Destroyed);
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < 4; ++Thread)
	{
		// Capturing by value makes each thread an owner. After the joins only the local Shared is
		// left, so a lost increment or decrement would show as a count other than 1.
		Threads.emplace_back([Shared]() {
			for (int32 Step = 0; Step < 10000; ++Step)
			{
				TSharedPtr<FTracked> Copy = Shared;
				TWeakPtr<FTracked> Weak = Copy;
				EXPECT_TRUE(Weak.Pin().IsValid());
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Shared.GetSharedReferenceCount(), 1);
	Shared.Reset();
	EXPECT_EQ(Destroyed, 1);
}
}
