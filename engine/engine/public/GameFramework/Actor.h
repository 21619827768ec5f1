// AActor: an object placed or spawned in a world, with components, a transform (its root
// component's), an owner, tags, ticking and a life cycle.
//
// Life cycle of a spawned actor (UWorld::SpawnActor):
//   constructor (default subobjects) -> owner, instigator, spawn transform on the root ->
//   components registered -> [deferred spawns return here; the spawner may set values] ->
//   FinishSpawning: PostActorCreated (PostLoad for an actor loaded from a level) ->
//   OnConstruction(transform) -> content's construction script (UserConstructionScript) ->
//   PostInitializeComponents -> BeginPlay when the world has begun play (else when it does).
// An actor the network spawns (FActorSpawnParameters::bRemoteOwned) stops before BeginPlay: the
// network applies its first replicated values, then PostNetInit begins play.
// PostActorCreated / PostLoad is the hook for code that needs the actor's configured values (class
// defaults, level values, the spawner's) before any construction or play logic runs.
//
// Destroy: EndPlay(Destroyed) -> OnDestroyed (once) -> actors attached to this one are detached
// keeping their world transforms -> detached from its own parent -> owner cleared -> the actor and
// its components are pending kill and leave the world's list. The actor stays readable (IsValid
// false) until a garbage collection frees it. A second Destroy does nothing.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

#include "Actor.generated.h"

class AActor;
class APawn;
class FTimerManager;
class UNetDriver;
class UWorld;
struct FHitResult;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor);

UCLASS(BlueprintType, Blueprintable, config = Engine)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// bCanEverTick false, bStartWithTickEnabled true, bAllowTickOnDedicatedServer true.
	FActorTickFunction PrimaryActorTick;

	// Names for content and game code; ActorHasTag compares names (without regard to case).
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Actor)
	TArray<FName> Tags;

	// Fired once, when the actor is destroyed.
	UPROPERTY(BlueprintAssignable, Category = Game)
	FActorDestroyedSignature OnDestroyed;

	// Stored for relevancy; the net driver reads them.
	UPROPERTY(EditDefaultsOnly, BlueprintReadWrite, Category = Replication)
	bool bNetUseOwnerRelevancy = false;

	UPROPERTY(EditDefaultsOnly, BlueprintReadWrite, Category = Replication)
	float NetPriority = 1.0f;

	// The class's own spawn collision handling, used for ESpawnActorCollisionHandlingMethod::Undefined.
	UPROPERTY(EditAnywhere, Category = Actor)
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;

	// Life cycle.
	virtual void PostActorCreated() {}
	virtual void OnConstruction(const FTransform&) {}
	virtual void PostInitializeComponents() {}
	// Begins the play of the registered components (in creation order); content's BeginPlay follows.
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void Tick(float DeltaSeconds);
	// Ends play, then runs content's Destroyed event, then broadcasts OnDestroyed.
	virtual void Destroyed();

	// Finishes a deferred spawn; without effect on an actor that has finished already.
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	// The network has applied a remote-owned actor's first values: play begins when the actor has
	// finished spawning and the world has begun play (else when those happen). Without effect on
	// an actor that has begun play or is being destroyed.
	virtual void PostNetInit();
	// Runs OnConstruction with the current transform and content's construction script again;
	// components made by the previous run of the construction script are destroyed first. Without
	// effect before the spawn has finished or once the actor is being destroyed.
	void RerunConstructionScripts();

	// True when the actor is destroyed now or already was; false outside a world and for a
	// replicated actor on a machine without authority (unless bNetForce).
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

	bool HasActorBegunPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay; }
	bool IsActorInitialized() const { return bActorInitialized; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	bool IsRunningUserConstructionScript() const { return bRunningUserConstructionScript; }

	// Ticking.
	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const;
	// Runs Tick (whose base runs content's Tick event); the world calls it through PrimaryActorTick.
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction);

	// World and time.
	virtual UWorld* GetWorld() const override;
	// The actor must be in a world: asking a class default object is a programming error.
	FTimerManager& GetWorldTimerManager() const;
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }

	// Network role. Standalone and on the server an actor has authority.
	ENetRole GetLocalRole() const { return Role; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	void SetRole(ENetRole InRole) { Role = InRole; }
	void SetRemoteRoleForBackwardsCompat(ENetRole InRemoteRole) { RemoteRole = InRemoteRole; }
	bool HasAuthority() const { return Role == ROLE_Authority; }
	void SetReplicates(bool bInReplicates);
	bool GetIsReplicated() const { return bReplicates; }
	// The world's net driver; null outside a world or without a network.
	UNetDriver* GetNetDriver() const;

	// Remote and authority-only calls go to the world's net driver. Without one every call runs
	// here, except that an authority-only function does not run without authority.
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	// Ownership.
	virtual void SetOwner(AActor* NewOwner);
	AActor* GetOwner() const { return Owner; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(Owner);
	}
	void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }
	APawn* GetInstigator() const { return Instigator; }
	template <class T>
	T* GetInstigator() const
	{
		return Cast<T>(Instigator);
	}

	bool ActorHasTag(FName Tag) const;

	// Hidden in game: stored (nothing renders).
	virtual void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }

	// With collision off, the actor's primitives report NoCollision and take no part in queries.
	virtual void SetActorEnableCollision(bool bNewActorEnableCollision);
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	// Transform: the root component's; zero, identity and one without a root component. The
	// setters do nothing (and return false) without a root component. Sweeps are not simulated:
	// bSweep is ignored and OutSweepHitResult is left untouched.
	// Inline: generators read it once per element they place.
	FVector GetActorLocation() const { return RootComponent != nullptr ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	// The root component's velocity; zero without one.
	virtual FVector GetVelocity() const;

	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Attachment goes through the root components. Attaching without a root (either side), to
	// itself or into a loop is refused with a message and returns false.
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	// No effect on an actor that is not attached.
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	FName GetAttachParentSocketName() const;
	// The actors whose components are attached to this actor's components: the walk goes depth
	// first from the root in attachment order, down through this actor's own components, and adds
	// each other actor once. Actors attached to those actors are not included.
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

	// Components.
	USceneComponent* GetRootComponent() const { return RootComponent; }
	// False (nothing changed) for a component that another actor owns.
	bool SetRootComponent(USceneComponent* NewRootComponent);

	// The first owned component in creation order that is of the class or derived from it.
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		static_assert(std::is_base_of_v<UActorComponent, T>, "FindComponentByClass needs a component class");
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	// Empties the array (keeping its allocation) and adds every owned component of the class or
	// derived from it, in creation order. Components of child actors are never included.
	template <class T>
	void GetComponents(TArray<T*>& OutComponents, bool /*bIncludeFromChildActors*/ = false) const
	{
		static_assert(std::is_base_of_v<UActorComponent, T>, "GetComponents needs a component class");
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	// Every owned component, in creation order.
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }

	// Components made with this actor as outer add themselves; these are for moving ownership.
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	// Content's events (implemented by content classes).
	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Construction Script", BlueprintInternalUseOnly = "true"))
	void UserConstructionScript();

	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "BeginPlay"))
	void ReceiveBeginPlay();

	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "EndPlay"))
	void ReceiveEndPlay(TEnumAsByte<EEndPlayReason::Type> EndPlayReason);

	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Tick"))
	void ReceiveTick(float DeltaSeconds);

	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Destroyed"))
	void ReceiveDestroyed();

