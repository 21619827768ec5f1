// APlayerController: the controller of a player. It is local when its player is a ULocalPlayer of
// this machine. Without a player the roles decide: it is local in a standalone world, on a server
// unless it stands for a remote player (remote role autonomous proxy), and on a client when it is
// the client's own (local role autonomous proxy). A local player controller has a camera manager
// (PlayerCameraManager), which views through the possessed pawn.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "Templates/SubclassOf.h"

#include "PlayerController.generated.h"

class APlayerCameraManager;
class ULocalPlayer;
class UPlayer;

UCLASS(BlueprintType, Blueprintable, config = Game)
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()

public:
	APlayerController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The player this controller plays for: a local player, or on a server a remote player's
	// connection; null until SetPlayer.
	UPROPERTY(Transient)
	UPlayer* Player = nullptr;

	// The camera manager of a local controller; null on other controllers.
	UPROPERTY(BlueprintReadOnly, Category = PlayerController)
	APlayerCameraManager* PlayerCameraManager = nullptr;

	// The class of the camera manager that a local controller spawns.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = PlayerController)
	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;

	// Ties the player and this controller together; a local player gets its camera manager here.
	virtual void SetPlayer(UPlayer* InPlayer);
	ULocalPlayer* GetLocalPlayer() const;

	virtual bool IsLocalController() const override;

	// Where the camera is: the camera manager's location and rotation; without a camera manager,
	// as AController does.
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	// The actor the camera views through (the possessed pawn by default).
	UFUNCTION(BlueprintCallable, Category = Game)
	virtual void SetViewTarget(AActor* NewViewTarget);
	UFUNCTION(BlueprintCallable, Category = Game)
	AActor* GetViewTarget() const;

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;

protected:
	virtual void OnPossess(APawn* InPawn) override;
	virtual void OnUnPossess() override;

	// Spawns the camera manager (once) and has it view through the pawn, or this controller.
	virtual void SpawnPlayerCameraManager();
};
