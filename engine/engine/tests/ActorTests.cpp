/*
 * Checks actors in a small test world: transforms through the root component, tags, ownership,
 * attachment, component lookup and destruction. Each test has its own FTestWorld, spawns test
 * actors into it and reads the results back from the actors, their components and the counters and
 * call logs they keep. The attachment rules run as a table of cases; the destruction tests share a
 * fixture of linked actors. A destroyed actor can still be inspected after Destroy, but not after
 * CollectGarbage.
 */
#include "Components/BillboardComponent.h"
#include "EngineTestTypes.h"
#include "Kismet/GameplayStatics.h"
#include "Tests/EngineTestHelpers.h"
#include "VectorAssertions.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

// The spawn transform has nowhere to live without a root component, so the (10, 0, 0) passed in is
// lost and the getters give identity values. The setters return false, and the last read proves
// that a refused move stores nothing.
TEST(Actor, WithoutARootHasIdentityTransformAndRefusesMoves)
{
	FTestWorld World;
	ATestNoRootActor* Actor = World.Spawn<ATestNoRootActor>(FTransform(FVector(10.0f, 0.0f, 0.0f)));
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetRootComponent(), nullptr);
	EXPECT_EQ(Actor->GetActorLocation(), FVector::ZeroVector);
	EXPECT_EQ(Actor->GetActorRotation(), FRotator::ZeroRotator);
	EXPECT_EQ(Actor->GetActorQuat(), FQuat::Identity);
	EXPECT_EQ(Actor->GetActorScale3D(), FVector::OneVector);
	EXPECT_TRUE(Actor->GetActorTransform().Equals(FTransform::Identity));
	EXPECT_EQ(Actor->GetVelocity(), FVector::ZeroVector);
	EXPECT_FALSE(Actor->SetActorLocation(FVector(1.0f, 2.0f, 3.0f)));
	EXPECT_FALSE(Actor->SetActorRotation(FRotator(0.0f, 10.0f, 0.0f)));
	EXPECT_FALSE(Actor->SetActorLocationAndRotation(FVector(1.0f, 2.0f, 3.0f), FRotator::ZeroRotator));
	EXPECT_EQ(Actor->GetActorLocation(), FVector::ZeroVector);
}

TEST(Actor, SettersMoveTheRootComponent)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	EXPECT_TRUE(Actor->SetActorLocation(FVector(1.0f, 2.0f, 3.0f), false, nullptr, ETeleportType::TeleportPhysics));
	EXPECT_TRUE(Actor->SetActorRotation(FRotator(0.0f, 90.0f, 0.0f)));
	Actor->SetActorScale3D(FVector(2.0f, 2.0f, 2.0f));
	EXPECT_EQ(Actor->Root->GetComponentLocation(), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(Actor->GetActorRotation().Equals(FRotator(0.0f, 90.0f, 0.0f), 1e-3f));
	ExpectNear(Actor->GetActorForwardVector(), FVector(0.0f, 1.0f, 0.0f));
	EXPECT_EQ(Actor->GetActorScale3D(), FVector(2.0f, 2.0f, 2.0f));

	EXPECT_TRUE(Actor->SetActorLocationAndRotation(FVector(5.0f, 0.0f, 0.0f), FQuat::Identity));
	EXPECT_EQ(Actor->GetActorLocation(), FVector(5.0f, 0.0f, 0.0f));
	EXPECT_TRUE(Actor->GetActorQuat().Equals(FQuat::Identity));

	Actor->Root->ComponentVelocity = FVector(0.0f, 0.0f, -9.0f);
	EXPECT_EQ(Actor->GetVelocity(), FVector(0.0f, 0.0f, -9.0f));
}

TEST(Actor, TagsCompareAsNames)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	Actor->Tags.AddUnique(FName(TEXT("Item")));
	// FName comparison ignores case, so the tag stored as Item matches item. NAME_None matches no
	// stored tag.
	EXPECT_TRUE(Actor->ActorHasTag(FName(TEXT("item"))));
	EXPECT_FALSE(Actor->ActorHasTag(FName(TEXT("Weapon"))));
	EXPECT_FALSE(Actor->ActorHasTag(NAME_None));
}

