// Players joining through the game mode, local players and the player queries.
#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerState.h"
#include "GameFrameworkTestTypes.h"
#include "Kismet/GameplayStatics.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestEngineScope;
using UE::Engine::Test::FTestGame;

TEST(GameFrameworkGameMode, JoiningLocalPlayerGetsControllerStateAndPawn)
{
	// Locals are destroyed in reverse order, so the engine scope declared first outlives the game
	// that is looked up through GEngine.
	FTestEngineScope Engine;
	FTestGame Game(NM_Standalone, ATestCharacterGameMode::StaticClass());

	APlayerController* Controller = Game.AddLocalPlayer();

	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	ULocalPlayer* Player = Game.GameInstance->GetFirstGamePlayer();
	// The local player and its controller must point at each other.
	EXPECT_EQ(Controller->GetLocalPlayer(), Player);
	EXPECT_EQ(Player->PlayerController, Controller);
	EXPECT_TRUE(Controller->IsLocalController());
	ASSERT_NE(Controller->PlayerCameraManager, nullptr);
	EXPECT_EQ(Controller->PlayerCameraManager->PCOwner, Controller);
	ASSERT_NE(Controller->PlayerState, nullptr);
	EXPECT_FALSE(Controller->PlayerState->IsABot());

	// The game mode decides the pawn class; the cast gives null if it is not a character.
	ACharacter* Character = Cast<ACharacter>(Controller->GetPawn());
	ASSERT_NE(Character, nullptr);
	// The pawn has already begun play when the join returns, so no tick is needed first.
	EXPECT_TRUE(Character->HasActorBegunPlay());
	EXPECT_EQ(Character->GetController(), Controller);
	EXPECT_EQ(Character->GetPlayerState(), Controller->PlayerState);
	EXPECT_EQ(Controller->PlayerState->GetPawn(), Character);

	// The queries get the character as their context object and have to find the world through it.
	// Index 0 is the first player that joined.
	EXPECT_EQ(UGameplayStatics::GetGameMode(Character), Game.GameMode);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(Character, 0), Controller);
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(Character, 0), Controller->PlayerCameraManager);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(Character, 0), Character);
	EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(Character, 0), Character);
	EXPECT_EQ(GEngine->GetFirstLocalPlayerController(Game.World.Get()), Controller);
	EXPECT_EQ(Game.GameMode->GetNumPlayers(), 1);
}

TEST(GameFrameworkGameMode, PlayerQueriesCountPlayersInJoiningOrder)
{
	FTestEngineScope Engine;
	FTestGame Game(NM_ListenServer, ATestRootPawnGameMode::StaticClass());
	// The remote player joins first on purpose, so that the first player and the first local
	// player are different ones.
	APlayerController* Remote = Game.AddRemotePlayer();
	APlayerController* Host = Game.AddLocalPlayer();
	APlayerController* Second = Game.AddLocalPlayer();
	ASSERT_NE(Remote, nullptr) << *Game.LastError;
	ASSERT_NE(Host, nullptr) << *Game.LastError;
	ASSERT_NE(Second, nullptr) << *Game.LastError;

	UWorld* World = Game.World.Get();
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 0), Remote);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 1), Host);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 2), Second);
	// An index past the last player or below zero gives null.
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 3), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, -1), nullptr);
	// A remote player's controller has no camera on the server.
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(World, 0), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerCameraManager(World, 1), Host->PlayerCameraManager);
	EXPECT_NE(Host->PlayerCameraManager, Second->PlayerCameraManager);
	// Skips the remote player at index 0 and finds the host.
	EXPECT_EQ(GEngine->GetFirstLocalPlayerController(World), Host);
	EXPECT_EQ(Game.GameInstance->GetFirstLocalPlayerController(), Host);
	// Local players are counted on their own: Second is the world's player 2, but the local player
	// at index 1, with controller id 1.
	EXPECT_EQ(Game.GameInstance->GetLocalPlayerByIndex(1)->GetControllerId(), 1);
}

TEST(GameFrameworkGameMode, QueriesWithoutPlayersGiveNothing)
{
	FTestEngineScope Engine;
	FTestGame Game(NM_DedicatedServer);
	// One player does join, so the null result below shows that a remote player is not taken for a
	// local one, and not merely that the world is empty.
	ASSERT_NE(Game.AddRemotePlayer(), nullptr) << *Game.LastError;

	EXPECT_EQ(GEngine->GetFirstLocalPlayerController(Game.World.Get()), nullptr);
	// Without a context object there is no world to search, and the queries return null.
	EXPECT_EQ(GEngine->GetFirstLocalPlayerController(nullptr), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(nullptr, 0), nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(nullptr, 0), nullptr);
	EXPECT_EQ(UGameplayStatics::GetGameMode(nullptr), nullptr);
}

