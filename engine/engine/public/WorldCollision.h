// What the world's collision queries (UWorld::LineTraceSingleByChannel and the others) take and
// give: shapes, query parameters and hits.
//
// Each world has its own collision scene (UWorld::GetPhysicsScene). Every registered primitive
// component with collision geometry has its bodies there:
//   - a shape component (a capsule, say): its one shape, in world size;
//   - a static mesh component: the simple collision of its mesh (FKAggregateGeom), scaled with the
//     component; a mesh without simple collision gives no body;
//   - an instanced static mesh component: one such body per instance, its Item the instance index.
// The bodies follow the component's world transform (moves, attachment, a parent's move) and take
// its object type, its responses and its enabled state, which reads NoCollision while the owning
// actor's collision is switched off. Hiding an actor changes nothing. Changes made through the
// component's setters (settings, SetStaticMesh, instances, SetCapsuleSize) count from the next
// query on; a mesh asset whose simple collision is edited afterwards needs RecreatePhysicsState on
// the components that show it. A component that is unregistered or destroyed leaves the scene at
// once.
//
// Queries follow the physics core (Physics/PhysScene.h): single queries report the first blocking
// hit; multi queries by channel report the overlaps before the first blocking hit, then that hit,
// sorted by distance; object-type queries report every hit, each blocking. A shape that starts
// inside an object reports it with bStartPenetrating, Time 0 and Distance 0.
#pragma once

#include "CollisionQueryParams.h"
#include "CoreMinimal.h"
#include "Engine/HitResult.h"
#include "Physics/CollisionShape.h"
#include "Physics/CollisionTypes.h"