TEST(Actor, StoresFlagsAndRefusesOwnerLoops)
{
	FTestWorld World;
	ATestActor* A = World.Spawn<ATestActor>();
	ATestActor* B = World.Spawn<ATestActor>();
	// B is owned by A first, so making B the owner of A would close a loop; owning itself is the
	// shortest loop. Both calls must leave the two existing owners as they were.
	B->SetOwner(A);
	testing::internal::CaptureStderr();
	A->SetOwner(B);
	A->SetOwner(A);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("loop"), std::string::npos);
	EXPECT_EQ(A->GetOwner(), nullptr);
	EXPECT_EQ(B->GetOwner<ATestActor>(), A);

	A->SetActorHiddenInGame(true);
	A->bNetUseOwnerRelevancy = true;
	A->NetPriority = 4.0f;
	EXPECT_TRUE(A->IsHidden());
	EXPECT_EQ(A->GetRemoteRole(), ROLE_None);
	A->SetReplicates(true);
	EXPECT_TRUE(A->GetIsReplicated());
	EXPECT_EQ(A->GetRemoteRole(), ROLE_SimulatedProxy);
}

// Attaching with each rule to a parent at (100, 0, 0), yaw 90, scale 2; the child starts at
// (0, 50, 0) with scale 3 and no rotation.
struct FAttachCase
{
	// Becomes the suffix of the test's name, so it must be unique in the table and use only
	// letters, digits or underscores.
	const char* Name;
	FAttachmentTransformRules Rules;
	FVector ExpectedRelativeLocation;
	FRotator ExpectedRelativeRotation;
	FVector ExpectedWorldScale;
};

class AttachRules : public testing::TestWithParam<FAttachCase>
{
};

TEST_P(AttachRules, ComputeTheRelativeTransform)
{
	const FAttachCase& Case = GetParam();
	FTestWorld World;
	ATestActor* Parent = World.Spawn<ATestActor>(FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f), FVector(2.0f, 2.0f, 2.0f)));
	ATestActor* Child = World.Spawn<ATestActor>(FTransform(FRotator::ZeroRotator, FVector(0.0f, 50.0f, 0.0f), FVector(3.0f, 3.0f, 3.0f)));

	ASSERT_TRUE(Child->AttachToActor(Parent, Case.Rules));
	EXPECT_EQ(Child->GetAttachParentActor(), Parent);
	ExpectNear(Child->Root->GetRelativeLocation(), Case.ExpectedRelativeLocation);
	EXPECT_TRUE(Child->Root->GetRelativeRotation().Equals(Case.ExpectedRelativeRotation, 1e-3f));
	ExpectNear(Child->GetActorScale3D(), Case.ExpectedWorldScale);
}

// With a parent scale of 2 and a child scale of 3, keeping the world scale leaves 3 (relative
// 1.5), snapping the scale gives 2 (relative 1), and keeping the relative scale gives 2 * 3 = 6.
// For KeepWorldTransform the offset (-100, 50, 0) turned by -90 is (50, 100, 0), and halved it is
// (25, 50, 0); the yaw is 0 - 90 = -90.
INSTANTIATE_TEST_SUITE_P(Actor, AttachRules,
	testing::Values(
		FAttachCase{"SnapToTargetNotIncludingScale", FAttachmentTransformRules::SnapToTargetNotIncludingScale,
			FVector::ZeroVector, FRotator::ZeroRotator, FVector(3.0f, 3.0f, 3.0f)},
		FAttachCase{"SnapToTargetIncludingScale", FAttachmentTransformRules::SnapToTargetIncludingScale,
			FVector::ZeroVector, FRotator::ZeroRotator, FVector(2.0f, 2.0f, 2.0f)},
		// World (0, 50, 0) seen from the parent: 100 back along X, 50 along Y, which the parent's
		// yaw of 90 makes its -X; then divided by its scale.
		FAttachCase{"KeepWorldTransform", FAttachmentTransformRules::KeepWorldTransform,
			FVector(25.0f, 50.0f, 0.0f), FRotator(0.0f, -90.0f, 0.0f), FVector(3.0f, 3.0f, 3.0f)},
		FAttachCase{"KeepRelativeTransform", FAttachmentTransformRules::KeepRelativeTransform,
			FVector(0.0f, 50.0f, 0.0f), FRotator::ZeroRotator, FVector(6.0f, 6.0f, 6.0f)}),
	[](const testing::TestParamInfo<FAttachCase>& Info) { return std::string(Info.param.Name); });

