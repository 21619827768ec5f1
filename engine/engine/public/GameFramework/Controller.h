// AController: what possesses a pawn and steers it: a player (APlayerController) or the computer
// (AAIController).
//
// Possession happens where the controller has authority (the server, or a standalone world):
// the controller becomes the pawn's controller and owner, the pawn takes the controller's player
// state, and the control rotation starts as the pawn's rotation. Each frame the controller turns
// its pawn by the control rotation as the pawn's settings ask (APawn::FaceRotation).
//
// Whether a controller is local (IsLocalController) decides where input, the camera and
// IsLocallyControlled live: in a standalone world every controller is; on a server every one but
// the controllers of remote players; on a client only the client's own player controller.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "Controller.generated.h"

class ACharacter;
class APawn;
class APlayerState;

UCLASS(abstract, notplaceable, config = Game)
class ENGINE_API AController : public AActor
{
	GENERATED_BODY()

public:
	AController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The player state of this controller, made on the server when the controller is.
	UPROPERTY(Replicated, BlueprintReadOnly, Category = Controller)
	APlayerState* PlayerState = nullptr;

	// Possession. Possess without authority, of a null or destroyed pawn, or by a destroyed
	// controller is refused with a message. A pawn possessed by another controller is released
	// by it first; a pawn this controller holds already is kept (nothing happens).
	// Subclasses override OnPossess / OnUnPossess.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = Pawn)
	void Possess(APawn* InPawn);
	// Releases the pawn; nothing happens without one.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	void UnPossess();

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = Pawn)
	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}
	// The pawn as a character; null when it is not one.
	ACharacter* GetCharacter() const { return Character; }

	template <class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}

	// The rotation this controller steers by.
	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual void SetControlRotation(const FRotator& NewRotation);
	// The rotation the movement turns the pawn toward (bUseControllerDesiredRotation).
	virtual FRotator GetDesiredRotation() const { return GetControlRotation(); }

	// Where this controller looks from: its pawn's eyes (the pawn's view location and the control
	// rotation), or its own location and the control rotation without a pawn.
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	UFUNCTION(BlueprintCallable, Category = Pawn)
	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }
	bool IsPlayerController() const { return bIsPlayerController; }

	// Called by the pawn when it is destroyed while this controller holds it.
	virtual void PawnPendingDestroy(APawn* InPawn);
	// On a client: the replicated pawn names this controller as its controller.
	virtual void SetPawnFromRep(APawn* InPawn);

	virtual void PostInitializeComponents() override;
	virtual void Tick(float DeltaSeconds) override;
	virtual void Destroyed() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();

	// Sets the pawn (and the character view of it) without any other step of possession.
	virtual void SetPawn(APawn* InPawn);

	// On the server: spawns the player state of the world's game mode (APlayerState without a
	// game mode) for a controller that wants one; a controller that is not a player controller
	// gets a bot's state.
	virtual void InitPlayerState();
	// Destroys the player state, as part of this controller's destruction.
	virtual void CleanupPlayerState();

	// Whether this controller gets a player state on the server (player controllers always do).
	UPROPERTY(EditDefaultsOnly, Category = Controller)
	bool bWantsPlayerState = false;

	// Set by APlayerController.
	bool bIsPlayerController = false;

	UPROPERTY(Transient)
	FRotator ControlRotation = FRotator::ZeroRotator;

private:
	UPROPERTY(Replicated, Transient)
	APawn* Pawn = nullptr;

	UPROPERTY(Transient)
	ACharacter* Character = nullptr;
};
