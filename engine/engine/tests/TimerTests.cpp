/*
 * Checks the world's timer manager and the delegates it calls. Timers are set on actors or
 * lambdas, the world is ticked by known amounts, and counters or recorded frames show which
 * callbacks ran and when. One parameterized test covers plain schedules; the fixture tests cover
 * pausing, replacing, clearing, ordering and targets that die. Handles link the steps: setting a
 * timer fills one in, and later calls use it to find that timer.
 */
#include "EngineTestTypes.h"
#include "Tests/EngineTestHelpers.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

namespace
{
// Frame times are powers of two so that the sums are exact.
constexpr float Quarter = 0.25f;
}

// A timer set before the first frame, then frames of a fixed length: the frames (1-based) in
// which it is called, one entry per call.
struct FTimerCase
{
	const char* Name;
	float Rate;
	bool bLoop;
	// A negative value means that the first call comes after Rate. Zero is a real delay, and the
	// timer is then due in the first pass.
	float FirstDelay;
	float FrameTime;
	int32 Frames;
	std::vector<uint64> ExpectedCallFrames;
	// False for rates of zero or below, where no timer is set and the handle stays invalid.
	bool bExpectValidHandle;
};

class TimerSchedule : public testing::TestWithParam<FTimerCase>
{
};

TEST_P(TimerSchedule, FiresOnTheExpectedFrames)
{
	const FTimerCase& Case = GetParam();
	FTestWorld World;
	ATestActor* Target = World.Spawn<ATestActor>();
	FTimerHandle Handle;
	World->GetTimerManager().SetTimer(Handle, Target, &ATestActor::TimerCallback, Case.Rate, Case.bLoop, Case.FirstDelay);
	EXPECT_EQ(Handle.IsValid(), Case.bExpectValidHandle);

	World.Tick(Case.FrameTime, Case.Frames);
	const std::vector<uint64> Frames(Target->TimerFrames.GetData(), Target->TimerFrames.GetData() + Target->TimerFrames.Num());
	EXPECT_EQ(Frames, Case.ExpectedCallFrames);
}

// With frames of 0.25, a rate of 1.0 takes four frames. LoopingAfterAFirstDelay is first due at
// 0.25, in frame 1, and then one rate later each time, in frames 5 and 9. The negative rate is
// refused even though its first delay of zero would be valid.
INSTANTIATE_TEST_SUITE_P(Timers, TimerSchedule,
	testing::Values(
		FTimerCase{"OneShotAfterItsRate", 1.0f, false, -1.0f, Quarter, 8, {4}, true},
		FTimerCase{"OneShotAfterItsFirstDelay", 1.0f, false, 0.5f, Quarter, 8, {2}, true},
		FTimerCase{"ZeroFirstDelayFiresInTheFirstPass", 1.0f, false, 0.0f, Quarter, 2, {1}, true},
		FTimerCase{"LoopingEveryPeriod", 0.5f, true, -1.0f, Quarter, 8, {2, 4, 6, 8}, true},
		FTimerCase{"LoopingAfterAFirstDelay", 1.0f, true, 0.25f, Quarter, 9, {1, 5, 9}, true},
		// One long frame covers four periods: one call for each.
		FTimerCase{"LoopingCatchesUpOncePerPeriod", 0.25f, true, -1.0f, 1.0f, 1, {1, 1, 1, 1}, true},
		FTimerCase{"ZeroRateSetsNothing", 0.0f, true, -1.0f, Quarter, 8, {}, false},
		FTimerCase{"NegativeRateSetsNothing", -1.0f, false, 0.0f, Quarter, 8, {}, false}),
	[](const testing::TestParamInfo<FTimerCase>& Info) { return std::string(Info.param.Name); });

// Gives each test a fresh world with one actor as the usual target. Timers points into that world,
// so it is usable just as long as the world is.
class TimerManager : public testing::Test
{
protected:
	FTestWorld World;
	ATestActor* Target = nullptr;
	FTimerManager* Timers = nullptr;

	void SetUp() override
	{
		Target = World.Spawn<ATestActor>();
		Timers = &World->GetTimerManager();
	}
};

