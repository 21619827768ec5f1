/*
 * Changes components and reads the result back: transforms along the attachment tree, material
 * slots and their overrides, collision settings, and the transforms of mesh instances. Each test
 * has its own world and spawns a test actor whose components it works on; the two fixtures do this
 * in SetUp for the material and the instance tests. No test here ticks the world, so the effects
 * are expected as soon as the call returns, or after an explicit garbage collection.
 */
#include "Components/BillboardComponent.h"
#include "EngineTestTypes.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Tests/EngineTestHelpers.h"
#include "VectorAssertions.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

TEST(SceneComponent, WorldTransformComposesDownTheHierarchy)
{
	FTestWorld World;
	ATestMeshActor* Actor = World.Spawn<ATestMeshActor>(FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f)));
	Actor->Mesh->SetRelativeLocation(FVector(10.0f, 0.0f, 0.0f));
	// The actor's yaw of 90 degrees turns the child's offset (10, 0, 0) into (0, 10, 0), and
	// adding the actor's (100, 0, 0) gives this point.
	ExpectNear(Actor->Mesh->GetComponentLocation(), FVector(100.0f, 10.0f, 0.0f));

	// Moving the parent moves the child; the child's relative transform stays.
	Actor->SetActorLocation(FVector(0.0f, 0.0f, 50.0f));
	ExpectNear(Actor->Mesh->GetComponentLocation(), FVector(0.0f, 10.0f, 50.0f));
	ExpectNear(Actor->Mesh->GetRelativeLocation(), FVector(10.0f, 0.0f, 0.0f));

	// A world location is turned into the relative one.
	Actor->Mesh->SetWorldLocation(FVector(0.0f, 0.0f, 0.0f));
	// The root is at (0, 0, 50), so reaching the world origin takes -50 along Z, which a yaw does
	// not change.
	ExpectNear(Actor->Mesh->GetRelativeLocation(), FVector(0.0f, 0.0f, -50.0f));
	Actor->Mesh->SetWorldRotation(FRotator::ZeroRotator);
	// The parent still has its yaw of 90, so a world rotation of zero needs -90 relative to it.
	EXPECT_TRUE(Actor->Mesh->GetRelativeRotation().Equals(FRotator(0.0f, -90.0f, 0.0f), 1e-3f));
	Actor->Mesh->SetWorldScale3D(FVector(4.0f, 4.0f, 4.0f));
	ExpectNear(Actor->Mesh->GetComponentScale(), FVector(4.0f, 4.0f, 4.0f));

	TArray<USceneComponent*> Children;
	// False asks for direct children only. Instanced comes first, which leaves Mesh as the second.
	Actor->Root->GetChildrenComponents(false, Children);
	ASSERT_EQ(Children.Num(), 2);
	EXPECT_EQ(Children[0], Actor->Instanced);
	EXPECT_TRUE(Actor->Mesh->IsAttachedTo(Actor->Root));
	EXPECT_FALSE(Actor->Root->IsAttachedTo(Actor->Mesh));
}

TEST(SceneComponent, UnattachedComponentsKeepTheirOwnTransform)
{
	FTestWorld World;
	ATestMeshActor* Actor = World.SpawnDeferred<ATestMeshActor>();
	// Must happen before FinishSpawning, which places the root: only attached components follow
	// it, so Instanced stays at the origin while Mesh moves to 500.
	Actor->Instanced->DetachFromComponent(FDetachmentTransformRules::KeepRelativeTransform);
	Actor->FinishSpawning(FTransform(FVector(500.0f, 0.0f, 0.0f)));
	EXPECT_EQ(Actor->Instanced->GetAttachParent(), nullptr);
	EXPECT_EQ(Actor->Instanced->GetComponentLocation(), FVector::ZeroVector);
	ExpectNear(Actor->Mesh->GetComponentLocation(), FVector(500.0f, 0.0f, 0.0f));
}

