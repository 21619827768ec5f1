// What the engine hands to a net driver: the world's frame steps, actors' and components' remote
// calls, and begin play of the actors the network spawns.

#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "NetHookTestTypes.h"
#include "Tests/EngineTestHelpers.h"
#include "TimerManager.h"
#include "UObject/CoreNet.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <functional>

using UE::Engine::Test::FTestWorld;

namespace
{
// The new driver is held by the world alone; the returned raw pointer does not keep it alive once
// the world is gone.
UTestNetDriver* InstallDriver(UWorld* World)
{
	UTestNetDriver* Driver = NewObject<UTestNetDriver>(World);
	World->SetNetDriver(Driver);
	return Driver;
}

// Turns literals into the same array type as the call log, so that an expected sequence can be
// compared in one step, order included.
TArray<FString> Strings(std::initializer_list<const TCHAR*> Items)
{
	TArray<FString> Result;
	for (const TCHAR* Item : Items)
	{
		Result.Add(Item);
	}
	return Result;
}
}

// One log collects entries from the driver, the actor, its component and a timer, so their order
// shows the whole frame. Dispatch comes first and Flush last for each tick kind. A time-only tick,
// or a world that has not begun play, drops the two actor entries but still runs the timer and
// both network steps.
TEST(NetHooks, WorldReceivesBeforeAndSendsAfterItsFrameForEveryTickKind)
{
	struct FCase
	{
		ELevelTick TickType;
		bool bBeginPlay;
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{ LEVELTICK_All, true, Strings({ TEXT("Dispatch"), TEXT("Net.Tick"), TEXT("Net.TickComponent"), TEXT("Timer"), TEXT("Flush") }) },
		{ LEVELTICK_PauseTick, true, Strings({ TEXT("Dispatch"), TEXT("Net.Tick"), TEXT("Net.TickComponent"), TEXT("Timer"), TEXT("Flush") }) },
		// Paused: actors stand still, the network goes on.
		{ LEVELTICK_TimeOnly, true, Strings({ TEXT("Dispatch"), TEXT("Timer"), TEXT("Flush") }) },
		{ LEVELTICK_All, false, Strings({ TEXT("Dispatch"), TEXT("Timer"), TEXT("Flush") }) },
	};
	for (const FCase& Case : Cases)
	{
		// The log outlives the world: the world's teardown still records end of play.
		FTestCallLog Log;
		FTestWorld World(Case.bBeginPlay);
		UTestNetDriver* Driver = InstallDriver(World);
		Driver->Log = &Log;
		ASSERT_EQ(World->GetNetDriver(), Driver);

		FActorSpawnParameters Parameters;
		Parameters.Name = TEXT("Net");
		ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
		ASSERT_NE(Actor, nullptr);
		Actor->Log = &Log;
		Actor->TickComponent->Log = &Log;
		// Spawning in a world that has begun play already writes to the log; clearing it leaves
		// only the entries of the frame under test.
		Log.Entries.Reset();
		// The timer marks where timers run in the frame: after the actors and before the flush, so
		// whatever a timer does can still go out in the same frame.
		World->GetTimerManager().SetTimerForNextTick([&Log] { Log.Add(TEXT("Timer")); });

		World->Tick(Case.TickType, 1.0f / 60.0f);
		EXPECT_EQ(Log.Entries, Case.Expected) << static_cast<int32>(Case.TickType) << " " << Case.bBeginPlay;
	}
}

TEST(NetHooks, WorldKeepsItsDriverUntilItIsDestroyed)
{
	FTestWorld World;
	// A weak pointer does not keep the driver alive, so surviving the collection proves that the
	// world's own reference does.
	TWeakObjectPtr<UTestNetDriver> Driver(InstallDriver(World));
	CollectGarbage();
	ASSERT_TRUE(Driver.IsValid());
	ATestNetActor* Actor = World.Spawn<ATestNetActor>();
	EXPECT_EQ(Actor->GetNetDriver(), Driver.Get());
	// The class default object is in no world, so it has no driver to find and must answer null.
	EXPECT_EQ(GetDefault<ATestNetActor>()->GetNetDriver(), nullptr);

	World->DestroyWorld();
	EXPECT_EQ(World->GetNetDriver(), nullptr);
	// Destroys (again: a no-op) and collects.
	World.Destroy();
	EXPECT_FALSE(Driver.IsValid());
}

