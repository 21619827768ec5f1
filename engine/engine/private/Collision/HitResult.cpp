/*
 * Resolves the objects a hit refers to, resets a hit for reuse and finds the first blocking hit in
 * a list.
 */
#include "Engine/HitResult.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

AActor* FHitResult::GetActor() const
{
	return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
	return Component.Get();
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
	// Copied out first, because assigning a fresh result overwrites the trace's ends.
	const FVector SavedTraceStart = TraceStart;
	const FVector SavedTraceEnd = TraceEnd;
	*this = FHitResult(InTime);
	if (bPreserveTraceData)
	{
		TraceStart = SavedTraceStart;
		TraceEnd = SavedTraceEnd;
	}
}

// The result points into InHits, so it is valid only while that array is neither changed nor
// destroyed.
const FHitResult* FHitResult::GetFirstBlockingHit(const TArray<FHitResult>& InHits)
{
	for (const FHitResult& Hit : InHits)
	{
		if (Hit.bBlockingHit)
		{
			return &Hit;
		}
	}
	return nullptr;
}
