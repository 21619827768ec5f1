// The local-player queries of UEngine.
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

// Returns the first live controller in the world's list that counts as local, or null when there
// is no world or no such controller.
APlayerController* UEngine::GetFirstLocalPlayerController(const UWorld* InWorld)
{
	if (InWorld == nullptr)
	{
		return nullptr;
	}
	for (APlayerController* Controller : InWorld->GetPlayerControllers())
	{
		if (IsValid(Controller) && !Controller->IsActorBeingDestroyed() && Controller->IsLocalController())
		{
			return Controller;
		}
	}
	return nullptr;
}
