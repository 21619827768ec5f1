/*
 * Reports the size of the game viewport in the world that a context object belongs to, and gives
 * zero when a link on the way from object to viewport is missing.
 */
#include "Blueprint/WidgetLayoutLibrary.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"

FVector2D UWidgetLayoutLibrary::GetViewportSize(UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject != nullptr ? WorldContextObject->GetWorld() : nullptr;
	// A dedicated server gets the zero size before its game instance is even looked at.
	if (World == nullptr || World->GetNetMode() == NM_DedicatedServer)
	{
		return FVector2D(0.0f, 0.0f);
	}
	const UGameInstance* GameInstance = World->GetGameInstance();
	const UGameViewportClient* Viewport = GameInstance != nullptr ? GameInstance->GetGameViewportClient() : nullptr;
	if (Viewport == nullptr)
	{
		return FVector2D(0.0f, 0.0f);
	}
	FVector2D Size;
	Viewport->GetViewportSize(Size);
	return Size;
}
