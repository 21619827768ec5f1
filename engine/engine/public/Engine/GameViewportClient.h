// UGameViewportClient: the game viewport of a game instance, that is of one machine's world.
//
// Nothing is rendered: the viewport only has a size in pixels, which user interface code reads
// (UWidgetLayoutLibrary::GetViewportSize). It starts at 1920 x 1080 and can be set, for example by
// tests or by the executable's command line. A dedicated server has no viewport.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "GameViewportClient.generated.h"

UCLASS(transient, config = Engine)
class ENGINE_API UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	static constexpr float DefaultViewportSizeX = 1920.0f;
	static constexpr float DefaultViewportSizeY = 1080.0f;

	UGameViewportClient(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }

	// A size with a negative or non-finite side is refused with a message and changes nothing;
	// zero (a minimised window) is allowed.
	bool SetViewportSize(const FVector2D& NewViewportSize);

	virtual UWorld* GetWorld() const override;

private:
	FVector2D ViewportSize;
};