TEST_F(TimerManager, SettingANamedHandleReplacesItsTimer)
{
	FTimerHandle Handle;
	Timers->SetTimer(Handle, Target, &ATestActor::TimerCallback, 0.25f, true);
	const FTimerHandle First = Handle;
	// Uses another callback with its own counter, so the counts tell which of the two timers
	// fired.
	Timers->SetTimer(Handle, Target, &ATestActor::ConstTimerCallback, 1.0f, false);
	EXPECT_NE(Handle, First);
	EXPECT_FALSE(Timers->TimerExists(First));
	// One second in four frames: the new timer fires once, while the replaced one would have fired
	// four times.
	World.Tick(Quarter, 4);
	EXPECT_EQ(Target->TimerCalls, 0);
	EXPECT_EQ(Target->ConstTimerCalls, 1);

	// A rate of zero clears the named timer and leaves the handle invalid.
	Timers->SetTimer(Handle, Target, &ATestActor::TimerCallback, 0.25f, true);
	Timers->SetTimer(Handle, Target, &ATestActor::TimerCallback, 0.0f, true);
	EXPECT_FALSE(Handle.IsValid());
	World.Tick(Quarter, 4);
	EXPECT_EQ(Target->TimerCalls, 0);
	EXPECT_EQ(Timers->GetNumTimers(), 0);
}

// After one frame 0.75 of the 1.0 is left. Three seconds pass while paused and change nothing,
// then 0.5 leaves 0.25, and the last quarter fires the timer.
TEST_F(TimerManager, PauseKeepsTheRemainingTime)
{
	FTimerHandle Handle;
	Timers->SetTimer(Handle, Target, &ATestActor::TimerCallback, 1.0f, false);
	World.Tick(Quarter);
	Timers->PauseTimer(Handle);
	// Pausing twice must not work out the remaining time again from an already paused timer.
	Timers->PauseTimer(Handle);
	EXPECT_TRUE(Timers->IsTimerPaused(Handle));
	EXPECT_FALSE(Timers->IsTimerActive(Handle));
	EXPECT_TRUE(Timers->TimerExists(Handle));
	World.Tick(1.0f, 3);
	EXPECT_EQ(Target->TimerCalls, 0);
	EXPECT_EQ(Timers->GetTimerRemaining(Handle), 0.75f);
	EXPECT_EQ(Timers->GetTimerElapsed(Handle), 0.25f);

	Timers->UnPauseTimer(Handle);
	// The second call finds a running timer and must leave its due time alone.
	Timers->UnPauseTimer(Handle);
	EXPECT_TRUE(Timers->IsTimerActive(Handle));
	World.Tick(0.5f);
	EXPECT_EQ(Target->TimerCalls, 0);
	EXPECT_EQ(Timers->GetTimerRemaining(Handle), 0.25f);
	World.Tick(Quarter);
	EXPECT_EQ(Target->TimerCalls, 1);
	EXPECT_FALSE(Timers->TimerExists(Handle));
}

TEST_F(TimerManager, QueriesOnAHandleThatNamesNoTimer)
{
	FTimerHandle Empty;
	EXPECT_FALSE(Timers->IsTimerActive(Empty));
	EXPECT_FALSE(Timers->IsTimerPaused(Empty));
	// The three time queries answer -1 for a handle without a timer, which no running timer would
	// give as its rate.
	EXPECT_EQ(Timers->GetTimerRate(Empty), -1.0f);
	EXPECT_EQ(Timers->GetTimerElapsed(Empty), -1.0f);
	EXPECT_EQ(Timers->GetTimerRemaining(Empty), -1.0f);
	// Pausing, unpausing and clearing an empty handle do nothing, so callers need not check it
	// first.
	Timers->PauseTimer(Empty);
	Timers->UnPauseTimer(Empty);
	Timers->ClearTimer(Empty);
	EXPECT_FALSE(Empty.IsValid());

	FTimerHandle Handle;
	Timers->SetTimer(Handle, Target, &ATestActor::TimerCallback, 0.5f, true);
	EXPECT_EQ(Timers->GetTimerRate(Handle), 0.5f);
	World.Tick(Quarter);
	EXPECT_EQ(Timers->GetTimerElapsed(Handle), 0.25f);
	EXPECT_EQ(Timers->GetTimerRemaining(Handle), 0.25f);
	Timers->ClearTimer(Handle);
	EXPECT_FALSE(Handle.IsValid());
}

