// The character: its parts, its movement step and crouching.
#include "AIController.h"
#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/HitResult.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <cmath>
#include <gtest/gtest.h>

using UE::Engine::Test::FTestGame;

namespace
{
// Drives a spawned character through world ticks and compares its position, rotation, velocity and
// capsule with hand-computed numbers. The fixture spawns a new character for each test, and the
// parameterised suites derive from it and feed it one table row at a time. A typical test sets
// state on the movement component, queues input or a crouch request, ticks the world and reads the
// result. The tick carries out input, turning and crouching, so setup has to come before it. The
// capsule size test needs no world and works on a lone component.
constexpr float Tolerance = 1e-2f;

struct FCharacterFixture : testing::Test
{
	FTestGame Game;
	ACharacter* Character = nullptr;
	UCharacterMovementComponent* Movement = nullptr;

	// Runs before each test body. A failed ASSERT here makes the framework skip the body, so tests
	// use both pointers unchecked. The spawn height of 100 matters later: with a half height of 88
	// the capsule's bottom is at Z 12.
	void SetUp() override
	{
		Character = Game.World.Spawn<ACharacter>(FTransform(FVector(0.0f, 0.0f, 100.0f)));
		ASSERT_NE(Character, nullptr);
		Movement = Character->GetCharacterMovement();
		ASSERT_NE(Movement, nullptr);
	}

	// Spawns a controller, lets it possess the character and gives it a control rotation. It then
	// switches off the direct copy of the controller's yaw, which is on by default and would hide
	// the turning done by the movement component.
	AAIController* Control(const FRotator& ControlRotation)
	{
		AAIController* Controller = Game.World.Spawn<AAIController>();
		Controller->Possess(Character);
		Controller->SetControlRotation(ControlRotation);
		Character->bUseControllerRotationYaw = false;
		return Controller;
	}
};
}

TEST_F(FCharacterFixture, HasItsPartsInEngineOrder)
{
	UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
	USkeletalMeshComponent* Mesh = Character->GetMesh();
	ASSERT_NE(Capsule, nullptr);
	ASSERT_NE(Mesh, nullptr);

	EXPECT_EQ(Character->GetRootComponent(), Capsule);
	EXPECT_EQ(Mesh->GetAttachParent(), Capsule);
	EXPECT_EQ(Movement->UpdatedComponent, Capsule);
	EXPECT_EQ(Movement->GetCharacterOwner(), Character);
	// The crouch and trace tests below derive their heights from these default sizes, so a change
	// here changes their numbers too.
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleRadius(), 34.0f);
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 88.0f);
	EXPECT_EQ(Capsule->GetCollisionProfileName(), FName(TEXT("Pawn")));
	EXPECT_EQ(Capsule->GetCollisionObjectType(), ECC_Pawn);
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("CharacterMesh")));
	EXPECT_EQ(Movement->MovementMode, MOVE_Walking);
	EXPECT_TRUE(Character->bUseControllerRotationYaw);
	EXPECT_EQ(Character->GetClass()->GetConfigName(), FName(TEXT("Game")));

	// The movement runs before the mesh in each frame.
	const TArray<UActorComponent*>& Components = Character->GetComponents();
	EXPECT_LT(Components.Find(Movement), Components.Find(Mesh));
}

TEST_F(FCharacterFixture, MovesByItsVelocity)
{
	// No input is given, so half a second at this velocity moves the character by (50, -25, 10),
	// from Z 100 to Z 110. The vertical part counts too, although the mode is walking.
	Movement->Velocity = FVector(100.0f, -50.0f, 20.0f);

	Game.World.Tick(0.5f);

	EXPECT_TRUE(Character->GetActorLocation().Equals(FVector(50.0f, -25.0f, 110.0f), Tolerance)) << *Character->GetActorLocation().ToString();
	// The actor and its root component must report the same velocity as the movement component.
	EXPECT_TRUE(Character->GetVelocity().Equals(Movement->Velocity));
	EXPECT_TRUE(Character->GetRootComponent()->GetComponentVelocity().Equals(Movement->Velocity));
}

