/*
 * Reads the surface type from a physical material, falling back to SurfaceType_Default when there
 * is no material.
 */
#include "PhysicalMaterials/PhysicalMaterial.h"

UPhysicalMaterial::UPhysicalMaterial(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

EPhysicalSurface UPhysicalMaterial::DetermineSurfaceType(const UPhysicalMaterial* PhysicalMaterial)
{
	return PhysicalMaterial != nullptr ? PhysicalMaterial->SurfaceType.GetValue() : SurfaceType_Default;
}
