/*
 * Moves a character by its pending input and shrinks or restores its capsule for crouching. A tick
 * first consumes the input and settles the crouch request, then PerformMovement turns the input
 * into acceleration, velocity, a new location and a rotation. The movement mode selects the speed
 * limit and decides whether vertical input and tilt are dropped. UncrouchedHalfHeight also marks
 * the state of the capsule: it is negative while there is no full height to restore.
 */
#include "GameFramework/CharacterMovementComponent.h"

#include "Components/CapsuleComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"

#include <cmath>

namespace
{
// One axis turned the shorter way toward the target by at most MaxStep degrees; a negative
// step turns at once.
float TurnAxis(float Current, float Target, float MaxStep)
{
	// Normalizing picks the shorter way round: from 350 to 10 the raw difference is -340, which
	// becomes 20, and a MaxStep of 5 then gives 355.
	const float Delta = FRotator::NormalizeAxis(Target - Current);
	if (MaxStep < 0.0f)
	{
		return Current + Delta;
	}
	return Current + FMath::Clamp(Delta, -MaxStep, MaxStep);
}

FVector ClampToMaxSize(const FVector& V, float MaxSize)
{
	// Also covers modes whose GetMaxSpeed is 0: accelerating in one of them leaves no velocity.
	if (MaxSize <= 0.0f)
	{
		return FVector::ZeroVector;
	}
	const float SizeSquared = V.SizeSquared();
	if (SizeSquared > MaxSize * MaxSize)
	{
		// Scales all axes alike, so the direction stays: (3, 4, 0) with a limit of 2.5 has length
		// 5 and becomes (1.5, 2, 0).
		return V * (MaxSize / std::sqrt(SizeSquared));
	}
	return V;
}

bool IsFiniteVector(const FVector& V)
{
	return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
}
}

UCharacterMovementComponent::UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UCharacterMovementComponent::OnRegister()
{
	Super::OnRegister();
	CharacterOwner = Cast<ACharacter>(GetOwner());
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
	// A value outside the enum is ignored and both mode fields keep what they had.
	if (NewMovementMode < MOVE_None || NewMovementMode >= MOVE_MAX)
	{
		return;
	}
	MovementMode = NewMovementMode;
	// The custom number means something only with MOVE_Custom; zeroing it otherwise keeps an old
	// one from outliving its mode.
	CustomMovementMode = NewMovementMode == MOVE_Custom ? NewCustomMode : 0;
}

void UCharacterMovementComponent::SetDefaultMovementMode()
{
	SetMovementMode(DefaultLandMovementMode);
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		return IsCrouching() ? MaxWalkSpeedCrouched : MaxWalkSpeed;
	case MOVE_Falling:
		// Crouching does not lower the limit in the air, although a character may be crouched
		// while falling.
		return MaxWalkSpeed;
	case MOVE_Swimming:
		return MaxSwimSpeed;
	case MOVE_Flying:
		return MaxFlySpeed;
	case MOVE_Custom:
		return MaxCustomMovementSpeed;
	default:
		return 0.0f;
	}
}

bool UCharacterMovementComponent::IsCrouching() const
{
	return CharacterOwner != nullptr && CharacterOwner->bIsCrouched;
}

bool UCharacterMovementComponent::CanCrouchInCurrentState() const
{
	return CanEverCrouch() && (IsMovingOnGround() || IsFalling()) && GetCrouchCapsule() != nullptr;
}

UCapsuleComponent* UCharacterMovementComponent::GetCrouchCapsule() const
{
	return CharacterOwner != nullptr ? CharacterOwner->GetCapsuleComponent() : nullptr;
}

void UCharacterMovementComponent::Crouch(bool bClientSimulation)
{
	UCapsuleComponent* Capsule = GetCrouchCapsule();
	if (Capsule == nullptr)
	{
		return;
	}
	// A simulated call skips these checks and may arrive when the character is crouched already,
	// so the capsule needs its own guard further down.
	if (!bClientSimulation && (CharacterOwner->bIsCrouched || !CanCrouchInCurrentState()))
	{
		return;
	}
	CharacterOwner->bIsCrouched = true;
	// The capsule is shrunk already. Going on would save the crouched height as the full one, and
	// UnCrouch could no longer restore it.
	if (UncrouchedHalfHeight >= 0.0f)
	{
		return;
	}
	const float OldHalfHeight = Capsule->GetUnscaledCapsuleHalfHeight();
	Capsule->SetCapsuleSize(Capsule->GetUnscaledCapsuleRadius(), CrouchedHalfHeight);
	UncrouchedHalfHeight = OldHalfHeight;
	// Measured from the size the capsule now reports. Going from 88 to 40 gives 48 unscaled and,
	// at a shape scale of 2, 96 in the world.
	const float HalfHeightAdjust = OldHalfHeight - Capsule->GetUnscaledCapsuleHalfHeight();
	const float ScaledHalfHeightAdjust = HalfHeightAdjust * Capsule->GetShapeScale();
	// On the ground the feet stay where they are: the shorter capsule sits lower.
	if (IsMovingOnGround() && UpdatedComponent == Capsule)
	{
		Capsule->SetWorldLocation(Capsule->GetComponentLocation() - FVector(0.0f, 0.0f, ScaledHalfHeightAdjust));
	}
	CharacterOwner->OnStartCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
}

