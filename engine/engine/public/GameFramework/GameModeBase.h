// AGameModeBase: the rules of a game, on the server (or in a standalone world) only. It lets
// players join: for each one it spawns a player controller of PlayerControllerClass, which gets
// a player state of PlayerStateClass, and then a pawn of DefaultPawnClass for it to possess.
//
// Joining (what ULocalPlayer::SpawnPlayActor does for a local player, and what the net driver
// does for a remote one):
//   APlayerController* PC = GameMode->Login(Player, RemoteRole, Options, Error);
//   PC->SetPlayer(Player);
//   GameMode->PostLogin(PC);     // spawns the pawn (RestartPlayer)
// The game mode is found through UWorld::GetAuthGameMode: spawn it into the world first.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"

#include "GameModeBase.generated.h"

class AController;
class APawn;
class APlayerController;
class APlayerState;
class UPlayer;

UCLASS(config = Game, notplaceable, BlueprintType, Blueprintable)
class ENGINE_API AGameModeBase : public AActor
{
	GENERATED_BODY()

public:
	AGameModeBase(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// APlayerController by default.
	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly, Category = Classes)
	TSubclassOf<APlayerController> PlayerControllerClass;

	// APlayerState by default.
	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly, Category = Classes)
	TSubclassOf<APlayerState> PlayerStateClass;

	// APawn by default; none: players get no pawn.
	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly, Category = Classes)
	TSubclassOf<APawn> DefaultPawnClass;

	// Spawns the player controller of a joining player (its player state with it). RemoteRole is
	// the role the controller has on the player's machine: ROLE_AutonomousProxy for a remote
	// player, ROLE_SimulatedProxy (or ROLE_None) for a local one. Null, with the reason in
	// ErrorMessage, when the controller cannot be spawned.
	virtual APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Options, FString& ErrorMessage);
	// The player has its controller: start it (HandleStartingNewPlayer).
	virtual void PostLogin(APlayerController* NewPlayer);
	// Starts the player: RestartPlayer.
	virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
	// Gives the controller a new pawn of GetDefaultPawnClassForController at the world origin.
	UFUNCTION(BlueprintCallable, Category = Game)
	virtual void RestartPlayer(AController* NewPlayer);
	// The same at a given place. Nothing for a null or destroyed controller, or one that has
	// no authority; a controller that has a pawn keeps it.
	UFUNCTION(BlueprintCallable, Category = Game)
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	// Spawns the pawn for the controller (null when there is no class or the spawn fails).
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual UClass* GetDefaultPawnClassForController(AController* InController);

	// The live player controllers of the world.
	int32 GetNumPlayers() const;

protected:
	// Spawns the controller (deferred, so that its remote role is known when it initialises).
	virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);
};
