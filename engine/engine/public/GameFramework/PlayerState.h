// APlayerState: what every machine knows of one player: whether a computer plays it. Player controllers get one when they are made on the server; a controller that is
// not a player controller gets one marked as a bot when it asks for it (bWantsPlayerState).
// The pawn that the player possesses shares its controller's player state.
//
// Stand-in choice: it has a scene root, so that actors can be attached to it (game code keeps
// the items of a player's inventory attached to the player state).
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "PlayerState.generated.h"

class APawn;

UCLASS(BlueprintType, Blueprintable, config = Game, notplaceable)
class ENGINE_API APlayerState : public AActor
{
	GENERATED_BODY()

public:
	APlayerState(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Whether a computer plays this player (an AI controller's state).
	bool IsABot() const { return bIsABot; }
	void SetIsABot(bool bNewIsABot) { bIsABot = bNewIsABot; }

	// The pawn that this player possesses; null without one.
	APawn* GetPawn() const { return PawnPrivate; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(PawnPrivate);
	}

	// Kept up to date by APawn::SetPlayerState.
	void SetPawnPrivate(APawn* InPawn) { PawnPrivate = InPawn; }

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
	UPROPERTY(Replicated, BlueprintReadOnly, Category = PlayerState, meta = (AllowPrivateAccess = "true"))
	bool bIsABot = false;

	UPROPERTY(Transient)
	APawn* PawnPrivate = nullptr;
};
