// USkinnedMeshComponent: a primitive that shows a skeletal mesh asset and knows its bones and
// sockets by name. The stand-in has no animation: bones sit in the mesh's reference pose.
//
// GetSocketTransform takes a socket first, then a bone of that name; any other name (or no mesh)
// gives the component's own transform, as every scene component does.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"

#include "SkinnedMeshComponent.generated.h"

class USkeletalMesh;
struct FSkeletalMeshSocketInfo;

// When animation runs while nothing renders the mesh. Stored: the stand-in renders nothing and
// its bones are always current.
UENUM()
enum class EVisibilityBasedAnimTickOption : uint8
{
	AlwaysTickPoseAndRefreshBones,
	AlwaysTickPose,
	OnlyTickMontagesWhenNotRendered,
	OnlyTickPoseWhenRendered,
};

UCLASS(abstract)
class ENGINE_API USkinnedMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	USkinnedMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Mesh)
	USkeletalMesh* SkeletalMesh = nullptr;

	// Stored only.
	UPROPERTY(EditAnywhere, AdvancedDisplay, BlueprintReadWrite, Category = Optimization)
	bool bEnableUpdateRateOptimizations = false;

	UPROPERTY(EditAnywhere, AdvancedDisplay, BlueprintReadWrite, Category = Optimization)
	EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;

	// Components attached to its sockets and bones follow the new mesh.
	UFUNCTION(BlueprintCallable, Category = "Components|SkinnedMesh")
	virtual void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);

	UFUNCTION(BlueprintCallable, Category = "Components|SkinnedMesh")
	int32 GetNumBones() const;
	// INDEX_NONE without a mesh or such a bone.
	UFUNCTION(BlueprintCallable, Category = "Components|SkinnedMesh")
	int32 GetBoneIndex(FName BoneName) const;
	// None for an invalid index.
	UFUNCTION(BlueprintCallable, Category = "Components|SkinnedMesh")
	FName GetBoneName(int32 BoneIndex) const;
	// The bone's world transform; the component's for an invalid index.
	FTransform GetBoneTransform(int32 BoneIndex) const;

	// A socket, or a bone, of that name.
	virtual bool DoesSocketExist(FName InSocketName) const override;
	virtual bool HasAnySockets() const override;
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const override;

private:
	// The socket's or bone's transform in the mesh's space; false when the name is neither.
	bool GetComponentSpaceSocketTransform(FName InSocketName, FTransform& OutTransform, FTransform* OutParentBoneSpace) const;
	// Brings whatever is attached to sockets and bones up to date.
	void RefreshAttachedTransforms();
};