protected:
	UPROPERTY(BlueprintReadOnly, Category = Utilities)
	USceneComponent* RootComponent = nullptr;

	UPROPERTY()
	bool bReplicates = false;

	UPROPERTY()
	bool bHidden = false;

	UPROPERTY()
	bool bActorEnableCollision = true;

private:
	friend class UWorld;
	friend class UActorComponent;

	enum class EActorBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	// World-side steps of the life cycle.
	void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator);
	void ExecuteConstruction(const FTransform& Transform);
	void DispatchBeginPlay();
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	// The world's destruction steps after Destroyed: detaching, clearing the owner, pending kill.
	void TearDownForDestroy();
	void RegisterAllComponents();
	void DestroyConstructedComponents();
	void MarkComponentsPendingKill();
	bool IsOwnedComponent(const UActorComponent* Component) const;

	UPROPERTY()
	AActor* Owner = nullptr;

	UPROPERTY()
	APawn* Instigator = nullptr;

	// In creation order; the actor's components reach the garbage collector through it.
	UPROPERTY(Transient, DuplicateTransient)
	TArray<UActorComponent*> OwnedComponents;

	TEnumAsByte<ENetRole> Role = ROLE_Authority;
	TEnumAsByte<ENetRole> RemoteRole = ROLE_None;

	EActorBeginPlayState ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bRunningUserConstructionScript = false;
	bool bHasFinishedSpawning = false;
	// Remote-owned and PostNetInit not called yet: BeginPlay is held back.
	bool bAwaitingNetInit = false;
};
