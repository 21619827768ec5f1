// Possession, who controls a pawn, and the rotations a pawn reports.
#include "AIController.h"
#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerState.h"
#include "GameFrameworkTestTypes.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <functional>
#include <gtest/gtest.h>

using UE::Engine::Test::FTestGame;

namespace
{
// A pawn with a root that no controller possesses, spawned at a rotation.
ATestRootPawn* SpawnLoosePawn(FTestGame& Game, const FRotator& Rotation = FRotator::ZeroRotator)
{
	return Game.World.Spawn<ATestRootPawn>(FTransform(Rotation, FVector(10.0f, 20.0f, 30.0f)));
}

// Spawns a controller of the given class and has it possess the pawn. It returns the concrete type
// so that callers can go on to set the control rotation, which must come after Possess because
// possession overwrites it with the pawn's rotation.
template <class TController>
TController* SpawnControllerFor(FTestGame& Game, APawn* Pawn)
{
	TController* Controller = Game.World.Spawn<TController>();
	Controller->Possess(Pawn);
	return Controller;
}
}

// Who controls the pawn, for each kind of controller and machine.
struct FControlCase
{
	// Becomes part of the gtest test name, so it must be unique within the table and hold only
	// letters, digits and underscores.
	const char* Name;
	ENetMode NetMode;
	// Builds the pawn inside the game made for this case. It is a function because the game does
	// not exist yet when the table is created.
	std::function<APawn*(FTestGame&)> MakePawn;
	bool bLocallyControlled;
	bool bPlayerControlled;
	bool bBotControlled;
};

class PawnControl : public testing::TestWithParam<FControlCase>
{
};

TEST_P(PawnControl, AnswersWhoControlsIt)
{
	const FControlCase& Case = GetParam();
	FTestGame Game(Case.NetMode, ATestRootPawnGameMode::StaticClass());
	APawn* Pawn = Case.MakePawn(Game);
	ASSERT_NE(Pawn, nullptr) << *Game.LastError;

	// The three answers are checked apart because none follows from another: a pawn with a plain
	// AI controller is locally controlled, yet it belongs neither to a player nor to a bot.
	EXPECT_EQ(Pawn->IsLocallyControlled(), Case.bLocallyControlled);
	EXPECT_EQ(Pawn->IsPlayerControlled(), Case.bPlayerControlled);
	EXPECT_EQ(Pawn->IsBotControlled(), Case.bBotControlled);
}

// The three flags stand for local, player and bot control, in that order. A remote player's pawn
// is player controlled but not local, on a listen server as on a dedicated one. AI controllers
// count as local wherever they run, and a pawn without a controller answers false to all three.
INSTANTIATE_TEST_SUITE_P(GameFramework, PawnControl,
	testing::Values(
		FControlCase{"LocalPlayer", NM_Standalone, [](FTestGame& Game) -> APawn* { return Game.AddLocalPlayer()->GetPawn(); }, true, true, false},
		FControlCase{"ListenHost", NM_ListenServer, [](FTestGame& Game) -> APawn* { return Game.AddLocalPlayer()->GetPawn(); }, true, true, false},
		FControlCase{"RemotePlayerOnServer", NM_ListenServer, [](FTestGame& Game) -> APawn* { return Game.AddRemotePlayer()->GetPawn(); }, false, true, false},
		FControlCase{"RemotePlayerOnDedicatedServer", NM_DedicatedServer, [](FTestGame& Game) -> APawn* { return Game.AddRemotePlayer()->GetPawn(); }, false, true, false},
		FControlCase{"AIWithoutPlayerState", NM_Standalone,
			[](FTestGame& Game) -> APawn*
			{
				APawn* Pawn = SpawnLoosePawn(Game);
				SpawnControllerFor<AAIController>(Game, Pawn);
				return Pawn;
			},
			true, false, false},
		FControlCase{"AIOnServer", NM_DedicatedServer,
			[](FTestGame& Game) -> APawn*
			{
				APawn* Pawn = SpawnLoosePawn(Game);
				// Local control does not need a player at the machine: the AI controller runs on
				// the server itself, so the pawn is local even there.
				SpawnControllerFor<AAIController>(Game, Pawn);
				return Pawn;
			},
			true, false, false},
		FControlCase{"Bot", NM_Standalone,
			[](FTestGame& Game) -> APawn*
			{
				APawn* Pawn = SpawnLoosePawn(Game);
				// Differs from the first AI case just in the controller class, which is what turns
				// the bot answer to true.
				SpawnControllerFor<ATestBotController>(Game, Pawn);
				return Pawn;
			},
			true, false, true},
		FControlCase{"NoController", NM_Standalone, [](FTestGame& Game) -> APawn* { return SpawnLoosePawn(Game); }, false, false, false},
		FControlCase{"Unpossessed", NM_Standalone,
			[](FTestGame& Game) -> APawn*
			{
				APlayerController* Controller = Game.AddLocalPlayer();
				// Fetched before UnPossess, because the controller no longer knows the pawn
				// afterwards.
				APawn* Pawn = Controller->GetPawn();
				Controller->UnPossess();
				return Pawn;
			},
			false, false, false}),
	[](const testing::TestParamInfo<FControlCase>& Info) { return std::string(Info.param.Name); });

