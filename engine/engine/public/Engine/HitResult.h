// FHitResult: one hit of a collision query (a trace or a sweep).
//
// A fresh hit means "no hit": no blocking hit, Time 1, no actor or component. The object fields
// are weak: a hit kept after its component or actor was destroyed reads them as null, and a hit
// never keeps an object alive.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

#include "HitResult.generated.h"

class AActor;
class UPhysicalMaterial;
class UPrimitiveComponent;

USTRUCT(BlueprintType)
struct ENGINE_API FHitResult
{
	GENERATED_BODY()

	// Fraction of the way from TraceStart to TraceEnd at which the hit lies (0 for a shape that
	// started inside the object).
	UPROPERTY()
	float Time = 1.0f;

	// Distance from TraceStart to Location.
	UPROPERTY()
	float Distance = 0.0f;

	// Where the moving shape was at the hit: its centre (TraceStart for an initial overlap).
	UPROPERTY()
	FVector Location = FVector::ZeroVector;

	// The point of contact on the object that was hit.
	UPROPERTY()
	FVector ImpactPoint = FVector::ZeroVector;

	// For a line the surface normal; for a swept sphere or capsule the direction from the contact
	// toward the shape's centre.
	UPROPERTY()
	FVector Normal = FVector::ZeroVector;

	// The surface normal of the object at ImpactPoint.
	UPROPERTY()
	FVector ImpactNormal = FVector::ZeroVector;

	UPROPERTY()
	FVector TraceStart = FVector::ZeroVector;

	UPROPERTY()
	FVector TraceEnd = FVector::ZeroVector;

	// With bStartPenetrating: how far the shape must move along Normal to get out.
	UPROPERTY()
	float PenetrationDepth = 0.0f;

	// The instance of an instanced mesh that was hit; INDEX_NONE for other components.
	UPROPERTY()
	int32 Item = INDEX_NONE;

	// Only when the query asked for it (FCollisionQueryParams::bReturnPhysicalMaterial).
	UPROPERTY()
	TWeakObjectPtr<UPhysicalMaterial> PhysMaterial;

	UPROPERTY()
	TWeakObjectPtr<AActor> Actor;

	UPROPERTY()
	TWeakObjectPtr<UPrimitiveComponent> Component;

	// The hit stops the query (the object blocks the query's channel); false for an overlap.
	UPROPERTY()
	bool bBlockingHit = false;

	// The shape was already touching or inside the object at TraceStart.
	UPROPERTY()
	bool bStartPenetrating = false;

	FHitResult() = default;
	explicit FHitResult(float InTime) : Time(InTime) {}
	FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

	// Back to "no hit" at InTime; with bPreserveTraceData the trace's start and end stay.
	void Reset(float InTime = 1.0f, bool bPreserveTraceData = true);

	// Null once the object is gone (destroyed or freed).
	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;

	// The first blocking hit of a query's hits; null when none blocks.
	static const FHitResult* GetFirstBlockingHit(const TArray<FHitResult>& InHits);
};
