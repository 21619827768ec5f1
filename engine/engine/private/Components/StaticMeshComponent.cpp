#include "Components/StaticMeshComponent.h"

#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"

UStaticMeshComponent::UStaticMeshComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// A movable mesh that blocks everything, as the engine's BlockAllDynamic profile sets it.
	BodyInstance.SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
	BodyInstance.SetObjectType(ECC_WorldDynamic);
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	// The bodies take the new mesh's simple collision.
	RecreatePhysicsState();
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	const int32 MeshSlots = StaticMesh != nullptr ? StaticMesh->GetStaticMaterials().Num() : 0;
	return FMath::Max(OverrideMaterials.Num(), MeshSlots);
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = Super::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return StaticMesh != nullptr ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}
