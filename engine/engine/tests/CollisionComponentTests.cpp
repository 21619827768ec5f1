// The bodies of primitive components: where they are, what shape they have, which settings they
// start with, and when they come and go.

#include "CollisionTestSupport.h"
#include "Components/BillboardComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Containers/StringConv.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "VectorAssertions.h"

#include <limits>

using namespace UE::Collision::Test;

namespace
{
// Where a line along X through (0, Y, Z) first meets something blocking the camera channel;
// -1 when it meets nothing.
float FirstBlockX(UWorld* World, float Y = 0.0f, float Z = 0.0f)
{
	// Traces from X = -1000 to 1000, so the result is the face with the lowest X: a box centred at
	// 400 with half size 20 gives 380. Only bodies that block the camera channel count, so an
	// overlapping body on the line reads as a miss.
	FHitResult Hit;
	if (!World->LineTraceSingleByChannel(Hit, FVector(-1000.0f, Y, Z), FVector(1000.0f, Y, Z), ECC_Camera))
	{
		// Callers compare this with EXPECT_EQ, which works because it is returned as a constant,
		// not computed. A new test must keep real faces away from X = -1, or a hit there would
		// look like a miss.
		return -1.0f;
	}
	return Hit.ImpactPoint.X;
}

// The instance indices that a sweep along X through the origin meets, in order.
TArray<int32> InstancesAlongX(UWorld* World)
{
	TArray<FHitResult> Hits;
	// Queries by object type instead of by channel, so one blocking instance doesn't end the sweep
	// and those behind it are listed too. Indices come out by distance along X, not in the order
	// the instances were added.
	World->SweepMultiByObjectType(Hits, FVector(-1000.0f, 0.0f, 0.0f), FVector(1000.0f, 0.0f, 0.0f), FQuat::Identity,
		FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects), FCollisionShape::MakeSphere(1.0f));
	TArray<int32> Items;
	for (const FHitResult& Hit : Hits)
	{
		Items.Add(Hit.Item);
	}
	return Items;
}
}

using ComponentCollisionTest = FCollisionTest;

