/*
 * Runs a world from creation to teardown: it spawns and destroys actors, starts their play and
 * drives each frame. A frame advances time, then handles received network data, actor and
 * component ticks, timers and network output, in that order. Loops that call into actors go over a
 * copy of Actors, because those calls can change the list. Once bIsTearingDown is set, new spawns,
 * ticks and starts of play are turned away.
 */
#include "Engine/World.h"

#include "Components/ActorComponent.h"
#include "DrawDebugHelpers.h"
#include "Engine/NetDriver.h"
#include "GameFramework/PlayerController.h"
#include "Misc/EngineLog.h"
#include "Physics/PhysScene.h"
#include "TimerManager.h"
#include "UObject/GarbageCollection.h"

#include <cmath>

using namespace UE::Engine::Private;

UWorld::UWorld(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, TimerManager(std::make_unique<FTimerManager>())
	, PhysicsScene(std::make_unique<FPhysScene>())
	, DebugDraw(std::make_unique<FWorldDebugDraw>())
{
}

UWorld::~UWorld()
{
	// A provider still registered here would leave the collector with a lambda that points to a
	// freed world.
	if (RootProviderHandle != -1)
	{
		UnregisterGCRootProvider(RootProviderHandle);
	}
}

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, FName WorldName)
{
	UWorld* World = NewObject<UWorld>(GetTransientPackage(), WorldName, RF_Transient);
	if (World == nullptr)
	{
		LogError(FString::Printf(TEXT("CreateWorld: no world named %s could be made"), *WorldName.ToString()));
		return nullptr;
	}
	World->WorldType = InWorldType;
	// The world holds its actors, and they hold their components: reporting the world keeps them
	// all alive until DestroyWorld.
	World->RootProviderHandle = RegisterGCRootProvider([World](FReferenceCollector& Collector)
		{
			UObject* Object = World;
			Collector.AddReferencedObject(Object);
		});
	return World;
}

void UWorld::DestroyWorld()
{
	if (bIsTearingDown)
	{
		return;
	}
	// Raised before any actor code runs, so an EndPlay that spawns an actor or calls DestroyWorld
	// again is turned away.
	bIsTearingDown = true;

	const TArray<AActor*> Remaining = Actors;
	for (AActor* Actor : Remaining)
	{
		if (Actor != nullptr && !Actor->IsActorBeingDestroyed())
		{
			// Set ahead of RouteEndPlay, so a DestroyActor call from inside it returns early
			// instead of tearing the actor down a second time.
			Actor->bActorIsBeingDestroyed = true;
			Actor->RouteEndPlay(EEndPlayReason::Quit);
		}
	}
	// Marking waits for a second loop, so that during the EndPlay calls above no actor has yet
	// been marked by this teardown.
	for (AActor* Actor : Remaining)
	{
		if (Actor != nullptr)
		{
			Actor->MarkComponentsPendingKill();
			Actor->MarkPendingKill();
		}
	}
	Actors.Empty();
	PlayerControllers.Empty();
	TimerManager = std::make_unique<FTimerManager>();
	NetDriver = nullptr;
	bBegunPlay = false;

	UnregisterGCRootProvider(RootProviderHandle);
	RootProviderHandle = -1;
	MarkPendingKill();
}