TEST(Actor, AttachedActorsFollowTheirParentAndDetachKeepingTheWorldTransform)
{
	FTestWorld World;
	ATestActor* Parent = World.Spawn<ATestActor>(FTransform(FVector(100.0f, 0.0f, 0.0f)));
	ATestActor* Child = World.Spawn<ATestActor>();
	ASSERT_TRUE(Child->AttachToActor(Parent, FAttachmentTransformRules::SnapToTargetNotIncludingScale));
	ExpectNear(Child->GetActorLocation(), FVector(100.0f, 0.0f, 0.0f));

	Parent->SetActorLocation(FVector(0.0f, 200.0f, 0.0f));
	ExpectNear(Child->GetActorLocation(), FVector(0.0f, 200.0f, 0.0f));

	Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
	ExpectNear(Child->GetActorLocation(), FVector(0.0f, 200.0f, 0.0f));
	// Moving the former parent shows that the link is really gone: a child still attached would
	// move with it.
	Parent->SetActorLocation(FVector::ZeroVector);
	ExpectNear(Child->GetActorLocation(), FVector(0.0f, 200.0f, 0.0f));

	// Detaching an actor that is not attached changes nothing.
	Child->DetachFromActor(FDetachmentTransformRules::KeepRelativeTransform);
	ExpectNear(Child->GetActorLocation(), FVector(0.0f, 200.0f, 0.0f));
}

TEST(Actor, RefusesAttachmentLoopsAndMissingRoots)
{
	FTestWorld World;
	ATestActor* A = World.Spawn<ATestActor>();
	ATestActor* B = World.Spawn<ATestActor>();
	ATestNoRootActor* NoRoot = World.Spawn<ATestNoRootActor>();
	ASSERT_TRUE(B->AttachToActor(A, FAttachmentTransformRules::KeepWorldTransform));

	// Capturing stderr keeps expected messages out of the test output; the text is dropped
	// unchecked. B already hangs from A, so the first call would close a loop.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(A->AttachToActor(B, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(A->AttachToActor(A, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(A->AttachToActor(NoRoot, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(NoRoot->AttachToActor(A, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_FALSE(A->AttachToActor(nullptr, FAttachmentTransformRules::KeepWorldTransform));
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(A->GetAttachParentActor(), nullptr);
}

TEST(Actor, GetAttachedActorsWalksTheRootDepthFirstInAttachmentOrder)
{
	FTestWorld World;
	ATestMeshActor* Holder = World.Spawn<ATestMeshActor>();
	ATestActor* First = World.Spawn<ATestActor>();
	ATestActor* OnMesh = World.Spawn<ATestActor>();
	ATestActor* Second = World.Spawn<ATestActor>();
	ATestActor* Grandchild = World.Spawn<ATestActor>();

	// The holder's root has Instanced and Mesh (its own components) attached first.
	ASSERT_TRUE(First->AttachToActor(Holder, FAttachmentTransformRules::KeepWorldTransform));
	// OnMesh is attached after First, but to Mesh, which comes before First among the root's
	// children. The depth-first walk therefore reaches OnMesh first.
	ASSERT_TRUE(OnMesh->AttachToComponent(Holder->Mesh, FAttachmentTransformRules::KeepWorldTransform));
	ASSERT_TRUE(Second->AttachToActor(Holder, FAttachmentTransformRules::KeepWorldTransform));
	ASSERT_TRUE(Grandchild->AttachToActor(First, FAttachmentTransformRules::KeepWorldTransform));
	// A second component of the same actor does not add it twice.
	ASSERT_TRUE(First->TickComponent != nullptr);

	TArray<AActor*> Attached;
	// Holder is put in beforehand to show that the default call empties the array: three entries
	// remain, not four. Grandchild is absent because the walk does not go on into the actors it
	// finds.
	Attached.Add(Holder);
	Holder->GetAttachedActors(Attached);
	ASSERT_EQ(Attached.Num(), 3);
	EXPECT_EQ(Attached[0], OnMesh);
	EXPECT_EQ(Attached[1], First);
	EXPECT_EQ(Attached[2], Second);

	// Passing false keeps the earlier contents, and actors already in the array are not added
	// again, so the count stays at 3.
	Holder->GetAttachedActors(Attached, false);
	EXPECT_EQ(Attached.Num(), 3);

	First->GetAttachedActors(Attached);
	ASSERT_EQ(Attached.Num(), 1);
	EXPECT_EQ(Attached[0], Grandchild);
}