TEST_F(FCharacterFixture, StandsStillWithoutMovementMode)
{
	Movement->SetMovementMode(MOVE_None);
	Movement->Velocity = FVector(100.0f, 0.0f, 0.0f);
	// Velocity and input are both given, so the test shows that without a mode neither of them
	// moves the character.
	Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f));

	Game.World.Tick(0.5f);

	EXPECT_TRUE(Character->GetActorLocation().Equals(FVector(0.0f, 0.0f, 100.0f)));
	EXPECT_TRUE(Movement->GetCurrentAcceleration().IsZero());
	// Input does not pile up while the character cannot move.
	EXPECT_TRUE(Character->GetPendingMovementInputVector().IsZero());
}

// Input becomes acceleration and acceleration velocity, up to the mode's speed.
struct FInputCase
{
	// Becomes part of the generated test name, so it must be unique within the suite and hold just
	// letters, digits and underscores.
	const char* Name;
	EMovementMode Mode;
	// Handed to AddMovementInput as it stands; it may be longer than one, and the movement step
	// has to clamp it.
	FVector Input;
	float DeltaSeconds;
	FVector ExpectedAcceleration;
	FVector ExpectedVelocity;
};

// WithParamInterface adds the table row to the fixture, so each row runs on its own newly spawned
// character at rest.
class CharacterInput : public FCharacterFixture, public testing::WithParamInterface<FInputCase>
{
};

// One tick from rest gives velocity = acceleration * time, limited by the mode's speed. The limit
// applies to the velocity and not to the acceleration, so a capped row still expects the full
// 2048.
TEST_P(CharacterInput, AcceleratesUpToTheModesSpeed)
{
	const FInputCase& Case = GetParam();
	Movement->SetMovementMode(Case.Mode);
	Character->AddMovementInput(Case.Input);

	Game.World.Tick(Case.DeltaSeconds);

	EXPECT_TRUE(Movement->GetCurrentAcceleration().Equals(Case.ExpectedAcceleration, Tolerance)) << *Movement->GetCurrentAcceleration().ToString();
	EXPECT_TRUE(Movement->Velocity.Equals(Case.ExpectedVelocity, Tolerance)) << *Movement->Velocity.ToString();
}

// Worked rows: 2048 * 0.1 s = 204.8, below the walking limit of 600; after 1 s it would be 2048,
// so 600 remains, or 300 when swimming. Input (3, 4, 0) has length 5 and is clamped to (0.6, 0.8,
// 0), which gives acceleration (1228.8, 1638.4, 0) and, after 0.01 s, velocity (12.288, 16.384,
// 0). Walking drops the Z part of the input, flying keeps it.
INSTANTIATE_TEST_SUITE_P(GameFramework, CharacterInput,
	testing::Values(
		FInputCase{"WalkingShortStep", MOVE_Walking, FVector(1.0f, 0.0f, 0.0f), 0.1f, FVector(2048.0f, 0.0f, 0.0f), FVector(204.8f, 0.0f, 0.0f)},
		FInputCase{"WalkingCappedAtMaxWalkSpeed", MOVE_Walking, FVector(0.0f, 1.0f, 0.0f), 1.0f, FVector(0.0f, 2048.0f, 0.0f), FVector(0.0f, 600.0f, 0.0f)},
		FInputCase{"InputLongerThanOneIsClamped", MOVE_Walking, FVector(3.0f, 4.0f, 0.0f), 0.01f, FVector(1228.8f, 1638.4f, 0.0f), FVector(12.288f, 16.384f, 0.0f)},
		FInputCase{"WalkingDropsVerticalInput", MOVE_Walking, FVector(0.0f, 0.0f, 1.0f), 0.1f, FVector::ZeroVector, FVector::ZeroVector},
		FInputCase{"FlyingKeepsVerticalInput", MOVE_Flying, FVector(0.0f, 0.0f, 1.0f), 0.1f, FVector(0.0f, 0.0f, 2048.0f), FVector(0.0f, 0.0f, 204.8f)},
		FInputCase{"SwimmingCappedAtMaxSwimSpeed", MOVE_Swimming, FVector(1.0f, 0.0f, 0.0f), 1.0f, FVector(2048.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)}),
	[](const testing::TestParamInfo<FInputCase>& Info) { return std::string(Info.param.Name); });

