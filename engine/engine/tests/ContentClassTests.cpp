/*
 * Builds classes at run time with FContentClassBuilder and checks that actors and components made
 * from them behave like native ones with content added. A test fills a builder with defaults,
 * construction steps or event handlers, creates the class, spawns from it in its own world, and
 * then reads what the handlers recorded. The order matters throughout: the class must be complete
 * before anything is spawned from it, and tick events arrive only when the test ticks the world.
 */
#include "EngineTestTypes.h"
#include "Tests/EngineTestHelpers.h"
#include "Containers/StringConv.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

namespace
{
// Content classes live until the program ends, so each test makes its own under its own name.
UClass* MakeContentClass(UClass* Parent, const TCHAR* Name, const std::function<void(FContentClassBuilder&)>& Fill)
{
	// One name serves twice: BP_Recorder gives the path /Game/Tests/BP_Recorder and the class name
	// BP_Recorder_C. Two tests using the same name would clash.
	FContentClassBuilder Builder(Parent, FString(TEXT("/Game/Tests/")) + Name, FString(Name) + TEXT("_C"));
	Fill(Builder);
	FString Error;
	UClass* Class = Builder.Create(&Error);
	EXPECT_NE(Class, nullptr) << TCHAR_TO_UTF8(*Error);
	return Class;
}
}

TEST(ContentClass, EventsRunAfterTheNativeStepsOfEachStage)
{
	UClass* Class = MakeContentClass(ATestActor::StaticClass(), TEXT("BP_Recorder"), [](FContentClassBuilder& Builder)
		{
			// The default is given as text. It must already be applied when the creation hook
			// runs, which the test checks through ValueSeenByCreationHook.
			Builder.SetDefault(FName(TEXT("ConfiguredValue")), TEXT("7"))
				.Implement(FName(TEXT("UserConstructionScript")), [](FContentCall& Call) { static_cast<ATestActor*>(Call.Self)->Calls.Add(TEXT("UserConstructionScript")); })
				.Implement(FName(TEXT("ReceiveBeginPlay")), [](FContentCall& Call) { static_cast<ATestActor*>(Call.Self)->Calls.Add(TEXT("ReceiveBeginPlay")); })
				.Implement(FName(TEXT("ReceiveTick")), [](FContentCall& Call) { static_cast<ATestActor*>(Call.Self)->Calls.Add(TEXT("ReceiveTick")); });
		});
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>(Class);
	ASSERT_NE(Actor, nullptr);
	World.Tick();

	// The class's configured value is in place for the creation hook.
	EXPECT_EQ(Actor->ValueSeenByCreationHook, 7);
	// UserConstructionScript is logged after OnConstruction, but ReceiveBeginPlay and ReceiveTick
	// are logged before the actor's own BeginPlay and Tick entries.
	const TArray<FString> Expected = {TEXT("PostActorCreated"), TEXT("OnConstruction"), TEXT("UserConstructionScript"),
		TEXT("PostInitializeComponents"), TEXT("ReceiveBeginPlay"), TEXT("BeginPlay"), TEXT("ReceiveTick"), TEXT("Tick")};
	EXPECT_EQ(Actor->Calls, Expected);
}

TEST(ContentClass, ComponentsContentAddsFollowTheNativeOnes)
{
	UClass* Class = MakeContentClass(ATestActor::StaticClass(), TEXT("BP_WithMesh"), [](FContentClassBuilder& Builder)
		{
			// The step runs for each new object of the class. Passing that object as the outer
			// makes the new component belong to the actor, behind its two native components.
			Builder.AddConstructionStep([](UObject* Object) { NewObject<UStaticMeshComponent>(Object, FName(TEXT("ContentMesh"))); });
		});
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>(Class);
	ASSERT_NE(Actor, nullptr);
	const TArray<UActorComponent*>& Components = Actor->GetComponents();
	ASSERT_EQ(Components.Num(), 3);
	EXPECT_EQ(Components[0], Actor->Root);
	EXPECT_EQ(Components[1], Actor->TickComponent);
	EXPECT_EQ(Components[2]->GetFName(), FName(TEXT("ContentMesh")));
	EXPECT_TRUE(Components[2]->IsRegistered());
	// The search returns the first match in component order, so Root wins although ContentMesh is
	// a scene component as well.
	EXPECT_EQ(Actor->GetComponentByClass(USceneComponent::StaticClass()), Actor->Root);
}

