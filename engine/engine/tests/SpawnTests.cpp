/*
 * Checks how actors are spawned into a test world: which lifecycle calls run and when, what is
 * stored on the actor, and what a refused spawn leaves behind. A test builds its own world, spawns
 * actors that record lifecycle calls by name in Calls, and compares that list or its length with
 * the expected order. A deferred spawn stops before the first recorded call and goes on at
 * FinishSpawning, while an immediate one runs straight through. BeginPlay joins in once the world
 * itself has begun play, so both conditions are varied. Refused spawns are run with stderr
 * captured, because the reason is printed there.
 */
#include "EngineTestTypes.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

namespace
{
TArray<FString> Strings(std::initializer_list<const TCHAR*> Items)
{
	TArray<FString> Out;
	for (const TCHAR* Item : Items)
	{
		Out.Add(Item);
	}
	return Out;
}

const TArray<FString> ConstructionCalls = Strings({TEXT("PostActorCreated"), TEXT("OnConstruction"), TEXT("PostInitializeComponents")});
// The whole sequence for an actor that is spawned and not loaded. The parameterized test below
// indexes into it, so its length of four is also the highest call count a case may expect.
const TArray<FString> FullSpawnCalls = Strings({TEXT("PostActorCreated"), TEXT("OnConstruction"), TEXT("PostInitializeComponents"), TEXT("BeginPlay")});
}

// When construction and begin play run, for each way of spawning.
struct FSpawnCase
{
	// Becomes part of the generated test name, so it must be unique in the suite and hold only
	// letters, digits and underscores.
	const char* Name;
	bool bWorldBegunPlay;
	bool bDeferred;
	// Calls right after SpawnActor, after FinishSpawning (deferred only), after the world's BeginPlay.
	int32 CallsAfterSpawn;
	// Checked for immediate spawns too. Nothing happens between the two checks then, so it must
	// equal CallsAfterSpawn.
	int32 CallsAfterFinish;
	int32 CallsAfterWorldBeginPlay;
};

class SpawnLifeCycle : public testing::TestWithParam<FSpawnCase>
{
};

// The counts at three points show when the steps ran; the names are compared once at the end to
// show that they ran in the right order.
TEST_P(SpawnLifeCycle, RunsConstructionAndBeginPlayAtTheRightTime)
{
	const FSpawnCase& Case = GetParam();
	FTestWorld World(Case.bWorldBegunPlay);

	FActorSpawnParameters Parameters;
	Parameters.bDeferConstruction = Case.bDeferred;
	ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->Calls.Num(), Case.CallsAfterSpawn);

	if (Case.bDeferred)
	{
		UGameplayStatics::FinishSpawningActor(Actor, FTransform::Identity);
	}
	EXPECT_EQ(Actor->Calls.Num(), Case.CallsAfterFinish);

	// Where the world had begun play before, the count is already 4 and this call must add
	// nothing. Otherwise it adds the one outstanding BeginPlay, from 3 to 4.
	World.BeginPlay();
	// Stops the test on a wrong count, because the loop reads FullSpawnCalls at each index of
	// Calls and a longer list would run past its end.
	ASSERT_EQ(Actor->Calls.Num(), Case.CallsAfterWorldBeginPlay);
	for (int32 Index = 0; Index < Actor->Calls.Num(); ++Index)
	{
		EXPECT_EQ(Actor->Calls[Index], FullSpawnCalls[Index]) << Index;
	}
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_EQ(Actor->TickComponent->BeginPlayCount, 1);
}

// Construction makes 3 calls and BeginPlay 1. Deferring moves the calls from the spawn to the
// finish, and a world that has not begun play holds back the last one. NotBegunPlay_Deferred
// therefore counts 0, then 3, then 4.
INSTANTIATE_TEST_SUITE_P(Spawn, SpawnLifeCycle,
	testing::Values(
		FSpawnCase{"BegunPlay_Immediate", true, false, 4, 4, 4},
		FSpawnCase{"BegunPlay_Deferred", true, true, 0, 4, 4},
		FSpawnCase{"NotBegunPlay_Immediate", false, false, 3, 3, 4},
		FSpawnCase{"NotBegunPlay_Deferred", false, true, 0, 3, 4}),
	[](const testing::TestParamInfo<FSpawnCase>& Info) { return std::string(Info.param.Name); });