TEST_F(TimerManager, TimersOfObjectsThatAreGoneDoNotFire)
{
	ATestActor* Other = World.Spawn<ATestActor>();
	FTimerHandle MethodHandle;
	FTimerHandle WeakLambdaHandle;
	int32 WeakLambdaCalls = 0;
	Timers->SetTimer(MethodHandle, Other, &ATestActor::TimerCallback, 0.25f, true);
	// Tied to the component and not to the actor, so the test also shows that destroying an actor
	// makes its components count as gone.
	Timers->SetTimer(WeakLambdaHandle, FTimerDelegate::CreateWeakLambda(Other->TickComponent, [&WeakLambdaCalls] { ++WeakLambdaCalls; }), 0.25f, true);
	World.Tick(Quarter);
	EXPECT_EQ(Other->TimerCalls, 1);
	EXPECT_EQ(WeakLambdaCalls, 1);

	// Pending kill counts as gone, before any collection.
	Other->Destroy();
	// Time for two more calls of each timer; neither callback may run.
	World.Tick(Quarter, 2);
	EXPECT_EQ(Other->TimerCalls, 1);
	EXPECT_EQ(WeakLambdaCalls, 1);
	EXPECT_FALSE(Timers->TimerExists(WeakLambdaHandle));

	// Freed objects too (nothing refers to this one, so the collection frees it).
	int32 FreedCalls = 0;
	UTestNotAnActor* Loose = NewObject<UTestNotAnActor>();
	FTimerHandle FreedHandle;
	Timers->SetTimer(FreedHandle, FTimerDelegate::CreateWeakLambda(Loose, [&FreedCalls] { ++FreedCalls; }), 0.25f, false);
	// Collects between setting the timer and its due time, so the timer has to notice that its
	// object no longer exists.
	CollectGarbage();
	World.Tick(Quarter);
	EXPECT_EQ(FreedCalls, 0);
	EXPECT_FALSE(Timers->TimerExists(FreedHandle));
}

// A plain lambda is not tied to an object, so the manager cannot tell when something it captured
// is gone. The lambda therefore holds a weak pointer and checks it before use.
TEST_F(TimerManager, PlainLambdasFireWhateverTheyReferTo)
{
	TWeakObjectPtr<ATestActor> Weak = Target;
	bool bRan = false;
	FTimerHandle Handle;
	Timers->SetTimer(Handle, [Weak, &bRan]
		{
			bRan = true;
			if (ATestActor* Actor = Weak.Get())
			{
				Actor->Destroy();
			}
		}, 0.001f, false);
	World.Tick();
	EXPECT_TRUE(bRan);
	EXPECT_FALSE(IsValid(Target));
}

// Inner has a first delay of zero and would be due at once, yet the pass that is running leaves it
// alone. It stays active and fires in the next pass.
TEST_F(TimerManager, TimersSetInACallbackWaitForTheNextPass)
{
	FTimerHandle Outer;
	FTimerHandle Inner;
	int32 InnerCalls = 0;
	Timers->SetTimer(Outer, [this, &Inner, &InnerCalls]
		{
			Timers->SetTimer(Inner, [&InnerCalls] { ++InnerCalls; }, 1.0f, false, 0.0f);
		}, Quarter, false);
	World.Tick(Quarter);
	EXPECT_EQ(InnerCalls, 0);
	EXPECT_TRUE(Timers->IsTimerActive(Inner));
	World.Tick(Quarter);
	EXPECT_EQ(InnerCalls, 1);
}

TEST_F(TimerManager, ALoopingTimerClearedFromItsCallbackStops)
{
	FTimerHandle Handle;
	int32 Calls = 0;
	Timers->SetTimer(Handle, [this, &Handle, &Calls]
		{
			++Calls;
			Timers->ClearTimer(Handle);
		}, Quarter, true);
	// The frame covers four periods, so catching up would make four calls. Clearing the timer
	// inside the first one must cancel the other three.
	World.Tick(1.0f);
	EXPECT_EQ(Calls, 1);
	EXPECT_FALSE(Handle.IsValid());
}

// By time, the list reads: fast at 0.25 and 0.5; slow, fast and tied at 0.75; fast at 1.0. The
// looping timer keeps its place between the other two although it has been rescheduled since it
// was set.
TEST_F(TimerManager, DueTimersRunInOrderOfTheirDueTimes)
{
	TArray<FString> Order;
	FTimerHandle Slow;
	FTimerHandle Fast;
	FTimerHandle Tied;
	Timers->SetTimer(Slow, [&Order] { Order.Add(TEXT("slow")); }, 0.75f, false);
	Timers->SetTimer(Fast, [&Order] { Order.Add(TEXT("fast")); }, Quarter, true);
	Timers->SetTimer(Tied, [&Order] { Order.Add(TEXT("tied")); }, 0.75f, false);
	World.Tick(1.0f);
	// At 0.75 all three are due: in the order they were set.
	const TArray<FString> Expected = {TEXT("fast"), TEXT("fast"), TEXT("slow"), TEXT("fast"), TEXT("tied"), TEXT("fast")};
	EXPECT_EQ(Order, Expected);
}

