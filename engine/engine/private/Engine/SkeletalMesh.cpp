/*
 * Stores a skeleton as a flat bone array whose parents are linked by name, plus sockets that name
 * the bone they sit on. AddBone accepts a bone only after its parent, and GetParentIndex searches
 * only earlier entries. Component-space poses are composed from local transforms on each request,
 * so a changed bone shows up in the next query. The add methods use the lookups to refuse
 * duplicates and unknown bones.
 */
#include "Engine/SkeletalMesh.h"

#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

int32 USkeletalMesh::FindBoneIndex(FName BoneName) const
{
	if (BoneName.IsNone())
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Bones.Num(); ++Index)
	{
		if (Bones[Index].Name == BoneName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

const FSkeletalMeshSocketInfo* USkeletalMesh::FindSocket(FName SocketName) const
{
	if (SocketName.IsNone())
	{
		return nullptr;
	}
	for (const FSkeletalMeshSocketInfo& Socket : Sockets)
	{
		if (Socket.SocketName == SocketName)
		{
			// Points into Sockets itself, which is why the loop takes references rather than
			// copies.
			return &Socket;
		}
	}
	return nullptr;
}

int32 USkeletalMesh::GetParentIndex(int32 BoneIndex) const
{
	if (!Bones.IsValidIndex(BoneIndex) || Bones[BoneIndex].ParentName.IsNone())
	{
		return INDEX_NONE;
	}
	// Only an earlier bone can be the parent, so no chain of parents can loop.
	for (int32 Index = 0; Index < BoneIndex; ++Index)
	{
		if (Bones[Index].Name == Bones[BoneIndex].ParentName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FTransform USkeletalMesh::GetRefPoseComponentSpaceTransform(int32 BoneIndex) const
{
	if (!Bones.IsValidIndex(BoneIndex))
	{
		return FTransform::Identity;
	}
	FTransform Result = Bones[BoneIndex].GetLocalTransform();
	for (int32 Parent = GetParentIndex(BoneIndex); Parent != INDEX_NONE; Parent = GetParentIndex(Parent))
	{
		// Each parent is applied on the right, taking the result one level up. Without rotation or
		// scale, bones with local Z 10, 20 and 30 from root to tip put the tip at 60.
		Result = Result * Bones[Parent].GetLocalTransform();
	}
	return Result;
}

int32 USkeletalMesh::AddBone(FName Name, FName ParentName, const FTransform& LocalTransform)
{
	if (Name.IsNone())
	{
		LogWarning(FString::Printf(TEXT("%s: a bone needs a name"), *GetName()));
		return INDEX_NONE;
	}
	if (FindBoneIndex(Name) != INDEX_NONE)
	{
		LogWarning(FString::Printf(TEXT("%s: there is a bone named %s already"), *GetName(), *Name.ToString()));
		return INDEX_NONE;
	}
	// Tested before the bone is added, so a bone that names itself as parent is refused too.
	if (!ParentName.IsNone() && FindBoneIndex(ParentName) == INDEX_NONE)
	{
		LogWarning(FString::Printf(TEXT("%s: bone %s: parent %s is not a bone (parents come first)"), *GetName(), *Name.ToString(), *ParentName.ToString()));
		return INDEX_NONE;
	}
	FSkeletalMeshBoneInfo& Bone = Bones.AddDefaulted_GetRef();
	Bone.Name = Name;
	Bone.ParentName = ParentName;
	Bone.Location = LocalTransform.GetLocation();
	Bone.Rotation = LocalTransform.Rotator();
	Bone.Scale = LocalTransform.GetScale3D();
	return Bones.Num() - 1;
}

bool USkeletalMesh::AddSocket(FName SocketName, FName BoneName, const FTransform& RelativeTransform)
{
	if (SocketName.IsNone())
	{
		LogWarning(FString::Printf(TEXT("%s: a socket needs a name"), *GetName()));
		return false;
	}
	if (FindSocket(SocketName) != nullptr)
	{
		LogWarning(FString::Printf(TEXT("%s: there is a socket named %s already"), *GetName(), *SocketName.ToString()));
		return false;
	}
	// NAME_None is refused here as well, since FindBoneIndex does not find it.
	if (FindBoneIndex(BoneName) == INDEX_NONE)
	{
		LogWarning(FString::Printf(TEXT("%s: socket %s: %s is not a bone"), *GetName(), *SocketName.ToString(), *BoneName.ToString()));
		return false;
	}
	// Growing the array can move its elements, so a pointer obtained from FindSocket must not be
	// kept across this call.
	FSkeletalMeshSocketInfo& Socket = Sockets.AddDefaulted_GetRef();
	Socket.SocketName = SocketName;
	Socket.BoneName = BoneName;
	Socket.RelativeLocation = RelativeTransform.GetLocation();
	Socket.RelativeRotation = RelativeTransform.Rotator();
	Socket.RelativeScale = RelativeTransform.GetScale3D();
	return true;
}
