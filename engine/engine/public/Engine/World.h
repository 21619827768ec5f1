// UWorld: the actors of one machine, their time, their timers and their net mode.
//
// A frame (Tick):
//   1. time advances: GetDeltaSeconds is the frame's time, GetTimeSeconds the sum so far;
//   2. the net driver (when there is one) receives: TickDispatch;
//   3. when the world has begun play, every actor that has begun play ticks in spawn order: its
//      own tick first (when enabled), then its ticking components in creation order; actors
//      spawned during this step tick from the next frame on;
//   4. the timer manager runs the due timers;
//   5. the net driver sends: TickFlush.
// Steps 2 and 5 run for every tick kind, before and after play begins: the network goes on while
// the game is paused.
// Garbage collection is not part of a frame: whoever drives the frames collects (the executable
// on a period, tests explicitly).
//
// The world is a root of garbage collection from CreateWorld to DestroyWorld; it reaches its
// actors, and they reach their components.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "WorldCollision.h"

#include <memory>

#include "World.generated.h"

class AGameModeBase;
class APawn;
class APlayerController;
class UGameInstance;
class FPhysScene;
class FTimerManager;
class FWorldDebugDraw;
class UNetDriver;

namespace EWorldType
{
enum Type
{
	None,
	// A world of a running game (standalone, server or client).
	Game,
};
}

struct ENGINE_API FActorSpawnParameters
{
	// NAME_None: a unique name is made from the class name. A name that a live actor of the
	// world carries makes the spawn fail.
	FName Name;
	// Not supported by the stand-in: a spawn with a template fails with a message.
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	// Stored on the actor only: spawning never tests for collision.
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	// With deferral, the spawn stops before construction; FinishSpawning continues it.
	bool bDeferConstruction = false;
	// Set by the network for an actor it makes from the server's copy: the spawn (or its
	// FinishSpawning) runs construction and PostInitializeComponents but holds BeginPlay back until
	// the network has applied the first replicated values and calls AActor::PostNetInit.
	bool bRemoteOwned = false;
	// Flags of the new actor. RF_WasLoaded marks an actor that a level load places: PostLoad runs
	// in place of PostActorCreated.
	EObjectFlags ObjectFlags = RF_NoFlags;
};