TEST_F(TimerManager, NextTickTimersFireInTheComingPass)
{
	int32 Calls = 0;
	const FTimerHandle Handle = Timers->SetTimerForNextTick([&Calls] { ++Calls; });
	EXPECT_TRUE(Timers->TimerExists(Handle));
	// A frame of no length still runs a timer pass, and a next-tick timer needs no time to go by.
	World.Tick(0.0f);
	EXPECT_EQ(Calls, 1);
	World.Tick(Quarter);
	EXPECT_EQ(Calls, 1);
	EXPECT_FALSE(Timers->TimerExists(Handle));
}

TEST_F(TimerManager, AShortTimerSetDuringATickFiresInThatFrame)
{
	FTimerHandle Handle;
	uint64 FiredInFrame = 0;
	// Actors tick before the timers are run, so a timer set here with a short enough delay is
	// still caught in the same frame.
	Target->OnTick = [&](ATestActor& Self)
	{
		if (!Handle.IsValid() && FiredInFrame == 0)
		{
			Self.GetWorldTimerManager().SetTimer(Handle, [&FiredInFrame, &Self] { FiredInFrame = Self.GetWorld()->GetFrameCounter(); }, 0.001f, false);
		}
	};
	World.Tick();
	EXPECT_EQ(FiredInFrame, 1u);
}

// The frame of 0.5 covers two periods, so two calls are made in it. Each sees the full 0.5 of the
// frame and not the 0.25 between calls.
TEST_F(TimerManager, CallbacksSeeTheFramesDeltaTime)
{
	FTimerHandle Handle;
	TArray<float> Deltas;
	Timers->SetTimer(Handle, [this, &Deltas] { Deltas.Add(World->GetDeltaSeconds()); }, Quarter, true);
	World.Tick(Quarter);
	World.Tick(0.5f);
	const TArray<float> Expected = {Quarter, 0.5f, 0.5f};
	EXPECT_EQ(Deltas, Expected);
}

TEST_F(TimerManager, ClearAllTimersForObjectRemovesOnlyItsTimers)
{
	ATestActor* Other = World.Spawn<ATestActor>();
	FTimerHandle Mine;
	FTimerHandle Theirs;
	Timers->SetTimer(Mine, Target, &ATestActor::TimerCallback, Quarter, true);
	Timers->SetTimer(Theirs, Other, &ATestActor::TimerCallback, Quarter, true);
	// Goes by the bound object and not by handle, so Other's timer with the same method and rate
	// keeps running.
	Timers->ClearAllTimersForObject(Target);
	World.Tick(Quarter);
	EXPECT_EQ(Target->TimerCalls, 0);
	EXPECT_EQ(Other->TimerCalls, 1);
}

TEST(TimerDelegate, BindsObjectsLambdasAndPayloads)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();

	FTimerDelegate Unbound;
	EXPECT_FALSE(Unbound.IsBound());
	EXPECT_FALSE(Unbound.ExecuteIfBound());

	FTimerDelegate Method = FTimerDelegate::CreateUObject(Actor, &ATestActor::TimerCallback);
	EXPECT_TRUE(Method.IsBound());
	EXPECT_EQ(Method.GetUObject(), Actor);
	EXPECT_TRUE(Method.IsBoundToObject(Actor));
	EXPECT_TRUE(Method.ExecuteIfBound());
	EXPECT_EQ(Actor->TimerCalls, 1);

	int32 Sum = 0;
	FTimerDelegate WithPayload;
	WithPayload.BindLambda([&Sum] { Sum += 2; });
	WithPayload.ExecuteIfBound();
	EXPECT_EQ(Sum, 2);

	// Binding to a null object leaves the delegate unbound.
	FTimerDelegate NullObject = FTimerDelegate::CreateUObject(static_cast<ATestActor*>(nullptr), &ATestActor::TimerCallback);
	EXPECT_FALSE(NullObject.IsBound());

	Actor->Destroy();
	// Being bound depends on the target being alive, so a destroyed actor unbinds the delegate
	// without any call on it.
	EXPECT_FALSE(Method.IsBound());
	EXPECT_EQ(Method.GetUObject(), nullptr);
	// Compares identity and not life, so timers of an object can still be matched to it after it
	// is destroyed.
	EXPECT_TRUE(Method.IsBoundToObject(Actor));
}
