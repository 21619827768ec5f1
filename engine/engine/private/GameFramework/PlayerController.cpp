/*
 * Adds a player and a camera to the basic controller. SetPlayer ties a UPlayer to the controller
 * in both directions, and a local controller gets a camera manager that supplies its view point.
 * Possessing a pawn makes that pawn the view target, and releasing it returns the view to the
 * controller.
 */
#include "GameFramework/PlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bIsPlayerController = true;
	bWantsPlayerState = true;
	PlayerCameraManagerClass = APlayerCameraManager::StaticClass();
	SetReplicates(true);
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	// The former player is unhooked only if it still names this controller; it may have moved on
	// to another.
	if (Player != nullptr && Player != InPlayer && Player->PlayerController == this)
	{
		Player->PlayerController = nullptr;
	}
	Player = InPlayer;
	if (Player == nullptr)
	{
		return;
	}
	Player->PlayerController = this;
	// The controller may not have counted as local during initialisation, when it had no player
	// yet. If the camera manager exists already, the call does nothing.
	if (IsLocalController())
	{
		SpawnPlayerCameraManager();
	}
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
	return Cast<ULocalPlayer>(Player);
}

bool APlayerController::IsLocalController() const
{
	// A player of this machine decides; without one, the roles do (see AController).
	if (Player != nullptr)
	{
		return Player->IsA<ULocalPlayer>();
	}
	return Super::IsLocalController();
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (IsValid(PlayerCameraManager))
	{
		PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
		return;
	}
	Super::GetPlayerViewPoint(OutLocation, OutRotation);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
	if (IsValid(PlayerCameraManager))
	{
		PlayerCameraManager->SetViewTarget(NewViewTarget);
	}
}

AActor* APlayerController::GetViewTarget() const
{
	// Without a camera manager the controller stands in as the target; the cast is needed because
	// the result is not const.
	return IsValid(PlayerCameraManager) ? PlayerCameraManager->GetViewTarget() : const_cast<APlayerController*>(this);
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (!IsActorBeingDestroyed() && IsLocalController())
	{
		SpawnPlayerCameraManager();
	}
}

void APlayerController::SpawnPlayerCameraManager()
{
	if (PlayerCameraManager != nullptr)
	{
		return;
	}
	UWorld* World = GetWorld();
	UClass* ManagerClass = PlayerCameraManagerClass.Get();
	if (World == nullptr || ManagerClass == nullptr)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	Parameters.Instigator = GetInstigator();
	Parameters.ObjectFlags |= RF_Transient;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(ManagerClass, FTransform::Identity, Parameters);
	if (PlayerCameraManager == nullptr)
	{
		LogWarning(FString::Printf(TEXT("SpawnPlayerCameraManager: %s could not spawn its camera manager of class %s"), *GetName(), *ManagerClass->GetName()));
		return;
	}
	PlayerCameraManager->InitializeFor(this);
	// Catches up with a pawn possessed before the camera manager existed, when SetViewTarget had
	// no effect.
	if (IsValid(GetPawn()))
	{
		PlayerCameraManager->SetViewTarget(GetPawn());
	}
}

void APlayerController::OnPossess(APawn* InPawn)
{
	Super::OnPossess(InPawn);
	SetViewTarget(InPawn);
}

void APlayerController::OnUnPossess()
{
	// Remembered now, because the parent call clears the pawn.
	APawn* OldPawn = GetPawn();
	Super::OnUnPossess();
	// A view that was set to some other actor is left as it is.
	if (IsValid(PlayerCameraManager) && PlayerCameraManager->GetViewTarget() == OldPawn)
	{
		PlayerCameraManager->SetViewTarget(this);
	}
}

void APlayerController::Destroyed()
{
	// Comes first because the parent may release the pawn, and OnUnPossess still uses the camera
	// manager.
	Super::Destroyed();
	if (PlayerCameraManager != nullptr)
	{
		PlayerCameraManager->Destroy();
		PlayerCameraManager = nullptr;
	}
	if (Player != nullptr && Player->PlayerController == this)
	{
		Player->PlayerController = nullptr;
	}
}