void UCharacterMovementComponent::UnCrouch(bool bClientSimulation)
{
	UCapsuleComponent* Capsule = GetCrouchCapsule();
	if (Capsule == nullptr)
	{
		return;
	}
	if (!bClientSimulation && !CharacterOwner->bIsCrouched)
	{
		return;
	}
	CharacterOwner->bIsCrouched = false;
	// No saved height means the capsule was not shrunk, so clearing the flag is enough.
	if (UncrouchedHalfHeight < 0.0f)
	{
		return;
	}
	const float CrouchedHeight = Capsule->GetUnscaledCapsuleHalfHeight();
	Capsule->SetCapsuleSize(Capsule->GetUnscaledCapsuleRadius(), UncrouchedHalfHeight);
	// Reset before OnEndCrouch, so that a Crouch made from that handler finds the capsule at full
	// height and can shrink it again.
	UncrouchedHalfHeight = -1.0f;
	const float HalfHeightAdjust = Capsule->GetUnscaledCapsuleHalfHeight() - CrouchedHeight;
	const float ScaledHalfHeightAdjust = HalfHeightAdjust * Capsule->GetShapeScale();
	if (IsMovingOnGround() && UpdatedComponent == Capsule)
	{
		// The reverse of the shift in Crouch: the centre rises by what the half height gained,
		// which keeps the feet in place.
		Capsule->SetWorldLocation(Capsule->GetComponentLocation() + FVector(0.0f, 0.0f, ScaledHalfHeightAdjust));
	}
	CharacterOwner->OnEndCrouch(HalfHeightAdjust, ScaledHalfHeightAdjust);
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);

	// Taken before the checks below, so input given while movement is off is dropped instead of
	// piling up in the pawn.
	const FVector InputVector = ConsumeInputVector();
	if (CharacterOwner != nullptr)
	{
		// The wish stays set when Crouch refuses, so it is tried again on the next tick.
		if (bWantsToCrouch && !CharacterOwner->bIsCrouched)
		{
			Crouch();
		}
		else if (!bWantsToCrouch && CharacterOwner->bIsCrouched)
		{
			UnCrouch();
		}
	}

	// A NaN or infinite time step would spread through the velocity into the location.
	if (MovementMode == MOVE_None || UpdatedComponent == nullptr || !std::isfinite(DeltaTime) || DeltaTime < 0.0f)
	{
		Acceleration = FVector::ZeroVector;
		return;
	}
	PerformMovement(DeltaTime, InputVector);
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime, const FVector& InputVector)
{
	FVector Input = IsFiniteVector(InputVector) ? InputVector : FVector::ZeroVector;
	if (IsMovingOnGround() || IsFalling())
	{
		// Flattened before the clamp, so the vertical part takes no share of the length: (1, 0, 1)
		// becomes (1, 0, 0) and still gives full acceleration.
		Input.Z = 0.0f;
	}
	// Input shorter than 1 gives a proportional share, so a length of 0.5 yields half of
	// MaxAcceleration.
	Acceleration = ClampToMaxSize(Input, 1.0f) * MaxAcceleration;

	if (!Acceleration.IsNearlyZero(0.0f))
	{
		Velocity = ClampToMaxSize(Velocity + Acceleration * DeltaTime, GetMaxSpeed());
	}
	if (IsFiniteVector(Velocity))
	{
		const FVector Delta = Velocity * DeltaTime;
		if (!Delta.IsNearlyZero(0.0f))
		{
			UpdatedComponent->SetWorldLocation(UpdatedComponent->GetComponentLocation() + Delta);
		}
	}

	PhysicsRotation(DeltaTime);
	UpdateComponentVelocity();
}

void UCharacterMovementComponent::PhysicsRotation(float DeltaTime)
{
	if (!bOrientRotationToMovement && !bUseControllerDesiredRotation)
	{
		return;
	}
	FRotator Desired;
	if (bOrientRotationToMovement)
	{
		// Without acceleration there is no direction to face, so the present rotation is kept.
		if (Acceleration.SizeSquared() < KINDA_SMALL_NUMBER)
		{
			return;
		}
		Desired = Acceleration.GetSafeNormal().Rotation();
	}
	else
	{
		const APawn* Pawn = GetPawnOwner();
		const AController* Controller = Pawn != nullptr ? Pawn->GetController() : nullptr;
		if (!IsValid(Controller))
		{
			return;
		}
		Desired = Controller->GetDesiredRotation();
	}
	if (!std::isfinite(Desired.Pitch) || !std::isfinite(Desired.Yaw) || !std::isfinite(Desired.Roll))
	{
		return;
	}
	// On the ground and in the air a character stays upright.
	if (IsMovingOnGround() || IsFalling())
	{
		Desired.Pitch = 0.0f;
		Desired.Roll = 0.0f;
	}

	const FRotator Current = UpdatedComponent->GetComponentRotation();
	// Negative rates mean an immediate turn and are not multiplied: with a DeltaTime of 0 the
	// product would no longer be negative. A rate of 360 over 0.05 seconds allows 18 degrees.
	auto Step = [DeltaTime](float Rate) { return Rate < 0.0f ? -1.0f : Rate * DeltaTime; };
	const FRotator NewRotation(
		TurnAxis(Current.Pitch, Desired.Pitch, Step(RotationRate.Pitch)),
		TurnAxis(Current.Yaw, Desired.Yaw, Step(RotationRate.Yaw)),
		TurnAxis(Current.Roll, Desired.Roll, Step(RotationRate.Roll)));
	if (!NewRotation.Equals(Current, 0.0f))
	{
		UpdatedComponent->SetWorldRotation(NewRotation);
	}
}