// The control and aim rotations with each kind of controller.
struct FRotationCase
{
	const char* Name;
	ENetMode NetMode;
	// Returns the pawn; its controller (if any) has control rotation ControlRotation.
	std::function<APawn*(FTestGame&)> MakePawn;
	// When false, the pawn is expected to report a zero control rotation.
	bool bExpectControlRotation;
	// Expected aim: the actor's rotation, the control rotation or the camera's override.
	enum EAim
	{
		ActorRotation,
		ControlRotation,
		CameraRotation,
	} ExpectedAim;
};

// The three rotations differ from each other in pitch and in yaw, and none is zero, so a result
// taken from the wrong source cannot match by accident.
const FRotator PawnRotation(0.0f, 45.0f, 0.0f);
const FRotator ControlRotation(-20.0f, 100.0f, 0.0f);
const FRotator CameraRotation(5.0f, -60.0f, 0.0f);

class PawnRotations : public testing::TestWithParam<FRotationCase>
{
};

TEST_P(PawnRotations, ComeFromTheController)
{
	const FRotationCase& Case = GetParam();
	FTestGame Game(Case.NetMode, ATestRootPawnGameMode::StaticClass());
	APawn* Pawn = Case.MakePawn(Game);
	ASSERT_NE(Pawn, nullptr) << *Game.LastError;

	// Without a controller the control rotation is zero, not the rotation of the pawn, which is
	// turned to a yaw of 45 in that case.
	const FRotator Expected = Case.bExpectControlRotation ? ControlRotation : FRotator::ZeroRotator;
	EXPECT_TRUE(Pawn->GetControlRotation().Equals(Expected, 1e-3f)) << *Pawn->GetControlRotation().ToString();

	// The aim has its own order of sources, so it can differ from the control rotation checked
	// above.
	const FRotator Aim = Pawn->GetBaseAimRotation();
	switch (Case.ExpectedAim)
	{
	case FRotationCase::ActorRotation:
		EXPECT_TRUE(Aim.Equals(PawnRotation, 1e-3f)) << *Aim.ToString();
		break;
	case FRotationCase::ControlRotation:
		EXPECT_TRUE(Aim.Equals(ControlRotation, 1e-3f)) << *Aim.ToString();
		break;
	case FRotationCase::CameraRotation:
		EXPECT_TRUE(Aim.Equals(CameraRotation, 1e-3f)) << *Aim.ToString();
		break;
	}
}

