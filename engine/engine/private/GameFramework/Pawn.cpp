/*
 * Holds the pawn's end of the link to its controller and collects movement input until a movement
 * component consumes it. PossessedBy and UnPossessed set and clear the controller, owner, player
 * state and network role together. On the server a pawn may spawn its own AI controller once its
 * components are initialised, and its destruction releases the controller. On clients the OnRep
 * methods complete the links from replicated values.
 */
#include "GameFramework/Pawn.h"

#include "AIController.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerState.h"
#include "Misc/EngineLog.h"
#include "Net/UnrealNetwork.h"

using namespace UE::Engine::Private;

APawn::APawn(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	AIControllerClass = AAIController::StaticClass();
	SetReplicates(true);
	NetPriority = 3.0f;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APawn, Controller);
	DOREPLIFETIME(APawn, PlayerState);
}

void APawn::SetPlayerState(APlayerState* NewPlayerState)
{
	// The old state's link is cleared only while it still names this pawn; it may have been given
	// to another pawn since.
	if (PlayerState != nullptr && PlayerState != NewPlayerState && PlayerState->GetPawn() == this)
	{
		PlayerState->SetPawnPrivate(nullptr);
	}
	PlayerState = NewPlayerState;
	if (PlayerState != nullptr)
	{
		PlayerState->SetPawnPrivate(this);
	}
}

bool APawn::IsLocallyControlled() const
{
	return IsValid(Controller) && Controller->IsLocalController();
}

// Decided by the player state, not the controller. A pawn without a player state is neither player
// nor bot controlled.
bool APawn::IsPlayerControlled() const
{
	return IsValid(PlayerState) && !PlayerState->IsABot();
}

bool APawn::IsBotControlled() const
{
	return IsValid(PlayerState) && PlayerState->IsABot();
}

FRotator APawn::GetControlRotation() const
{
	return IsValid(Controller) ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

FRotator APawn::GetBaseAimRotation() const
{
	if (IsValid(Controller))
	{
		FVector ViewLocation;
		FRotator ViewRotation;
		// Asks for the whole view point, so a controller that looks through a camera answers with
		// the camera's rotation. The location is not needed.
		Controller->GetPlayerViewPoint(ViewLocation, ViewRotation);
		return ViewRotation;
	}
	return GetActorRotation();
}

FVector APawn::GetPawnViewLocation() const
{
	return GetActorLocation() + FVector(0.0f, 0.0f, BaseEyeHeight);
}

FRotator APawn::GetViewRotation() const
{
	return IsValid(Controller) ? Controller->GetControlRotation() : GetActorRotation();
}

void APawn::FaceRotation(FRotator NewControlRotation, float)
{
	if (!bUseControllerRotationYaw)
	{
		return;
	}
	FRotator NewRotation = GetActorRotation();
	// Only the yaw follows the controller; pitch and roll stay as the actor has them.
	NewRotation.Yaw = NewControlRotation.Yaw;
	SetActorRotation(NewRotation);
}

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
	SetOwner(NewController);
	SetPlayerState(NewController != nullptr ? NewController->PlayerState : nullptr);
	// On a network the pawn of a player is that player's to move (the net driver gives the
	// owning client the autonomous role).
	if (NewController != nullptr && NewController->IsPlayerController() && GetNetMode() != NM_Standalone)
	{
		SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
	}
}

void APawn::UnPossessed()
{
	SetPlayerState(nullptr);
	SetOwner(nullptr);
	Controller = nullptr;
	// Takes back the role PossessedBy gave for a player; other roles are left alone.
	if (GetRemoteRole() == ROLE_AutonomousProxy)
	{
		SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
	}
	// Input gathered under the old controller must not move the pawn under the next one.
	ControlInputVector = FVector::ZeroVector;
}

void APawn::SpawnDefaultController()
{
	if (Controller != nullptr || GetNetMode() == NM_Client || !HasAuthority())
	{
		return;
	}
	UClass* ControllerClass = AIControllerClass.Get();
	UWorld* World = GetWorld();
	if (ControllerClass == nullptr || World == nullptr)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = this;
	Parameters.ObjectFlags |= RF_Transient;
	AController* NewController = World->SpawnActor<AController>(ControllerClass, GetActorLocation(), GetActorRotation(), Parameters);
	if (NewController == nullptr)
	{
		LogWarning(FString::Printf(TEXT("SpawnDefaultController: %s could not spawn its controller of class %s"), *GetName(), *ControllerClass->GetName()));
		return;
	}
	NewController->Possess(this);
}

void APawn::DetachFromControllerPendingDestroy()
{
	// Keeps its own copy, since PawnPendingDestroy normally ends in UnPossessed, which clears the
	// member.
	if (AController* OldController = Controller)
	{
		if (IsValid(OldController) && OldController->GetPawn() == this)
		{
			OldController->PawnPendingDestroy(this);
		}
		// The controller may not have released the pawn (one that has no authority here).
		if (Controller == OldController)
		{
			UnPossessed();
		}
	}
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool)
{
	// Calls add up until the vector is consumed: (1, 0, 0) twice at a scale of 0.5 makes (1, 0,
	// 0). Length is not limited here.
	ControlInputVector += WorldDirection * ScaleValue;
}

FVector APawn::ConsumeMovementInputVector()
{
	// Read and cleared in one go, so the same input is not applied twice.
	const FVector Consumed = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return Consumed;
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
	return FindComponentByClass<UPawnMovementComponent>();
}

FVector APawn::GetVelocity() const
{
	// The movement component's velocity takes precedence; the actor's own answer serves only pawns
	// without such a component.
	if (const UPawnMovementComponent* Movement = GetMovementComponent())
	{
		return Movement->Velocity;
	}
	return Super::GetVelocity();
}

void APawn::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// The parent's initialisation may already have destroyed the pawn, and only the authority
	// spawns controllers.
	if (IsActorBeingDestroyed() || GetNetMode() == NM_Client || !HasAuthority())
	{
		return;
	}
	// The loaded flag tells a placed pawn from a spawned one: with the setting Spawned, a pawn
	// loaded with its map gets no controller here.
	const bool bPlacedInWorld = HasAnyFlags(RF_WasLoaded);
	const bool bAutoPossess = AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned
		|| (AutoPossessAI == EAutoPossessAI::PlacedInWorld && bPlacedInWorld)
		|| (AutoPossessAI == EAutoPossessAI::Spawned && !bPlacedInWorld);
	if (bAutoPossess && Controller == nullptr)
	{
		SpawnDefaultController();
	}
}

void APawn::Destroyed()
{
	Super::Destroyed();
	DetachFromControllerPendingDestroy();
}

void APawn::OnRep_Controller()
{
	// Fills in the controller's end when the pawn's reference has arrived and the controller does
	// not name this pawn yet.
	if (IsValid(Controller) && Controller->GetPawn() != this)
	{
		Controller->SetPawnFromRep(this);
	}
}

void APawn::OnRep_PlayerState()
{
	if (IsValid(PlayerState))
	{
		PlayerState->SetPawnPrivate(this);
	}
}
