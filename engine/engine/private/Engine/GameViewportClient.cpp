/*
 * Holds the viewport size and finds its world through the game instance among its outers. A
 * refused size leaves the previous one in place.
 */
#include "Engine/GameViewportClient.h"

#include "Engine/GameInstance.h"
#include "Misc/EngineLog.h"

#include <cmath>

using namespace UE::Engine::Private;

UGameViewportClient::UGameViewportClient(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, ViewportSize(DefaultViewportSizeX, DefaultViewportSizeY)
{
}

bool UGameViewportClient::SetViewportSize(const FVector2D& NewViewportSize)
{
	// NaN would pass both sign tests, hence the finite checks; zero is accepted.
	if (!std::isfinite(NewViewportSize.X) || !std::isfinite(NewViewportSize.Y) || NewViewportSize.X < 0.0f || NewViewportSize.Y < 0.0f)
	{
		LogWarning(FString::Printf(TEXT("%s: viewport size (%f, %f) refused; it stays (%f, %f)"), *GetName(), NewViewportSize.X, NewViewportSize.Y, ViewportSize.X, ViewportSize.Y));
		return false;
	}
	ViewportSize = NewViewportSize;
	return true;
}

UWorld* UGameViewportClient::GetWorld() const
{
	// CreateForWorld makes the game instance this object's outer; without such an outer the world
	// is null.
	const UGameInstance* GameInstance = GetTypedOuter<UGameInstance>();
	return GameInstance != nullptr ? GameInstance->GetWorld() : nullptr;
}