TEST(SceneComponent, SocketsOfAPlainComponentAreItsOwnTransform)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>(FTransform(FVector(1.0f, 2.0f, 3.0f)));
	EXPECT_FALSE(Actor->Root->DoesSocketExist(FName(TEXT("hand_r"))));
	EXPECT_FALSE(Actor->Root->HasAnySockets());
	// An unknown socket name falls back to the component's own transform, so a missing socket does
	// not show in the result; DoesSocketExist is the way to tell.
	EXPECT_EQ(Actor->Root->GetSocketLocation(FName(TEXT("hand_r"))), FVector(1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(Actor->Root->GetSocketTransform(NAME_None, RTS_Component).Equals(FTransform::Identity));
}

TEST(SceneComponent, MobilityAndHiddenAreStored)
{
	FTestWorld World;
	ATestMeshActor* Actor = World.Spawn<ATestMeshActor>();
	EXPECT_EQ(Actor->Root->GetMobility(), EComponentMobility::Movable);
	Actor->Root->SetMobility(EComponentMobility::Static);
	EXPECT_EQ(Actor->Root->GetMobility(), EComponentMobility::Static);
	// The second argument passes the setting on to attached components, which is why Mesh changes
	// too.
	Actor->Root->SetHiddenInGame(true, true);
	EXPECT_TRUE(Actor->Mesh->bHiddenInGame);
}

// Prepares a mesh asset with two material slots but does not assign it, so a test starts with a
// component that has no slots.
class PrimitiveMaterials : public testing::Test
{
protected:
	FTestWorld World;
	ATestMeshActor* Actor = nullptr;
	UStaticMesh* MeshAsset = nullptr;
	UMaterial* SlotA = nullptr;
	UMaterial* SlotB = nullptr;
	UMaterial* Override = nullptr;

	void SetUp() override
	{
		Actor = World.Spawn<ATestMeshActor>();
		MeshAsset = NewObject<UStaticMesh>(Actor);
		SlotA = NewObject<UMaterial>(Actor);
		SlotB = NewObject<UMaterial>(Actor);
		Override = NewObject<UMaterial>(Actor);
		// The order of this list sets the slot indices: SlotA is 0 and SlotB is 1.
		for (UMaterial* Material : {SlotA, SlotB})
		{
			FStaticMaterial& Slot = MeshAsset->StaticMaterials.Emplace_GetRef();
			Slot.MaterialInterface = Material;
		}
	}
};

TEST_F(PrimitiveMaterials, MeshSlotsShowUnlessOverridden)
{
	UStaticMeshComponent* Mesh = Actor->Mesh;
	EXPECT_EQ(Mesh->GetNumMaterials(), 0);
	EXPECT_TRUE(Mesh->SetStaticMesh(MeshAsset));
	// False means that nothing changed, since the same mesh was already set.
	EXPECT_FALSE(Mesh->SetStaticMesh(MeshAsset));
	EXPECT_EQ(Mesh->GetStaticMesh(), MeshAsset);
	EXPECT_EQ(Mesh->GetNumMaterials(), 2);
	EXPECT_EQ(Mesh->GetMaterial(0), SlotA);
	EXPECT_EQ(Mesh->GetMaterial(1), SlotB);
	// Indices past the end or below zero give null.
	EXPECT_EQ(Mesh->GetMaterial(2), nullptr);
	EXPECT_EQ(Mesh->GetMaterial(-1), nullptr);

	Mesh->SetMaterial(1, Override);
	EXPECT_EQ(Mesh->GetMaterial(0), SlotA);
	EXPECT_EQ(Mesh->GetMaterial(1), Override);
	EXPECT_EQ(Mesh->GetNumMaterials(), 2);

	// Null clears the override; beyond the mesh's slots the overrides add slots.
	Mesh->SetMaterial(1, nullptr);
	EXPECT_EQ(Mesh->GetMaterial(1), SlotB);
	// The count covers the larger of the mesh's 2 slots and the highest override, so index 3 gives
	// 4. Slot 2 lies between them with neither a mesh material nor an override and reads as null.
	Mesh->SetMaterial(3, Override);
	EXPECT_EQ(Mesh->GetNumMaterials(), 4);
	EXPECT_EQ(Mesh->GetMaterial(2), nullptr);
	EXPECT_EQ(Mesh->GetMaterial(3), Override);
	Mesh->SetMaterial(-1, Override);
	EXPECT_EQ(Mesh->GetNumMaterials(), 4);
}

TEST_F(PrimitiveMaterials, OverridesSurviveCollection)
{
	UMaterial* Fresh = NewObject<UMaterial>();
	// The weak pointer does not keep Fresh alive, so after a collection it shows whether the
	// component's override counts as a reference.
	TWeakObjectPtr<UMaterial> Weak = Fresh;
	Actor->Instanced->SetMaterial(0, Fresh);
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_EQ(Actor->Instanced->GetMaterial(0), Fresh);

	Actor->Instanced->SetMaterial(0, nullptr);
	CollectGarbage();
	// True also accepts objects that are only marked for destruction, so false here means the
	// material is really gone.
	EXPECT_FALSE(Weak.IsValid(true));
}

TEST(PrimitiveComponent, CollisionSettingsAreStoredAndTheActorSwitchWins)
{
	FTestWorld World;
	ATestMeshActor* Actor = World.Spawn<ATestMeshActor>();
	UStaticMeshComponent* Mesh = Actor->Mesh;
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	EXPECT_EQ(Mesh->GetCollisionObjectType(), ECC_WorldDynamic);
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockAllDynamic")));
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);

	Mesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block);
	// A single changed response means the settings no longer match the preset, so the name becomes
	// Custom.
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("Custom")));
	Mesh->SetCollisionResponseToChannel(ECC_MAX, ECR_Ignore);

	Mesh->SetCollisionProfileName(FName(TEXT("BlockoutProfile")));
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockoutProfile")));

	Actor->SetActorEnableCollision(false);
	EXPECT_FALSE(Actor->GetActorEnableCollision());
	// The actor's switch changes what the getter reports, not the stored setting: QueryAndPhysics
	// returns below without being set again.
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Mesh->IsQueryCollisionEnabled());
	Actor->SetActorEnableCollision(true);
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);

	Mesh->SetCastShadow(false);
	EXPECT_FALSE(Mesh->CastShadow);
	Mesh->SetSimulatePhysics(true);
	EXPECT_TRUE(Mesh->IsSimulatingPhysics());
}

