// ULocalPlayer: a player on this machine. It belongs to the game instance of its world, sees that
// world through the game instance's viewport and plays through a player controller, which the
// game mode spawns for it on a server or a standalone world (SpawnPlayActor) and which a client
// receives from its server.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"

#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;
class UWorld;

UCLASS(config = Engine, transient)
class ENGINE_API ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	ULocalPlayer(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The viewport of the game instance; null on a machine without one.
	UPROPERTY(Transient)
	UGameViewportClient* ViewportClient = nullptr;

	// Asks the world's game mode to log this player in: it spawns the player controller (with its
	// player state), hands it to this player and starts it (its pawn). False, with the reason in
	// OutError, without a world, on a client (whose controller comes from the server), without a
	// game mode, when the game mode refuses, or when this player has a controller already.
	virtual bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

	UGameInstance* GetGameInstance() const;
	virtual UWorld* GetWorld() const override;

	int32 GetControllerId() const { return ControllerId; }
	void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }

private:
	int32 ControllerId = 0;
};
