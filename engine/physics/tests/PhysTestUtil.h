// Small builders for scenes in tests.
#pragma once

#include "Physics/PhysScene.h"

#include <gtest/gtest.h>

#include <vector>

// Describes a body with one shape at the body's origin and no rotation. The owner id is the handle
// plus 100, so handle 3 has owner 103 and a mix-up of the two ids shows.
inline FPhysBodyDesc MakeBodyDesc(uint64 Handle, const FVector& Location, const FCollisionShape& Shape,
	ECollisionChannel ObjectType = ECC_WorldStatic, const FCollisionResponseContainer& Responses = FCollisionResponseContainer())
{
	FPhysBodyDesc Desc;
	Desc.UserHandle = Handle;
	Desc.OwnerId = Handle + 100;
	Desc.Shapes.Add(FPhysShapeElem{Shape, FTransform()});
	Desc.Transform = FTransform(Location);
	Desc.ObjectType = ObjectType;
	Desc.Responses = Responses;
	return Desc;
}

// Starts from the default container and changes one channel, leaving the others at their default.
inline FCollisionResponseContainer ResponsesWith(ECollisionChannel Channel, ECollisionResponse Response)
{
	FCollisionResponseContainer Responses;
	Responses.SetResponse(Channel, Response);
	return Responses;
}

// Uses EXPECT because ASSERT cannot return a value; after a failure the invalid id is still
// returned.
inline FPhysBodyId AddBodyOrFail(FPhysScene& Scene, const FPhysBodyDesc& Desc)
{
	FString Error;
	const FPhysBodyId Id = Scene.AddBody(Desc, &Error);
	EXPECT_TRUE(Id.IsValid()) << *Error;
	return Id;
}

// The user handles of the hits, in order.
inline std::vector<uint64> HandlesOf(const TArray<FPhysHit>& Hits)
{
	std::vector<uint64> Handles;
	for (const FPhysHit& Hit : Hits)
	{
		Handles.push_back(Hit.UserHandle);
	}
	return Handles;
}
