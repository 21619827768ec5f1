// USkeletalMesh: a mesh asset with a skeleton of named bones in a reference pose, and sockets
// fixed to bones. The stand-in has no geometry and no animation: bone and socket positions are
// those of the reference pose.
//
// Bones are listed parents first: a bone's parent must come earlier in the list; a bone whose
// parent is missing or comes later counts as a root (with a message from AddBone). Names compare
// as names do (without regard to case); a socket wins over a bone of the same name.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "SkeletalMesh.generated.h"

// A bone in the reference pose, relative to its parent (or to the mesh for a root).
USTRUCT(BlueprintType)
struct FSkeletalMeshBoneInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Bone)
	FName Name;

	// None for a root bone.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Bone)
	FName ParentName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Bone)
	FVector Location = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Bone)
	FRotator Rotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Bone)
	FVector Scale = FVector::OneVector;

	FTransform GetLocalTransform() const { return FTransform(Rotation, Location, Scale); }
};

// A named place fixed to a bone, relative to that bone.
USTRUCT(BlueprintType)
struct FSkeletalMeshSocketInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Socket)
	FName SocketName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Socket)
	FName BoneName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Socket)
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Socket)
	FRotator RelativeRotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Socket)
	FVector RelativeScale = FVector::OneVector;

	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
};

UCLASS(BlueprintType)
class ENGINE_API USkeletalMesh : public UObject
{
	GENERATED_BODY()

public:
	// The reference skeleton, parents first.
	UPROPERTY(EditAnywhere, Category = Skeleton)
	TArray<FSkeletalMeshBoneInfo> Bones;

	UPROPERTY(EditAnywhere, Category = Skeleton)
	TArray<FSkeletalMeshSocketInfo> Sockets;

	// Appends a bone under ParentName (None: a root). INDEX_NONE, with a message, for a None or
	// duplicate name, or a parent that is not a bone yet.
	int32 AddBone(FName Name, FName ParentName, const FTransform& LocalTransform);
	// False, with a message, for a None or duplicate name, or a bone that does not exist.
	bool AddSocket(FName SocketName, FName BoneName, const FTransform& RelativeTransform);

	int32 GetNumBones() const { return Bones.Num(); }
	// INDEX_NONE when there is no bone of that name.
	int32 FindBoneIndex(FName BoneName) const;
	// Null when there is no socket of that name.
	const FSkeletalMeshSocketInfo* FindSocket(FName SocketName) const;
	// The bone in the mesh's space in the reference pose; identity for an invalid index.
	FTransform GetRefPoseComponentSpaceTransform(int32 BoneIndex) const;
	// The parent's index; INDEX_NONE for a root (or a bone counted as one, see above).
	int32 GetParentIndex(int32 BoneIndex) const;
};
