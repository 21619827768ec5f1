/*
 * Links a controller to the pawn it drives and keeps both ends of the link in step. Possess checks
 * the request, releases the former controller and the former pawn, and then leaves the linking to
 * OnPossess, as UnPossess leaves the unlinking to OnUnPossess. While linked, the tick hands the
 * control rotation to the pawn. The server also spawns the player state here and destroys it with
 * the controller.
 */
#include "GameFramework/Controller.h"

#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "Misc/EngineLog.h"
#include "Net/UnrealNetwork.h"

using namespace UE::Engine::Private;

AController::AController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// The tick turns the pawn by the control rotation.
	PrimaryActorTick.bCanEverTick = true;
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AController, PlayerState);
	DOREPLIFETIME(AController, Pawn);
}

void AController::Possess(APawn* InPawn)
{
	if (!HasAuthority())
	{
		LogWarning(FString::Printf(TEXT("Possess: %s has no authority here; %s is not possessed"), *GetName(), *NameOf(InPawn)));
		return;
	}
	if (!IsValid(InPawn) || InPawn->IsActorBeingDestroyed())
	{
		LogWarning(FString::Printf(TEXT("Possess: %s was given no pawn that can be possessed"), *GetName()));
		return;
	}
	if (!IsValid(this) || IsActorBeingDestroyed())
	{
		LogWarning(FString::Printf(TEXT("Possess: %s is being destroyed; %s is not possessed"), *GetName(), *InPawn->GetName()));
		return;
	}
	// Only a link that holds from both ends counts as done; a one-sided one goes through the whole
	// sequence again.
	if (InPawn == Pawn && InPawn->GetController() == this)
	{
		return;
	}
	// Released first, or the former controller would go on pointing at a pawn that names another
	// one.
	if (AController* PreviousController = InPawn->GetController(); PreviousController != nullptr && PreviousController != this)
	{
		PreviousController->UnPossess();
	}
	if (Pawn != nullptr)
	{
		UnPossess();
	}
	OnPossess(InPawn);
}

void AController::UnPossess()
{
	if (Pawn == nullptr)
	{
		return;
	}
	OnUnPossess();
}

void AController::OnPossess(APawn* InPawn)
{
	InPawn->PossessedBy(this);
	SetPawn(InPawn);
	// Starts from the pawn's own facing; otherwise the next tick could turn it to a rotation left
	// over from before.
	SetControlRotation(InPawn->GetActorRotation());
	InPawn->Restart();
}

void AController::OnUnPossess()
{
	APawn* OldPawn = Pawn;
	// Cleared ahead of UnPossessed, so code that runs from there already sees a controller without
	// a pawn.
	SetPawn(nullptr);
	if (OldPawn != nullptr && OldPawn->GetController() == this)
	{
		OldPawn->UnPossessed();
	}
}

void AController::SetPawn(APawn* InPawn)
{
	Pawn = InPawn;
	// Null for a pawn that is no ACharacter. Pawn and Character must change together, which is why
	// the changes go through SetPawn.
	Character = Cast<ACharacter>(InPawn);
}

void AController::SetPawnFromRep(APawn* InPawn)
{
	SetPawn(InPawn);
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
	ControlRotation = NewRotation;
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (IsValid(Pawn))
	{
		OutLocation = Pawn->GetPawnViewLocation();
	}
	else
	{
		OutLocation = GetActorLocation();
	}
	OutRotation = GetControlRotation();
}

bool AController::IsLocalController() const
{
	switch (GetNetMode())
	{
	case NM_Standalone:
		return true;
	case NM_Client:
		// Only the client's own controller, which the server made autonomous there.
		return GetLocalRole() == ROLE_AutonomousProxy;
	default:
		// The server runs every controller but those of remote players.
		return GetLocalRole() == ROLE_Authority && GetRemoteRole() != ROLE_AutonomousProxy;
	}
}

void AController::PawnPendingDestroy(APawn* InPawn)
{
	if (InPawn != Pawn)
	{
		return;
	}
	UnPossess();
	// A computer's controller has nothing left to do; a player's waits for its next pawn.
	if (!IsPlayerController() && HasAuthority())
	{
		Destroy();
	}
}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// Clients do not spawn one: PlayerState is replicated to them.
	if (!IsActorBeingDestroyed() && bWantsPlayerState && GetNetMode() != NM_Client && HasAuthority())
	{
		InitPlayerState();
	}
}

void AController::InitPlayerState()
{
	UWorld* World = GetWorld();
	if (World == nullptr || PlayerState != nullptr)
	{
		return;
	}
	UClass* StateClass = APlayerState::StaticClass();
	if (AGameModeBase* GameMode = World->GetAuthGameMode())
	{
		// The game mode's class wins when it is set; otherwise the plain APlayerState is used.
		if (UClass* ModeStateClass = GameMode->PlayerStateClass.Get())
		{
			StateClass = ModeStateClass;
		}
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	Parameters.Instigator = GetInstigator();
	Parameters.ObjectFlags |= RF_Transient;
	PlayerState = World->SpawnActor<APlayerState>(StateClass, GetActorLocation(), GetActorRotation(), Parameters);
	if (PlayerState == nullptr)
	{
		LogWarning(FString::Printf(TEXT("InitPlayerState: %s could not spawn its player state of class %s"), *GetName(), *StateClass->GetName()));
		return;
	}
	PlayerState->SetIsABot(!IsPlayerController());
}

void AController::CleanupPlayerState()
{
	if (PlayerState != nullptr)
	{
		// Without authority the actor is not this side's to destroy, so only the reference is
		// dropped.
		if (HasAuthority())
		{
			PlayerState->Destroy();
		}
		PlayerState = nullptr;
	}
}

void AController::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (IsValid(Pawn) && !Pawn->IsActorBeingDestroyed())
	{
		Pawn->FaceRotation(GetControlRotation(), DeltaSeconds);
	}
}

void AController::Destroyed()
{
	Super::Destroyed();
	// The pawn goes before the player state, because UnPossessed still reaches that state to clear
	// its link back to the pawn.
	if (Pawn != nullptr && HasAuthority())
	{
		UnPossess();
	}
	CleanupPlayerState();
}
