// UInstancedStaticMeshComponent: many copies of one static mesh, each with its own transform
// relative to the component. Its material slots are shared by all instances.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"

#include "InstancedStaticMeshComponent.generated.h"

struct FInstancedStaticMeshInstanceData
{
	// Relative to the component, as given.
	FTransform Transform;
};

UCLASS(ClassGroup = Rendering, BlueprintType)
class ENGINE_API UInstancedStaticMeshComponent : public UStaticMeshComponent
{
	GENERATED_BODY()

public:
	UInstancedStaticMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Appends an instance (transform in component space) and returns its index.
	virtual int32 AddInstance(const FTransform& InstanceTransform);
	// False for an index out of range (OutInstanceTransform untouched).
	bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
	// False for an index out of range. With bWorldSpace the transform is given in world space and
	// stored relative to the component.
	virtual bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false, bool bMarkRenderStateDirty = false, bool bTeleport = false);
	virtual void ClearInstances();
	int32 GetInstanceCount() const { return PerInstanceSMData.Num(); }
	bool IsValidInstance(int32 InstanceIndex) const { return PerInstanceSMData.IsValidIndex(InstanceIndex); }

	TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;
};
