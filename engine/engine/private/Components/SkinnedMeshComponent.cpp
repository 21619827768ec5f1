/*
 * Answers bone and socket queries from the reference pose of the assigned skeletal mesh; no
 * animated pose enters the results. GetComponentSpaceSocketTransform is the shared lookup:
 * GetSocketTransform converts its result to the requested space, while DoesSocketExist keeps only
 * its success flag. Changing the mesh also refreshes attached components, whose world transforms
 * depend on these lookups.
 */
#include "Components/SkinnedMeshComponent.h"

#include "Engine/SkeletalMesh.h"
#include "GameFramework/Actor.h"

USkinnedMeshComponent::USkinnedMeshComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void USkinnedMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool)
{
	if (NewMesh == SkeletalMesh)
	{
		return;
	}
	SkeletalMesh = NewMesh;
	// Must follow the assignment, as the refresh reads the sockets through the new mesh.
	RefreshAttachedTransforms();
}

void USkinnedMeshComponent::RefreshAttachedTransforms()
{
	// Setting the same relative transform recomputes the world transforms below this component,
	// which read the sockets afresh.
	SetRelativeTransform(GetRelativeTransform());
}

int32 USkinnedMeshComponent::GetNumBones() const
{
	return SkeletalMesh != nullptr ? SkeletalMesh->GetNumBones() : 0;
}

int32 USkinnedMeshComponent::GetBoneIndex(FName BoneName) const
{
	return SkeletalMesh != nullptr ? SkeletalMesh->FindBoneIndex(BoneName) : INDEX_NONE;
}

FName USkinnedMeshComponent::GetBoneName(int32 BoneIndex) const
{
	if (SkeletalMesh == nullptr || !SkeletalMesh->Bones.IsValidIndex(BoneIndex))
	{
		return NAME_None;
	}
	return SkeletalMesh->Bones[BoneIndex].Name;
}

FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
	if (SkeletalMesh == nullptr || !SkeletalMesh->Bones.IsValidIndex(BoneIndex))
	{
		// An index the mesh does not have yields the component's own world transform, not
		// identity.
		return GetComponentTransform();
	}
	// Transforms apply left to right: bone to component, then component to world.
	return SkeletalMesh->GetRefPoseComponentSpaceTransform(BoneIndex) * GetComponentTransform();
}

bool USkinnedMeshComponent::GetComponentSpaceSocketTransform(FName InSocketName, FTransform& OutTransform, FTransform* OutParentBoneSpace) const
{
	if (SkeletalMesh == nullptr || InSocketName.IsNone())
	{
		return false;
	}
	if (const FSkeletalMeshSocketInfo* Socket = SkeletalMesh->FindSocket(InSocketName))
	{
		const FTransform Relative = Socket->GetRelativeTransform();
		const int32 BoneIndex = SkeletalMesh->FindBoneIndex(Socket->BoneName);
		// A socket whose bone is not found is placed relative to the component itself. With no
		// rotation or scale, a socket at (10, 0, 0) on a bone at (0, 0, 50) gives (10, 0, 50).
		OutTransform = BoneIndex != INDEX_NONE ? Relative * SkeletalMesh->GetRefPoseComponentSpaceTransform(BoneIndex) : Relative;
		if (OutParentBoneSpace != nullptr)
		{
			*OutParentBoneSpace = Relative;
		}
		return true;
	}
	// No socket has this name, so a bone may answer to it; a socket therefore hides a bone of the
	// same name.
	const int32 BoneIndex = SkeletalMesh->FindBoneIndex(InSocketName);
	if (BoneIndex == INDEX_NONE)
	{
		return false;
	}
	OutTransform = SkeletalMesh->GetRefPoseComponentSpaceTransform(BoneIndex);
	// For a bone, parent space means its own parent bone; for a socket above, it means the bone
	// that carries it.
	if (OutParentBoneSpace != nullptr)
	{
		*OutParentBoneSpace = SkeletalMesh->Bones[BoneIndex].GetLocalTransform();
	}
	return true;
}

bool USkinnedMeshComponent::DoesSocketExist(FName InSocketName) const
{
	FTransform Unused;
	return GetComponentSpaceSocketTransform(InSocketName, Unused, nullptr);
}

bool USkinnedMeshComponent::HasAnySockets() const
{
	return SkeletalMesh != nullptr && (SkeletalMesh->Sockets.Num() > 0 || SkeletalMesh->Bones.Num() > 0);
}

FTransform USkinnedMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	FTransform ComponentSpace;
	FTransform ParentBoneSpace;
	if (!GetComponentSpaceSocketTransform(InSocketName, ComponentSpace, &ParentBoneSpace))
	{
		return Super::GetSocketTransform(InSocketName, TransformSpace);
	}
	switch (TransformSpace)
	{
	case RTS_Component:
		return ComponentSpace;
	case RTS_ParentBoneSpace:
		return ParentBoneSpace;
	case RTS_Actor:
	{
		const FTransform World = ComponentSpace * GetComponentTransform();
		// Without an owner there is no actor space to convert to, so the world transform is
		// returned.
		return GetOwner() != nullptr ? World.GetRelativeTransform(GetOwner()->GetActorTransform()) : World;
	}
	default:
		return ComponentSpace * GetComponentTransform();
	}
}
