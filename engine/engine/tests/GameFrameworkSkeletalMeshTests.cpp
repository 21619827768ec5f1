// Bones and sockets of skeletal meshes.
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "GameFramework/Character.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestWorld;

namespace
{
// Checks how bone and socket names turn into transforms, from the mesh's reference pose up to
// world space. MakeMesh builds a chain of three bones with one socket, and the fixture puts it on
// a character that is both moved and turned, so a mistake in the order of transforms shows in the
// numbers. A lookup goes from the socket to its bone, up through the parents and then through the
// component's transform. The last tests cover a component without a mesh, refused additions and
// bone lists written directly.
constexpr float Tolerance = 1e-3f;

// root at the origin; spine_03 100 up; hand_r 50 along Y of the spine, turned 90 degrees of yaw;
// the socket "weapon" 10 along the hand's X (so along the mesh's -X... see the cases).
USkeletalMesh* MakeMesh()
{
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	// Parents come first, because AddBone refuses a parent name that the mesh doesn't have yet.
	Mesh->AddBone(TEXT("root"), NAME_None, FTransform::Identity);
	Mesh->AddBone(TEXT("spine_03"), TEXT("root"), FTransform(FVector(0.0f, 0.0f, 100.0f)));
	Mesh->AddBone(TEXT("hand_r"), TEXT("spine_03"), FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(0.0f, 50.0f, 0.0f)));
	// In mesh space the hand's yaw of 90 turns (10, 0, 0) into (0, 10, 0), and adding the hand's
	// place (0, 50, 100) gives (0, 60, 100).
	Mesh->AddSocket(TEXT("weapon"), TEXT("hand_r"), FTransform(FVector(10.0f, 0.0f, 0.0f)));
	return Mesh;
}

class FMeshActorFixture : public testing::Test
{
protected:
	FTestWorld World;
	ACharacter* Character = nullptr;
	USkeletalMeshComponent* Mesh = nullptr;

	void SetUp() override
	{
		// The character stands at (1000, 0, 0) facing +Y (yaw 90).
		Character = World.Spawn<ACharacter>(FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(1000.0f, 0.0f, 0.0f)));
		ASSERT_NE(Character, nullptr);
		Mesh = Character->GetMesh();
		Mesh->SetSkeletalMesh(MakeMesh());
	}
};
}

struct FSocketCase
{
	const char* Name;
	const TCHAR* SocketName;
	// Also picks the expected component-space result: a missing name must give zero there.
	bool bExists;
	// In the mesh's own space (the character adds its place and facing).
	FVector ExpectedComponentSpace;
};

class SkeletalSockets : public FMeshActorFixture, public testing::WithParamInterface<FSocketCase>
{
};

TEST_P(SkeletalSockets, GiveBonesAndSocketsByName)
{
	const FSocketCase& Case = GetParam();
	const FName SocketName(Case.SocketName);

	EXPECT_EQ(Mesh->DoesSocketExist(SocketName), Case.bExists);
	// Derived from the component's own transform, so the rows don't depend on where the fixture
	// puts the character. For a missing name the zero vector becomes the component's location.
	const FVector ExpectedWorld = Mesh->GetComponentTransform().TransformPosition(Case.ExpectedComponentSpace);
	EXPECT_TRUE(Mesh->GetSocketLocation(SocketName).Equals(ExpectedWorld, Tolerance)) << *Mesh->GetSocketLocation(SocketName).ToString();
	EXPECT_TRUE(Mesh->GetSocketTransform(SocketName, RTS_Component).GetLocation().Equals(Case.bExists ? Case.ExpectedComponentSpace : FVector::ZeroVector, Tolerance));
}

