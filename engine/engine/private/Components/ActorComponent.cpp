/*
 * Runs the life of an actor component: it joins its owner on creation, is registered, begins play,
 * ticks, ends play and is destroyed. RegisterComponent starts play at once when the owner is
 * already playing, and DestroyAsPartOfOwner walks the steps back in a fixed order. The flags
 * bRegistered, bHasBegunPlay and bIsBeingDestroyed turn repeated calls into no-ops. Net role, net
 * mode and remote calls are answered through the owner or the world.
 */
#include "Components/ActorComponent.h"

#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryComponentTick.Target = this;
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.bStartWithTickEnabled = true;
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// Belongs to the actor it was made in, from its creation on (templates too: an actor's class
	// default object lists its default subobjects).
	if (AActor* OuterActor = GetTypedOuter<AActor>())
	{
		OuterActor->AddOwnedComponent(this);
		// Only components made while the construction script runs get this mark; others keep the
		// method they had.
		if (OuterActor->IsRunningUserConstructionScript())
		{
			CreationMethod = EComponentCreationMethod::UserConstructionScript;
		}
	}
}

UWorld* UActorComponent::GetWorld() const
{
	if (OwnerPrivate != nullptr)
	{
		return OwnerPrivate->GetWorld();
	}
	const UObject* Outer = GetOuter();
	return Outer != nullptr ? Outer->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered)
	{
		return;
	}
	if (OwnerPrivate == nullptr)
	{
		LogWarning(FString::Printf(TEXT("RegisterComponent: %s has no owning actor; not registered"), *GetName()));
		return;
	}
	if (!IsValid(this) || bIsBeingDestroyed)
	{
		LogWarning(FString::Printf(TEXT("RegisterComponent: %s is being destroyed; not registered"), *GetName()));
		return;
	}
	// Set before OnRegister, because creating the physics state there requires IsRegistered to be
	// true.
	bRegistered = true;
	OnRegister();
	// A component added during or after the actor's begin play would miss that call, so it gets
	// its own here.
	if ((OwnerPrivate->HasActorBegunPlay() || OwnerPrivate->IsActorBeginningPlay()) && !bHasBegunPlay)
	{
		DispatchBeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	OnUnregister();
	PrimaryComponentTick.UnRegisterTickFunction();
	bRegistered = false;
}

void UActorComponent::DispatchBeginPlay()
{
	if (bHasBegunPlay)
	{
		return;
	}
	if (PrimaryComponentTick.bCanEverTick)
	{
		PrimaryComponentTick.RegisterTickFunction();
	}
	BeginPlay();
	// Set here as well, so the flag holds even when an override of BeginPlay does not call the
	// base.
	bHasBegunPlay = true;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
	ReceiveBeginPlay();
}

void UActorComponent::RouteEndPlay(EEndPlayReason::Type EndPlayReason)
{
	if (bHasBegunPlay)
	{
		EndPlay(EndPlayReason);
		bHasBegunPlay = false;
	}
	// Outside the check, so ticking stops even for a component that never began play.
	PrimaryComponentTick.UnRegisterTickFunction();
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	ReceiveEndPlay(EndPlayReason);
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick, FActorComponentTickFunction*)
{
	// Only content classes implement events: native classes skip the lookup every frame.
	if (GetClass()->IsContentClass())
	{
		ReceiveTick(DeltaTime);
	}
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	if (PrimaryComponentTick.bCanEverTick && !HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
	}
}

bool UActorComponent::IsComponentTickEnabled() const
{
	return PrimaryComponentTick.IsTickFunctionEnabled();
}

void UActorComponent::OnComponentDestroyed(bool)
{
}

void UActorComponent::DestroyAsPartOfOwner(bool bDestroyingHierarchy)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	// Set first: RegisterComponent now refuses the component, and a nested call from the steps
	// below returns at once.
	bIsBeingDestroyed = true;
	RouteEndPlay(EEndPlayReason::Destroyed);
	OnComponentDestroyed(bDestroyingHierarchy);
	UnregisterComponent();
	MarkPendingKill();
}

void UActorComponent::SetIsReplicatedByDefault(const bool bNewReplicates)
{
	bReplicates = bNewReplicates;
}

void UActorComponent::SetIsReplicated(bool ShouldReplicate)
{
	bReplicates = ShouldReplicate;
}

ENetMode UActorComponent::GetNetMode() const
{
	const UWorld* World = GetWorld();
	return World != nullptr ? World->GetNetMode() : NM_Standalone;
}

ENetRole UActorComponent::GetOwnerRole() const
{
	return OwnerPrivate != nullptr ? OwnerPrivate->GetLocalRole() : ROLE_None;
}

int32 UActorComponent::GetFunctionCallspace(UFunction* Function, FFrame*)
{
	if (OwnerPrivate == nullptr)
	{
		return FunctionCallspace::Local;
	}
	if (UNetDriver* Driver = OwnerPrivate->GetNetDriver())
	{
		return Driver->GetFunctionCallspace(this, Function);
	}
	// Without a net driver nothing is sent: an authority-only function is dropped when the owner
	// lacks authority, and everything else runs locally.
	const bool bAbsorbed = Function != nullptr && Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly) && !OwnerPrivate->HasAuthority();
	return bAbsorbed ? FunctionCallspace::Absorbed : FunctionCallspace::Local;
}

bool UActorComponent::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec*, FFrame*)
{
	// Without an owner or a driver there is nobody to send to, and the result is false.
	UNetDriver* Driver = OwnerPrivate != nullptr ? OwnerPrivate->GetNetDriver() : nullptr;
	return Driver != nullptr && Driver->ProcessRemoteFunction(OwnerPrivate, Function, Parms, this);
}