// A driver may tear down the world while it handles received data, for example on a lost
// connection. The frame has to end right there: with the world gone, neither the timer nor the
// flush may follow.
TEST(NetHooks, FrameStopsWhenTheDriverDestroysTheWorld)
{
	FTestCallLog Log;
	FTestWorld World;
	UTestNetDriver* Driver = InstallDriver(World);
	Driver->Log = &Log;
	// The handler captures the plain world pointer, which is also used after the tick to check
	// that the destroyed world has let go of its driver.
	UWorld* Raw = World.Get();
	Driver->OnDispatch = [Raw] { Raw->DestroyWorld(); };
	World->GetTimerManager().SetTimerForNextTick([&Log] { Log.Add(TEXT("Timer")); });

	World->Tick(LEVELTICK_All, 1.0f / 60.0f);
	EXPECT_EQ(Log.Entries, Strings({ TEXT("Dispatch") }));
	EXPECT_EQ(Raw->GetNetDriver(), nullptr);
}

// Runs 3 functions with 4 callspaces on 2 targets, 24 calls in all. For each one the driver is
// asked where the call should go, and its answer alone decides whether the call is recorded as
// remote, runs its body here, does both or does neither.
TEST(NetHooks, RemoteCallsOfActorsAndComponentsGoThroughTheDriver)
{
	FTestWorld World(true, NM_ListenServer);
	UTestNetDriver* Driver = InstallDriver(World);
	ATestNetActor* Actor = World.Spawn<ATestNetActor>();
	ASSERT_NE(Actor, nullptr);
	UTestNetComponent* Component = Actor->NetComponent;

	struct FFunctionCase
	{
		const TCHAR* Name;
		std::function<void(int32)> OnActor;
		std::function<void(int32)> OnComponent;
	};
	const FFunctionCase Functions[] = {
		{ TEXT("ServerSetValue"), [Actor](int32 V) { Actor->ServerSetValue(V); }, [Component](int32 V) { Component->ServerSetValue(V); } },
		{ TEXT("ClientSetValue"), [Actor](int32 V) { Actor->ClientSetValue(V); }, [Component](int32 V) { Component->ClientSetValue(V); } },
		{ TEXT("MulticastSetValue"), [Actor](int32 V) { Actor->MulticastSetValue(V); }, [Component](int32 V) { Component->MulticastSetValue(V); } },
	};
	const int32 Callspaces[] = {
		FunctionCallspace::Local,
		FunctionCallspace::Remote,
		FunctionCallspace::Remote | FunctionCallspace::Local,
		FunctionCallspace::Absorbed,
	};

	// Each call gets a different value, 1 to 24, so a parameter left over from an earlier call
	// cannot pass for the current one.
	int32 NextValue = 1;
	for (const FFunctionCase& Function : Functions)
	{
		for (const int32 Callspace : Callspaces)
		{
			for (const bool bOnComponent : { false, true })
			{
				const int32 Value = NextValue++;
				// The driver's table and records are cleared for each combination, while the run
				// counters keep adding up and are therefore compared as differences.
				Driver->Callspaces.Reset();
				Driver->Callspaces.Add(Function.Name, Callspace);
				Driver->CallspaceObjects.Reset();
				Driver->RemoteCalls.Reset();
				const int32 ActorRuns = Actor->LocalRuns;
				const int32 ComponentRuns = Component->LocalRuns;

				(bOnComponent ? Function.OnComponent : Function.OnActor)(Value);

				const FString Label = FString::Printf(TEXT("%s callspace %d on the %s"), Function.Name, Callspace, bOnComponent ? TEXT("component") : TEXT("actor"));
				UObject* Target = bOnComponent ? static_cast<UObject*>(Component) : static_cast<UObject*>(Actor);
				// The driver is asked exactly once, and about the object the call was made on: for
				// a component that is the component itself, not its owner.
				EXPECT_EQ(Driver->CallspaceObjects, TArray<UObject*>({ Target })) << *Label;
				// Callspace is a set of bits, so Remote and Local are tested separately: with both
				// set, one call is recorded and the body also runs once.
				const bool bRemote = (Callspace & FunctionCallspace::Remote) != 0;
				ASSERT_EQ(Driver->RemoteCalls.Num(), bRemote ? 1 : 0) << *Label;
				if (bRemote)
				{
					const FTestRemoteCall& Call = Driver->RemoteCalls[0];
					EXPECT_EQ(Call.Actor, Actor) << *Label;
					// A component's call travels under its owning actor, with the component as the
					// subobject. An actor's own call has no subobject.
					EXPECT_EQ(Call.SubObject, bOnComponent ? Target : nullptr) << *Label;
					EXPECT_EQ(Call.Function, FName(Function.Name)) << *Label;
					EXPECT_EQ(Call.FirstParm, Value) << *Label;
				}
				const bool bLocal = (Callspace & FunctionCallspace::Local) != 0;
				EXPECT_EQ(Actor->LocalRuns - ActorRuns, bLocal && !bOnComponent ? 1 : 0) << *Label;
				EXPECT_EQ(Component->LocalRuns - ComponentRuns, bLocal && bOnComponent ? 1 : 0) << *Label;
			}
		}
	}
}