TEST_F(ComponentCollisionTest, BodiesFollowMovesRotationScaleAndAttachment)
{
	// The extents are half sizes: 400 - 20 = 380. Y is longer than X so that the rotation below
	// changes the result.
	UStaticMeshComponent* Box = AddBox(TEXT("Box"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f, 50.0f, 20.0f));
	AActor* Actor = Box->GetOwner();
	EXPECT_NEAR(FirstBlockX(World), 380.0f, 0.01f);

	Actor->SetActorLocation(FVector(200.0f, 0.0f, 0.0f));
	EXPECT_NEAR(FirstBlockX(World), 180.0f, 0.01f);

	// Turned a quarter, the box shows its long side (half size 50) to the line.
	Actor->SetActorRotation(FRotator(0.0f, 90.0f, 0.0f));
	EXPECT_NEAR(FirstBlockX(World), 150.0f, 0.01f);
	// Turned back before scaling, because scale applies along the box's own axes. Still turned a
	// quarter, a doubled X would stretch the box along world Y and the line would go on reading
	// 150.
	Actor->SetActorRotation(FRotator::ZeroRotator);

	Actor->SetActorScale3D(FVector(2.0f, 1.0f, 1.0f));
	// The half size along X is now 2 * 20 = 40, so the face is at 200 - 40 = 160.
	EXPECT_NEAR(FirstBlockX(World), 160.0f, 0.01f);
	Actor->SetActorScale3D(FVector::OneVector);

	// Attached to a parent, the box moves with it.
	ACollisionTestMeshActor* Parent = SpawnNamed<ACollisionTestMeshActor>(TEXT("Parent"), FVector(0.0f, 1000.0f, 0.0f));
	// Keeping the world transform leaves the box at X = 200 with an offset of (200, -1000, 0) from
	// the parent. Moving the parent by 100 puts the box at 300 and its face at 280. The parent has
	// no mesh assigned, so it adds no body of its own to the scene.
	ASSERT_TRUE(Actor->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
	Parent->SetActorLocation(FVector(100.0f, 1000.0f, 0.0f));
	EXPECT_NEAR(FirstBlockX(World), 280.0f, 0.01f);
	Actor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	Parent->SetActorLocation(FVector(600.0f, 1000.0f, 0.0f));
	// Unchanged at 280: once detached, the parent's move to 600 must not drag the body along.
	EXPECT_NEAR(FirstBlockX(World), 280.0f, 0.01f);

	// Attaching that snaps to the parent moves the body there.
	ASSERT_TRUE(Actor->AttachToActor(Parent, FAttachmentTransformRules::SnapToTargetNotIncludingScale));
	// The snap drops the old offset, so the box sits at the parent's (600, 1000, 0). The line at Y
	// = 0 is empty and the one at Y = 1000 meets the face at 600 - 20 = 580. Checking both shows
	// that the body moved and left nothing behind.
	EXPECT_EQ(FirstBlockX(World), -1.0f);
	EXPECT_NEAR(FirstBlockX(World, 1000.0f), 580.0f, 0.01f);
}

TEST_F(ComponentCollisionTest, MeshShapesComeFromItsSimpleCollision)
{
	ACollisionTestMeshActor* Actor = SpawnNamed<ACollisionTestMeshActor>(TEXT("Mesh"), FVector(400.0f, 0.0f, 0.0f));
	UStaticMeshComponent* Mesh = Actor->Mesh;
	EXPECT_EQ(FirstBlockX(World), -1.0f) << "no mesh, no body";

	Mesh->SetStaticMesh(MakeSphereMesh(30.0f));
	EXPECT_NEAR(FirstBlockX(World), 370.0f, 0.01f);

	// Every element counts: a sphere, a box offset along X and an upright capsule.
	UStaticMesh* Compound = NewObject<UStaticMesh>();
	// Each element goes into an array of its own, so adding the capsule can't invalidate the
	// reference to the box.
	Compound->AggGeom.SphereElems.AddDefaulted_GetRef().Radius = 5.0f;
	FKBoxElem& Box = Compound->AggGeom.BoxElems.AddDefaulted_GetRef();
	Box.Center = FVector(-100.0f, 0.0f, 0.0f);
	// Box elements take full edge lengths, unlike the half sizes given to AddBox: 20 here means 10
	// to each side.
	Box.X = Box.Y = Box.Z = 20.0f;
	FKSphylElem& Capsule = Compound->AggGeom.SphylElems.AddDefaulted_GetRef();
	Capsule.Center = FVector(0.0f, 0.0f, 200.0f);
	Capsule.Radius = 10.0f;
	// Length is the straight part alone. Around Z = 200 that covers 180 to 220, and the caps of
	// radius 10 extend the capsule to 170 and 230.
	Capsule.Length = 40.0f;
	// The compound is complete before it is assigned, so the body is built from all three
	// elements.
	Mesh->SetStaticMesh(Compound);
	// The offset box comes first: 400 - 100 - 10 = 290. The sphere alone would give 395. At Z =
	// 215 the line crosses the capsule's straight part at 400 - 10 = 390, and Z = 235 passes above
	// its top at 230.
	EXPECT_NEAR(FirstBlockX(World), 290.0f, 0.01f);
	EXPECT_NEAR(FirstBlockX(World, 0.0f, 215.0f), 390.0f, 0.01f);
	EXPECT_EQ(FirstBlockX(World, 0.0f, 235.0f), -1.0f);

	// A mesh without simple collision has no body.
	Mesh->SetStaticMesh(NewObject<UStaticMesh>());
	EXPECT_EQ(FirstBlockX(World), -1.0f);
	Mesh->SetStaticMesh(nullptr);
	EXPECT_EQ(FirstBlockX(World), -1.0f);
}

TEST_F(ComponentCollisionTest, InstancedMeshHasABodyPerInstance)
{
	ACollisionTestInstancedActor* Actor = SpawnNamed<ACollisionTestInstancedActor>(TEXT("Instances"), FVector::ZeroVector);
	UInstancedStaticMeshComponent* Instances = Actor->Instances;
	// Added before there is a mesh, so this instance can only get its body when SetStaticMesh
	// runs. The next two are added with the mesh in place, which covers both orders.
	Instances->AddInstance(FTransform(FVector(600.0f, 0.0f, 0.0f)));
	Instances->SetStaticMesh(MakeBoxMesh(FVector(20.0f)));
	Instances->AddInstance(FTransform(FVector(200.0f, 0.0f, 0.0f)));
	Instances->AddInstance(FTransform(FVector(400.0f, 0.0f, 0.0f)));
	// Indices follow the adding order, 0 at 600, 1 at 200 and 2 at 400, so by distance they read
	// 1, 2, 0.
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{1, 2, 0}));

	// Moving an instance keeps its index. Number 1 is now farthest at 800, behind 2 at 400 and 0
	// at 600.
	Instances->UpdateInstanceTransform(1, FTransform(FVector(800.0f, 0.0f, 0.0f)));
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{2, 0, 1}));

	// Instances sit relative to the component.
	Actor->SetActorLocation(FVector(-500.0f, 0.0f, 0.0f));
	// Instance 2 is nearest, at 400 - 500 = -100, so its face is at -120.
	EXPECT_NEAR(FirstBlockX(World), -120.0f, 0.01f);
	Actor->SetActorLocation(FVector(0.0f, 300.0f, 0.0f));
	EXPECT_TRUE(InstancesAlongX(World).IsEmpty());
	Actor->SetActorLocation(FVector::ZeroVector);

	Instances->ClearInstances();
	EXPECT_TRUE(InstancesAlongX(World).IsEmpty());
	Instances->AddInstance(FTransform(FVector(100.0f, 0.0f, 0.0f)));
	// Numbering starts again at 0 after a clear, and no body from before it is left on the line.
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{0}));
}