TEST(GameFrameworkGameMode, RemotePlayerIsNotLocalOnTheServer)
{
	FTestGame Game(NM_ListenServer, ATestRootPawnGameMode::StaticClass());
	APlayerController* Remote = Game.AddRemotePlayer();

	ASSERT_NE(Remote, nullptr) << *Game.LastError;
	EXPECT_FALSE(Remote->IsLocalController());
	// The remote role describes the other machine: there the player drives this controller itself,
	// as an autonomous proxy.
	EXPECT_EQ(Remote->GetRemoteRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(Remote->PlayerCameraManager, nullptr);
	ASSERT_NE(Remote->GetPawn(), nullptr);
	// The remote player moves its own pawn.
	EXPECT_EQ(Remote->GetPawn()->GetRemoteRole(), ROLE_AutonomousProxy);
	EXPECT_FALSE(Remote->PlayerState->IsABot());
}

TEST(GameFrameworkGameMode, PlayerControllerWithoutPlayerIsLocalOnlyInStandalone)
{
	FTestGame Standalone;
	FTestGame Server(NM_DedicatedServer);

	// Spawned directly instead of by joining, so neither controller has a player object, and the
	// answer has to come from the net mode and the roles.
	APlayerController* Alone = Standalone.World.Spawn<APlayerController>();
	APlayerController* OnServer = Server.World.Spawn<APlayerController>();
	// Marks the controller as driven from another machine, which is why it is not local although
	// the server has authority over it.
	OnServer->SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);

	EXPECT_TRUE(Alone->IsLocalController());
	EXPECT_NE(Alone->PlayerCameraManager, nullptr);
	EXPECT_FALSE(OnServer->IsLocalController());
}

TEST(GameFrameworkGameMode, JoinFailsClearlyAndLeavesNoPlayer)
{
	struct FCase
	{
		const char* Name;
		ENetMode NetMode;
		bool bGameMode;
	};
	// Two separate reasons for a refusal: no game mode to log in to, and a dedicated server, which
	// takes no local players even with a game mode.
	for (const FCase& Case : {FCase{"NoGameMode", NM_Standalone, false}, FCase{"DedicatedServer", NM_DedicatedServer, true}})
	{
		SCOPED_TRACE(Case.Name);
		FTestGame Game(Case.NetMode, Case.bGameMode ? AGameModeBase::StaticClass() : nullptr);

		EXPECT_EQ(Game.AddLocalPlayer(), nullptr);
		EXPECT_FALSE(Game.LastError.IsEmpty());
		// The failed join must be rolled back: no local player stays registered, and the world has
		// no controller.
		EXPECT_EQ(Game.GameInstance->GetNumLocalPlayers(), 0);
		EXPECT_EQ(UGameplayStatics::GetPlayerController(Game.World.Get(), 0), nullptr);
	}
}

TEST(GameFrameworkGameMode, ClientLocalPlayerWaitsForItsController)
{
	FTestGame Game(NM_Client);
	FString Error;

	// Creating the player succeeds although no controller can be made here: a client has no game
	// mode, as the last check confirms, so the controller stays null.
	ULocalPlayer* Player = Game.GameInstance->CreateLocalPlayer(0, Error, true);

	ASSERT_NE(Player, nullptr) << *Error;
	EXPECT_EQ(Player->PlayerController, nullptr);
	EXPECT_EQ(Game.World->GetAuthGameMode(), nullptr);
}

TEST(GameFrameworkGameMode, ControllerIdsAreUnique)
{
	FTestGame Game;
	FString Error;

	// These calls pass false as the last argument where the client test above passes true; only
	// the ids matter here.
	ULocalPlayer* First = Game.GameInstance->CreateLocalPlayer(3, Error, false);
	ULocalPlayer* Same = Game.GameInstance->CreateLocalPlayer(3, Error, false);
	// Checked before the next call, which is handed the same string.
	EXPECT_FALSE(Error.IsEmpty());
	// An id of -1 asks for a free one. Since only 3 is taken, the result is 0.
	ULocalPlayer* Next = Game.GameInstance->CreateLocalPlayer(-1, Error, false);

	ASSERT_NE(First, nullptr);
	EXPECT_EQ(Same, nullptr);
	ASSERT_NE(Next, nullptr);
	EXPECT_EQ(Next->GetControllerId(), 0);
	EXPECT_EQ(Game.GameInstance->FindLocalPlayerFromControllerId(3), First);
}