// Taken together, the cases fix where the aim comes from: the camera if the controller has one,
// otherwise the control rotation, and the actor's own rotation if there is no controller. The
// control rotation itself ignores the camera.
INSTANTIATE_TEST_SUITE_P(GameFramework, PawnRotations,
	testing::Values(
		FRotationCase{"NoController", NM_Standalone, [](FTestGame& Game) -> APawn* { return SpawnLoosePawn(Game, PawnRotation); }, false, FRotationCase::ActorRotation},
		FRotationCase{"AIController", NM_Standalone,
			[](FTestGame& Game) -> APawn*
			{
				APawn* Pawn = SpawnLoosePawn(Game, PawnRotation);
				// Set after possession on purpose: in the other order, possessing would replace
				// the yaw of 100 with the pawn's 45.
				SpawnControllerFor<AAIController>(Game, Pawn)->SetControlRotation(ControlRotation);
				return Pawn;
			},
			true, FRotationCase::ControlRotation},
		// The camera views through the pawn: its rotation is the control rotation.
		FRotationCase{"LocalPlayer", NM_Standalone,
			[](FTestGame& Game) -> APawn*
			{
				APlayerController* Controller = Game.AddLocalPlayer();
				Controller->SetControlRotation(ControlRotation);
				return Controller->GetPawn();
			},
			true, FRotationCase::ControlRotation},
		FRotationCase{"LocalPlayerWithPlacedCamera", NM_Standalone,
			[](FTestGame& Game) -> APawn*
			{
				APlayerController* Controller = Game.AddLocalPlayer();
				Controller->SetControlRotation(ControlRotation);
				// Moves the aim away from the control rotation: the pawn must still report pitch
				// -20 and yaw 100 as its control rotation, but aim at pitch 5 and yaw -60.
				Controller->PlayerCameraManager->SetCameraRotationOverride(CameraRotation);
				return Controller->GetPawn();
			},
			true, FRotationCase::CameraRotation},
		// A remote player's controller on the server has no camera.
		FRotationCase{"RemotePlayerOnServer", NM_ListenServer,
			[](FTestGame& Game) -> APawn*
			{
				APlayerController* Controller = Game.AddRemotePlayer();
				Controller->SetControlRotation(ControlRotation);
				return Controller->GetPawn();
			},
			true, FRotationCase::ControlRotation}),
	[](const testing::TestParamInfo<FRotationCase>& Info) { return std::string(Info.param.Name); });

TEST(GameFrameworkPossession, TiesPawnControllerAndPlayerState)
{
	FTestGame Game(NM_Standalone, ATestRootPawnGameMode::StaticClass());
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	// Spawned turned to a yaw of 45, so that the control rotation taken over from it can be told
	// from a zero one.
	ATestRootPawn* Other = SpawnLoosePawn(Game, PawnRotation);

	// The controller already has the pawn it got on joining, so this is a change of pawn and not a
	// first possession.
	Controller->Possess(Other);

	// The links are checked from both ends, since pawn, controller and player state each hold
	// their own reference and must agree.
	EXPECT_EQ(Controller->GetPawn(), Other);
	EXPECT_EQ(Other->GetController(), Controller);
	EXPECT_EQ(Other->GetOwner(), Controller);
	EXPECT_EQ(Other->GetPlayerState(), Controller->PlayerState);
	EXPECT_EQ(Controller->PlayerState->GetPawn(), Other);
	// The control rotation starts as the new pawn's rotation.
	EXPECT_TRUE(Controller->GetControlRotation().Equals(PawnRotation, 1e-3f));
	EXPECT_EQ(Controller->GetViewTarget(), Other);
}

TEST(GameFrameworkPossession, ReleasesThePreviousPawnAndController)
{
	FTestGame Game(NM_Standalone, ATestRootPawnGameMode::StaticClass());
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	// Kept before the change, because GetPawn returns the new pawn afterwards.
	APawn* FirstPawn = Controller->GetPawn();
	ATestRootPawn* Taken = SpawnLoosePawn(Game);
	AAIController* AI = SpawnControllerFor<AAIController>(Game, Taken);

	// One call has to undo two older ties: the player's with FirstPawn and the AI controller's
	// with Taken.
	Controller->Possess(Taken);

	// The pawn left behind must lose all three links, or it would still count as the player's.
	EXPECT_EQ(FirstPawn->GetController(), nullptr);
	EXPECT_EQ(FirstPawn->GetPlayerState(), nullptr);
	EXPECT_EQ(FirstPawn->GetOwner(), nullptr);
	EXPECT_EQ(AI->GetPawn(), nullptr);
	EXPECT_EQ(Taken->GetController(), Controller);
}

TEST(GameFrameworkPossession, IsRefusedWithoutAuthority)
{
	FTestGame Game;
	ATestRootPawn* Pawn = SpawnLoosePawn(Game);
	AAIController* Controller = Game.World.Spawn<AAIController>();
	// Takes authority away from the controller alone; the pawn keeps its own role.
	Controller->SetRole(ROLE_SimulatedProxy);

	Controller->Possess(Pawn);
	// A null pawn must be accepted without harm on this path too.
	Controller->Possess(nullptr);

	EXPECT_EQ(Pawn->GetController(), nullptr);
	EXPECT_EQ(Controller->GetPawn(), nullptr);
}

