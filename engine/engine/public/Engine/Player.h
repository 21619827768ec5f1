// UPlayer: someone who plays in a world through a player controller: a local player on this
// machine (ULocalPlayer) or, on a server, a remote player behind a net connection.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Player.generated.h"

class APlayerController;

UCLASS(transient, config = Engine)
class ENGINE_API UPlayer : public UObject
{
	GENERATED_BODY()

public:
	UPlayer(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The controller this player plays through; set by APlayerController::SetPlayer.
	UPROPERTY(Transient)
	APlayerController* PlayerController = nullptr;

	// The controller, when it is valid and belongs to that world (any world when null).
	APlayerController* GetPlayerController(const UWorld* InWorld) const;
};
