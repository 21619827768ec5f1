/*
 * Sets up the player state as a replicated actor with a bare scene component as its root, and
 * registers the bot flag for replication.
 */
#include "GameFramework/PlayerState.h"

#include "Components/SceneComponent.h"
#include "Net/UnrealNetwork.h"

APlayerState::APlayerState(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	SetReplicates(true);
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APlayerState, bIsABot);
}
