// APlayerCameraManager: the camera of a local player controller.
//
// Nothing is rendered, so the camera is worked out when it is asked for (GetCameraLocation,
// GetCameraRotation), from its view target:
//   - a pawn: its eyes (APawn::GetPawnViewLocation: its location raised by BaseEyeHeight) and its
//     view rotation (its controller's control rotation, its own rotation without a controller);
//   - any other actor: its location and rotation;
//   - no view target (or one that is gone): the owning controller's location and control
//     rotation.
// The controller makes its possessed pawn the view target. Tests and levels can place the camera
// themselves: SetCameraLocationOverride / SetCameraRotationOverride win over the view target until
// they are cleared.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "PlayerCameraManager.generated.h"

class APlayerController;

UCLASS(notplaceable, transient, BlueprintType, Blueprintable, config = Engine)
class ENGINE_API APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	APlayerCameraManager(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The controller this camera belongs to.
	UPROPERTY(Transient, BlueprintReadOnly, Category = PlayerCameraManager)
	APlayerController* PCOwner = nullptr;

	// Called by the controller that spawned it; the controller is the first view target.
	virtual void InitializeFor(APlayerController* PC);

	UFUNCTION(BlueprintCallable, Category = "Camera")
	virtual FVector GetCameraLocation() const;
	UFUNCTION(BlueprintCallable, Category = "Camera")
	virtual FRotator GetCameraRotation() const;
	void GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const;

	// Null clears the view target (the controller is viewed from then on).
	virtual void SetViewTarget(AActor* NewViewTarget);
	// The view target when it is valid; else the owning controller.
	AActor* GetViewTarget() const;

	// Places the camera regardless of the view target.
	void SetCameraLocationOverride(const FVector& Location);
	void SetCameraRotationOverride(const FRotator& Rotation);
	void ClearCameraOverrides();

private:
	UPROPERTY(Transient)
	AActor* ViewTarget = nullptr;

	FVector LocationOverride = FVector::ZeroVector;
	FRotator RotationOverride = FRotator::ZeroRotator;
	bool bHasLocationOverride = false;
	bool bHasRotationOverride = false;
};