// The rotation rules of one movement step.
struct FRotationRuleCase
{
	const char* Name;
	// Turns toward the acceleration, and takes precedence when the next flag is set as well.
	bool bOrientRotationToMovement;
	// Turns toward the controller's control rotation.
	bool bUseControllerDesiredRotation;
	EMovementMode Mode;
	FRotator StartRotation;
	FRotator ControlRotation;
	FVector Input;
	// Degrees per second for each axis. Zero holds the axis still, and a negative value reaches
	// the target in one step.
	FRotator Rate;
	float DeltaSeconds;
	FRotator Expected;
};

class CharacterRotation : public FCharacterFixture, public testing::WithParamInterface<FRotationRuleCase>
{
};

// Runs a single step, so the expected rotation is the start plus at most rate * time on each axis.
// Control is called in every row, which lets the rows without the desired-rotation flag prove that
// the controller is ignored.
TEST_P(CharacterRotation, TurnsByTheRulesAtTheRotationRate)
{
	const FRotationRuleCase& Case = GetParam();
	Character->SetActorRotation(Case.StartRotation);
	Control(Case.ControlRotation);
	Movement->SetMovementMode(Case.Mode);
	Movement->bOrientRotationToMovement = Case.bOrientRotationToMovement;
	Movement->bUseControllerDesiredRotation = Case.bUseControllerDesiredRotation;
	Movement->RotationRate = Case.Rate;
	Character->AddMovementInput(Case.Input);

	Game.World.Tick(Case.DeltaSeconds);

	const FRotator Rotation = Character->GetActorRotation();
	// Both sides are normalized because one facing has several spellings, such as yaw 324 and yaw
	// -36.
	EXPECT_TRUE(Rotation.GetNormalized().Equals(Case.Expected.GetNormalized(), Tolerance)) << *Rotation.ToString();
}

// The order is pitch, yaw, roll. At this rate a step of 0.1 s turns by at most 36 degrees.
const FRotator Yaw360(0.0f, 360.0f, 0.0f);