TEST(GameFrameworkPossession, DestroyedPawnLeavesItsController)
{
	FTestGame Game(NM_Standalone, ATestRootPawnGameMode::StaticClass());
	APlayerController* Player = Game.AddLocalPlayer();
	ASSERT_NE(Player, nullptr) << *Game.LastError;
	// Remembered so that the check below can prove that the same player state was kept and not
	// replaced by a new one.
	APlayerState* PlayerState = Player->PlayerState;
	ATestRootPawn* AIPawn = SpawnLoosePawn(Game);
	AAIController* AI = SpawnControllerFor<AAIController>(Game, AIPawn);

	Player->GetPawn()->Destroy();
	AIPawn->Destroy();

	// A player's controller stays, with its player state, for its next pawn; a computer's goes.
	EXPECT_TRUE(IsValid(Player));
	EXPECT_EQ(Player->GetPawn(), nullptr);
	EXPECT_EQ(Player->PlayerState, PlayerState);
	// With its pawn gone, the controller falls back to viewing from itself.
	EXPECT_EQ(Player->GetViewTarget(), Player);
	EXPECT_FALSE(IsValid(AI));
}

TEST(GameFrameworkPossession, DestroyedPlayerControllerTakesItsStateAndCamera)
{
	FTestGame Game(NM_Standalone, ATestRootPawnGameMode::StaticClass());
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	// The pointers are taken before Destroy, while the controller still links to these objects.
	APawn* Pawn = Controller->GetPawn();
	APlayerState* PlayerState = Controller->PlayerState;
	APlayerCameraManager* Camera = Controller->PlayerCameraManager;

	Controller->Destroy();

	// The pawn outlives its controller and is merely released, while the player state and the
	// camera go with it.
	EXPECT_TRUE(IsValid(Pawn));
	EXPECT_EQ(Pawn->GetController(), nullptr);
	EXPECT_EQ(Pawn->GetPlayerState(), nullptr);
	EXPECT_FALSE(IsValid(PlayerState));
	EXPECT_FALSE(IsValid(Camera));
	// The local player itself remains in the game instance, without a controller.
	EXPECT_EQ(Game.GameInstance->GetFirstGamePlayer()->PlayerController, nullptr);
}

TEST(GameFrameworkPossession, ControllerTurnsItsPawnByTheControlYaw)
{
	FTestGame Game;
	ATestRootPawn* Follows = SpawnLoosePawn(Game);
	ATestRootPawn* Keeps = SpawnLoosePawn(Game, PawnRotation);
	// Follows keeps the default setting, which lets the controller turn it, so the two pawns show
	// both sides of the flag.
	Keeps->bUseControllerRotationYaw = false;
	SpawnControllerFor<AAIController>(Game, Follows)->SetControlRotation(ControlRotation);
	SpawnControllerFor<AAIController>(Game, Keeps)->SetControlRotation(ControlRotation);

	// A tick gives the controllers the chance to turn their pawns: Follows goes to a yaw of 100
	// without the pitch of -20, and Keeps stays at 45.
	Game.World.Tick();

	// Only the yaw is copied.
	EXPECT_TRUE(Follows->GetActorRotation().Equals(FRotator(0.0f, ControlRotation.Yaw, 0.0f), 1e-3f)) << *Follows->GetActorRotation().ToString();
	EXPECT_TRUE(Keeps->GetActorRotation().Equals(PawnRotation, 1e-3f));
}

// Which pawns get an AI controller by themselves, placed by a level or spawned.
struct FAutoPossessCase
{
	const char* Name;
	EAutoPossessAI Setting;
	bool bPlacedInWorld;
	ENetMode NetMode;
	// States whether the pawn has a controller once its spawn is finished.
	bool bExpectController;
};

class AutoPossession : public testing::TestWithParam<FAutoPossessCase>
{
};