TEST_F(ComponentCollisionTest, InstancesAddedWhileCollisionIsOffGetBodiesWhenItComesBack)
{
	// Instances skip body work while nothing can collide; every switch back must give them bodies.
	ACollisionTestInstancedActor* Actor = SpawnNamed<ACollisionTestInstancedActor>(TEXT("Instances"), FVector::ZeroVector);
	UInstancedStaticMeshComponent* Instances = Actor->Instances;
	Instances->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Instances->SetStaticMesh(MakeBoxMesh(FVector(20.0f)));
	Instances->AddInstance(FTransform(FVector(600.0f, 0.0f, 0.0f)));
	Instances->AddInstance(FTransform(FVector(200.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(InstancesAlongX(World).IsEmpty());
	// Changes a transform while no body exists. The later rebuild must use 400, not the 600 the
	// instance was added with; both would sort after instance 1, so the order alone proves only
	// that the body is there.
	Instances->UpdateInstanceTransform(0, FTransform(FVector(400.0f, 0.0f, 0.0f)));
	Instances->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{1, 0}));

	// The second switch is the actor's own flag, which overrides the component's setting without
	// changing it. Instance 2 is added at 100 meanwhile and must lead the list afterwards.
	Actor->SetActorEnableCollision(false);
	EXPECT_TRUE(InstancesAlongX(World).IsEmpty());
	Instances->AddInstance(FTransform(FVector(100.0f, 0.0f, 0.0f)));
	Actor->SetActorEnableCollision(true);
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{2, 1, 0}));

	// The third switch is the profile. No instance is added here, so the same three must return
	// unchanged.
	Instances->SetCollisionProfileName(FName(TEXT("NoCollision")));
	EXPECT_TRUE(InstancesAlongX(World).IsEmpty());
	Instances->SetCollisionProfileName(FName(TEXT("BlockAll")));
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{2, 1, 0}));

	// The last switch is the mesh itself. The instances outlive its removal, and number 3, added
	// at 300 without one, falls between 1 at 200 and 0 at 400 once a mesh is back.
	Instances->SetStaticMesh(nullptr);
	EXPECT_TRUE(InstancesAlongX(World).IsEmpty());
	Instances->AddInstance(FTransform(FVector(300.0f, 0.0f, 0.0f)));
	Instances->SetStaticMesh(MakeBoxMesh(FVector(20.0f)));
	EXPECT_EQ(InstancesAlongX(World), (TArray<int32>{2, 1, 3, 0}));
}

TEST_F(ComponentCollisionTest, PreAllocatingInstancesIgnoresCountsItCannotHold)
{
	ACollisionTestInstancedActor* Actor = SpawnNamed<ACollisionTestInstancedActor>(TEXT("Instances"), FVector::ZeroVector);
	UInstancedStaticMeshComponent* Instances = Actor->Instances;
	Instances->AddInstance(FTransform(FVector(100.0f, 0.0f, 0.0f)));
	// With one instance present, adding the largest int32 to the count would overflow. Zero and
	// negative counts ask for nothing. None of the three may crash or disturb the existing
	// instance.
	for (const int32 Count : {0, -5, std::numeric_limits<int32>::max()})
	{
		Instances->PreAllocateInstancesMemory(Count);
	}
	Instances->PreAllocateInstancesMemory(100);
	EXPECT_EQ(Instances->GetInstanceCount(), 1);
	// The count is on top of what is there: 1 + 100 = 101. Only capacity grows, so the instance
	// count above stays 1.
	EXPECT_GE(Instances->PerInstanceSMData.Max(), 101);
}

