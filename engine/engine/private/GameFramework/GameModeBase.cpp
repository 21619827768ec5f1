/*
 * Brings players into the world and gives them pawns. Login checks the request and spawns the
 * controller; PostLogin, a separate call, leads through HandleStartingNewPlayer and RestartPlayer
 * to RestartPlayerAtTransform, which spawns a pawn and has the controller possess it. The classes
 * to spawn come from the fields that the constructor fills with defaults. The lookup of the
 * world's game mode is here too.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/Player.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
	DefaultPawnClass = APawn::StaticClass();
}

// Walks the actor list on every call and returns the first live game mode, so the order of the
// list decides if there are several. Clients get null without a search.
AGameModeBase* UWorld::GetAuthGameMode() const
{
	if (GetNetMode() == NM_Client)
	{
		return nullptr;
	}
	for (AActor* Actor : GetActors())
	{
		if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
		{
			if (AGameModeBase* GameMode = Cast<AGameModeBase>(Actor))
			{
				return GameMode;
			}
		}
	}
	return nullptr;
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FString&)
{
	UWorld* World = GetWorld();
	UClass* ControllerClass = PlayerControllerClass.Get();
	if (World == nullptr || ControllerClass == nullptr)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = GetInstigator();
	Parameters.ObjectFlags |= RF_Transient;
	// Holds initialisation back until FinishSpawning, which leaves room to set the remote role in
	// between.
	Parameters.bDeferConstruction = true;
	APlayerController* NewController = World->SpawnActor<APlayerController>(ControllerClass, FTransform::Identity, Parameters);
	if (NewController == nullptr)
	{
		return nullptr;
	}
	// Known before the controller initialises: it decides whether the controller is local.
	NewController->SetRemoteRoleForBackwardsCompat(InRemoteRole);
	NewController->FinishSpawning(FTransform::Identity);
	// Finishing the spawn runs initialisation code that may destroy the controller, hence the
	// second check.
	return IsValid(NewController) && !NewController->IsActorBeingDestroyed() ? NewController : nullptr;
}

APlayerController* AGameModeBase::Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Options, FString& ErrorMessage)
{
	// Cleared up front, so text left in it afterwards always belongs to this attempt; each failure
	// below fills it and returns null.
	ErrorMessage.Empty();
	if (!HasAuthority() || GetNetMode() == NM_Client)
	{
		ErrorMessage = FString::Printf(TEXT("%s has no authority: players join on the server"), *GetName());
		return nullptr;
	}
	// A null player is let through, and so is one whose old controller is no longer valid.
	if (NewPlayer != nullptr && IsValid(NewPlayer->PlayerController))
	{
		ErrorMessage = FString::Printf(TEXT("%s has a player controller already"), *NewPlayer->GetName());
		return nullptr;
	}
	// Checked apart from the spawn, so the failure message further down can read the class name
	// without meeting null.
	if (PlayerControllerClass.Get() == nullptr)
	{
		ErrorMessage = FString::Printf(TEXT("%s has no player controller class"), *GetName());
		return nullptr;
	}
	APlayerController* NewController = SpawnPlayerController(InRemoteRole, Options);
	if (NewController == nullptr)
	{
		ErrorMessage = FString::Printf(TEXT("%s could not spawn a player controller of class %s"), *GetName(), *PlayerControllerClass.Get()->GetName());
		return nullptr;
	}
	return NewController;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (IsValid(NewPlayer))
	{
		HandleStartingNewPlayer(NewPlayer);
	}
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
	RestartPlayer(NewPlayer);
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	// The identity transform puts the pawn at the world origin, unrotated.
	RestartPlayerAtTransform(NewPlayer, FTransform::Identity);
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!IsValid(NewPlayer) || NewPlayer->IsActorBeingDestroyed() || !NewPlayer->HasAuthority())
	{
		return;
	}
	// A controller that has a valid pawn keeps it, so a repeated restart spawns nothing.
	if (IsValid(NewPlayer->GetPawn()))
	{
		return;
	}
	// When the spawn fails the controller simply stays without a pawn; the failure has been logged
	// or the class was not set.
	if (APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform))
	{
		NewPlayer->Possess(NewPawn);
	}
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (World == nullptr || PawnClass == nullptr)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = GetInstigator();
	Parameters.ObjectFlags |= RF_Transient;
	// As in the engine, the pawn begins play before the player possesses it; a pawn class that
	// possesses itself by AI on spawn gets its AI controller first, which the player then replaces.
	APawn* NewPawn = World->SpawnActor<APawn>(PawnClass, SpawnTransform, Parameters);
	if (NewPawn == nullptr)
	{
		LogWarning(FString::Printf(TEXT("SpawnDefaultPawnAtTransform: %s could not spawn a pawn of class %s"), *GetName(), *PawnClass->GetName()));
	}
	return NewPawn;
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController*)
{
	// The controller plays no part in the choice here: all get the same class, and null means that
	// no pawn is spawned.
	return DefaultPawnClass.Get();
}

// Counts live player controllers, remote ones included, whether or not they have a pawn.
// Controllers of other kinds are left out.
int32 AGameModeBase::GetNumPlayers() const
{
	int32 Count = 0;
	if (UWorld* World = GetWorld())
	{
		for (AActor* Actor : World->GetActors())
		{
			if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsA<APlayerController>())
			{
				++Count;
			}
		}
	}
	return Count;
}