TEST(PrimitiveComponent, BillboardsAreHiddenAndDoNotCollide)
{
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	// The component is never registered, so the checks read the defaults it was constructed with.
	UBillboardComponent* Billboard = NewObject<UBillboardComponent>(Actor);
	EXPECT_TRUE(Billboard->bHiddenInGame);
	EXPECT_EQ(Billboard->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
}

class InstancedMesh : public testing::Test
{
protected:
	FTestWorld World;
	ATestMeshActor* Actor = nullptr;
	UInstancedStaticMeshComponent* Instances = nullptr;

	void SetUp() override
	{
		// The actor stands at X = 1000 so that component space and world space give different
		// numbers and cannot be mixed up unnoticed.
		Actor = World.Spawn<ATestMeshActor>(FTransform(FVector(1000.0f, 0.0f, 0.0f)));
		Instances = Actor->Instanced;
	}
};

TEST_F(InstancedMesh, StoresInstancesInComponentSpaceInCallOrder)
{
	EXPECT_EQ(Instances->GetInstanceCount(), 0);
	EXPECT_EQ(Instances->AddInstance(FTransform(FVector(0.0f, 0.0f, 100.0f))), 0);
	EXPECT_EQ(Instances->AddInstance(FTransform(FQuat::Identity, FVector(100.0f, 0.0f, 0.0f), FVector(2.0f, 2.0f, 2.0f))), 1);
	EXPECT_EQ(Instances->GetInstanceCount(), 2);

	FTransform Local;
	ASSERT_TRUE(Instances->GetInstanceTransform(1, Local));
	EXPECT_EQ(Local.GetLocation(), FVector(100.0f, 0.0f, 0.0f));
	EXPECT_EQ(Local.GetScale3D(), FVector(2.0f, 2.0f, 2.0f));

	FTransform WorldSpace;
	// True asks for world space, which adds the actor's 1000 along X to the stored (0, 0, 100).
	ASSERT_TRUE(Instances->GetInstanceTransform(0, WorldSpace, true));
	ExpectNear(WorldSpace.GetLocation(), FVector(1000.0f, 0.0f, 100.0f));

	// The sevens are a marker: a call with a bad index must return false and leave the output as
	// it was.
	FTransform Untouched(FVector(7.0f, 7.0f, 7.0f));
	EXPECT_FALSE(Instances->GetInstanceTransform(2, Untouched));
	EXPECT_FALSE(Instances->GetInstanceTransform(-1, Untouched));
	EXPECT_EQ(Untouched.GetLocation(), FVector(7.0f, 7.0f, 7.0f));
}

// Adding a copy of an instance while the storage is full: the transform lies in the storage that
// growing replaces.
TEST_F(InstancedMesh, AddsACopyOfItsOwnInstanceWhileGrowing)
{
	const FTransform First(FQuat::Identity, FVector(1.0f, 2.0f, 3.0f), FVector(4.0f, 5.0f, 6.0f));
	Instances->AddInstance(First);
	// Fills the array until no spare capacity is left, so the next add has to move the storage.
	while (Instances->PerInstanceSMData.GetSlack() > 0)
	{
		Instances->AddInstance(FTransform::Identity);
	}
	// The argument refers to an element of that storage, so its value has to be taken before the
	// old block is released. First uses six different numbers, so a damaged copy would show.
	const int32 Index = Instances->AddInstance(Instances->PerInstanceSMData[0].Transform);
	FTransform Copy;
	ASSERT_TRUE(Instances->GetInstanceTransform(Index, Copy));
	EXPECT_EQ(Copy.GetTranslation(), First.GetTranslation());
	EXPECT_EQ(Copy.GetScale3D(), First.GetScale3D());
}

TEST_F(InstancedMesh, UpdatesAndClears)
{
	Instances->AddInstance(FTransform::Identity);
	// True means the transform is given in world space; taking off the component's 1000 along X
	// leaves (0, 50, 0) to be stored.
	ASSERT_TRUE(Instances->UpdateInstanceTransform(0, FTransform(FVector(1000.0f, 50.0f, 0.0f)), true));
	FTransform Local;
	Instances->GetInstanceTransform(0, Local);
	ExpectNear(Local.GetLocation(), FVector(0.0f, 50.0f, 0.0f));
	EXPECT_FALSE(Instances->UpdateInstanceTransform(1, FTransform::Identity));

	Instances->ClearInstances();
	EXPECT_EQ(Instances->GetInstanceCount(), 0);
	EXPECT_FALSE(Instances->IsValidInstance(0));
	// Indices start again from 0 after clearing.
	EXPECT_EQ(Instances->AddInstance(FTransform::Identity), 0);
}