TEST_F(ComponentCollisionTest, CapsuleComponentIsItsCapsule)
{
	ACollisionTestCapsuleActor* Actor = SpawnNamed<ACollisionTestCapsuleActor>(TEXT("Capsule"), FVector(400.0f, 0.0f, 0.0f));
	// Radius 30 and half height 100, caps included, so the straight part ends 70 from the centre.
	Actor->Capsule->SetCapsuleSize(30.0f, 100.0f);
	EXPECT_NEAR(FirstBlockX(World), 370.0f, 0.05f);
	// Past the straight part, within the cap.
	EXPECT_NEAR(FirstBlockX(World, 0.0f, 85.0f), 400.0f - FMath::Sqrt(30.0f * 30.0f - 15.0f * 15.0f), 0.05f);
	// Z = 105 lies above the top at 100, so the half height must already contain the cap.
	EXPECT_EQ(FirstBlockX(World, 0.0f, 105.0f), -1.0f);

	// Scaled, the capsule grows by its smallest axis.
	Actor->SetActorScale3D(FVector(2.0f, 2.0f, 3.0f));
	// The factor is 2, giving radius 60 and half height 200 with the straight part ending at 140.
	// Z = 190 is 50 into the cap. Were the height scaled by 3 instead, that line would still meet
	// the straight part at 340.
	EXPECT_NEAR(FirstBlockX(World), 340.0f, 0.05f);
	EXPECT_NEAR(FirstBlockX(World, 0.0f, 190.0f), 400.0f - FMath::Sqrt(60.0f * 60.0f - 50.0f * 50.0f), 0.05f);
}

