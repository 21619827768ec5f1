// UCharacterMovementComponent: the movement of a character: a movement mode, crouching, and a
// step each frame that turns input into acceleration, acceleration into velocity, moves the
// character by its velocity and turns it by the rotation rules.
//
// The movement step (TickComponent), in order:
//   1. the owner's movement input is consumed;
//   2. a crouch request (ACharacter::Crouch / UnCrouch) is carried out;
//   3. in MOVE_None, or without an updated component, the acceleration becomes zero and nothing
//      moves;
//   4. acceleration = the input clamped to length 1 times MaxAcceleration (horizontal only on the
//      ground and while falling);
//   5. with acceleration, velocity += acceleration * DeltaTime, clamped to GetMaxSpeed(); without
//      it the velocity is kept (no friction or braking is simulated);
//   6. the updated component moves by velocity * DeltaTime;
//   7. rotation: with bOrientRotationToMovement it turns toward the acceleration's direction
//      (not at all without acceleration), else with bUseControllerDesiredRotation toward the
//      controller's desired rotation (not at all without a controller); each axis turns the
//      shorter way by at most RotationRate times DeltaTime (a negative rate turns at once); on
//      the ground and while falling the character stays upright (pitch and roll go to zero);
//   8. the updated component's velocity becomes Velocity.
// Stand-in choices: there is no gravity, floor, step-up or collision; modes change only when
// content or tests set them (SetMovementMode). The step runs on every machine where the
// component ticks.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PawnMovementComponent.h"

#include "CharacterMovementComponent.generated.h"

class ACharacter;
class UCapsuleComponent;

// In the engine this enum sits with the engine's shared types; the stand-in keeps it here.
UENUM(BlueprintType)
enum EMovementMode
{
	MOVE_None UMETA(DisplayName = "None"),
	MOVE_Walking UMETA(DisplayName = "Walking"),
	MOVE_NavWalking UMETA(DisplayName = "Navmesh Walking"),
	MOVE_Falling UMETA(DisplayName = "Falling"),
	MOVE_Swimming UMETA(DisplayName = "Swimming"),
	MOVE_Flying UMETA(DisplayName = "Flying"),
	MOVE_Custom UMETA(DisplayName = "Custom"),
	MOVE_MAX UMETA(Hidden),
};

UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// MOVE_None until the character is initialised (DefaultLandMovementMode then).
	UPROPERTY(BlueprintReadOnly, Category = "Character Movement: MovementMode")
	TEnumAsByte<EMovementMode> MovementMode = MOVE_None;

	UPROPERTY(BlueprintReadOnly, Category = "Character Movement: MovementMode")
	uint8 CustomMovementMode = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: MovementMode")
	TEnumAsByte<EMovementMode> DefaultLandMovementMode = MOVE_Walking;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	float MaxWalkSpeed = 600.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	float MaxWalkSpeedCrouched = 300.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Swimming")
	float MaxSwimSpeed = 300.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Flying")
	float MaxFlySpeed = 600.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Custom Movement")
	float MaxCustomMovementSpeed = 600.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement (General Settings)")
	float MaxAcceleration = 2048.0f;

	// Degrees per second per axis of the rotation rules.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement (Rotation Settings)")
	FRotator RotationRate = FRotator(0.0f, 360.0f, 0.0f);

	// Turn toward the direction of acceleration; wins over bUseControllerDesiredRotation.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement (Rotation Settings)")
	bool bOrientRotationToMovement = false;

	// Turn toward the controller's desired rotation.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement (Rotation Settings)")
	bool bUseControllerDesiredRotation = false;

	// Set by ACharacter::Crouch / UnCrouch; carried out by the next movement step.
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, Category = "Character Movement (General Settings)")
	bool bWantsToCrouch = false;

	// The capsule's unscaled half height while crouched.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	float CrouchedHalfHeight = 40.0f;

	// Ledge and perch settings: stored only (there are no floors or ledges to test).
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	bool bCanWalkOffLedges = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	bool bCanWalkOffLedgesWhenCrouching = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	float PerchRadiusThreshold = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character Movement: Walking")
	float PerchAdditionalHeight = 40.0f;

	virtual void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
	// MovementMode becomes DefaultLandMovementMode.
	void SetDefaultMovementMode();

	UFUNCTION(BlueprintCallable, Category = "Pawn|Components|CharacterMovement")
	FVector GetCurrentAcceleration() const { return Acceleration; }

	ACharacter* GetCharacterOwner() const { return CharacterOwner; }

	// Crouching resizes the capsule to CrouchedHalfHeight (on the ground keeping its bottom where
	// it is) and tells the character, which keeps its mesh in place. A request that cannot be
	// carried out changes nothing. bClientSimulation carries out a replicated change without the
	// checks.
	virtual void Crouch(bool bClientSimulation = false);
	virtual void UnCrouch(bool bClientSimulation = false);
	// The navigation properties allow crouching.
	bool CanEverCrouch() const { return NavAgentProps.bCanCrouch; }
	// Allowed, on the ground or falling.
	virtual bool CanCrouchInCurrentState() const;

	virtual float GetMaxSpeed() const override;
	virtual bool IsFalling() const override { return MovementMode == MOVE_Falling; }
	virtual bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
	virtual bool IsCrouching() const override;
	virtual bool IsSwimming() const override { return MovementMode == MOVE_Swimming; }
	virtual bool IsFlying() const override { return MovementMode == MOVE_Flying; }

	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

protected:
	virtual void OnRegister() override;

	// Steps 4 to 8 of the movement step.
	virtual void PerformMovement(float DeltaTime, const FVector& InputVector);
	// Step 7.
	virtual void PhysicsRotation(float DeltaTime);

	UPROPERTY(Transient, DuplicateTransient)
	ACharacter* CharacterOwner = nullptr;

	UPROPERTY()
	FVector Acceleration = FVector::ZeroVector;

private:
	UCapsuleComponent* GetCrouchCapsule() const;

	// The capsule's unscaled half height before crouching; negative while not crouched.
	float UncrouchedHalfHeight = -1.0f;
};