TEST_P(AutoPossession, SpawnsTheDefaultControllerOnTheServer)
{
	const FAutoPossessCase& Case = GetParam();
	FTestGame Game(Case.NetMode);
	FActorSpawnParameters Parameters;
	// Deferred so that the two settings below are in place before the spawn is finished. Auto
	// possession happens while finishing, so settings made after an ordinary spawn would come too
	// late.
	Parameters.bDeferConstruction = true;
	// RF_WasLoaded makes the spawned pawn look as if it had been loaded with a level, which stands
	// for being placed in the world.
	Parameters.ObjectFlags = Case.bPlacedInWorld ? RF_WasLoaded : RF_NoFlags;
	ATestRootPawn* Pawn = Game.World.Spawn<ATestRootPawn>(FTransform::Identity, Parameters);
	ASSERT_NE(Pawn, nullptr);
	Pawn->AutoPossessAI = Case.Setting;
	// A class of its own lets the test tell that the controller came from this setting and not
	// from the default.
	Pawn->AIControllerClass = ATestBotController::StaticClass();
	Pawn->FinishSpawning(FTransform::Identity);

	// Fatal on a mismatch, so the block below never follows a null controller.
	ASSERT_EQ(Pawn->GetController() != nullptr, Case.bExpectController);
	if (Case.bExpectController)
	{
		EXPECT_TRUE(Pawn->GetController()->IsA<ATestBotController>());
		EXPECT_TRUE(Pawn->IsBotControlled());
	}
}

// Disabled gives no controller in either case, PlacedInWorld needs the loaded flag, Spawned needs
// it to be absent, and PlacedInWorldOrSpawned accepts both. For example, SpawnedPlaced asks for
// spawned pawns but gets a loaded one, so it expects none. The net mode is checked as well: the
// same setting that works on a dedicated server gives nothing on a client.
INSTANTIATE_TEST_SUITE_P(GameFramework, AutoPossession,
	testing::Values(
		FAutoPossessCase{"DisabledSpawned", EAutoPossessAI::Disabled, false, NM_Standalone, false},
		FAutoPossessCase{"DisabledPlaced", EAutoPossessAI::Disabled, true, NM_Standalone, false},
		FAutoPossessCase{"PlacedInWorldSpawned", EAutoPossessAI::PlacedInWorld, false, NM_Standalone, false},
		FAutoPossessCase{"PlacedInWorldPlaced", EAutoPossessAI::PlacedInWorld, true, NM_Standalone, true},
		FAutoPossessCase{"SpawnedSpawned", EAutoPossessAI::Spawned, false, NM_Standalone, true},
		FAutoPossessCase{"SpawnedPlaced", EAutoPossessAI::Spawned, true, NM_Standalone, false},
		FAutoPossessCase{"EitherSpawned", EAutoPossessAI::PlacedInWorldOrSpawned, false, NM_Standalone, true},
		FAutoPossessCase{"EitherPlaced", EAutoPossessAI::PlacedInWorldOrSpawned, true, NM_Standalone, true},
		FAutoPossessCase{"EitherOnDedicatedServer", EAutoPossessAI::PlacedInWorldOrSpawned, false, NM_DedicatedServer, true},
		FAutoPossessCase{"EitherOnClient", EAutoPossessAI::PlacedInWorldOrSpawned, false, NM_Client, false}),
	[](const testing::TestParamInfo<FAutoPossessCase>& Info) { return std::string(Info.param.Name); });

TEST(GameFrameworkPossession, CharacterPossessingItselfOnSpawnHasAnAIController)
{
	FTestGame Game;
	FActorSpawnParameters Parameters;
	Parameters.bDeferConstruction = true;
	ACharacter* Character = Game.World.Spawn<ACharacter>(FTransform::Identity, Parameters);
	// AIControllerClass is left alone here, so the controller must come from the class default.
	// Both settings of the pawn have to be made before FinishSpawning.
	Character->AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;
	Character->FinishSpawning(FTransform::Identity);

	ASSERT_NE(Character->GetController(), nullptr);
	EXPECT_TRUE(Character->GetController()->IsA<AAIController>());
	EXPECT_EQ(Character->GetController()->GetCharacter(), Character);
	// An AI controller makes the character locally controlled without making it a player's.
	EXPECT_TRUE(Character->IsLocallyControlled());
	EXPECT_FALSE(Character->IsPlayerControlled());
}