TEST(GameFrameworkGameMode, SecondJoinOfOnePlayerIsRefused)
{
	FTestGame Game;
	ASSERT_NE(Game.AddLocalPlayer(), nullptr) << *Game.LastError;
	ULocalPlayer* Player = Game.GameInstance->GetFirstGamePlayer();
	FString Error;

	// The player already has a controller from its first join, so a second one is refused with an
	// error and the player count stays at 1.
	EXPECT_FALSE(Player->SpawnPlayActor(FString(), Error, Game.World.Get()));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_EQ(Game.GameMode->GetNumPlayers(), 1);
}

TEST(GameFrameworkGameMode, RemovedLocalPlayerTakesItsController)
{
	FTestGame Game;
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;

	// Removing the player destroys its controller as well. Passing null, as below, removes nothing
	// and returns false.
	EXPECT_TRUE(Game.GameInstance->RemoveLocalPlayer(Game.GameInstance->GetFirstGamePlayer()));

	EXPECT_FALSE(IsValid(Controller));
	EXPECT_EQ(Game.GameInstance->GetNumLocalPlayers(), 0);
	EXPECT_FALSE(Game.GameInstance->RemoveLocalPlayer(nullptr));
}

TEST(GameFrameworkGameMode, NoDefaultPawnClassMeansNoPawn)
{
	FTestGame Game;
	// Cleared before the player joins, since the pawn is made during the join. The join still
	// succeeds, and the controller views from itself.
	Game.GameMode->DefaultPawnClass = nullptr;

	APlayerController* Controller = Game.AddLocalPlayer();

	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	EXPECT_EQ(Controller->GetPawn(), nullptr);
	EXPECT_EQ(Controller->GetViewTarget(), Controller);
}

TEST(GameFrameworkGameMode, RestartGivesAPawnlessPlayerANewPawn)
{
	FTestGame Game(NM_Standalone, ATestRootPawnGameMode::StaticClass());
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	APawn* First = Controller->GetPawn();

	// The player still has its pawn, so the restart must keep it and not spawn a second one.
	Game.GameMode->RestartPlayerAtTransform(Controller, FTransform(FVector(0.0f, 0.0f, 500.0f)));
	EXPECT_EQ(Controller->GetPawn(), First);

	// Leaves the controller without a pawn, which is the condition for the next restart to spawn
	// one.
	First->Destroy();
	Game.GameMode->RestartPlayerAtTransform(Controller, FTransform(FVector(0.0f, 0.0f, 500.0f)));

	ASSERT_NE(Controller->GetPawn(), nullptr);
	EXPECT_NE(Controller->GetPawn(), First);
	// The new pawn stands where the restart was asked to put it, at Z 500, and is tied to the
	// player state the controller kept.
	EXPECT_TRUE(Controller->GetPawn()->GetActorLocation().Equals(FVector(0.0f, 0.0f, 500.0f)));
	EXPECT_EQ(Controller->GetPawn()->GetPlayerState(), Controller->PlayerState);
}

TEST(GameFrameworkGameMode, ActorsCanBeAttachedToAPlayerState)
{
	FTestGame Game;
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	// Spawned 50 units off the origin, so that the snap to the player state shows up as a change
	// of location.
	AActor* Item = Game.World.Spawn<ATestRootPawn>(FTransform(FVector(50.0f, 0.0f, 0.0f)));

	// Attaching joins root components, so the player state needs one as much as the item does. The
	// rules take over the target's location and rotation but leave the item's scale.
	ASSERT_TRUE(Item->AttachToActor(Controller->PlayerState, FAttachmentTransformRules::SnapToTargetNotIncludingScale));

	TArray<AActor*> Attached;
	Controller->PlayerState->GetAttachedActors(Attached);
	// Fatal, because the next line reads the first entry.
	ASSERT_EQ(Attached.Num(), 1);
	EXPECT_EQ(Attached[0], Item);
	EXPECT_TRUE(Item->GetActorLocation().Equals(Controller->PlayerState->GetActorLocation()));
}
