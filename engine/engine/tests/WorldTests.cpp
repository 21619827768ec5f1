/*
 * Checks the world itself: its clock, its net mode, walking its actors, and its teardown. The
 * teardown tests tell two stages apart: DestroyWorld ends play and marks the actors as gone, while
 * destroying the test world afterwards frees the memory. Flags set when an actor is freed and weak
 * pointers show which stage has been reached.
 */
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "Tests/EngineTestHelpers.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtr.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

TEST(World, TimeAdvancesByEachFrame)
{
	FTestWorld World;
	EXPECT_EQ(World->GetTimeSeconds(), 0.0f);
	World.Tick(0.25f);
	EXPECT_EQ(World->GetDeltaSeconds(), 0.25f);
	World.Tick(0.5f);
	EXPECT_EQ(World->GetDeltaSeconds(), 0.5f);
	EXPECT_EQ(World->GetTimeSeconds(), 0.75f);
	EXPECT_EQ(World->GetFrameCounter(), 2u);
	// The timer clock moves in step with the world's time: 0.25 and 0.5 add up to exactly 0.75 in
	// both.
	EXPECT_EQ(World->GetTimerManager().GetCurrentTime(), 0.75);
}

TEST(World, NegativeOrNonFiniteFrameTimesCountAsZero)
{
	FTestWorld World;
	// Moves the clock off zero first, so a frame that ran backwards would show up as a time below
	// 1.0.
	World.Tick(1.0f);
	for (float Bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
	{
		World.Tick(Bad);
		EXPECT_EQ(World->GetDeltaSeconds(), 0.0f);
		EXPECT_EQ(World->GetTimeSeconds(), 1.0f);
	}
}

TEST(World, IsStandaloneUntilANetDriverSaysOtherwise)
{
	FTestWorld World;
	EXPECT_EQ(World->GetNetMode(), NM_Standalone);
	ATestActor* Actor = World.Spawn<ATestActor>();
	EXPECT_EQ(Actor->GetLocalRole(), ROLE_Authority);
	EXPECT_TRUE(Actor->HasAuthority());
	EXPECT_EQ(Actor->GetWorld(), World.Get());
	EXPECT_EQ(Actor->TickComponent->GetWorld(), World.Get());
	EXPECT_EQ(Actor->TickComponent->GetOwner(), Actor);
	EXPECT_EQ(&Actor->GetWorldTimerManager(), &World->GetTimerManager());
}

TEST(World, ActorIteratorWalksLiveActorsOfAClass)
{
	FTestWorld World;
	ATestActor* A = World.Spawn<ATestActor>();
	World.Spawn<ATestNoRootActor>();
	ATestActor* B = World.Spawn<ATestActorWithoutTick>();
	ATestActor* Gone = World.Spawn<ATestActor>();

	TArray<ATestActor*> Seen;
	for (TActorIterator<ATestActor> It(World); It; ++It)
	{
		if (*It == A)
		{
			// Destroys an actor further along while the walk is under way. The iterator must check
			// each actor when it reaches it, or Gone would be the third one seen.
			Gone->Destroy();
		}
		Seen.Add(*It);
	}
	ASSERT_EQ(Seen.Num(), 2);
	EXPECT_EQ(Seen[0], A);
	EXPECT_EQ(Seen[1], B);

	int32 Count = 0;
	for (AActor* Actor : TActorRange<AActor>(World))
	{
		EXPECT_TRUE(IsValid(Actor));
		++Count;
	}
	// Four were spawned and one destroyed; asking for AActor also includes the actor without a
	// root.
	EXPECT_EQ(Count, 3);
}

TEST(World, KeepsItsActorsThroughGarbageCollection)
{
	FTestWorld World;
	bool bFreed = false;
	ATestActor* Actor = World.Spawn<ATestActor>();
	Actor->FreedFlag = &bFreed;
	TWeakObjectPtr<UTestTickComponent> Component = Actor->TickComponent;

	CollectGarbage();
	EXPECT_FALSE(bFreed);
	EXPECT_TRUE(Component.IsValid());
	EXPECT_EQ(World->GetActors().Num(), 1);
	// The flag is a local declared after the world, so it goes out of scope first. Clearing the
	// pointer keeps the actor from writing to it when the world is torn down.
	Actor->FreedFlag = nullptr;
}

TEST(World, DestroyWorldEndsPlayAndFreesEverything)
{
	FTestWorld World;
	bool bFreed = false;
	ATestActor* Actor = World.Spawn<ATestActor>();
	Actor->FreedFlag = &bFreed;
	TWeakObjectPtr<UTestTickComponent> Component = Actor->TickComponent;
	TWeakObjectPtr<UWorld> WeakWorld = World.Get();

	World->DestroyWorld();
	// Reading through Actor works here because its memory is not freed until World.Destroy below.
	ASSERT_EQ(Actor->EndPlayReasons.Num(), 1);
	EXPECT_EQ(Actor->EndPlayReasons[0], EEndPlayReason::Quit);
	EXPECT_EQ(Actor->TickComponent->EndPlayCount, 1);
	// Tearing down a world is no destruction of its actors.
	EXPECT_FALSE(Actor->Calls.Contains(FString(TEXT("Destroyed"))));
	EXPECT_FALSE(IsValid(Actor));
	EXPECT_FALSE(bFreed);

	World.Destroy();
	EXPECT_TRUE(bFreed);
	// Passing true accepts objects that are merely marked for destruction, so a false result means
	// that the object is really gone.
	EXPECT_FALSE(Component.IsValid(true));
	EXPECT_FALSE(WeakWorld.IsValid(true));
}

TEST(World, RefusesSpawnsWhileTornDown)
{
	FTestWorld World;
	World->DestroyWorld();
	testing::internal::CaptureStderr();
	EXPECT_EQ(World.Spawn<ATestActor>(), nullptr);
	const std::string Output = testing::internal::GetCapturedStderr();
	EXPECT_NE(Output.find("being destroyed"), std::string::npos);
	// Ticking or beginning play of a torn-down world does nothing.
	World.Tick();
	World.BeginPlay();
	// The BeginPlay call just before must not bring the world back into play.
	EXPECT_FALSE(World->HasBegunPlay());
}