// With no driver installed, a call is dropped only if its function is authority-only and the actor
// lacks authority. Server, client and multicast functions simply run here, whatever the role.
TEST(NetHooks, WithoutADriverOnlyAuthorityOnlyFunctionsWithoutAuthorityAreAbsorbed)
{
	FTestWorld World;
	ATestNetActor* Actor = World.Spawn<ATestNetActor>();
	ASSERT_NE(Actor, nullptr);
	// A component without an owner, used below to show what happens when there is no actor to take
	// a role from.
	UTestNetComponent* Loose = NewObject<UTestNetComponent>();

	struct FCase
	{
		ENetRole Role;
		const TCHAR* Function;
		bool bRuns;
	};
	const FCase Cases[] = {
		{ ROLE_Authority, TEXT("AuthoritySetValue"), true },
		{ ROLE_SimulatedProxy, TEXT("AuthoritySetValue"), false },
		{ ROLE_AutonomousProxy, TEXT("AuthoritySetValue"), false },
		{ ROLE_SimulatedProxy, TEXT("ServerSetValue"), true },
		{ ROLE_SimulatedProxy, TEXT("ClientSetValue"), true },
		{ ROLE_AutonomousProxy, TEXT("MulticastSetValue"), true },
	};
	for (const FCase& Case : Cases)
	{
		Actor->SetRole(Case.Role);
		// Laid out like the parameter block of the functions called, which take a single int32;
		// ProcessEvent reads the argument from this memory.
		struct
		{
			int32 NewValue = 5;
		} Parms;
		// The component has no role of its own and follows its owner's, so both targets share one
		// expectation.
		for (UObject* Target : { static_cast<UObject*>(Actor), static_cast<UObject*>(Actor->NetComponent) })
		{
			ATestNetActor* AsActor = Cast<ATestNetActor>(Target);
			// A reference to the target's counter, so reading it again after the call gives the
			// new count.
			int32& Runs = AsActor != nullptr ? AsActor->LocalRuns : Actor->NetComponent->LocalRuns;
			const int32 Before = Runs;
			// The call goes through ProcessEvent by name because AuthoritySetValue is an ordinary
			// C++ method: calling it directly would run the body without the authority check.
			Target->ProcessEvent(Target->FindFunctionChecked(Case.Function), &Parms);
			EXPECT_EQ(Runs - Before, Case.bRuns ? 1 : 0) << Case.Function << " role " << static_cast<int32>(Case.Role) << " on " << *Target->GetName();
		}
		// Outside any actor there is no network and no role: every call runs.
		const int32 Before = Loose->LocalRuns;
		Loose->ProcessEvent(Loose->FindFunctionChecked(Case.Function), &Parms);
		EXPECT_EQ(Loose->LocalRuns - Before, 1) << Case.Function;
	}
}

// An actor spawned for the network is initialised at once but held back from begin play, since its
// replicated state may not have arrived. PostNetInit is the signal that it has, and releases both
// the actor and its component.
TEST(NetHooks, RemoteOwnedActorsBeginPlayAtPostNetInit)
{
	FTestWorld World;
	FActorSpawnParameters Parameters;
	Parameters.bRemoteOwned = true;
	ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
	ASSERT_NE(Actor, nullptr);
	EXPECT_TRUE(Actor->IsActorInitialized());
	EXPECT_TRUE(Actor->Calls.Contains(TEXT("PostInitializeComponents")));
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	EXPECT_EQ(Actor->TickComponent->BeginPlayCount, 0);
	// The world has begun play and ticks, yet the actor must not tick before its own begin play.
	World.Tick();
	EXPECT_FALSE(Actor->Calls.Contains(TEXT("Tick")));

	Actor->PostNetInit();
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_EQ(Actor->TickComponent->BeginPlayCount, 1);
	EXPECT_EQ(Actor->Calls.Last(), TEXT("BeginPlay"));
	// A repeated PostNetInit must not start play again; the filter below counts a single
	// BeginPlay.
	Actor->PostNetInit();
	World.Tick();
	EXPECT_EQ(Actor->Calls.FilterByPredicate([](const FString& Call) { return Call == TEXT("BeginPlay"); }).Num(), 1);
	EXPECT_TRUE(Actor->Calls.Contains(TEXT("Tick")));
}

