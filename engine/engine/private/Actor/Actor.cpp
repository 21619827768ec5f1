/*
 * Takes an actor from spawn to destruction, and passes its transform, attachment and remote-call
 * requests on to its root component and its world's net driver. PostSpawnInitialize places the
 * actor and registers its components; FinishSpawning then runs the load or creation hook,
 * construction and, in a world already playing, BeginPlay. Flags such as bActorIsBeingDestroyed
 * and ActorHasBegunPlay guard these steps and are tested again after hooks, because a hook may
 * destroy the actor. Destroy hands the work to the world, while Destroyed ends play and
 * TearDownForDestroy cuts the actor's ties to others before marking it dead.
 */
#include "GameFramework/Actor.h"

#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Misc/EngineLog.h"
#include "TimerManager.h"

using namespace UE::Engine::Private;

AActor::AActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryActorTick.Target = this;
	// Ticking is opt-in: DispatchBeginPlay registers the tick function only when this flag is set.
	// A subclass that sets it starts with its tick enabled, through the default below.
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.bStartWithTickEnabled = true;
	PrimaryActorTick.bAllowTickOnDedicatedServer = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
}

UWorld* AActor::GetWorld() const
{
	// Actors live in their world (their outer); templates live elsewhere and have none.
	for (const UObject* Outer = GetOuter(); Outer != nullptr; Outer = Outer->GetOuter())
	{
		if (const UWorld* World = Cast<UWorld>(Outer))
		{
			// The nearest world on the way out wins. The walk uses const pointers, hence the cast
			// back to the return type.
			return const_cast<UWorld*>(World);
		}
	}
	return nullptr;
}

// A reference cannot express "no world", so the caller must know that the actor is in one; a
// template fails the check.
FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	check(World != nullptr);
	return World->GetTimerManager();
}

ENetMode AActor::GetNetMode() const
{
	const UWorld* World = GetWorld();
	return World != nullptr ? World->GetNetMode() : NM_Standalone;
}

// RemoteRole follows the flag only where this copy has authority: true gives ROLE_SimulatedProxy,
// false gives ROLE_None. Any other copy records the flag and keeps the RemoteRole it has.
void AActor::SetReplicates(bool bInReplicates)
{
	bReplicates = bInReplicates;
	if (Role == ROLE_Authority)
	{
		RemoteRole = bInReplicates ? ROLE_SimulatedProxy : ROLE_None;
	}
}

// A driver that fails IsValid is turned into null here, so callers need only a null test.
UNetDriver* AActor::GetNetDriver() const
{
	const UWorld* World = GetWorld();
	UNetDriver* Driver = World != nullptr ? World->GetNetDriver() : nullptr;
	return IsValid(Driver) ? Driver : nullptr;
}

// The net driver decides when there is one. Without it a call runs locally, except that a function
// flagged FUNC_BlueprintAuthorityOnly is absorbed on an actor without authority; a null Function
// counts as local.
int32 AActor::GetFunctionCallspace(UFunction* Function, FFrame*)
{
	if (UNetDriver* Driver = GetNetDriver())
	{
		return Driver->GetFunctionCallspace(this, Function);
	}
	const bool bAbsorbed = Function != nullptr && Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly) && !HasAuthority();
	return bAbsorbed ? FunctionCallspace::Absorbed : FunctionCallspace::Local;
}

// False means the call was not sent: either there is no driver or the driver declined it.
bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec*, FFrame*)
{
	UNetDriver* Driver = GetNetDriver();
	return Driver != nullptr && Driver->ProcessRemoteFunction(this, Function, Parms, nullptr);
}

void AActor::SetOwner(AActor* NewOwner)
{
	// An owner chain that leads back to this actor would make every walk up the chain endless.
	for (const AActor* Check = NewOwner; Check != nullptr; Check = Check->Owner)
	{
		// The test covers self-ownership too. With A owned by B, B.SetOwner(A) visits A, then B,
		// which is this actor, so the call is refused and the old owner stays. A null NewOwner
		// skips the loop and clears the owner.
		if (Check == this)
		{
			LogWarning(FString::Printf(TEXT("SetOwner: %s cannot be owned by %s: the owner chain would loop"), *GetName(), *NameOf(NewOwner)));
			return;
		}
	}
	Owner = NewOwner;
}

// NAME_None never matches, even if Tags holds such an entry.
bool AActor::ActorHasTag(FName Tag) const
{
	return !Tag.IsNone() && Tags.Contains(Tag);
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	bHidden = bNewHidden;
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
	if (bActorEnableCollision == bNewActorEnableCollision)
	{
		return;
	}
	// Stored before the components are told, so one that reads the flag back in its handler sees
	// the new value. The loop walks the array itself, so a handler must not add or remove owned
	// components.
	bActorEnableCollision = bNewActorEnableCollision;
	for (UActorComponent* Component : OwnedComponents)
	{
		if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
		{
			Primitive->OnActorEnableCollisionChanged();
		}
	}
}

