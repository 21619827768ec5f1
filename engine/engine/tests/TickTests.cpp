/*
 * Checks who ticks in a frame, in which order, and what keeps an actor or component from ticking.
 * A tick shows up as a "Tick" entry in an actor's Calls and in TickCount on its component, so the
 * two can be followed separately. Where order across objects matters, they share one log instead.
 * Switches on the tick functions are set between a deferred spawn and its finish, and the world is
 * then stepped frame by frame.
 */
#include "EngineTestTypes.h"
#include "Tests/EngineTestHelpers.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

namespace
{
// Calls also holds the spawn calls, so the tests count the matching entries and do not use the
// length of the list.
int32 CountOf(const TArray<FString>& Calls, const TCHAR* What)
{
	int32 Count = 0;
	for (const FString& Call : Calls)
	{
		Count += Call == What ? 1 : 0;
	}
	return Count;
}
}

TEST(Tick, ActorsTickInSpawnOrderEachBeforeItsComponentsThenTimers)
{
	FTestCallLog Log;
	FTestWorld World;
	ATestActor* A = World.Spawn<ATestActor>();
	ATestActorWithoutTick* B = World.Spawn<ATestActorWithoutTick>();
	ATestActor* C = World.Spawn<ATestActor>();
	// The casts give the list elements one common type; a braced list of different pointer types
	// would not compile here.
	for (ATestActor* Actor : {static_cast<ATestActor*>(A), static_cast<ATestActor*>(B), C})
	{
		Actor->Log = &Log;
		Actor->TickComponent->Log = &Log;
	}
	FTimerHandle Handle;
	// Due at 0.01 within a frame of 0.02, so it fires in this same frame and its last place in the
	// log shows that timers run after the ticks.
	World->GetTimerManager().SetTimer(Handle, [&Log] { Log.Add(TEXT("timer")); }, 0.01f, false);

	World.Tick(0.02f);
	const FString Component = TEXT(".TickComponent");
	const TArray<FString> Expected = {
		A->GetName() + TEXT(".Tick"), A->GetName() + Component,
		B->GetName() + Component,
		C->GetName() + TEXT(".Tick"), C->GetName() + Component,
		TEXT("timer")};
	EXPECT_EQ(Log.Entries, Expected);
}

TEST(Tick, NothingTicksBeforeTheWorldBeginsPlay)
{
	FTestWorld World(false);
	ATestActor* Actor = World.Spawn<ATestActor>();
	World.Tick();
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 0);
	EXPECT_EQ(Actor->TickComponent->TickCount, 0);
	World.BeginPlay();
	World.Tick();
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 1);
	EXPECT_EQ(Actor->TickComponent->TickCount, 1);
}

TEST(Tick, ActorsSpawnedDuringTheTickStepTickFromTheNextFrame)
{
	FTestWorld World;
	ATestActor* Spawner = World.Spawn<ATestActor>();
	ATestActor* Spawned = nullptr;
	Spawner->OnTick = [&Spawned](ATestActor& Self)
	{
		// Spawns once. Without the check the second frame would put a fresh actor in Spawned, and
		// its tick count would be 0 again.
		if (Spawned == nullptr)
		{
			Spawned = Self.GetWorld()->SpawnActor<ATestActor>(ATestActor::StaticClass(), FTransform::Identity);
		}
	};
	World.Tick();
	ASSERT_NE(Spawned, nullptr);
	// The new actor begins play at once, even in the middle of a tick; just its first tick waits
	// for the next frame.
	EXPECT_TRUE(Spawned->HasActorBegunPlay());
	EXPECT_EQ(CountOf(Spawned->Calls, TEXT("Tick")), 0);
	World.Tick();
	EXPECT_EQ(CountOf(Spawned->Calls, TEXT("Tick")), 1);
}

TEST(Tick, EnabledStateFollowsStartFlagAndSwitches)
{
	FTestWorld World;
	ATestActor* Actor = World.SpawnDeferred<ATestActor>();
	Actor->PrimaryActorTick.bStartWithTickEnabled = false;
	Actor->TickComponent->PrimaryComponentTick.bStartWithTickEnabled = false;
	EXPECT_FALSE(Actor->IsActorTickEnabled());
	Actor->FinishSpawning(FTransform::Identity);

	World.Tick();
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 0);
	EXPECT_EQ(Actor->TickComponent->TickCount, 0);

	Actor->SetActorTickEnabled(true);
	Actor->TickComponent->SetComponentTickEnabled(true);
	EXPECT_TRUE(Actor->IsActorTickEnabled());
	EXPECT_TRUE(Actor->TickComponent->IsComponentTickEnabled());
	World.Tick();
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 1);
	EXPECT_EQ(Actor->TickComponent->TickCount, 1);

	// Actor and component are switched separately: the actor stays at 1 tick while its component
	// goes on to 2.
	Actor->SetActorTickEnabled(false);
	World.Tick();
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 1);
	EXPECT_EQ(Actor->TickComponent->TickCount, 2);
}

// Enabling does not override a class that is set up never to tick. Its component has its own tick
// function and still runs.
TEST(Tick, ActorsThatCanNeverTickDoNotEvenWhenEnabled)
{
	FTestWorld World;
	ATestActorWithoutTick* Actor = World.Spawn<ATestActorWithoutTick>();
	Actor->SetActorTickEnabled(true);
	World.Tick();
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 0);
	EXPECT_EQ(Actor->TickComponent->TickCount, 1);
}

TEST(Tick, DedicatedServersSkipFunctionsThatDoNotAllowIt)
{
	for (const ENetMode Mode : {NM_Standalone, NM_DedicatedServer, NM_ListenServer})
	{
		FTestWorld World(true, Mode);
		ATestActor* Actor = World.SpawnDeferred<ATestActor>();
		// Set on the actor alone, so on a dedicated server the actor is skipped while its
		// component still ticks once.
		Actor->PrimaryActorTick.bAllowTickOnDedicatedServer = false;
		Actor->FinishSpawning(FTransform::Identity);
		World.Tick();
		EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), Mode == NM_DedicatedServer ? 0 : 1) << Mode;
		EXPECT_EQ(Actor->TickComponent->TickCount, 1) << Mode;
	}
}

TEST(Tick, TimeOnlyTicksRunTimersButNoActors)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	FTimerHandle Handle;
	World->GetTimerManager().SetTimer(Handle, Actor, &ATestActor::TimerCallback, 0.5f, false);
	// Steps the world directly to choose the kind of tick. The step equals the timer's rate, so
	// the timer is due exactly at its end.
	World->Tick(LEVELTICK_TimeOnly, 0.5f);
	EXPECT_EQ(CountOf(Actor->Calls, TEXT("Tick")), 0);
	EXPECT_EQ(Actor->TimerCalls, 1);
}