TEST_F(ComponentCollisionTest, DestroyedActorsLeaveTheScene)
{
	UStaticMeshComponent* Box = AddBox(TEXT("Box"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
	Box->GetOwner()->Destroy();
	// Checked before garbage collection as well as after: destroying the actor must take its body
	// out at once, not when its memory is freed.
	EXPECT_EQ(FirstBlockX(World), -1.0f);
	CollectGarbage();
	EXPECT_EQ(FirstBlockX(World), -1.0f);

	AddBox(TEXT("Other"), FVector(300.0f, 0.0f, 0.0f), FVector(20.0f));
	EXPECT_NEAR(FirstBlockX(World), 280.0f, 0.01f);
}

TEST_F(ComponentCollisionTest, OnlyRegisteredComponentsTakePart)
{
	ACollisionTestMeshActor* Actor = SpawnNamed<ACollisionTestMeshActor>(TEXT("Owner"), FVector(1000.0f, 1000.0f, 0.0f));
	UStaticMeshComponent* Late = NewObject<UStaticMeshComponent>(Actor, TEXT("Late"));
	Late->SetStaticMesh(MakeBoxMesh(FVector(20.0f)));
	// Placed while unregistered and not attached to the owner's root, so registration must build
	// the body at this location, not at the owner's (1000, 1000, 0).
	Late->SetWorldLocation(FVector(400.0f, 0.0f, 0.0f));
	EXPECT_EQ(FirstBlockX(World), -1.0f);
	EXPECT_FALSE(Late->IsPhysicsStateCreated());

	Late->RegisterComponent();
	EXPECT_TRUE(Late->IsPhysicsStateCreated());
	EXPECT_NEAR(FirstBlockX(World), 380.0f, 0.01f);

	Late->UnregisterComponent();
	EXPECT_FALSE(Late->IsPhysicsStateCreated());
	EXPECT_EQ(FirstBlockX(World), -1.0f);
}

TEST_F(ComponentCollisionTest, EachWorldHasItsOwnScene)
{
	AddBox(TEXT("Box"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
	FTestWorld Other;
	EXPECT_NE(Other->GetPhysicsScene(), World->GetPhysicsScene());
	// The same line in the second world is empty although the first has a box on it, so traces
	// can't reach across scenes.
	EXPECT_EQ(FirstBlockX(Other), -1.0f);
	EXPECT_NEAR(FirstBlockX(World), 380.0f, 0.01f);
}

TEST_F(ComponentCollisionTest, DefaultSettingsPerComponentClass)
{
	// One row per component class. The name only serves SCOPED_TRACE, which adds it to failure
	// messages so that a failing row can be told apart.
	struct FExpected
	{
		const char* Name;
		UPrimitiveComponent* Component;
		const TCHAR* Profile;
		ECollisionEnabled::Type Enabled;
		ECollisionChannel ObjectType;
		ECollisionResponse Visibility;
	};
	ACollisionTestMeshActor* MeshActor = SpawnNamed<ACollisionTestMeshActor>(TEXT("MeshActor"), FVector::ZeroVector);
	ACollisionTestInstancedActor* InstancedActor = SpawnNamed<ACollisionTestInstancedActor>(TEXT("InstancedActor"), FVector::ZeroVector);
	ACollisionTestCapsuleActor* CapsuleActor = SpawnNamed<ACollisionTestCapsuleActor>(TEXT("CapsuleActor"), FVector::ZeroVector);
	ACharacter* Character = SpawnNamed<ACharacter>(TEXT("Character"), FVector::ZeroVector);
	// Stops the test here on a failed spawn, since the table below calls through this pointer.
	ASSERT_NE(Character, nullptr);
	// Never registered: the settings checked come from construction, so no body is needed.
	UBillboardComponent* Billboard = NewObject<UBillboardComponent>(MeshActor);

	// The responses are read even where collision is off: the billboard still answers Block to
	// visibility, because the enabled state is separate from the responses. The character's
	// capsule ignores visibility while its mesh blocks it, so such a trace meets the mesh.
	const FExpected Cases[] = {
		{"static mesh", MeshActor->Mesh, TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
		{"instanced static mesh", InstancedActor->Instances, TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
		{"capsule", CapsuleActor->Capsule, TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
		{"character capsule", Character->GetCapsuleComponent(), TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Ignore},
		{"character mesh", Character->GetMesh(), TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Block},
		{"billboard", Billboard, TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Block},
	};
	for (const FExpected& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_NE(Case.Component, nullptr);
		EXPECT_EQ(Case.Component->GetCollisionProfileName(), FName(Case.Profile));
		EXPECT_EQ(Case.Component->GetCollisionEnabled(), Case.Enabled);
		EXPECT_EQ(Case.Component->GetCollisionObjectType(), Case.ObjectType);
		EXPECT_EQ(Case.Component->GetCollisionResponseToChannel(ECC_Visibility), Case.Visibility);
	}
}

TEST_F(ComponentCollisionTest, ProfileNamesAndCustomSettings)
{
	UStaticMeshComponent* Box = AddBox(TEXT("Box"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f), TEXT("Trigger"));
	EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("Trigger")));
	EXPECT_EQ(Box->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
	EXPECT_EQ(Box->GetCollisionObjectType(), ECC_WorldDynamic);
	EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Camera), ECR_Overlap);
	EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);

	// "Custom" keeps the settings as the component's own.
	Box->SetCollisionProfileName(FName(TEXT("Custom")));
	EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("Custom")));
	EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Camera), ECR_Overlap);

	// An unknown name is kept as the name, the settings stay.
	Box->SetCollisionProfileName(FName(TEXT("MadeUp")));
	EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("MadeUp")));
	// Still the value from the Trigger preset, which shows that the unknown name changed nothing
	// but the name.
	EXPECT_EQ(Box->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);

	// Presets are found whatever the case.
	Box->SetCollisionProfileName(FName(TEXT("blockall")));
	EXPECT_EQ(Box->GetCollisionObjectType(), ECC_WorldStatic);
	EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
	// The live body follows the preset: as a trigger it only overlapped the camera channel, and
	// now it blocks at 400 - 20 = 380.
	EXPECT_NEAR(FirstBlockX(World), 380.0f, 0.01f);

	// A response of its own makes the settings custom.
	Box->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
	EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("Custom")));
	// FirstBlockX traces the camera channel, the one just set to ignore, so the change must have
	// reached the body too.
	EXPECT_EQ(FirstBlockX(World), -1.0f);

	// An object type beyond the channels is refused.
	Box->SetCollisionObjectType(ECC_MAX);
	// Keeps the type that the BlockAll preset set above.
	EXPECT_EQ(Box->GetCollisionObjectType(), ECC_WorldStatic);
}