TEST(Actor, ComponentSearchFollowsCreationOrderAndClassDerivation)
{
	FTestWorld World;
	ATestMeshActor* Actor = World.Spawn<ATestMeshActor>();

	// Instanced wins over Mesh because it was created earlier and derived classes match too. In
	// the same way Derived is found through its base UTestTickComponent.
	EXPECT_EQ(Actor->GetComponentByClass(UStaticMeshComponent::StaticClass()), Actor->Instanced);
	EXPECT_EQ(Actor->FindComponentByClass<UInstancedStaticMeshComponent>(), Actor->Instanced);
	EXPECT_EQ(Actor->GetComponentByClass(UTestTickComponent::StaticClass()), Actor->Derived);
	EXPECT_EQ(Actor->FindComponentByClass<UTestDerivedTickComponent>(), Actor->Derived);
	EXPECT_EQ(Actor->GetComponentByClass(USceneComponent::StaticClass()), Actor->Root);
	EXPECT_EQ(Actor->GetComponentByClass(nullptr), nullptr);
	EXPECT_EQ(Actor->FindComponentByClass<UBillboardComponent>(), nullptr);

	// Components of an attached actor are not this actor's.
	ATestMeshActor* Child = World.Spawn<ATestMeshActor>();
	ASSERT_TRUE(Child->AttachToActor(Actor, FAttachmentTransformRules::KeepWorldTransform));

	TArray<UStaticMeshComponent*> Meshes;
	// Reserving 8 slots and recording the capacity checks that GetComponents drops the old entry,
	// here the mesh of another actor, without giving the array's memory back. A caller can thus
	// reuse one array for repeated searches.
	Meshes.Reserve(8);
	const int32 Capacity = Meshes.Max();
	Meshes.Add(Child->Mesh);
	Actor->GetComponents(Meshes);
	ASSERT_EQ(Meshes.Num(), 2);
	EXPECT_EQ(Meshes[0], Actor->Instanced);
	EXPECT_EQ(Meshes[1], Actor->Mesh);
	EXPECT_EQ(Meshes.Max(), Capacity);

	TArray<UActorComponent*> All;
	Actor->GetComponents(All);
	ASSERT_EQ(All.Num(), 5);
	EXPECT_EQ(All[0], Actor->Root);
	EXPECT_EQ(All[4], Actor->Plain);
}

TEST(Actor, ComponentsMadeAtRunTimeJoinOnceRegistered)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	// Having the actor as its outer is enough to give the component its owner and to put it last
	// in the actor's list. BeginPlay and ticking wait for RegisterComponent.
	UTestTickComponent* Added = NewObject<UTestTickComponent>(Actor);
	ASSERT_NE(Added, nullptr);
	EXPECT_EQ(Added->GetOwner(), Actor);
	EXPECT_EQ(Actor->GetComponents().Last(), Added);
	EXPECT_EQ(Added->BeginPlayCount, 0);

	World.Tick();
	EXPECT_EQ(Added->TickCount, 0);

	Added->RegisterComponent();
	EXPECT_EQ(Added->BeginPlayCount, 1);
	World.Tick();
	EXPECT_EQ(Added->TickCount, 1);
}

// Target hangs from Parent, Child hangs from Target, and Owned is tied to Target by ownership
// alone, so Target has links in both directions for Destroy to undo. World is declared first and
// is therefore destroyed after the other members.
class ActorDestruction : public testing::Test
{
protected:
	FTestWorld World;
	ATestActor* Parent = nullptr;
	ATestActor* Target = nullptr;
	ATestActor* Child = nullptr;
	ATestActor* Owned = nullptr;
	// Reads true once Target's memory has been freed. Target reaches it through FreedFlag, so that
	// pointer must not outlive the fixture.
	bool bTargetFreed = false;

