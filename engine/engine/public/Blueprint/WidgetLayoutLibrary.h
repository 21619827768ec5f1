// UWidgetLayoutLibrary: viewport queries for user interface code.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "WidgetLayoutLibrary.generated.h"

UCLASS()
class ENGINE_API UWidgetLayoutLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// The size in pixels of the game viewport of the context object's world; zero without one (no
	// world, no game instance, a dedicated server).
	UFUNCTION(BlueprintPure, Category = "Viewport", meta = (WorldContext = "WorldContextObject"))
	static FVector2D GetViewportSize(UObject* WorldContextObject);
};
