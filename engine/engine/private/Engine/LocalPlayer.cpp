/*
 * Ties a local player to its game instance, world and player controller. The instance comes from
 * the outer chain and supplies the world, but SpawnPlayActor works on the world it is passed. It
 * first rules out the cases where no login is possible, then goes through the game mode.
 */
#include "Engine/LocalPlayer.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

ULocalPlayer::ULocalPlayer(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UGameInstance* ULocalPlayer::GetGameInstance() const
{
	return GetTypedOuter<UGameInstance>();
}

UWorld* ULocalPlayer::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance != nullptr ? GameInstance->GetWorld() : nullptr;
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	OutError.Empty();
	if (InWorld == nullptr)
	{
		OutError = TEXT("there is no world to join");
		return false;
	}
	if (InWorld->GetNetMode() == NM_Client)
	{
		OutError = TEXT("a client's player controller comes from its server");
		return false;
	}
	if (IsValid(PlayerController))
	{
		OutError = FString::Printf(TEXT("%s has a player controller already"), *GetName());
		return false;
	}
	AGameModeBase* GameMode = InWorld->GetAuthGameMode();
	if (GameMode == nullptr)
	{
		OutError = FString::Printf(TEXT("%s has no game mode to log in to"), *InWorld->GetName());
		return false;
	}
	APlayerController* NewController = GameMode->Login(this, ROLE_SimulatedProxy, URL, OutError);
	if (NewController == nullptr)
	{
		// A login can be refused without a reason; this way callers still get a message to show.
		if (OutError.IsEmpty())
		{
			OutError = TEXT("the game mode refused the player");
		}
		return false;
	}
	// Linking comes before PostLogin, so the game mode finds the player already set on the
	// controller.
	NewController->SetPlayer(this);
	GameMode->PostLogin(NewController);
	return true;
}