INSTANTIATE_TEST_SUITE_P(GameFramework, SkeletalSockets,
	testing::Values(
		FSocketCase{"RootBone", TEXT("root"), true, FVector(0.0f, 0.0f, 0.0f)},
		FSocketCase{"ChildBone", TEXT("spine_03"), true, FVector(0.0f, 0.0f, 100.0f)},
		FSocketCase{"GrandchildBone", TEXT("hand_r"), true, FVector(0.0f, 50.0f, 100.0f)},
		// 10 along the hand's X, which the hand's yaw of 90 turns to the mesh's Y.
		FSocketCase{"Socket", TEXT("weapon"), true, FVector(0.0f, 60.0f, 100.0f)},
		FSocketCase{"NamesIgnoreCase", TEXT("HAND_R"), true, FVector(0.0f, 50.0f, 100.0f)},
		// A missing name gives the component's own location.
		FSocketCase{"MissingName", TEXT("foot_l"), false, FVector(0.0f, 0.0f, 0.0f)},
		FSocketCase{"NoName", TEXT(""), false, FVector(0.0f, 0.0f, 0.0f)}),
	[](const testing::TestParamInfo<FSocketCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FMeshActorFixture, SocketsFollowTheCharacter)
{
	// Facing +Y, the mesh's Y points along the world's -X.
	EXPECT_TRUE(Mesh->GetSocketLocation(TEXT("weapon")).Equals(FVector(940.0f, 0.0f, 100.0f), Tolerance)) << *Mesh->GetSocketLocation(TEXT("weapon")).ToString();
	// The hand's yaw of 90 adds to the character's 90. The expected value is normalized because
	// 180 and -180 are the same facing.
	EXPECT_TRUE(Mesh->GetSocketRotation(TEXT("weapon")).Equals(FRotator(0.0f, 180.0f, 0.0f).GetNormalized(), Tolerance)) << *Mesh->GetSocketRotation(TEXT("weapon")).ToString();

	Character->SetActorLocation(FVector(0.0f, 0.0f, 500.0f));

	// The facing is unchanged, so the socket's offset from the character is still (-60, 0, 100).
	EXPECT_TRUE(Mesh->GetSocketLocation(TEXT("weapon")).Equals(FVector(-60.0f, 0.0f, 600.0f), Tolerance)) << *Mesh->GetSocketLocation(TEXT("weapon")).ToString();
}

TEST_F(FMeshActorFixture, AttachedComponentsFollowSocketsAndNewMeshes)
{
	USceneComponent* Held = NewObject<USceneComponent>(Character);
	Held->RegisterComponent();
	ASSERT_TRUE(Held->AttachToComponent(Mesh, FAttachmentTransformRules::SnapToTargetNotIncludingScale, TEXT("weapon")));
	// Snapping discards the component's own offset, so it must sit exactly on the socket.
	EXPECT_TRUE(Held->GetComponentLocation().Equals(Mesh->GetSocketLocation(TEXT("weapon")), Tolerance));

	USkeletalMesh* Other = NewObject<USkeletalMesh>();
	Other->AddBone(TEXT("root"), NAME_None, FTransform::Identity);
	Other->AddSocket(TEXT("weapon"), TEXT("root"), FTransform(FVector(0.0f, 0.0f, 20.0f)));
	// The component stays attached by socket name. Swapping the mesh must look the name up again
	// and move the child at once, here to 20 above the root at (1000, 0, 0), with no tick or new
	// attachment.
	Mesh->SetSkeletalMesh(Other);

	EXPECT_TRUE(Held->GetComponentLocation().Equals(FVector(1000.0f, 0.0f, 20.0f), Tolerance)) << *Held->GetComponentLocation().ToString();
}

TEST_F(FMeshActorFixture, BonesByIndexAndName)
{
	EXPECT_EQ(Mesh->GetNumBones(), 3);
	EXPECT_EQ(Mesh->GetBoneIndex(TEXT("spine_03")), 1);
	// A socket is not a bone, so its name has no bone index although DoesSocketExist accepts it.
	EXPECT_EQ(Mesh->GetBoneIndex(TEXT("weapon")), INDEX_NONE);
	EXPECT_EQ(Mesh->GetBoneName(2), FName(TEXT("hand_r")));
	// An index past the last bone gives no name instead of failing.
	EXPECT_EQ(Mesh->GetBoneName(7), NAME_None);
	// Both calls answer in world space, so index and name must lead to the same place.
	EXPECT_TRUE(Mesh->GetBoneTransform(1).GetLocation().Equals(Mesh->GetSocketLocation(TEXT("spine_03")), Tolerance));
	EXPECT_TRUE(Mesh->HasAnySockets());
}

TEST(GameFrameworkSkeletalMesh, WithoutMeshEveryNameIsTheComponent)
{
	FTestWorld World;
	ACharacter* Character = World.Spawn<ACharacter>(FTransform(FVector(5.0f, 6.0f, 7.0f)));
	USkeletalMeshComponent* Mesh = Character->GetMesh();

	EXPECT_FALSE(Mesh->DoesSocketExist(TEXT("hand_r")));
	EXPECT_FALSE(Mesh->HasAnySockets());
	EXPECT_EQ(Mesh->GetNumBones(), 0);
	// With no mesh to search, the lookup falls back to the component's location, which is where
	// the character was spawned.
	EXPECT_TRUE(Mesh->GetSocketLocation(TEXT("hand_r")).Equals(FVector(5.0f, 6.0f, 7.0f)));
}

TEST(GameFrameworkSkeletalMesh, RefusesBadBonesAndSockets)
{
	USkeletalMesh* Mesh = MakeMesh();

	EXPECT_EQ(Mesh->AddBone(NAME_None, NAME_None, FTransform::Identity), INDEX_NONE);
	// Names compare without regard to case, so this is a duplicate of spine_03.
	EXPECT_EQ(Mesh->AddBone(TEXT("Spine_03"), TEXT("root"), FTransform::Identity), INDEX_NONE);
	EXPECT_EQ(Mesh->AddBone(TEXT("foot_l"), TEXT("pelvis"), FTransform::Identity), INDEX_NONE);
	EXPECT_FALSE(Mesh->AddSocket(NAME_None, TEXT("root"), FTransform::Identity));
	EXPECT_FALSE(Mesh->AddSocket(TEXT("weapon"), TEXT("root"), FTransform::Identity));
	EXPECT_FALSE(Mesh->AddSocket(TEXT("shield"), TEXT("hand_l"), FTransform::Identity));
	// The counts from MakeMesh must be unchanged: a refused call may not leave a partial entry
	// behind.
	EXPECT_EQ(Mesh->GetNumBones(), 3);
	EXPECT_EQ(Mesh->Sockets.Num(), 1);
}

TEST(GameFrameworkSkeletalMesh, ParentListedLaterCountsAsRoot)
{
	// As content may write it: the child before its parent, and two bones naming each other.
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
	// Writing to the array directly passes by the checks of AddBone. This reference must be
	// finished with before the next element is added, since growth can move the array's elements.
	FSkeletalMeshBoneInfo& A = Mesh->Bones.AddDefaulted_GetRef();
	A.Name = TEXT("a");
	A.ParentName = TEXT("b");
	A.Location = FVector(1.0f, 0.0f, 0.0f);
	FSkeletalMeshBoneInfo& B = Mesh->Bones.AddDefaulted_GetRef();
	B.Name = TEXT("b");
	B.ParentName = TEXT("a");
	B.Location = FVector(0.0f, 2.0f, 0.0f);

	// A parent counts just when it is listed earlier. Bone 0 names bone 1, which comes later, so
	// it becomes a root; this also breaks the loop between the two, and walking up the parents
	// always ends.
	EXPECT_EQ(Mesh->GetParentIndex(0), INDEX_NONE);
	EXPECT_EQ(Mesh->GetParentIndex(1), 0);
	EXPECT_TRUE(Mesh->GetRefPoseComponentSpaceTransform(0).GetLocation().Equals(FVector(1.0f, 0.0f, 0.0f)));
	// Bone 1 adds its (0, 2, 0) to its parent's (1, 0, 0).
	EXPECT_TRUE(Mesh->GetRefPoseComponentSpaceTransform(1).GetLocation().Equals(FVector(1.0f, 2.0f, 0.0f)));
	// An index outside the list gives the identity transform.
	EXPECT_TRUE(Mesh->GetRefPoseComponentSpaceTransform(5).Equals(FTransform::Identity));
}
