/*
 * Looks up the surface type of a hit through its physical material; a hit without one yields
 * SurfaceType_Default.
 */
#include "Kismet/GameplayStatics.h"
#include "PhysicalMaterials/PhysicalMaterial.h"

TEnumAsByte<EPhysicalSurface> UGameplayStatics::GetSurfaceType(const FHitResult& Hit)
{
	return UPhysicalMaterial::DetermineSurfaceType(Hit.PhysMaterial.Get());
}