// Ticking ----------------------------------------------------------------------------------------

void AActor::SetActorTickEnabled(bool bEnabled)
{
	// Templates are left alone, as are actors that cannot tick; for both the call does nothing.
	if (PrimaryActorTick.bCanEverTick && !HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	}
}

bool AActor::IsActorTickEnabled() const
{
	return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::TickActor(float DeltaTime, ELevelTick, FActorTickFunction&)
{
	// Stands between the tick function and Tick, so Tick itself does not have to test for a dying
	// actor.
	if (bActorIsBeingDestroyed || !IsValid(this))
	{
		return;
	}
	Tick(DeltaTime);
}

void AActor::Tick(float DeltaSeconds)
{
	// Only content classes implement events: native classes skip the lookup every frame.
	if (GetClass()->IsContentClass())
	{
		ReceiveTick(DeltaSeconds);
	}
}

// Transform --------------------------------------------------------------------------------------

FRotator AActor::GetActorRotation() const
{
	// Without a root component there is no transform to read, so this getter and those below
	// return neutral values: zero rotation and velocity, unit scale, and the X, Y and Z axes for
	// forward, right and up.
	return RootComponent != nullptr ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent != nullptr ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent != nullptr ? RootComponent->GetComponentScale() : FVector::OneVector;
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent != nullptr ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent != nullptr ? RootComponent->GetForwardVector() : FVector(1.0f, 0.0f, 0.0f);
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent != nullptr ? RootComponent->GetRightVector() : FVector(0.0f, 1.0f, 0.0f);
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent != nullptr ? RootComponent->GetUpVector() : FVector(0.0f, 0.0f, 1.0f);
}

FVector AActor::GetVelocity() const
{
	return RootComponent != nullptr ? RootComponent->GetComponentVelocity() : FVector::ZeroVector;
}

// The result says only whether there was a root component to move. A sweep that stops short still
// returns true, so look in OutSweepHitResult for a hit; without a root that struct is not written.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent == nullptr)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

// Rotations are applied without a sweep, so nothing in the way is reported.
bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (RootComponent == nullptr)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (RootComponent == nullptr)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent == nullptr)
	{
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent == nullptr)
	{
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

// Unlike the other setters this one has no result: without a root component the scale is dropped
// silently.
void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent != nullptr)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent == nullptr)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

// Attachment -------------------------------------------------------------------------------------

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// Only the parent side is tested here; AttachToComponent tests this actor's own root.
	if (ParentActor == nullptr || ParentActor->GetRootComponent() == nullptr)
	{
		LogWarning(FString::Printf(TEXT("AttachToActor: %s cannot attach to %s: no parent root component"), *GetName(), *NameOf(ParentActor)));
		return false;
	}
	return AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (RootComponent == nullptr)
	{
		LogWarning(FString::Printf(TEXT("AttachToComponent: %s has no root component to attach"), *GetName()));
		return false;
	}
	// Hanging the root below a component of the same actor could close a loop in the attachment
	// tree. A null Parent passes this test and is left to the root component to handle.
	if (Parent != nullptr && Parent->GetOwner() == this)
	{
		LogWarning(FString::Printf(TEXT("AttachToComponent: %s cannot attach to its own component %s"), *GetName(), *Parent->GetName()));
		return false;
	}
	return RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent != nullptr)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	return RootComponent != nullptr ? RootComponent->GetAttachmentRootActor() : nullptr;
}

FName AActor::GetAttachParentSocketName() const
{
	return RootComponent != nullptr ? RootComponent->GetAttachSocketName() : NAME_None;
}

namespace
{
// Walks down through Self's own components and stops at the first component of another actor. If B
// hangs on an arm of Self and C hangs on B, the result holds B but not C. The recursion ends
// because attachments form a tree.
void CollectAttachedActors(const AActor* Self, const USceneComponent* Component, TArray<AActor*>& OutActors)
{
	for (USceneComponent* Child : Component->GetAttachChildren())
	{
		if (Child == nullptr)
		{
			continue;
		}
		AActor* ChildOwner = Child->GetOwner();
		if (ChildOwner == Self)
		{
			CollectAttachedActors(Self, Child, OutActors);
		}
		else if (ChildOwner != nullptr)
		{
			// Several components of one actor may be attached here, but the actor is listed once.
			// Children without an owner are passed over together with whatever hangs below them.
			OutActors.AddUnique(ChildOwner);
		}
	}
}
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
	// Without the reset, results are appended, and actors already in the array are not added a
	// second time.
	if (bResetArray)
	{
		OutActors.Reset();
	}
	if (RootComponent != nullptr)
	{
		CollectAttachedActors(this, RootComponent, OutActors);
	}
}