TEST(ContentClass, SubclassesOfAbstractClassesSpawnUnlessMarkedAbstract)
{
	UClass* Concrete = MakeContentClass(ATestAbstractActor::StaticClass(), TEXT("BP_Concrete"), [](FContentClassBuilder&) {});
	// Being abstract is not inherited from the parent: the class above can be spawned, while this
	// one sets the flag itself and cannot.
	UClass* StillAbstract = MakeContentClass(ATestAbstractActor::StaticClass(), TEXT("BP_StillAbstract"), [](FContentClassBuilder& Builder) { Builder.SetAbstract(true); });
	FTestWorld World;
	EXPECT_NE(World.Spawn<AActor>(Concrete), nullptr);
	// Capturing has to start before the spawn, because the refusal is written to stderr during
	// that call.
	testing::internal::CaptureStderr();
	EXPECT_EQ(World.Spawn<AActor>(StillAbstract), nullptr);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("abstract"), std::string::npos);
}

TEST(ContentClass, RerunningTheConstructionScriptRemakesItsComponents)
{
	UClass* Class = MakeContentClass(ATestActor::StaticClass(), TEXT("BP_Builder"), [](FContentClassBuilder& Builder)
		{
			Builder.Implement(FName(TEXT("UserConstructionScript")), [](FContentCall& Call)
				{
					UStaticMeshComponent* Piece = NewObject<UStaticMeshComponent>(Call.Self);
					// Attached before it is registered, so the piece joins the world already in
					// its place under Root.
					Piece->SetupAttachment(static_cast<ATestActor*>(Call.Self)->Root);
					Piece->RegisterComponent();
				});
		});
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>(Class, FTransform(FVector(1.0f, 0.0f, 0.0f)));
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* First = Actor->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->CreationMethod, EComponentCreationMethod::UserConstructionScript);
	EXPECT_TRUE(First->HasBegunPlay());

	// The actor moves from 1 to 2 before the rerun, so the second recorded transform shows that
	// the current location is used and not the one from the spawn.
	Actor->SetActorLocation(FVector(2.0f, 0.0f, 0.0f));
	Actor->RerunConstructionScripts();

	TArray<UStaticMeshComponent*> Meshes;
	Actor->GetComponents(Meshes);
	ASSERT_EQ(Meshes.Num(), 1);
	EXPECT_NE(Meshes[0], First);
	// No explicit collection has run yet, so the old component can still be inspected although it
	// is no longer valid.
	EXPECT_FALSE(IsValid(First));
	EXPECT_TRUE(Meshes[0]->HasBegunPlay());
	EXPECT_EQ(Meshes[0]->GetAttachParent(), Actor->Root);
	// A count of one shows that the old piece was also detached from Root, not just replaced.
	EXPECT_EQ(Actor->Root->GetNumChildrenComponents(), 1);
	ASSERT_EQ(Actor->ConstructionTransforms.Num(), 2);
	EXPECT_EQ(Actor->ConstructionTransforms[1].GetLocation(), FVector(2.0f, 0.0f, 0.0f));
	EXPECT_TRUE(IsValid(Actor->TickComponent));
	CollectGarbage();
	EXPECT_TRUE(IsValid(Meshes[0]));
}

TEST(ContentClass, RerunBeforeTheSpawnFinishesDoesNothing)
{
	FTestWorld World;
	ATestActor* Actor = World.SpawnDeferred<ATestActor>();
	Actor->RerunConstructionScripts();
	EXPECT_TRUE(Actor->Calls.IsEmpty());
	Actor->FinishSpawning(FTransform::Identity);
	Actor->Destroy();
	Actor->RerunConstructionScripts();
	// Only FinishSpawning ran the construction: the rerun before it and the one after Destroy
	// added nothing.
	EXPECT_EQ(Actor->ConstructionTransforms.Num(), 1);
}

TEST(ContentClass, ComponentEventsReachContent)
{
	// The handlers refer to these locals, and the class lives on after the test, so no other test
	// may use it. World is declared later and therefore destroyed first, while the counters still
	// exist.
	int32 BeginPlays = 0;
	int32 Ticks = 0;
	UClass* Class = MakeContentClass(UTestTickComponent::StaticClass(), TEXT("BP_TickingPart"), [&](FContentClassBuilder& Builder)
		{
			Builder.Implement(FName(TEXT("ReceiveBeginPlay")), [&BeginPlays](FContentCall&) { ++BeginPlays; })
				.Implement(FName(TEXT("ReceiveTick")), [&Ticks](FContentCall& Call) { Ticks += Call.Param<float>(TEXT("DeltaSeconds")) == 0.5f ? 1 : 100; });
		});
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	UActorComponent* Part = NewObject<UActorComponent>(Actor, Class);
	ASSERT_NE(Part, nullptr);
	Part->RegisterComponent();
	World.Tick(0.5f, 2);
	EXPECT_EQ(BeginPlays, 1);
	// Each tick with a DeltaSeconds of 0.5 adds 1 and any other value adds 100, so a total of 2
	// proves both the number of ticks and the value passed.
	EXPECT_EQ(Ticks, 2);
}
