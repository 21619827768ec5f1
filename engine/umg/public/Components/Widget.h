#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Widget.generated.h"

// The base of every widget. Widgets belong to the object that holds them, so every reference to
// a widget class is an instanced reference.
UCLASS(Abstract, DefaultToInstanced, BlueprintType)
class UMG_API UWidget : public UObject
{
	GENERATED_BODY()

public:
	UWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
