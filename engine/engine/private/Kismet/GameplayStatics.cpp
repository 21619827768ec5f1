/*
 * Spawns actors in two steps and lists the actors of a class, taking the world from a context
 * object. Between BeginDeferredActorSpawnFromClass and FinishSpawningActor the caller can set up
 * the new actor, and the second call is required to complete the spawn.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

AActor* UGameplayStatics::BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, const FTransform& SpawnTransform,
	ESpawnActorCollisionHandlingMethod CollisionHandlingOverride, AActor* Owner)
{
	UWorld* World = WorldContextObject != nullptr ? WorldContextObject->GetWorld() : nullptr;
	if (World == nullptr)
	{
		LogWarning(FString::Printf(TEXT("BeginDeferredActorSpawnFromClass: %s has no world"), *NameOf(WorldContextObject)));
		return nullptr;
	}
	FActorSpawnParameters SpawnParameters;
	SpawnParameters.Owner = Owner;
	SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
	SpawnParameters.bDeferConstruction = true;
	return World->SpawnActor(ActorClass.Get(), &SpawnTransform, SpawnParameters);
}

AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
	if (Actor != nullptr)
	{
		Actor->FinishSpawning(SpawnTransform);
	}
	// Handed back even when null, so a failed first step can be passed straight through.
	return Actor;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
	// Emptied before the checks, so a missing class or world yields an empty list and not old
	// results.
	OutActors.Reset();
	const UClass* Class = ActorClass.Get();
	const UWorld* World = WorldContextObject != nullptr ? WorldContextObject->GetWorld() : nullptr;
	if (Class == nullptr || World == nullptr)
	{
		return;
	}
	for (AActor* Actor : World->GetActors())
	{
		// Actors of derived classes match too.
		if (IsValid(Actor) && Actor->IsA(Class))
		{
			OutActors.Add(Actor);
		}
	}
}
