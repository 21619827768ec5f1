// A game in a few lines, for tests: a world that has begun play, its game instance (and so its
// viewport) and a game mode, ready for players to join.
//
//   FTestGame Game;                                      // standalone, AGameModeBase
//   Game.GameMode->DefaultPawnClass = ACharacter::StaticClass();
//   APlayerController* PC = Game.AddLocalPlayer();       // controller, player state and pawn
//   ACharacter* Hero = Cast<ACharacter>(PC->GetPawn());
//   Game.World.Tick(1.0f / 60.0f, 10);
//
// A remote player (on a server world) joins through the game mode as the net driver will let it:
// AddRemotePlayer gives it a plain UPlayer in place of a connection.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Player.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Tests/EngineTestHelpers.h"

namespace UE::Engine::Test
{
class FTestGame
{
public:
	// A client world gets no game mode (it has none in a networked game).
	explicit FTestGame(ENetMode NetMode = NM_Standalone, UClass* GameModeClass = AGameModeBase::StaticClass())
		: World(true, NetMode)
	{
		GameInstance = UGameInstance::CreateForWorld(World.Get());
		if (NetMode != NM_Client && GameModeClass != nullptr)
		{
			GameMode = World->SpawnActor<AGameModeBase>(GameModeClass, FTransform::Identity);
		}
	}

	FTestGame(const FTestGame&) = delete;
	FTestGame& operator=(const FTestGame&) = delete;

	// A local player joins; its controller, or null (with the reason in LastError).
	APlayerController* AddLocalPlayer()
	{
		ULocalPlayer* Player = GameInstance != nullptr ? GameInstance->CreateLocalPlayer(-1, LastError, true) : nullptr;
		return Player != nullptr ? Player->PlayerController : nullptr;
	}

	// A remote player joins through the game mode; its controller, or null (reason in LastError).
	APlayerController* AddRemotePlayer()
	{
		if (GameMode == nullptr)
		{
			LastError = TEXT("no game mode");
			return nullptr;
		}
		UPlayer* Remote = NewObject<UPlayer>(GameMode, NAME_None, RF_Transient);
		APlayerController* Controller = GameMode->Login(Remote, ROLE_AutonomousProxy, FString(), LastError);
		if (Controller != nullptr)
		{
			Controller->SetPlayer(Remote);
			GameMode->PostLogin(Controller);
		}
		return Controller;
	}

	FTestWorld World;
	UGameInstance* GameInstance = nullptr;
	AGameModeBase* GameMode = nullptr;
	FString LastError;
};
}