// Components -------------------------------------------------------------------------------------

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Null is accepted and leaves the actor without a root. A previous root stays among the owned
	// components either way.
	if (NewRootComponent != nullptr && NewRootComponent->GetOwner() != this)
	{
		LogWarning(FString::Printf(TEXT("SetRootComponent: %s is not a component of %s"), *NewRootComponent->GetName(), *GetName()));
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

UActorComponent* AActor::GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	return FindComponentByClass(ComponentClass);
}

// Returns the first match in the order of OwnedComponents; a component of a derived class matches
// too.
UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	const UClass* Class = ComponentClass.Get();
	if (Class == nullptr)
	{
		return nullptr;
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component != nullptr && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

// Adding a component that is already listed changes nothing, so repeated calls are harmless.
void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component == nullptr || OwnedComponents.Contains(Component))
	{
		return;
	}
	// The old owner lets go first, which also clears its RootComponent if this was its root.
	// Otherwise two actors would list the same component.
	if (AActor* OldOwner = Component->OwnerPrivate; OldOwner != nullptr && OldOwner != this)
	{
		OldOwner->RemoveOwnedComponent(Component);
	}
	Component->OwnerPrivate = this;
	OwnedComponents.Add(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	if (Component == nullptr)
	{
		return;
	}
	OwnedComponents.RemoveSingle(Component);
	// The back pointer is cleared only if it still points here, so a component that already
	// belongs to another actor keeps that owner.
	if (Component->OwnerPrivate == this)
	{
		Component->OwnerPrivate = nullptr;
	}
	// A root that is no longer owned must not go on supplying the actor's transform.
	if (RootComponent == Component)
	{
		RootComponent = nullptr;
	}
}

// Asks the component for its owner instead of searching OwnedComponents.
bool AActor::IsOwnedComponent(const UActorComponent* Component) const
{
	return Component != nullptr && Component->GetOwner() == this;
}

void AActor::RegisterAllComponents()
{
	// By index: registering may begin play of a component, which may add further components.
	for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
	{
		// A single spawn comes through here several times, so RegisterComponent has to accept
		// components that are already registered.
		if (UActorComponent* Component = OwnedComponents[Index]; Component != nullptr && IsValid(Component))
		{
			Component->RegisterComponent();
		}
	}
}

// Life cycle -------------------------------------------------------------------------------------

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator)
{
	// The transform is set before registration, so components register at the spawn position and
	// not at the origin.
	if (RootComponent != nullptr)
	{
		RootComponent->SetWorldTransform(SpawnTransform);
	}
	SetOwner(InOwner);
	SetInstigator(InInstigator);
	RegisterAllComponents();
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	if (bHasFinishedSpawning)
	{
		return;
	}
	if (bActorIsBeingDestroyed || !IsValid(this))
	{
		LogWarning(FString::Printf(TEXT("FinishSpawning: %s was destroyed before its spawn finished"), *GetName()));
		return;
	}
	// Set before the hooks run, so a hook that calls FinishSpawning again returns at the first
	// test.
	bHasFinishedSpawning = true;

	// With a default transform the one given to PostSpawnInitialize stays in force.
	if (!bIsDefaultTransform && RootComponent != nullptr)
	{
		RootComponent->SetWorldTransform(Transform);
	}
	// Components that the spawner added meanwhile take part from here on.
	RegisterAllComponents();

	// The configured values (class defaults, level or spawner values) are in place: the hook for
	// code that depends on them runs before any construction or play logic.
	if (HasAnyFlags(RF_WasLoaded))
	{
		PostLoad();
	}
	else
	{
		PostActorCreated();
	}
	// PostLoad or PostActorCreated may have destroyed the actor; construction must not run on it
	// then.
	if (bActorIsBeingDestroyed)
	{
		return;
	}

	ExecuteConstruction(GetActorTransform());
	if (bActorIsBeingDestroyed)
	{
		return;
	}
	PostInitializeComponents();
	// Raised only now, so a PostNetInit that arrives earlier just clears bAwaitingNetInit and
	// leaves the dispatch to the test below. If it arrives later, it dispatches BeginPlay itself.
	bActorInitialized = true;

	UWorld* World = GetWorld();
	if (World != nullptr && World->HasBegunPlay() && !bActorIsBeingDestroyed && !bAwaitingNetInit)
	{
		DispatchBeginPlay();
	}
}

void AActor::PostNetInit()
{
	bAwaitingNetInit = false;
	UWorld* World = GetWorld();
	if (bActorInitialized && World != nullptr && World->HasBegunPlay() && !bActorIsBeingDestroyed && IsValid(this))
	{
		DispatchBeginPlay();
	}
}