// A caller can set properties between the deferred spawn and the finish. The creation hook runs
// inside the finish, so it must read the 42 set here.
TEST(Spawn, CreationHookSeesValuesSetBeforeTheDeferredFinish)
{
	FTestWorld World;
	ATestActor* Actor = World.SpawnDeferred<ATestActor>();
	ASSERT_NE(Actor, nullptr);
	Actor->ConfiguredValue = 42;
	Actor->FinishSpawning(FTransform::Identity);
	EXPECT_EQ(Actor->ValueSeenByCreationHook, 42);
}

TEST(Spawn, LoadedActorsGetPostLoadInsteadOfPostActorCreated)
{
	FTestWorld World;
	FActorSpawnParameters Parameters;
	// Marks the new actor as coming from saved data, which replaces the first call of the
	// sequence; OnConstruction still follows it.
	Parameters.ObjectFlags = RF_WasLoaded;
	ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
	ASSERT_NE(Actor, nullptr);
	ASSERT_GE(Actor->Calls.Num(), 2);
	EXPECT_EQ(Actor->Calls[0], TEXT("PostLoad"));
	EXPECT_EQ(Actor->Calls[1], TEXT("OnConstruction"));
	EXPECT_FALSE(Actor->Calls.Contains(FString(TEXT("PostActorCreated"))));
}

TEST(Spawn, FinishSpawningTwiceRunsConstructionOnce)
{
	FTestWorld World;
	ATestActor* Actor = World.SpawnDeferred<ATestActor>();
	Actor->FinishSpawning(FTransform::Identity);
	Actor->FinishSpawning(FTransform::Identity);
	// Comparing the whole list shows that the second finish repeated neither the construction
	// calls nor BeginPlay.
	EXPECT_EQ(Actor->Calls, FullSpawnCalls);
}

TEST(Spawn, PlacesTheRootAtTheSpawnTransform)
{
	FTestWorld World;
	// Rotation, location and scale all differ from identity, so a part that gets lost on the way
	// fails its own check below.
	const FTransform Transform(FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 200.0f, 300.0f), FVector(2.0f, 2.0f, 2.0f));
	ATestActor* Actor = World.Spawn<ATestActor>(Transform);
	EXPECT_TRUE(Actor->GetActorLocation().Equals(Transform.GetLocation()));
	EXPECT_TRUE(Actor->GetActorQuat().Equals(Transform.GetRotation()));
	EXPECT_TRUE(Actor->GetActorScale3D().Equals(Transform.GetScale3D()));
	// One entry means construction ran once, and that entry must already hold the complete spawn
	// transform.
	ASSERT_EQ(Actor->ConstructionTransforms.Num(), 1);
	EXPECT_TRUE(Actor->ConstructionTransforms[0].Equals(Transform));
}

TEST(Spawn, StoresOwnerInstigatorAndCollisionHandling)
{
	FTestWorld World;
	ATestActor* Owner = World.Spawn<ATestActor>();
	FActorSpawnParameters Parameters;
	Parameters.Owner = Owner;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
	ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetOwner(), Owner);
	// No instigator was passed, and the owner must not be used in its place.
	EXPECT_EQ(Actor->GetInstigator(), nullptr);
	EXPECT_EQ(Actor->SpawnCollisionHandlingMethod, ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding);
}

// Every refused spawn gives null, says why and leaves the world as it was.
struct FRefusedSpawnCase
{
	const char* Name;
	// A function and not a class pointer, so StaticClass is called when the test runs and not
	// while the list of cases is built.
	std::function<UClass*()> Class;
	const wchar_t* Expected;
};

class RefusedSpawn : public testing::TestWithParam<FRefusedSpawnCase>
{
};

TEST_P(RefusedSpawn, GivesNullAndAMessage)
{
	FTestWorld World;
	testing::internal::CaptureStderr();
	// The cast gives the null a type, so the call resolves to the overload that takes a pointer to
	// a transform.
	AActor* Actor = World->SpawnActor(GetParam().Class(), static_cast<const FTransform*>(nullptr));
	const std::string Output = testing::internal::GetCapturedStderr();
	EXPECT_EQ(Actor, nullptr);
	EXPECT_EQ(World->GetActorCount(), 0);
	// Widens byte by byte to match the type of Expected, which is enough for the plain ASCII
	// fragments searched for.
	const std::wstring Wide(Output.begin(), Output.end());
	EXPECT_NE(Wide.find(GetParam().Expected), std::wstring::npos) << Output;
}

