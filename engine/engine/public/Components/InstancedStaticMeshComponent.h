// UInstancedStaticMeshComponent: many copies of one static mesh, each with its own transform
// relative to the component. Its material slots are shared by all instances.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"

#include "InstancedStaticMeshComponent.generated.h"

struct FInstancedStaticMeshInstanceData
{
	FInstancedStaticMeshInstanceData() = default;
	explicit FInstancedStaticMeshInstanceData(const FTransform& InTransform)
		: Transform(InTransform)
	{
	}

	// Relative to the component, as given.
	FTransform Transform;
};

UCLASS(ClassGroup = Rendering, BlueprintType)
class ENGINE_API UInstancedStaticMeshComponent : public UStaticMeshComponent
{
	GENERATED_BODY()

public:
	UInstancedStaticMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Appends an instance (transform in component space) and returns its index. Inline and not
	// virtual: generators add instances by the hundred thousand, and each should cost little more
	// than writing its transform. The transform is taken by value, so it is copied before the
	// storage can move (it may lie in it) and can stay in the caller's registers.
	FORCEINLINE int32 AddInstance(const FTransform InstanceTransform)
	{
		if (PerInstanceSMData.GetSlack() == 0) [[unlikely]]
		{
			GrowInstanceStorage();
		}
		const int32 Index = PerInstanceSMData.Emplace(InstanceTransform);
		if (bInstancesHaveBodies) [[unlikely]]
		{
			UpdatePhysicsStateForItem(Index);
		}
		return Index;
	}
	// Makes room for AddedInstanceCount more instances, so that adding them does not regrow the
	// storage. No effect for a count <= 0 or one beyond what the instance array can index.
	void PreAllocateInstancesMemory(int32 AddedInstanceCount);
	// False for an index out of range (OutInstanceTransform untouched).
	bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;
	// False for an index out of range. With bWorldSpace the transform is given in world space and
	// stored relative to the component.
	virtual bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false, bool bMarkRenderStateDirty = false, bool bTeleport = false);
	virtual void ClearInstances();
	int32 GetInstanceCount() const { return PerInstanceSMData.Num(); }
	bool IsValidInstance(int32 InstanceIndex) const { return PerInstanceSMData.IsValidIndex(InstanceIndex); }

	TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;

private:
	// Out of line, so that adding with room to spare stays a few instructions.
	FORCENOINLINE void GrowInstanceStorage();

	// The collision glue (PrimitiveComponentCollision.cpp) keeps this: whether an instance gets a
	// body in the current physics state (a scene, collision on, a mesh with simple collision).
	// The answer is the same for every instance, so AddInstance need not ask per instance. While
	// it is false the component has no instance bodies.
	bool bInstancesHaveBodies = false;
	friend class UPrimitiveComponent;
};
