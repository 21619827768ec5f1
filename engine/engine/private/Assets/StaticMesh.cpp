#include "Engine/StaticMesh.h"

#include "Materials/MaterialInterface.h"

void UStaticMesh::CalculateExtendedBounds()
{
	FBoxSphereBounds Bounds = MeshBounds;
	// Without extensions the asset's own sphere stays: it may be tighter than one through the
	// box's corners.
	if (!PositiveBoundsExtension.IsZero() || !NegativeBoundsExtension.IsZero())
	{
		const FVector Min = Bounds.Origin - Bounds.BoxExtent - NegativeBoundsExtension;
		const FVector Max = Bounds.Origin + Bounds.BoxExtent + PositiveBoundsExtension;
		Bounds.Origin = (Min + Max) * 0.5f;
		Bounds.BoxExtent = (Max - Min) * 0.5f;
		Bounds.SphereRadius = Bounds.BoxExtent.Size();
	}
	ExtendedBounds = Bounds;
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface : nullptr;
}

void UStaticMesh::PostLoad()
{
	Super::PostLoad();
	CalculateExtendedBounds();
}
