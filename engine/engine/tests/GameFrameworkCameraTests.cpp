// The camera manager of a local player, without rendering.
#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFrameworkTestTypes.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestGame;

namespace
{
// Allowed difference for each coordinate or angle, to absorb floating-point rounding.
constexpr float Tolerance = 1e-3f;

class FCameraFixture : public testing::Test
{
protected:
	// The tests move the pawn, which needs a root component to hold its location; this game mode
	// supplies a pawn that has one.
	FTestGame Game{NM_Standalone, ATestRootPawnGameMode::StaticClass()};
	APlayerController* Controller = nullptr;
	APawn* Pawn = nullptr;
	APlayerCameraManager* Camera = nullptr;

	// A fatal failure here keeps gtest from running the test body, so the tests can use the three
	// pointers unchecked. The location and rotation set at the end are the starting point that the
	// expected values below build on.
	void SetUp() override
	{
		Controller = Game.AddLocalPlayer();
		ASSERT_NE(Controller, nullptr) << *Game.LastError;
		Pawn = Controller->GetPawn();
		Camera = Controller->PlayerCameraManager;
		ASSERT_NE(Pawn, nullptr);
		ASSERT_NE(Camera, nullptr);
		Pawn->SetActorLocation(FVector(100.0f, 200.0f, 300.0f));
		Controller->SetControlRotation(FRotator(-10.0f, 30.0f, 0.0f));
	}

	// Asks the camera manager and the controller separately, since both must report the same view.
	// The tests call this right after a change, without a tick, so the view must be current when
	// it is asked for.
	void ExpectCamera(const FVector& Location, const FRotator& Rotation) const
	{
		EXPECT_TRUE(Camera->GetCameraLocation().Equals(Location, Tolerance)) << *Camera->GetCameraLocation().ToString();
		EXPECT_TRUE(Camera->GetCameraRotation().Equals(Rotation, Tolerance)) << *Camera->GetCameraRotation().ToString();
		FVector ViewLocation;
		FRotator ViewRotation;
		Controller->GetPlayerViewPoint(ViewLocation, ViewRotation);
		EXPECT_TRUE(ViewLocation.Equals(Location, Tolerance));
		EXPECT_TRUE(ViewRotation.Equals(Rotation, Tolerance));
	}
};
}

TEST_F(FCameraFixture, ViewsFromThePawnsEyesAlongTheControlRotation)
{
	// The eye height is added to Z: 300 + 64 = 364.
	ExpectCamera(FVector(100.0f, 200.0f, 364.0f), FRotator(-10.0f, 30.0f, 0.0f));

	Pawn->BaseEyeHeight = 10.0f;
	Pawn->SetActorLocation(FVector(0.0f, 0.0f, 50.0f));
	Controller->SetControlRotation(FRotator(0.0f, -90.0f, 0.0f));

	// With the new eye height, Z is 50 + 10 = 60.
	ExpectCamera(FVector(0.0f, 0.0f, 60.0f), FRotator(0.0f, -90.0f, 0.0f));
}

TEST_F(FCameraFixture, ViewsThroughAnyViewTarget)
{
	AActor* Other = Game.World.Spawn<ATestRootPawn>(FTransform(FRotator(0.0f, 45.0f, 0.0f), FVector(7.0f, 8.0f, 9.0f)));
	APawn* OtherPawn = Cast<APawn>(Other);
	// With no eye height the expected view location is exactly the actor's location.
	OtherPawn->BaseEyeHeight = 0.0f;

	Controller->SetViewTarget(Other);

	// An unpossessed pawn looks along its own rotation.
	EXPECT_EQ(Controller->GetViewTarget(), Other);
	ExpectCamera(FVector(7.0f, 8.0f, 9.0f), FRotator(0.0f, 45.0f, 0.0f));

	// Gone: the controller is viewed (no root: the origin) along the control rotation.
	Other->Destroy();
	EXPECT_EQ(Controller->GetViewTarget(), Controller);
	ExpectCamera(FVector::ZeroVector, FRotator(-10.0f, 30.0f, 0.0f));
}

TEST_F(FCameraFixture, UnpossessedControllerViewsFromItself)
{
	Controller->UnPossess();

	EXPECT_EQ(Controller->GetViewTarget(), Controller);
	// The control rotation outlives the pawn: after UnPossess the pitch of -10 and yaw of 30 are
	// still there.
	ExpectCamera(FVector::ZeroVector, FRotator(-10.0f, 30.0f, 0.0f));
}

TEST_F(FCameraFixture, OverridesWinUntilCleared)
{
	Camera->SetCameraLocationOverride(FVector(1.0f, 2.0f, 3.0f));
	// Each override replaces its own half of the view, so the rotation still follows the
	// controller here.
	ExpectCamera(FVector(1.0f, 2.0f, 3.0f), FRotator(-10.0f, 30.0f, 0.0f));

	Camera->SetCameraRotationOverride(FRotator(0.0f, 180.0f, 0.0f));
	ExpectCamera(FVector(1.0f, 2.0f, 3.0f), FRotator(0.0f, 180.0f, 0.0f));

	Camera->ClearCameraOverrides();
	// One call drops both overrides, and the view is computed from the pawn again.
	ExpectCamera(FVector(100.0f, 200.0f, 364.0f), FRotator(-10.0f, 30.0f, 0.0f));
}

TEST(GameFrameworkCamera, CharacterCameraFollowsItsMovement)
{
	// The fixture is tied to another game mode, so this test builds its own game to get a
	// character.
	FTestGame Game(NM_Standalone, ATestCharacterGameMode::StaticClass());
	APlayerController* Controller = Game.AddLocalPlayer();
	ASSERT_NE(Controller, nullptr) << *Game.LastError;
	ACharacter* Character = Cast<ACharacter>(Controller->GetPawn());
	ASSERT_NE(Character, nullptr);
	Character->GetCharacterMovement()->Velocity = FVector(60.0f, 0.0f, 0.0f);

	Game.World.Tick(1.0f, 2);

	// Two seconds at 60 units a second move the character 120 along X. Z is the eye height alone,
	// so the character must not have fallen.
	EXPECT_TRUE(Controller->PlayerCameraManager->GetCameraLocation().Equals(FVector(120.0f, 0.0f, Character->BaseEyeHeight), Tolerance))
		<< *Controller->PlayerCameraManager->GetCameraLocation().ToString();
}
