/*
 * Hands out the player's controller only while it is valid and not being destroyed; a null world
 * accepts any world.
 */
#include "Engine/Player.h"

#include "GameFramework/PlayerController.h"

UPlayer::UPlayer(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

APlayerController* UPlayer::GetPlayerController(const UWorld* InWorld) const
{
	if (!IsValid(PlayerController) || PlayerController->IsActorBeingDestroyed())
	{
		return nullptr;
	}
	return InWorld == nullptr || PlayerController->GetWorld() == InWorld ? PlayerController : nullptr;
}
