/*
 * Pairs a box with a sphere around one shared origin, and transforms both straight from the matrix
 * axes instead of visiting the box's corners.
 */
#include "Math/BoxSphereBounds.h"

#include "Math/Matrix.h"
#include "Math/Transform.h"

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
	Box.GetCenterAndExtents(Origin, BoxExtent);
	// Half the box diagonal, so the sphere reaches the corners: extents (3, 4, 0) give 5.
	SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FMatrix& M) const
{
	const FVector XAxis = M.GetScaledAxis(EAxis::X);
	const FVector YAxis = M.GetScaledAxis(EAxis::Y);
	const FVector ZAxis = M.GetScaledAxis(EAxis::Z);

	FBoxSphereBounds Result;
	Result.Origin = M.TransformPosition(Origin);
	// Half size of the box around the transformed box: each axis's reach, summed per component.
	Result.BoxExtent = XAxis.GetAbs() * BoxExtent.X + YAxis.GetAbs() * BoxExtent.Y + ZAxis.GetAbs() * BoxExtent.Z;
	// The longest axis scales the radius: scales 1, 2 and 3 triple it.
	const float MaxAxisScale = FMath::Sqrt(FMath::Max(FMath::Max(XAxis.SizeSquared(), YAxis.SizeSquared()), ZAxis.SizeSquared()));
	Result.SphereRadius = SphereRadius * MaxAxisScale;
	return Result;
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& Transform) const
{
	return TransformBy(Transform.ToMatrixWithScale());
}