void UWorld::BeginPlay()
{
	if (bBegunPlay || bIsTearingDown)
	{
		return;
	}
	// Raised before the loop: a BeginPlay that calls back here returns at the top instead of
	// starting a second pass.
	bBegunPlay = true;
	// Actors spawned by these BeginPlay calls begin play inside their own spawn.
	const TArray<AActor*> Snapshot = Actors;
	for (AActor* Actor : Snapshot)
	{
		// Tested at each turn, since an earlier actor's BeginPlay may have destroyed or started a
		// later one.
		if (IsValid(Actor) && Actor->IsActorInitialized() && !Actor->HasActorBegunPlay() && !Actor->bAwaitingNetInit)
		{
			Actor->DispatchBeginPlay();
		}
	}
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (bIsTearingDown)
	{
		return;
	}
	if (bInTick)
	{
		LogWarning(FString::Printf(TEXT("Tick: %s is already ticking; the nested tick is skipped"), *GetName()));
		return;
	}
	bInTick = true;

	// NaN, infinite and negative steps become 0; a single NaN added to TimeSeconds would stay
	// there for good. The frame still runs: a step of -0.5 leaves TimeSeconds alone but raises
	// FrameCounter by one.
	const float Delta = std::isfinite(DeltaSeconds) && DeltaSeconds > 0.0f ? DeltaSeconds : 0.0f;
	DeltaTimeSeconds = Delta;
	TimeSeconds += Delta;
	++FrameCounter;

	// What the driver received may destroy the world (a session that ends): the frame stops there.
	if (IsValid(NetDriver))
	{
		NetDriver->TickDispatch(Delta);
	}
	if (!bIsTearingDown)
	{
		// A time-only tick, or a world that has not begun play, skips the actors but still runs
		// timers and the net driver.
		if (TickType != LEVELTICK_TimeOnly && bBegunPlay)
		{
			TickActors(TickType, Delta);
		}
		TimerManager->Tick(Delta);
		// Tested again because an actor's tick may have destroyed the world since the dispatch.
		if (IsValid(NetDriver) && !bIsTearingDown)
		{
			NetDriver->TickFlush(Delta);
		}
	}

	// Also reached when the world was torn down during the frame. A return between setting and
	// clearing the flag would block every later tick.
	bInTick = false;
}

void UWorld::TickActors(ELevelTick TickType, float DeltaSeconds)
{
	const bool bDedicatedServer = NetMode == NM_DedicatedServer;
	auto ShouldRun = [bDedicatedServer](const FTickFunction& Function)
	{
		return Function.ShouldTick() && (!bDedicatedServer || Function.bAllowTickOnDedicatedServer);
	};

	// Spawned during this step: they tick from the next frame on.
	TickActorScratch = Actors;
	// The two scratch arrays are members, so their storage is reused between frames. That works
	// only because Tick refuses to nest; an inner pass would overwrite the list being walked.
	for (AActor* Actor : TickActorScratch)
	{
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || !Actor->HasActorBegunPlay())
		{
			continue;
		}
		if (ShouldRun(Actor->PrimaryActorTick))
		{
			Actor->PrimaryActorTick.ExecuteTick(DeltaSeconds, TickType);
		}

		TickComponentScratch = Actor->GetComponents();
		for (UActorComponent* Component : TickComponentScratch)
		{
			// The actor's own tick or that of a previous component may have destroyed the actor;
			// its remaining components then get no tick.
			if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
			{
				break;
			}
			if (IsValid(Component) && Component->IsRegistered() && Component->HasBegunPlay() && ShouldRun(Component->PrimaryComponentTick))
			{
				Component->PrimaryComponentTick.ExecuteTick(DeltaSeconds, TickType);
			}
		}
	}
	TickActorScratch.Reset();
	TickComponentScratch.Reset();
}

// Spawning ---------------------------------------------------------------------------------------

bool UWorld::IsSpawnClassOf(const UClass* Class, const UClass* RequiredClass) const
{
	// A null class passes, since SpawnActor refuses it with a message of its own.
	if (Class != nullptr && !Class->IsChildOf(RequiredClass))
	{
		LogWarning(FString::Printf(TEXT("SpawnActor: class %s is not derived from %s; nothing spawned"), *Class->GetName(), *RequiredClass->GetName()));
		return false;
	}
	return true;
}

bool UWorld::IsNameInUse(FName Name) const
{
	// Sees listed actors only. DestroyActor takes an actor off the list while its object still
	// holds the name, which is why SpawnActor makes a second search.
	for (const AActor* Actor : Actors)
	{
		if (Actor != nullptr && Actor->GetFName() == Name)
		{
			return true;
		}
	}
	return false;
}

AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	// A missing part counts as zero: a null location with a yaw of 90 gives a transform at the
	// origin with that yaw.
	const FTransform Transform(Rotation != nullptr ? *Rotation : FRotator::ZeroRotator, Location != nullptr ? *Location : FVector::ZeroVector);
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters)
{
	auto Refuse = [&](const FString& Reason) -> AActor*
	{
		LogWarning(FString::Printf(TEXT("SpawnActor failed in %s: %s"), *GetName(), *Reason));
		return nullptr;
	};

	// All refusals up to the construction come before anything is made or listed, so they leave
	// the world unchanged.
	if (bIsTearingDown || IsPendingKill())
	{
		return Refuse(TEXT("the world is being destroyed"));
	}
	if (Class == nullptr)
	{
		return Refuse(TEXT("no class given"));
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		return Refuse(FString::Printf(TEXT("class %s is not an actor class"), *Class->GetName()));
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return Refuse(FString::Printf(TEXT("class %s is abstract"), *Class->GetName()));
	}
	if (SpawnParameters.Template != nullptr)
	{
		return Refuse(TEXT("spawning from a template is not supported"));
	}
	if (!SpawnParameters.Name.IsNone())
	{
		if (IsNameInUse(SpawnParameters.Name))
		{
			return Refuse(FString::Printf(TEXT("an actor named %s already exists"), *SpawnParameters.Name.ToString()));
		}
		// A destroyed actor keeps its name until a collection frees it.
		if (StaticFindObjectFast(nullptr, this, SpawnParameters.Name) != nullptr)
		{
			return Refuse(FString::Printf(TEXT("the name %s is still held by a destroyed object until the next garbage collection"), *SpawnParameters.Name.ToString()));
		}
	}

	const FTransform UserTransform = Transform != nullptr ? *Transform : FTransform::Identity;
	AActor* Actor = NewObject<AActor>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags);
	if (Actor == nullptr)
	{
		return Refuse(FString::Printf(TEXT("class %s could not be constructed"), *Class->GetName()));
	}
	if (SpawnParameters.SpawnCollisionHandlingOverride != ESpawnActorCollisionHandlingMethod::Undefined)
	{
		Actor->SpawnCollisionHandlingMethod = SpawnParameters.SpawnCollisionHandlingOverride;
	}

	// Listed before its spawn code runs, so that code can find the actor in the world, and a
	// DestroyActor from within it has entries to remove.
	Actors.Add(Actor);
	if (APlayerController* Controller = Cast<APlayerController>(Actor))
	{
		PlayerControllers.Add(Controller);
	}
	// While this is set, the world's BeginPlay passes over the actor.
	Actor->bAwaitingNetInit = SpawnParameters.bRemoteOwned;
	Actor->PostSpawnInitialize(UserTransform, SpawnParameters.Owner, SpawnParameters.Instigator);
	// With deferred construction the caller receives an unfinished actor and has to call
	// FinishSpawning itself. The second test covers an actor destroyed during PostSpawnInitialize.
	if (!SpawnParameters.bDeferConstruction && !Actor->IsActorBeingDestroyed())
	{
		Actor->FinishSpawning(UserTransform);
	}
	// Destroyed by its own spawn-time code: the spawn yields nothing.
	return Actor->IsActorBeingDestroyed() ? nullptr : Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool)
{
	if (Actor == nullptr)
	{
		return false;
	}
	if (Actor->GetWorld() != this)
	{
		LogWarning(FString::Printf(TEXT("DestroyActor: %s is not an actor of %s"), *Actor->GetName(), *GetName()));
		return false;
	}
	// Counts as success, so destroying an actor twice is harmless, even from its own Destroyed.
	if (Actor->IsActorBeingDestroyed() || Actor->IsPendingKill())
	{
		return true;
	}
	// A replicated actor goes away on a machine without authority only when the net driver says so.
	if (Actor->GetIsReplicated() && Actor->GetLocalRole() != ROLE_Authority && !bNetForce)
	{
		return false;
	}

	// The flag goes up first because the next two calls can run actor code that asks for
	// destruction again. The actor leaves the lists only afterwards, so that code still finds it
	// there.
	Actor->bActorIsBeingDestroyed = true;
	Actor->Destroyed();
	Actor->TearDownForDestroy();
	Actors.RemoveSingle(Actor);
	if (APlayerController* Controller = Cast<APlayerController>(Actor))
	{
		PlayerControllers.RemoveSingle(Controller);
	}
	return true;
}