INSTANTIATE_TEST_SUITE_P(Spawn, RefusedSpawn,
	testing::Values(
		FRefusedSpawnCase{"Abstract", [] { return ATestAbstractActor::StaticClass(); }, L"abstract"},
		FRefusedSpawnCase{"NoClass", [] { return static_cast<UClass*>(nullptr); }, L"no class"},
		FRefusedSpawnCase{"NotAnActor", [] { return UTestNotAnActor::StaticClass(); }, L"not an actor class"}),
	[](const testing::TestParamInfo<FRefusedSpawnCase>& Info) { return std::string(Info.param.Name); });

// The requested class is an actor class but no ATestActor. The count of 0 shows that nothing is
// spawned first and then dropped by a failed cast, which would leave an actor in the world that
// the caller knows nothing of.
TEST(Spawn, TypedSpawnOfAnUnrelatedClassSpawnsNothing)
{
	FTestWorld World;
	testing::internal::CaptureStderr();
	ATestActor* Actor = World->SpawnActor<ATestActor>(ATestNoRootActor::StaticClass(), FTransform::Identity);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(Actor, nullptr);
	EXPECT_EQ(World->GetActorCount(), 0);
}

// A requested name is used as it is or the spawn fails; a taken name is not altered to make it
// fit. Actors spawned without a name get different ones.
TEST(Spawn, NamesAreGivenOrMadeUnique)
{
	FTestWorld World;
	FActorSpawnParameters Named;
	Named.Name = FName(TEXT("Lamp"));
	ATestActor* Lamp = World.Spawn<ATestActor>(FTransform::Identity, Named);
	ASSERT_NE(Lamp, nullptr);
	EXPECT_EQ(Lamp->GetFName(), FName(TEXT("Lamp")));

	testing::internal::CaptureStderr();
	EXPECT_EQ(World.Spawn<ATestActor>(FTransform::Identity, Named), nullptr);
	const std::string Output = testing::internal::GetCapturedStderr();
	EXPECT_NE(Output.find("Lamp"), std::string::npos);

	ATestActor* A = World.Spawn<ATestActor>();
	ATestActor* B = World.Spawn<ATestActor>();
	EXPECT_NE(A->GetFName(), B->GetFName());
	// Lamp, A and B; the refused second Lamp leaves no trace in the count.
	EXPECT_EQ(World->GetActorCount(), 3);
}

TEST(Spawn, ActorsSpawnedBeforeBeginPlayBeginInSpawnOrder)
{
	// Declared before the world so that it is destroyed after it, since the actors hold a pointer
	// to the log.
	FTestCallLog Log;
	FTestWorld World(false);
	ATestActor* First = World.Spawn<ATestActor>();
	ATestActor* Second = World.Spawn<ATestActor>();
	// Attached after the spawns, so the construction calls are not in the log and it holds just
	// one BeginPlay entry for each actor.
	First->Log = &Log;
	Second->Log = &Log;
	World.BeginPlay();
	ASSERT_EQ(Log.Entries.Num(), 2);
	EXPECT_EQ(Log.Entries[0], First->GetName() + TEXT(".BeginPlay"));
	EXPECT_EQ(Log.Entries[1], Second->GetName() + TEXT(".BeginPlay"));

	// A second BeginPlay begins nothing again.
	World.BeginPlay();
	EXPECT_EQ(Log.Entries.Num(), 2);
}

// The world's BeginPlay passes over an actor whose spawn is not finished. The later finish then
// runs all four calls, BeginPlay included, because the world has begun play by that time.
TEST(Spawn, UnfinishedDeferredActorsWaitThroughTheWorldsBeginPlay)
{
	FTestWorld World(false);
	ATestActor* Actor = World.SpawnDeferred<ATestActor>();
	World.BeginPlay();
	EXPECT_TRUE(Actor->Calls.IsEmpty());
	Actor->FinishSpawning(FTransform::Identity);
	EXPECT_EQ(Actor->Calls, FullSpawnCalls);
}