void AActor::ExecuteConstruction(const FTransform& Transform)
{
	OnConstruction(Transform);
	if (bActorIsBeingDestroyed)
	{
		return;
	}
	// Up only while the script runs; OnConstruction above runs with it down.
	bRunningUserConstructionScript = true;
	UserConstructionScript();
	bRunningUserConstructionScript = false;
	// Components the construction script made take part at once.
	RegisterAllComponents();
}

void AActor::RerunConstructionScripts()
{
	// Before the spawn has finished there is nothing to rerun, as FinishSpawning runs construction
	// itself.
	if (!bHasFinishedSpawning || bActorIsBeingDestroyed || !IsValid(this))
	{
		return;
	}
	DestroyConstructedComponents();
	ExecuteConstruction(GetActorTransform());
}

void AActor::DestroyConstructedComponents()
{
	// Backwards, because RemoveAt shifts the later elements down. Removing index 1 of three moves
	// the last one to 1, which has been visited already, and the loop goes on with 0.
	for (int32 Index = OwnedComponents.Num() - 1; Index >= 0; --Index)
	{
		UActorComponent* Component = OwnedComponents[Index];
		if (Component != nullptr && Component->CreationMethod == EComponentCreationMethod::UserConstructionScript)
		{
			if (Component == RootComponent)
			{
				RootComponent = nullptr;
			}
			Component->DestroyAsPartOfOwner(false);
			OwnedComponents.RemoveAt(Index);
		}
	}
}

// Lets play begin once: the state moves from HasNotBegunPlay through BeginningPlay to
// HasBegunPlay, and a call in either later state returns at once.
void AActor::DispatchBeginPlay()
{
	if (ActorHasBegunPlay != EActorBeginPlayState::HasNotBegunPlay || bActorIsBeingDestroyed)
	{
		return;
	}
	ActorHasBegunPlay = EActorBeginPlayState::BeginningPlay;
	if (PrimaryActorTick.bCanEverTick)
	{
		PrimaryActorTick.RegisterTickFunction();
	}
	BeginPlay();
	// Still beginning play unless Destroy ended it meanwhile.
	if (ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay)
	{
		ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
	}
}

void AActor::BeginPlay()
{
	// By index: a component's BeginPlay may add and register further components.
	for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
	{
		UActorComponent* Component = OwnedComponents[Index];
		// Components that began play while being registered are skipped, so none is started twice.
		if (Component != nullptr && Component->IsRegistered() && !Component->HasBegunPlay() && IsValid(Component))
		{
			Component->DispatchBeginPlay();
		}
		if (bActorIsBeingDestroyed)
		{
			return;
		}
	}
	// The actor's own event comes last, after its registered components have been started.
	ReceiveBeginPlay();
}

// Calls EndPlay only if play began, but unregisters the tick function in either case. The state is
// reset after EndPlay, so code running inside it still sees an actor in play; the reset is also
// what DispatchBeginPlay notices when BeginPlay destroys the actor.
void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (ActorHasBegunPlay != EActorBeginPlayState::HasNotBegunPlay)
	{
		EndPlay(EndPlayReason);
		ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	}
	PrimaryActorTick.UnRegisterTickFunction();
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	ReceiveEndPlay(EndPlayReason);
	for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
	{
		if (UActorComponent* Component = OwnedComponents[Index])
		{
			Component->RouteEndPlay(EndPlayReason);
		}
	}
	// Timers go last, so one that an end-of-play handler sets on this actor is cleared as well.
	if (UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// A repeated call counts as success. False comes from an actor outside a world or from the
	// world's own refusal.
	if (bActorIsBeingDestroyed || !IsValid(this))
	{
		return true;
	}
	UWorld* World = GetWorld();
	if (World == nullptr)
	{
		LogWarning(FString::Printf(TEXT("Destroy: %s is not in a world"), *GetName()));
		return false;
	}
	return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

// Play ends first, so the event and the OnDestroyed listeners meet an actor that is no longer in
// play.
void AActor::Destroyed()
{
	RouteEndPlay(EEndPlayReason::Destroyed);
	ReceiveDestroyed();
	OnDestroyed.Broadcast(this);
}

void AActor::TearDownForDestroy()
{
	// Actors attached to this one stay where they are in the world.
	TArray<AActor*> AttachedActors;
	// Collected into a separate array before detaching, since each detach changes the child lists
	// being walked. This has to precede the component teardown, because the search starts at
	// RootComponent.
	GetAttachedActors(AttachedActors);
	for (AActor* Attached : AttachedActors)
	{
		Attached->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	}
	DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	SetOwner(nullptr);
	MarkComponentsPendingKill();
	MarkPendingKill();
}

void AActor::MarkComponentsPendingKill()
{
	for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
	{
		if (UActorComponent* Component = OwnedComponents[Index])
		{
			Component->DestroyAsPartOfOwner(true);
		}
	}
}
