/*
 * Tells which primitives begin or cease to be ignored by the camera, by comparing each one's
 * current response with the one recorded at construction. Primitives added to the world later are
 * not watched.
 */
#include "LaunchFadeWatch.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace UE::Launch::Private
{
FLaunchFadeWatch::FLaunchFadeWatch(const UWorld* World)
{
	if (!World)
	{
		return;
	}
	for (AActor* Actor : World->GetActors())
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		TArray<UPrimitiveComponent*> Primitives;
		Actor->GetComponents(Primitives);
		for (UPrimitiveComponent* Primitive : Primitives)
		{
			if (IsValid(Primitive))
			{
				const ECollisionResponse Response = Primitive->GetCollisionResponseToChannel(ECC_Camera);
				Watched.Add({ Primitive, Response, Response });
			}
		}
	}
}

TArray<FString> FLaunchFadeWatch::Poll()
{
	TArray<FString> Lines;
	for (FWatched& Entry : Watched)
	{
		UPrimitiveComponent* Primitive = Entry.Component.Get();
		// The weak pointer lets a watched component be destroyed during play; its entry is then
		// skipped.
		if (!IsValid(Primitive))
		{
			continue;
		}
		const ECollisionResponse Response = Primitive->GetCollisionResponseToChannel(ECC_Camera);
		if (Response == Entry.Last)
		{
			continue;
		}
		// Stored before the checks below, so a change to a response that is neither Ignore nor the
		// original is remembered but gives no line.
		Entry.Last = Response;
		const FString Name = GetNameSafe(Primitive->GetOwner()) + TEXT(".") + Primitive->GetName();
		if (Response == ECR_Ignore && Entry.Own != ECR_Ignore)
		{
			Lines.Add(Name + TEXT(" faded"));
		}
		else if (Response == Entry.Own)
		{
			Lines.Add(Name + TEXT(" restored"));
		}
	}
	return Lines;
}
}