TEST(GameplayStatics, DeferredSpawnFromClassWaitsForTheFinish)
{
	FTestWorld World;
	// Serves twice: the spawn function finds its world through this actor, and it is also passed
	// as the owner.
	ATestActor* Context = World.Spawn<ATestActor>();
	const FTransform Transform(FVector(5.0f, 6.0f, 7.0f));
	AActor* Spawned = UGameplayStatics::BeginDeferredActorSpawnFromClass(Context, ATestActor::StaticClass(), Transform,
		ESpawnActorCollisionHandlingMethod::AlwaysSpawn, Context);
	ATestActor* Actor = Cast<ATestActor>(Spawned);
	ASSERT_NE(Actor, nullptr);
	EXPECT_TRUE(Actor->Calls.IsEmpty());
	EXPECT_EQ(Actor->GetOwner(), Context);

	EXPECT_EQ(UGameplayStatics::FinishSpawningActor(Actor, Transform), Actor);
	EXPECT_EQ(Actor->Calls, FullSpawnCalls);
	EXPECT_TRUE(Actor->GetActorLocation().Equals(Transform.GetLocation()));
	// A null actor is handed back as null, so a failed deferred spawn can be passed straight on to
	// the finish.
	EXPECT_EQ(UGameplayStatics::FinishSpawningActor(nullptr, Transform), nullptr);
}

// Without a context object there is no world to spawn into. The message is captured but its text
// is not checked.
TEST(GameplayStatics, DeferredSpawnWithoutAWorldGivesNull)
{
	testing::internal::CaptureStderr();
	EXPECT_EQ(UGameplayStatics::BeginDeferredActorSpawnFromClass(nullptr, ATestActor::StaticClass(), FTransform::Identity), nullptr);
	testing::internal::GetCapturedStderr();
}

// Four actors are spawned and two are listed: one is of another class and C is destroyed. B is
// found because objects of derived classes count.
TEST(GameplayStatics, GetAllActorsOfClassListsLiveActorsInSpawnOrder)
{
	FTestWorld World;
	ATestActor* A = World.Spawn<ATestActor>();
	World.Spawn<ATestNoRootActor>();
	ATestActor* B = World.Spawn<ATestActorWithoutTick>();
	ATestActor* C = World.Spawn<ATestActor>();
	C->Destroy();

	TArray<AActor*> Found;
	// A leftover entry, to show that the array is emptied before it is filled; otherwise three
	// entries would be found.
	Found.Add(C);
	UGameplayStatics::GetAllActorsOfClass(A, ATestActor::StaticClass(), Found);
	ASSERT_EQ(Found.Num(), 2);
	EXPECT_EQ(Found[0], A);
	EXPECT_EQ(Found[1], B);

	UGameplayStatics::GetAllActorsOfClass(A, nullptr, Found);
	EXPECT_TRUE(Found.IsEmpty());
	// Makes the array non-empty again, so the check for a null context cannot pass on the result
	// of the call before it.
	Found.Add(A);
	UGameplayStatics::GetAllActorsOfClass(nullptr, ATestActor::StaticClass(), Found);
	EXPECT_TRUE(Found.IsEmpty());
}

TEST(KismetSystemLibrary, IsServerUnlessTheWorldIsAClient)
{
	const std::pair<ENetMode, bool> Cases[] = {
		{NM_Standalone, true}, {NM_DedicatedServer, true}, {NM_ListenServer, true}, {NM_Client, false}};
	for (const auto& [Mode, bExpected] : Cases)
	{
		FTestWorld World(true, Mode);
		ATestActor* Actor = World.Spawn<ATestActor>();
		EXPECT_EQ(UKismetSystemLibrary::IsServer(Actor), bExpected) << Mode;
		// A component works as context as well as an actor does.
		EXPECT_EQ(UKismetSystemLibrary::IsServer(Actor->TickComponent), bExpected) << Mode;
		EXPECT_EQ(Actor->GetNetMode(), Mode);
	}
	EXPECT_FALSE(UKismetSystemLibrary::IsServer(nullptr));
}
