// The parameters of collision queries: FCollisionQueryParams (what a query ignores and what its
// hits report), with FCollisionResponseParams and FCollisionObjectQueryParams from the physics
// core.
#pragma once

#include "CoreMinimal.h"
#include "Physics/CollisionTypes.h"

class AActor;
class UPrimitiveComponent;

// A statistics id names the counter a query is timed under. The stand-in keeps no statistics:
// every id is "none".
struct TStatId
{
	constexpr TStatId() = default;
	constexpr bool IsValidStat() const { return false; }
};

struct ENGINE_API FCollisionQueryParams
{
	// Names the query for debugging; no effect on its result.
	FName TraceTag;
	// Complex (per-triangle) instead of simple collision. Bodies have simple shapes only, so the
	// flag is kept and changes nothing.
	bool bTraceComplex = false;
	// Fill FHitResult::PhysMaterial.
	bool bReturnPhysicalMaterial = false;
	TStatId StatId;

	FCollisionQueryParams() = default;
	explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);
	FCollisionQueryParams(FName InTraceTag, const TStatId& InStatId, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

	// A null actor or component is skipped; adding one twice ignores it once.
	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	void AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents);
	void ClearIgnoredActors() { IgnoreActors.Reset(); }
	void ClearIgnoredComponents() { IgnoreComponents.Reset(); }

	// Compared by identity only: the pointers are never followed.
	const TArray<const AActor*>& GetIgnoredActors() const { return IgnoreActors; }
	const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoreComponents; }

	// Nothing ignored, simple collision, no physical material.
	static const FCollisionQueryParams DefaultQueryParam;

private:
	TArray<const AActor*> IgnoreActors;
	TArray<const UPrimitiveComponent*> IgnoreComponents;
};