// Worked rows: a target of 270 is the same as -90, so the shorter way ends at -36. From 170 to
// -170 is 20 degrees across the back, less than 36, so the step lands on the target. Walking drops
// the target's pitch and roll. Flying limits each axis by itself: pitch 100 * 0.1 = 10 of 30, yaw
// all 20, roll 50 * 0.1 = 5 of 10. Where both rules are on, input along -Y gives -36, while the
// controller's 90 would give +36.
INSTANTIATE_TEST_SUITE_P(GameFramework, CharacterRotation,
	testing::Values(
		FRotationRuleCase{"DesiredTurnsAtRate", false, true, MOVE_Walking, FRotator(0, 0, 0), FRotator(0, 90, 0), FVector::ZeroVector, Yaw360, 0.1f, FRotator(0, 36, 0)},
		FRotationRuleCase{"DesiredTurnsTheShorterWay", false, true, MOVE_Walking, FRotator(0, 0, 0), FRotator(0, 270, 0), FVector::ZeroVector, Yaw360, 0.1f, FRotator(0, -36, 0)},
		FRotationRuleCase{"DesiredAcrossTheBackStopsAtTarget", false, true, MOVE_Walking, FRotator(0, 170, 0), FRotator(0, -170, 0), FVector::ZeroVector, Yaw360, 0.1f, FRotator(0, -170, 0)},
		FRotationRuleCase{"DesiredAtFasterRate", false, true, MOVE_Walking, FRotator(0, 0, 0), FRotator(0, 90, 0), FVector::ZeroVector, FRotator(0, 720, 0), 0.1f, FRotator(0, 72, 0)},
		FRotationRuleCase{"ZeroRateDoesNotTurn", false, true, MOVE_Walking, FRotator(0, 10, 0), FRotator(0, 90, 0), FVector::ZeroVector, FRotator(0, 0, 0), 0.1f, FRotator(0, 10, 0)},
		FRotationRuleCase{"NegativeRateTurnsAtOnce", false, true, MOVE_Walking, FRotator(0, 10, 0), FRotator(0, 90, 0), FVector::ZeroVector, FRotator(0, -1, 0), 0.1f, FRotator(0, 90, 0)},
		FRotationRuleCase{"UprightOnTheGround", false, true, MOVE_Walking, FRotator(0, 0, 0), FRotator(30, 20, 10), FVector::ZeroVector, FRotator(360, 360, 360), 0.1f, FRotator(0, 20, 0)},
		FRotationRuleCase{"FlyingTurnsEveryAxis", false, true, MOVE_Flying, FRotator(0, 0, 0), FRotator(30, 20, 10), FVector::ZeroVector, FRotator(100, 360, 50), 0.1f, FRotator(10, 20, 5)},
		FRotationRuleCase{"OrientTowardAcceleration", true, false, MOVE_Walking, FRotator(0, 0, 0), FRotator(0, 0, 0), FVector(0, 1, 0), Yaw360, 0.1f, FRotator(0, 36, 0)},
		FRotationRuleCase{"OrientWithoutAccelerationKeepsFacing", true, false, MOVE_Walking, FRotator(0, 10, 0), FRotator(0, 90, 0), FVector::ZeroVector, Yaw360, 0.1f, FRotator(0, 10, 0)},
		FRotationRuleCase{"OrientWinsOverDesired", true, true, MOVE_Walking, FRotator(0, 0, 0), FRotator(0, 90, 0), FVector(0, -1, 0), Yaw360, 0.1f, FRotator(0, -36, 0)},
		FRotationRuleCase{"NoRuleNoTurn", false, false, MOVE_Walking, FRotator(0, 10, 0), FRotator(0, 90, 0), FVector(0, -1, 0), Yaw360, 0.1f, FRotator(0, 10, 0)}),
	[](const testing::TestParamInfo<FRotationRuleCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FCharacterFixture, DesiredRotationArrivesWithoutOvershoot)
{
	Control(FRotator(0.0f, 90.0f, 0.0f));
	Movement->bUseControllerDesiredRotation = true;

	// The rate is left at its default: 14 steps of 1/60 s reach 84, so one step turns 6 degrees,
	// or 360 per second.
	Game.World.Tick(1.0f / 60.0f, 14);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 84.0f, Tolerance);

	// One more step reaches 90. The other nine must hold it; without the stop at the target the
	// yaw would be 84 + 60 = 144.
	Game.World.Tick(1.0f / 60.0f, 10);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 90.0f, Tolerance);
}

// Control is not called, so no control rotation exists to turn to and the flag alone must leave
// the yaw at 10.
TEST_F(FCharacterFixture, DesiredRotationNeedsAController)
{
	Character->SetActorRotation(FRotator(0.0f, 10.0f, 0.0f));
	Movement->bUseControllerDesiredRotation = true;

	Game.World.Tick(0.1f);

	EXPECT_NEAR(Character->GetActorRotation().Yaw, 10.0f, Tolerance);
}

TEST_F(FCharacterFixture, ControllerYawIsCopiedEachFrame)
{
	AAIController* Controller = Control(FRotator(-30.0f, 120.0f, 0.0f));
	// Has to follow Control, which clears this flag.
	Character->bUseControllerRotationYaw = true;

	Game.World.Tick();
	// The control rotation's pitch of -30 must not reach the actor; just the yaw is copied, and
	// with no limit by the rotation rate.
	EXPECT_TRUE(Character->GetActorRotation().Equals(FRotator(0.0f, 120.0f, 0.0f), Tolerance));

	Controller->SetControlRotation(FRotator(0.0f, -45.0f, 0.0f));
	Game.World.Tick();
	EXPECT_TRUE(Character->GetActorRotation().Equals(FRotator(0.0f, -45.0f, 0.0f), Tolerance));
}

