/*
 * Works out where the player looks from: the view target supplies a location and a rotation, and
 * overrides can then replace either one. GetCameraLocation and GetCameraRotation both go through
 * GetCameraViewPoint, which computes the result anew on each call, so nothing has to be refreshed
 * when the target moves. InitializeFor makes the controller both the owner and the first view
 * target.
 */
#include "Camera/PlayerCameraManager.h"

#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

APlayerCameraManager::APlayerCameraManager(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void APlayerCameraManager::InitializeFor(APlayerController* PC)
{
	PCOwner = PC;
	SetViewTarget(PC);
}

void APlayerCameraManager::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget = NewViewTarget;
}

AActor* APlayerCameraManager::GetViewTarget() const
{
	if (IsValid(ViewTarget) && !ViewTarget->IsActorBeingDestroyed())
	{
		return ViewTarget;
	}
	// A target that is invalid or being destroyed gives way to the owning controller, so null
	// comes back only when that is invalid too.
	return IsValid(PCOwner) ? PCOwner : nullptr;
}

void APlayerCameraManager::GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	AActor* Target = GetViewTarget();
	if (const APawn* Pawn = Cast<APawn>(Target))
	{
		Location = Pawn->GetPawnViewLocation();
		Rotation = Pawn->GetViewRotation();
	}
	else if (IsValid(PCOwner) && Target == PCOwner)
	{
		// The controller's view turns with its control rotation, not with its actor rotation as
		// for other actors.
		Location = PCOwner->GetActorLocation();
		Rotation = PCOwner->GetControlRotation();
	}
	else if (IsValid(Target))
	{
		Location = Target->GetActorLocation();
		Rotation = Target->GetActorRotation();
	}
	// The overrides are independent: with only a location override, the rotation still follows the
	// target.
	OutCamLoc = bHasLocationOverride ? LocationOverride : Location;
	OutCamRot = bHasRotationOverride ? RotationOverride : Rotation;
}

FVector APlayerCameraManager::GetCameraLocation() const
{
	FVector Location;
	FRotator Rotation;
	GetCameraViewPoint(Location, Rotation);
	return Location;
}

FRotator APlayerCameraManager::GetCameraRotation() const
{
	FVector Location;
	FRotator Rotation;
	GetCameraViewPoint(Location, Rotation);
	return Rotation;
}

void APlayerCameraManager::SetCameraLocationOverride(const FVector& Location)
{
	LocationOverride = Location;
	bHasLocationOverride = true;
}

void APlayerCameraManager::SetCameraRotationOverride(const FRotator& Rotation)
{
	RotationOverride = Rotation;
	bHasRotationOverride = true;
}

void APlayerCameraManager::ClearCameraOverrides()
{
	bHasLocationOverride = false;
	bHasRotationOverride = false;
}