TEST(NetHooks, RemoteOwnedBeginPlayWaitsForSpawnWorldAndPostNetInit)
{
	// Steps in order; BeginPlay comes with the last of finish, world begin play and PostNetInit.
	enum class EStep
	{
		Finish,
		WorldBeginPlay,
		PostNetInit,
	};
	struct FCase
	{
		const char* Name;
		TArray<EStep> Steps;
	};
	const FCase Cases[] = {
		{ "deferred: finish, then PostNetInit", { EStep::WorldBeginPlay, EStep::Finish, EStep::PostNetInit } },
		{ "deferred: PostNetInit before finish", { EStep::WorldBeginPlay, EStep::PostNetInit, EStep::Finish } },
		{ "world begins play in between", { EStep::Finish, EStep::WorldBeginPlay, EStep::PostNetInit } },
		{ "world begins play last", { EStep::Finish, EStep::PostNetInit, EStep::WorldBeginPlay } },
	};
	for (const FCase& Case : Cases)
	{
		// The world starts without begin play and the spawn is deferred, so each of the three
		// conditions is still open and the table can meet them in any order.
		FTestWorld World(false);
		FActorSpawnParameters Parameters;
		Parameters.bRemoteOwned = true;
		Parameters.bDeferConstruction = true;
		ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
		ASSERT_NE(Actor, nullptr) << Case.Name;
		for (int32 Index = 0; Index < Case.Steps.Num(); ++Index)
		{
			// Checked before each step, the last included, so BeginPlay can come only from the
			// last one. With Finish, PostNetInit, WorldBeginPlay, the actor is still waiting at
			// index 2 and starts when the world does.
			EXPECT_FALSE(Actor->HasActorBegunPlay()) << Case.Name << " before step " << Index;
			switch (Case.Steps[Index])
			{
			case EStep::Finish:
				Actor->FinishSpawning(FTransform::Identity);
				break;
			case EStep::WorldBeginPlay:
				World.BeginPlay();
				break;
			case EStep::PostNetInit:
				Actor->PostNetInit();
				break;
			}
		}
		EXPECT_TRUE(Actor->HasActorBegunPlay()) << Case.Name;
		// Several steps could each trigger BeginPlay, so the count makes sure that only one of
		// them did.
		EXPECT_EQ(Actor->Calls.FilterByPredicate([](const FString& Call) { return Call == TEXT("BeginPlay"); }).Num(), 1) << Case.Name;
	}
}

TEST(NetHooks, EngineClassesRegisterTheirReplicatedProperties)
{
	// Asks the class default object, so no actor has to be spawned. An entry without a property is
	// listed as "null", which makes the comparison fail with a readable name instead of crashing.
	auto Registered = [](UClass* Class)
	{
		TArray<FLifetimeProperty> Props;
		Class->GetDefaultObject()->GetLifetimeReplicatedProps(Props);
		TArray<FString> Names;
		for (const FLifetimeProperty& Prop : Props)
		{
			Names.Add(Prop.Property != nullptr ? Prop.Property->GetName() : FString(TEXT("null")));
		}
		return Names;
	};
	struct FCase
	{
		UClass* Class;
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{ APawn::StaticClass(), Strings({ TEXT("Controller"), TEXT("PlayerState") }) },
		{ ACharacter::StaticClass(), Strings({ TEXT("Controller"), TEXT("PlayerState"), TEXT("bIsCrouched") }) },
		{ AController::StaticClass(), Strings({ TEXT("PlayerState"), TEXT("Pawn") }) },
		{ APlayerController::StaticClass(), Strings({ TEXT("PlayerState"), TEXT("Pawn") }) },
		{ APlayerState::StaticClass(), Strings({ TEXT("bIsABot") }) },
		{ AActor::StaticClass(), {} },
	};
	// The order counts as well: inherited properties come first, as with the character, which
	// lists the pawn's two before bIsCrouched. A class that adds none, such as the player
	// controller, repeats its parent's list.
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Registered(Case.Class), Case.Expected) << *Case.Class->GetName();
	}

	// Every Replicated/ReplicatedUsing property of an engine class (its own and inherited) is
	// registered, each once.
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UClass* Class = *It;
		// Limits the sweep to native classes of the engine's own script package; classes from
		// other packages are not held to this rule.
		if (!Class->IsNative() || Class->GetOutermost()->GetName() != TEXT("/Script/Engine"))
		{
			continue;
		}
		TArray<FString> Replicated;
		// GetOwnProperties covers one class only, while registration includes inherited
		// properties, so the expected list is gathered up the whole chain of parents.
		for (UClass* Owner = Class; Owner != nullptr; Owner = Owner->GetSuperClass())
		{
			for (FProperty* Property : Owner->GetOwnProperties())
			{
				if (Property->HasAnyPropertyFlags(CPF_Net))
				{
					Replicated.Add(Property->GetName());
				}
			}
		}
		TArray<FString> Names = Registered(Class);
		// The equal count and the name check work together: if each expected name is present and
		// the totals match, nothing is registered twice and nothing extra is registered. A
		// property marked as replicated but left out of GetLifetimeReplicatedProps fails both.
		EXPECT_EQ(Names.Num(), Replicated.Num()) << *Class->GetName();
		for (const FString& Name : Replicated)
		{
			EXPECT_TRUE(Names.Contains(Name)) << *Class->GetName() << "." << *Name;
		}
	}
}
