// APawn: an actor that a controller possesses, a player's or the computer's.
//
// On every machine the pawn answers who controls it: IsLocallyControlled when its controller is
// local here, IsPlayerControlled when its player state is a player's (not a bot's). Placed or
// spawned on the server, a pawn with AutoPossessAI gets a controller of its AIControllerClass.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"

#include "Pawn.generated.h"

class AController;
class APlayerController;
class APlayerState;
class UInputComponent;
class UPawnMovementComponent;

// Which pawns get an AI controller of their AIControllerClass by themselves (on the server).
UENUM(BlueprintType)
enum class EAutoPossessAI : uint8
{
	Disabled,
	// Pawns that a level places.
	PlacedInWorld,
	// Pawns spawned while the game runs.
	Spawned,
	PlacedInWorldOrSpawned,
};

UCLASS(config = Game, BlueprintType, Blueprintable)
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()

public:
	APawn(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Each frame the controller's yaw becomes the pawn's (FaceRotation).
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Pawn)
	bool bUseControllerRotationYaw = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Pawn)
	EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;

	// The controller class of automatic possession; none: no automatic possession.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Pawn)
	TSubclassOf<AController> AIControllerClass;

	// The eyes' height above the pawn's location: where a camera on this pawn sits.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Camera)
	float BaseEyeHeight = 64.0f;

	// Control.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}
	UFUNCTION(BlueprintCallable, Category = Pawn)
	APlayerState* GetPlayerState() const { return PlayerState; }
	template <class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}
	// Also points the player state at this pawn (and the previous state away from it).
	void SetPlayerState(APlayerState* NewPlayerState);

	// It has a controller that is local to this machine.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual bool IsLocallyControlled() const;
	// It has a player state that is not a bot's.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual bool IsPlayerControlled() const;
	// It has a bot's player state.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	bool IsBotControlled() const;

	// The controller's control rotation; zero without a controller.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	FRotator GetControlRotation() const;
	// Where the pawn aims: its controller's view rotation (a player controller's camera
	// rotation, another controller's control rotation); its own rotation without a controller.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual FRotator GetBaseAimRotation() const;

	// The eyes: the location raised by BaseEyeHeight; the view rotation is the control rotation
	// (the pawn's own rotation without a controller).
	virtual FVector GetPawnViewLocation() const;
	virtual FRotator GetViewRotation() const;

	// Turns the pawn by the controller's rotation as bUseControllerRotationYaw says; called
	// every frame by the controller.
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.0f);

	// Possession steps, called by the controller.
	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	// Called once the possession is complete.
	virtual void Restart() {}
	// Spawns a controller of AIControllerClass and has it possess this pawn (server only; not
	// when the pawn has a controller already).
	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual void SpawnDefaultController();
	// Leaves the controller (it gets to know through PawnPendingDestroy).
	void DetachFromControllerPendingDestroy();

	// Input. The stand-in has no input devices: nothing calls SetupPlayerInputComponent.
	virtual void SetupPlayerInputComponent(UInputComponent* /*PlayerInputComponent*/) {}

	// Movement input for the movement component, gathered over the frame: a world direction
	// times a scale. The component consumes it in its tick.
	UFUNCTION(BlueprintCallable, Category = "Pawn|Input")
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	UFUNCTION(BlueprintCallable, Category = "Pawn|Input")
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	// The pending input, which is cleared.
	UFUNCTION(BlueprintCallable, Category = "Pawn|Input")
	virtual FVector ConsumeMovementInputVector();

	// The first movement component of the pawn; null without one.
	virtual UPawnMovementComponent* GetMovementComponent() const;
	// The movement component's velocity when there is one; otherwise the root's.
	virtual FVector GetVelocity() const override;

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	UPROPERTY(ReplicatedUsing = OnRep_Controller, BlueprintReadOnly, Category = Pawn)
	AController* Controller = nullptr;

	UFUNCTION()
	virtual void OnRep_Controller();
	UFUNCTION()
	virtual void OnRep_PlayerState();

private:
	UPROPERTY(ReplicatedUsing = OnRep_PlayerState, BlueprintReadOnly, Category = Pawn, meta = (AllowPrivateAccess = "true"))
	APlayerState* PlayerState = nullptr;

	// Gathered by AddMovementInput until consumed.
	FVector ControlInputVector = FVector::ZeroVector;
};