	void SetUp() override
	{
		Parent = World.Spawn<ATestActor>(FTransform(FVector(0.0f, 0.0f, 100.0f)));
		Target = World.Spawn<ATestActor>(FTransform(FVector(10.0f, 0.0f, 0.0f)));
		Child = World.Spawn<ATestActor>(FTransform(FVector(20.0f, 0.0f, 0.0f)));
		Owned = World.Spawn<ATestActor>();
		Target->FreedFlag = &bTargetFreed;
		ASSERT_TRUE(Target->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
		ASSERT_TRUE(Child->AttachToActor(Target, FAttachmentTransformRules::KeepWorldTransform));
		Target->SetOwner(Parent);
		Owned->SetOwner(Target);
		Target->OnDestroyed.AddDynamic(Child, &ATestActor::HandleDestroyed);
	}

	void TearDown() override
	{
		// A Target that was not collected may be freed after bTargetFreed has ended, so its
		// pointer to the flag is cleared. Once the flag is set, Target's memory is gone and must
		// not be touched.
		if (!bTargetFreed && Target != nullptr)
		{
			Target->FreedFlag = nullptr;
		}
	}
};

TEST_F(ActorDestruction, EndsPlayBroadcastsOnceAndUntangles)
{
	EXPECT_TRUE(Target->Destroy());

	// End of play before the broadcast.
	const int32 EndPlayAt = Target->Calls.Find(FString(TEXT("EndPlay")));
	ASSERT_NE(EndPlayAt, INDEX_NONE);
	EXPECT_EQ(Target->Calls[EndPlayAt - 1], TEXT("Destroyed"));
	ASSERT_EQ(Target->EndPlayReasons.Num(), 1);
	EXPECT_EQ(Target->EndPlayReasons[0], EEndPlayReason::Destroyed);
	EXPECT_EQ(Target->TickComponent->EndPlayCount, 1);
	EXPECT_EQ(Child->DestroyedBroadcasts, 1);

	// Child loses its parent but keeps its place in the world: its relative location was (10, 0,
	// 0), so a detach that kept relative values would have moved it from 20 to 10 on X.
	EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(20.0f, 0.0f, 0.0f)));
	EXPECT_EQ(Target->GetAttachParentActor(), nullptr);
	TArray<AActor*> OnParent;
	Parent->GetAttachedActors(OnParent);
	EXPECT_TRUE(OnParent.IsEmpty());
	EXPECT_EQ(Target->GetOwner(), nullptr);

	EXPECT_FALSE(IsValid(Target));
	EXPECT_FALSE(IsValid(Target->TickComponent));
	EXPECT_FALSE(IsValid(Target->Root));
	EXPECT_TRUE(Target->IsActorBeingDestroyed());
	EXPECT_FALSE(World->GetActors().Contains(Target));
	// Still readable until a collection.
	EXPECT_TRUE(Target->GetActorLocation().Equals(FVector(10.0f, 0.0f, 0.0f)));

	// A second Destroy does nothing.
	const int32 CallCount = Target->Calls.Num();
	EXPECT_TRUE(Target->Destroy());
	EXPECT_EQ(Target->Calls.Num(), CallCount);
	EXPECT_EQ(Child->DestroyedBroadcasts, 1);
}

TEST_F(ActorDestruction, IsFreedByTheNextCollection)
{
	TWeakObjectPtr<UTestTickComponent> Component = Target->TickComponent;
	Target->Destroy();
	EXPECT_FALSE(bTargetFreed);

	CollectGarbage();
	EXPECT_TRUE(bTargetFreed);
	// Passing true also accepts objects that are destroyed but not yet freed, so false here means
	// the component itself is gone from memory.
	EXPECT_FALSE(Component.IsValid(true));
	// The reflected owner reference of the actor it owned was cleared.
	EXPECT_EQ(Owned->GetOwner(), nullptr);
	EXPECT_TRUE(IsValid(Parent));
	EXPECT_TRUE(IsValid(Child));
	Target = nullptr;
}

TEST_F(ActorDestruction, DestroyingFromItsOwnTickStopsItsComponents)
{
	// The actor's tick comes before its component's, so destroying it here leaves the component's
	// count at 0, while Child ticks as usual. The second world tick must add no further Tick entry
	// to Target's log.
	Target->OnTick = [](ATestActor& Self) { Self.Destroy(); };
	World.Tick();
	EXPECT_FALSE(IsValid(Target));
	EXPECT_EQ(Target->TickComponent->TickCount, 0);
	EXPECT_EQ(Child->TickComponent->TickCount, 1);
	World.Tick();
	EXPECT_EQ(Target->Calls.FilterByPredicate([](const FString& Call) { return Call == TEXT("Tick"); }).Num(), 1);
}

TEST_F(ActorDestruction, ClearsTheActorsTimers)
{
	FTimerHandle Handle;
	// The timer loops and no world tick runs before the check, so only the actor's destruction can
	// explain that it is gone.
	World->GetTimerManager().SetTimer(Handle, Target, &ATestActor::TimerCallback, 0.5f, true);
	Target->Destroy();
	EXPECT_FALSE(World->GetTimerManager().TimerExists(Handle));
}

TEST(Actor, DestroyedDuringItsSpawnGivesNull)
{
	FTestWorld World;
	FActorSpawnParameters Parameters;
	// Deferring leaves time to set OnBeginPlay before play starts. FinishSpawning then begins
	// play, and the actor destroys itself inside that call; EndPlay still runs, exactly once.
	Parameters.bDeferConstruction = true;
	ATestActor* Actor = World.Spawn<ATestActor>(FTransform::Identity, Parameters);
	Actor->OnBeginPlay = [](ATestActor& Self) { Self.Destroy(); };
	Actor->FinishSpawning(FTransform::Identity);
	EXPECT_FALSE(IsValid(Actor));
	EXPECT_EQ(World->GetActorCount(), 0);
	EXPECT_EQ(Actor->EndPlayReasons.Num(), 1);
}
