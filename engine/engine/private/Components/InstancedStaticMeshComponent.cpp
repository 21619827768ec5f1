/*
 * Keeps an array of instance transforms relative to the component and, while bInstancesHaveBodies
 * is set, keeps the collision body of a changed instance in step with it.
 */
#include "Components/InstancedStaticMeshComponent.h"

#include <limits>

UInstancedStaticMeshComponent::UInstancedStaticMeshComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UInstancedStaticMeshComponent::GrowInstanceStorage()
{
	// Geometric, as an array grows when adding one at a time; the count stays within int32.
	const int64 Num = PerInstanceSMData.Num();
	// Adds half of the count, but at least 4: 2 grows to 6 and 100 to 150.
	PerInstanceSMData.Reserve(static_cast<int32>(FMath::Min<int64>(Num + FMath::Max<int64>(4, Num / 2), std::numeric_limits<int32>::max())));
}

void UInstancedStaticMeshComponent::PreAllocateInstancesMemory(int32 AddedInstanceCount)
{
	const int32 Existing = PerInstanceSMData.Num();
	// Compared by subtraction, since Existing + AddedInstanceCount could overflow.
	if (AddedInstanceCount > 0 && AddedInstanceCount <= std::numeric_limits<int32>::max() - Existing)
	{
		PerInstanceSMData.Reserve(Existing + AddedInstanceCount);
	}
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	const FTransform& Local = PerInstanceSMData[InstanceIndex].Transform;
	// The left transform applies first: instance to component, then component to world.
	OutInstanceTransform = bWorldSpace ? Local * GetComponentTransform() : Local;
	return true;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace, bool, bool)
{
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	PerInstanceSMData[InstanceIndex].Transform = bWorldSpace ? NewInstanceTransform.GetRelativeTransform(GetComponentTransform()) : NewInstanceTransform;
	if (bInstancesHaveBodies)
	{
		UpdatePhysicsStateForItem(InstanceIndex);
	}
	return true;
}

void UInstancedStaticMeshComponent::ClearInstances()
{
	PerInstanceSMData.Empty();
	// The array is already empty, so the old bodies are removed and none are made.
	RecreatePhysicsState();
}
