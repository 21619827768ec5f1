// The player queries of UGameplayStatics.
#include "Camera/PlayerCameraManager.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

namespace
{
// Looks up players by index and returns what belongs to them: the controller, camera manager, pawn
// or character. The lookups by index all go through GetPlayerController and so share its numbering
// and its null result. The game mode is found through the world alone.
UWorld* WorldOf(const UObject* WorldContextObject)
{
	return WorldContextObject != nullptr ? WorldContextObject->GetWorld() : nullptr;
}
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (World == nullptr || PlayerIndex < 0)
	{
		return nullptr;
	}
	// Only live controllers are numbered: if the first in the list is being destroyed, the second
	// answers to index 0. An index can therefore change its player when someone leaves.
	int32 Index = 0;
	for (APlayerController* Controller : World->GetPlayerControllers())
	{
		if (IsValid(Controller) && !Controller->IsActorBeingDestroyed())
		{
			if (Index == PlayerIndex)
			{
				return Controller;
			}
			++Index;
		}
	}
	return nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	return Controller != nullptr ? Controller->PlayerCameraManager : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	return Controller != nullptr ? Controller->GetPawn() : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
	// Null also when the player has a pawn that is no ACharacter.
	return Cast<ACharacter>(GetPlayerPawn(WorldContextObject, PlayerIndex));
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	// Null on a network client as well, where GetAuthGameMode finds none.
	return World != nullptr ? World->GetAuthGameMode() : nullptr;
}
