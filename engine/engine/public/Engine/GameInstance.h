// UGameInstance: what one machine runs a world with: its local players and its game viewport.
//
// A process may hold several worlds (a server and its clients), so each world gets its own game
// instance (UGameInstance::CreateForWorld), which the world keeps alive. A world without a game
// instance (a plain unit-test world) has no local players and no viewport; its player controllers
// are still local in a standalone world (see APlayerController::IsLocalController).
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

#include "GameInstance.generated.h"

class APlayerController;
class UGameViewportClient;
class ULocalPlayer;
class UWorld;

UCLASS(config = Game, transient, BlueprintType, Blueprintable)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	UGameInstance(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Makes a game instance of the class (UGameInstance when null) for the world and sets it as
	// the world's. Unless the world is a dedicated server it gets a game viewport; so set the
	// world's net mode first. Null, with a message, for a null world, a world that has a game
	// instance already, or a class that is not a game instance class.
	static UGameInstance* CreateForWorld(UWorld* InWorld, TSubclassOf<UGameInstance> GameInstanceClass = nullptr);

	virtual UWorld* GetWorld() const override { return World; }

	// Local players. ControllerId -1 takes the lowest free id. With bSpawnPlayerController on a
	// server or standalone world, the world's game mode spawns the player's controller and pawn
	// (ULocalPlayer::SpawnPlayActor); on a client the controller comes from the server. Null, with
	// the reason in OutError, on a dedicated server (it has no local players), for an id in use,
	// and when the controller was asked for and could not be made (the player is then removed).
	ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController);
	// Adds a player made elsewhere; returns its index, or INDEX_NONE for null or one added already.
	int32 AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId);
	// Removes the player and destroys its player controller. False when it is not a player here.
	bool RemoveLocalPlayer(ULocalPlayer* ExistingPlayer);

	int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
	ULocalPlayer* GetLocalPlayerByIndex(int32 Index) const;
	const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
	ULocalPlayer* GetFirstGamePlayer() const;
	ULocalPlayer* FindLocalPlayerFromControllerId(int32 ControllerId) const;
	// The first local player's controller that is valid.
	APlayerController* GetFirstLocalPlayerController() const;

	// Null on a dedicated server.
	UGameViewportClient* GetGameViewportClient() const { return GameViewportClient; }

private:
	UPROPERTY(Transient)
	UWorld* World = nullptr;

	UPROPERTY(Transient)
	TArray<ULocalPlayer*> LocalPlayers;

	UPROPERTY(Transient)
	UGameViewportClient* GameViewportClient = nullptr;
};