UCLASS(customConstructor, Transient)
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
	virtual ~UWorld() override;

	// A new world; it is a root of garbage collection until DestroyWorld.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, FName WorldName = NAME_None);
	// Ends play of every actor (EEndPlayReason::Quit), marks them, their components and the world
	// pending kill and releases the root: the next collection frees them all. Twice is a no-op.
	void DestroyWorld();
	bool IsTearingDown() const { return bIsTearingDown; }

	EWorldType::Type WorldType = EWorldType::None;
	bool IsGameWorld() const { return WorldType == EWorldType::Game; }

	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Begins play of every actor that has finished spawning, in spawn order, except remote-owned
	// actors still waiting for their PostNetInit. Actors spawned later begin play inside their
	// spawn (or their FinishSpawning, or their PostNetInit). Twice is a no-op.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }

	// One frame; DeltaSeconds below zero or not finite counts as zero.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	float GetTimeSeconds() const { return static_cast<float>(TimeSeconds); }
	uint64 GetFrameCounter() const { return FrameCounter; }

	FTimerManager& GetTimerManager() const { return *TimerManager; }

	// NM_Standalone until the net driver that runs this world sets its mode.
	ENetMode GetNetMode() const { return NetMode; }
	void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }

	// The driver of the network this world takes part in; null for a world that plays alone. The
	// world keeps it alive and drops it in DestroyWorld. Setting it does not change the net mode:
	// the driver sets that.
	UNetDriver* GetNetDriver() const { return NetDriver; }
	void SetNetDriver(UNetDriver* NewDriver) { NetDriver = NewDriver; }

	UPROPERTY(Transient)
	UNetDriver* NetDriver = nullptr;

	// Spawning. A null class, a class that is no actor class, an abstract class, a template, a
	// name in use or a world being torn down give null and a message.
	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), SpawnParameters));
	}
	template <class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	// The class must be T or derived from it: another class spawns nothing and gives null.
	template <class T>
	T* SpawnActor(UClass* Class, FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return IsSpawnClassOf(Class, T::StaticClass()) ? Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters)) : nullptr;
	}
	template <class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return IsSpawnClassOf(Class, T::StaticClass()) ? Cast<T>(SpawnActor(Class, &Transform, SpawnParameters)) : nullptr;
	}
	template <class T>
	T* SpawnActorDeferred(UClass* Class, FTransform const& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
		ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters SpawnParameters;
		SpawnParameters.Owner = Owner;
		SpawnParameters.Instigator = Instigator;
		SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		SpawnParameters.bDeferConstruction = true;
		return IsSpawnClassOf(Class, T::StaticClass()) ? Cast<T>(SpawnActor(Class, &Transform, SpawnParameters)) : nullptr;
	}

	// See AActor::Destroy. Returns false only for a null actor, an actor of another world, and a
	// replicated actor without authority here (unless bNetForce).
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	// Live actors (not destroyed), in spawn order.
	const TArray<AActor*>& GetActors() const { return Actors; }
	int32 GetActorCount() const { return Actors.Num(); }
	// The live player controllers among them, in spawn order, so player queries need not walk
	// every actor.
	const TArray<APlayerController*>& GetPlayerControllers() const { return PlayerControllers; }

	// Collision queries against the bodies of this world's primitive components (WorldCollision.h).
	// Single queries: true with the first blocking hit in OutHit. Multi queries by channel: the
	// overlaps before the first blocking hit and then that hit, by distance; true when something
	// blocks. Object-type queries: every hit of those object types, each blocking; true when any.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByObjectType(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;

	// The collision bodies of this world; primitive components add and update theirs.
	FPhysScene* GetPhysicsScene() const { return PhysicsScene.get(); }
	// What debug drawing recorded in this world (DrawDebugHelpers.h).
	FWorldDebugDraw& GetDebugDraw() const { return *DebugDraw; }

	// The game instance that runs this world: its local players and its game viewport. Null for a
	// world that runs outside a game (plain unit tests): no local players, no viewport.
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	void SetGameInstance(UGameInstance* NewGameInstance) { OwningGameInstance = NewGameInstance; }
	// The game mode: the first live AGameModeBase actor of the world; null on a client and without one.
	AGameModeBase* GetAuthGameMode() const;
	template <class T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(GetAuthGameMode());
	}

private:
	// False, with a message, for a class that is set but not derived from RequiredClass; a null
	// class passes here and is refused by the spawn itself.
	bool IsSpawnClassOf(const UClass* Class, const UClass* RequiredClass) const;
	void TickActors(ELevelTick TickType, float DeltaSeconds);
	bool IsNameInUse(FName Name) const;

	UPROPERTY(Transient)
	TArray<AActor*> Actors;

	UPROPERTY(Transient)
	TArray<APlayerController*> PlayerControllers;

	// The world keeps its game instance alive.
	UPROPERTY(Transient)
	UGameInstance* OwningGameInstance = nullptr;

	std::unique_ptr<FTimerManager> TimerManager;
	std::unique_ptr<FPhysScene> PhysicsScene;
	std::unique_ptr<FWorldDebugDraw> DebugDraw;
	int32 RootProviderHandle = -1;
	double TimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.0f;
	uint64 FrameCounter = 0;
	ENetMode NetMode = NM_Standalone;
	bool bBegunPlay = false;
	bool bIsTearingDown = false;
	bool bInTick = false;
	// Reused by every frame's tick step (only within it: the collector never sees them).
	TArray<AActor*> TickActorScratch;
	TArray<UActorComponent*> TickComponentScratch;
};
