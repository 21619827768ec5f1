// The world's collision queries: the engine's parameters in, the scene's query, hits out.

#include "Collision/CollisionHandles.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Physics/PhysScene.h"
#include "PhysicalMaterials/PhysicalMaterial.h"

using namespace UE::Engine::Private;

namespace
{
// Ignored actors become owner ids and ignored components become handles, the same two values that
// UpdatePhysicsStateForItem gives each body, so the scene can skip all bodies of an actor or just
// those of one component.
FPhysQueryParams ToPhysQueryParams(const FCollisionQueryParams& Params)
{
	FPhysQueryParams Result;
	Result.bTraceComplex = Params.bTraceComplex;
	Result.bReturnPhysicalMaterial = Params.bReturnPhysicalMaterial;
	for (const AActor* Actor : Params.GetIgnoredActors())
	{
		Result.AddIgnoredOwner(ToCollisionHandle(Actor));
	}
	for (const UPrimitiveComponent* Component : Params.GetIgnoredComponents())
	{
		Result.AddIgnoredHandle(ToCollisionHandle(Component));
	}
	return Result;
}

void ToHitResult(const FPhysHit& Hit, bool bReturnPhysicalMaterial, FHitResult& OutHit)
{
	// Starting from a fresh result clears what the caller left in OutHit; component, actor and
	// material then stay unset when the handle leads to no component.
	OutHit = FHitResult();
	OutHit.bBlockingHit = Hit.bBlockingHit;
	OutHit.bStartPenetrating = Hit.bStartPenetrating;
	OutHit.Time = Hit.Time;
	OutHit.Distance = Hit.Distance;
	OutHit.PenetrationDepth = Hit.PenetrationDepth;
	OutHit.Location = Hit.Location;
	OutHit.ImpactPoint = Hit.ImpactPoint;
	OutHit.Normal = Hit.Normal;
	OutHit.ImpactNormal = Hit.ImpactNormal;
	OutHit.TraceStart = Hit.TraceStart;
	OutHit.TraceEnd = Hit.TraceEnd;
	// The instance index for instanced meshes; other bodies were added with INDEX_NONE.
	OutHit.Item = Hit.Item;
	// Bodies of live components only are in the scene: components leave it before they go.
	if (UPrimitiveComponent* Component = ComponentFromCollisionHandle(Hit.UserHandle))
	{
		OutHit.Component = Component;
		OutHit.Actor = Component->GetOwner();
		// Read from the component, whose reference the collector keeps up to date, rather than
		// from the copy the scene holds.
		if (bReturnPhysicalMaterial)
		{
			OutHit.PhysMaterial = Component->BodyInstance.GetPhysMaterialOverride();
		}
	}
}

void ToHitResults(const TArray<FPhysHit>& Hits, bool bReturnPhysicalMaterial, TArray<FHitResult>& OutHits)
{
	// Hits keep the scene's order, one result for each.
	OutHits.Reset();
	OutHits.Reserve(Hits.Num());
	for (const FPhysHit& Hit : Hits)
	{
		ToHitResult(Hit, bReturnPhysicalMaterial, OutHits.AddDefaulted_GetRef());
	}
}

// A world without a scene (none is made for it) finds nothing.
bool NoScene(FHitResult& OutHit, const FVector& Start, const FVector& End)
{
	// Keeps the trace's start and end in the result, so a caller can still read them on a miss.
	OutHit = FHitResult(Start, End);
	return false;
}
}

// The scene does the trace in its own types; this method converts the parameters going in and the
// hit coming out. The sweeps and multi queries below follow the same path.
bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	if (PhysicsScene == nullptr)
	{
		return NoScene(OutHit, Start, End);
	}
	FPhysHit Hit;
	const bool bHit = PhysicsScene->LineTraceSingleByChannel(Hit, Start, End, TraceChannel, ToPhysQueryParams(Params), ResponseParam);
	// Converted on a miss too, so OutHit never keeps values from an earlier query.
	ToHitResult(Hit, Params.bReturnPhysicalMaterial, OutHit);
	return bHit;
}

bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	// Emptied before the scene check, so a world without a scene leaves no old hits behind.
	OutHits.Reset();
	if (PhysicsScene == nullptr)
	{
		return false;
	}
	TArray<FPhysHit> Hits;
	const bool bBlocked = PhysicsScene->LineTraceMultiByChannel(Hits, Start, End, TraceChannel, ToPhysQueryParams(Params), ResponseParam);
	ToHitResults(Hits, Params.bReturnPhysicalMaterial, OutHits);
	// The scene reports blocking apart from the list, so test OutHits itself to learn whether
	// anything was touched.
	return bBlocked;
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	if (PhysicsScene == nullptr)
	{
		return NoScene(OutHit, Start, End);
	}
	FPhysHit Hit;
	// Rot turns the shape and stays the same along the whole sweep.
	const bool bHit = PhysicsScene->SweepSingleByChannel(Hit, Start, End, Rot, TraceChannel, CollisionShape, ToPhysQueryParams(Params), ResponseParam);
	ToHitResult(Hit, Params.bReturnPhysicalMaterial, OutHit);
	return bHit;
}

bool UWorld::SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	OutHits.Reset();
	if (PhysicsScene == nullptr)
	{
		return false;
	}
	TArray<FPhysHit> Hits;
	const bool bBlocked = PhysicsScene->SweepMultiByChannel(Hits, Start, End, Rot, TraceChannel, CollisionShape, ToPhysQueryParams(Params), ResponseParam);
	ToHitResults(Hits, Params.bReturnPhysicalMaterial, OutHits);
	return bBlocked;
}

// Bodies are chosen by their object type instead of by their response to a trace channel, so there
// is no channel and no response parameter to pass.
bool UWorld::SweepMultiByObjectType(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params) const
{
	OutHits.Reset();
	if (PhysicsScene == nullptr)
	{
		return false;
	}
	TArray<FPhysHit> Hits;
	const bool bAny = PhysicsScene->SweepMultiByObjectType(Hits, Start, End, Rot, ObjectQueryParams, CollisionShape, ToPhysQueryParams(Params));
	ToHitResults(Hits, Params.bReturnPhysicalMaterial, OutHits);
	return bAny;
}