// Mode queries and the speed limit of each mode.
struct FModeCase
{
	EMovementMode Mode;
	bool bCrouched;
	bool bOnGround;
	bool bFalling;
	bool bSwimming;
	bool bFlying;
	float MaxSpeed;
};

class CharacterModes : public FCharacterFixture, public testing::WithParamInterface<FModeCase>
{
};

// Writes the crouched flag directly and never ticks, so the queries are tested without the crouch
// procedure and without a change of capsule size.
TEST_P(CharacterModes, AnswerTheModeQueries)
{
	const FModeCase& Case = GetParam();
	Movement->SetMovementMode(Case.Mode);
	Character->bIsCrouched = Case.bCrouched;

	EXPECT_EQ(Movement->MovementMode, Case.Mode);
	EXPECT_EQ(Movement->IsMovingOnGround(), Case.bOnGround);
	EXPECT_EQ(Movement->IsFalling(), Case.bFalling);
	EXPECT_EQ(Movement->IsSwimming(), Case.bSwimming);
	EXPECT_EQ(Movement->IsFlying(), Case.bFlying);
	EXPECT_EQ(Movement->IsCrouching(), Case.bCrouched);
	EXPECT_FLOAT_EQ(Movement->GetMaxSpeed(), Case.MaxSpeed);
}

// Crouching halves the walking speed from 600 to 300. MOVE_None and MOVE_Custom answer no to the
// four mode queries, yet a custom mode keeps a limit of 600 while no mode gives 0.
INSTANTIATE_TEST_SUITE_P(GameFramework, CharacterModes,
	testing::Values(
		FModeCase{MOVE_None, false, false, false, false, false, 0.0f},
		FModeCase{MOVE_Walking, false, true, false, false, false, 600.0f},
		FModeCase{MOVE_Walking, true, true, false, false, false, 300.0f},
		FModeCase{MOVE_NavWalking, false, true, false, false, false, 600.0f},
		FModeCase{MOVE_Falling, false, false, true, false, false, 600.0f},
		FModeCase{MOVE_Swimming, false, false, false, true, false, 300.0f},
		FModeCase{MOVE_Flying, false, false, false, false, true, 600.0f},
		FModeCase{MOVE_Custom, false, false, false, false, false, 600.0f}));

TEST_F(FCharacterFixture, CrouchLowersTheCapsuleAndKeepsTheMeshInPlace)
{
	Movement->NavAgentProps.bCanCrouch = true;
	UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
	// Taken while standing, as the reference for both the crouched and the restored pose.
	const FVector MeshLocation = Character->GetMesh()->GetComponentLocation();

	Character->Crouch();
	EXPECT_FALSE(Movement->IsCrouching()); // carried out by the next movement step
	Game.World.Tick();

	EXPECT_TRUE(Movement->IsCrouching());
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 40.0f);
	// The bottom of the capsule stays at 100 - 88.
	EXPECT_NEAR(Capsule->GetComponentLocation().Z, 100.0f - 48.0f, Tolerance);
	// The mesh is attached to the capsule, whose centre dropped by 88 - 40 = 48. An unchanged
	// world location therefore means that its offset from the capsule was raised by the same 48.
	EXPECT_TRUE(Character->GetMesh()->GetComponentLocation().Equals(MeshLocation, Tolerance));
	EXPECT_FLOAT_EQ(Movement->GetMaxSpeed(), 300.0f);

	Character->UnCrouch();
	Game.World.Tick();

	EXPECT_FALSE(Movement->IsCrouching());
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 88.0f);
	// Standing up must lift the centre by the full 48 again; a remainder would sink or raise the
	// character with every crouch.
	EXPECT_NEAR(Capsule->GetComponentLocation().Z, 100.0f, Tolerance);
	EXPECT_TRUE(Character->GetMesh()->GetComponentLocation().Equals(MeshLocation, Tolerance));
}

