/*
 * Creates a world's game instance and manages its local players. CreateForWorld comes first: it
 * links instance and world both ways and, except on a dedicated server, makes the viewport client
 * that players are later given. CreateLocalPlayer picks or checks a controller id, registers the
 * player through AddLocalPlayer and may then spawn its controller. The lookups walk the player
 * array from its start, so lower indices win.
 */
#include "Engine/GameInstance.h"

#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

UGameInstance::UGameInstance(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UGameInstance* UGameInstance::CreateForWorld(UWorld* InWorld, TSubclassOf<UGameInstance> GameInstanceClass)
{
	if (InWorld == nullptr)
	{
		LogWarning(TEXT("UGameInstance::CreateForWorld: no world given"));
		return nullptr;
	}
	if (InWorld->GetGameInstance() != nullptr)
	{
		LogWarning(FString::Printf(TEXT("UGameInstance::CreateForWorld: %s has a game instance already"), *InWorld->GetName()));
		return nullptr;
	}
	UClass* Class = GameInstanceClass.Get() != nullptr ? GameInstanceClass.Get() : UGameInstance::StaticClass();
	UGameInstance* GameInstance = Cast<UGameInstance>(StaticConstructObject(Class, InWorld, NAME_None, RF_Transient));
	if (GameInstance == nullptr)
	{
		LogWarning(FString::Printf(TEXT("UGameInstance::CreateForWorld: no game instance of class %s could be made"), *Class->GetName()));
		return nullptr;
	}
	GameInstance->World = InWorld;
	if (InWorld->GetNetMode() != NM_DedicatedServer)
	{
		GameInstance->GameViewportClient = NewObject<UGameViewportClient>(GameInstance, NAME_None, RF_Transient);
	}
	// Set last, so a failed creation leaves the world without an instance and the call can be
	// repeated.
	InWorld->SetGameInstance(GameInstance);
	return GameInstance;
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController)
{
	OutError.Empty();
	if (World == nullptr)
	{
		OutError = TEXT("the game instance has no world (make it with CreateForWorld)");
		return nullptr;
	}
	if (World->GetNetMode() == NM_DedicatedServer)
	{
		OutError = TEXT("a dedicated server has no local players");
		return nullptr;
	}
	// A negative id asks for the lowest free one: with 0 and 2 in use, the player gets 1.
	if (ControllerId < 0)
	{
		ControllerId = 0;
		while (FindLocalPlayerFromControllerId(ControllerId) != nullptr)
		{
			++ControllerId;
		}
	}
	else if (FindLocalPlayerFromControllerId(ControllerId) != nullptr)
	{
		OutError = FString::Printf(TEXT("controller id %d has a local player already"), ControllerId);
		return nullptr;
	}

	ULocalPlayer* NewPlayer = NewObject<ULocalPlayer>(this, NAME_None, RF_Transient);
	// The player is registered before the login, so code that runs during the spawn can find it; a
	// failed spawn takes it out again.
	AddLocalPlayer(NewPlayer, ControllerId);
	// A client skips the spawn, which SpawnPlayActor would refuse, and still gets its player back.
	if (bSpawnPlayerController && World->GetNetMode() != NM_Client && !NewPlayer->SpawnPlayActor(FString(), OutError, World))
	{
		RemoveLocalPlayer(NewPlayer);
		return nullptr;
	}
	return NewPlayer;
}

int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId)
{
	// Null and already registered players are refused. Whether the controller id is free is left
	// to the caller, as CreateLocalPlayer checks it beforehand.
	if (NewPlayer == nullptr || LocalPlayers.Contains(NewPlayer))
	{
		return INDEX_NONE;
	}
	NewPlayer->SetControllerId(ControllerId);
	NewPlayer->ViewportClient = GameViewportClient;
	return LocalPlayers.Add(NewPlayer);
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
	if (ExistingPlayer == nullptr || !LocalPlayers.Contains(ExistingPlayer))
	{
		return false;
	}
	if (APlayerController* Controller = ExistingPlayer->PlayerController)
	{
		// A controller that is already being destroyed is not destroyed again, but the player's
		// pointer to it is cleared either way.
		if (IsValid(Controller) && !Controller->IsActorBeingDestroyed())
		{
			Controller->Destroy();
		}
		ExistingPlayer->PlayerController = nullptr;
	}
	LocalPlayers.Remove(ExistingPlayer);
	return true;
}

ULocalPlayer* UGameInstance::GetLocalPlayerByIndex(int32 Index) const
{
	return LocalPlayers.IsValidIndex(Index) ? LocalPlayers[Index] : nullptr;
}

ULocalPlayer* UGameInstance::GetFirstGamePlayer() const
{
	return GetLocalPlayerByIndex(0);
}

ULocalPlayer* UGameInstance::FindLocalPlayerFromControllerId(int32 ControllerId) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player != nullptr && Player->GetControllerId() == ControllerId)
		{
			return Player;
		}
	}
	return nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController() const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player != nullptr)
		{
			// The null world accepts a controller in any world. Players without a usable
			// controller are passed over, so the result may belong to a later player than the one
			// GetFirstGamePlayer returns.
			if (APlayerController* Controller = Player->GetPlayerController(nullptr))
			{
				return Controller;
			}
		}
	}
	return nullptr;
}