TEST_F(FCharacterFixture, CrouchNeedsPermissionAndAFooting)
{
	// Not allowed by the navigation properties (the engine's default).
	Character->Crouch();
	Game.World.Tick();
	EXPECT_FALSE(Movement->IsCrouching());

	// Permission is granted now, so the refusal that follows can come just from the flying mode.
	Movement->NavAgentProps.bCanCrouch = true;
	Movement->SetMovementMode(MOVE_Flying);
	Character->Crouch();
	Game.World.Tick();
	EXPECT_FALSE(Movement->IsCrouching());
	EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 88.0f);
}

// Plays the part of replication: the flag is written first, then the notification that reads it is
// called. The capsule must be resized within that call, as no tick follows.
TEST_F(FCharacterFixture, ReplicatedCrouchResizesTheCapsule)
{
	Character->bIsCrouched = true;
	Character->OnRep_IsCrouched();
	EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 40.0f);

	Character->bIsCrouched = false;
	Character->OnRep_IsCrouched();
	EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 88.0f);
}

TEST(GameFrameworkCapsule, KeepsItsSizesSane)
{
	struct FCase
	{
		float Radius;
		float HalfHeight;
		float ExpectedRadius;
		float ExpectedHalfHeight;
	};
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
	// The half height includes the round caps, so it can't be less than the radius: (50, 20)
	// becomes (50, 50). Negative sizes become 0, after which (-5, 10) keeps its half height of 10.
	for (const FCase& Case : {FCase{30, 90, 30, 90}, FCase{50, 20, 50, 50}, FCase{-5, 10, 0, 10}, FCase{-5, -10, 0, 0}})
	{
		Capsule->SetCapsuleSize(Case.Radius, Case.HalfHeight);
		EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleRadius(), Case.ExpectedRadius);
		EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), Case.ExpectedHalfHeight);
	}

	// Comparisons with NaN are false, so a plain clamp may let it through depending on the order
	// of its operands. The radius has to come out as 0.
	Capsule->SetCapsuleSize(NAN, 10.0f);
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleRadius(), 0.0f);

	Capsule->SetCapsuleSize(20.0f, 60.0f);
	// The unequal scale shows which axis counts: the radius takes the smallest, 20 * 0.5 = 10, and
	// not 40 or 60 from X or Y. The half height takes Z, 60 * 0.5 = 30.
	Capsule->SetWorldScale3D(FVector(2.0f, 3.0f, 0.5f));
	EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleRadius(), 10.0f);
	EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleHalfHeight(), 30.0f);
	// The collision shape must carry the scaled sizes, not the 20 and 60 that were set.
	const FCollisionShape Shape = Capsule->GetCollisionShape();
	EXPECT_TRUE(Shape.IsCapsule());
	EXPECT_FLOAT_EQ(Shape.GetCapsuleRadius(), 10.0f);
	EXPECT_FLOAT_EQ(Shape.GetCapsuleHalfHeight(), 30.0f);
}

TEST_F(FCharacterFixture, CapsuleBlocksTracesAtItsCurrentSize)
{
	Movement->NavAgentProps.bCanCrouch = true;
	UWorld* World = Game.World.Get();
	// The capsule spans Z 12 to 188 standing, 12 to 92 crouched.
	auto HitsAt = [World](float Z)
	{
		FHitResult Hit;
		// A level line along X through Y 0, so whether it hits depends on the capsule's height
		// range and on its place along Y.
		return World->LineTraceSingleByChannel(Hit, FVector(-500.0f, 0.0f, Z), FVector(500.0f, 0.0f, Z), ECC_Pawn);
	};
	EXPECT_TRUE(HitsAt(150.0f));

	Character->Crouch();
	Game.World.Tick();

	// The crouched top is at 52 + 40 = 92, so the line at 150 now passes above it while the one at
	// 50 still hits.
	EXPECT_FALSE(HitsAt(150.0f));
	EXPECT_TRUE(HitsAt(50.0f));

	// Z 52 is the crouched centre, so just the Y position changes. The trace follows without a
	// tick, which shows that moving the actor moves its collision at once.
	Character->SetActorLocation(FVector(0.0f, 1000.0f, 52.0f));
	EXPECT_FALSE(HitsAt(50.0f));
}
