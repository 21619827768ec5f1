#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "UserWidget.generated.h"

// The base of widgets whose layout and logic content supplies.
UCLASS(Abstract, EditInlineNew, BlueprintType, Blueprintable)
class UMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UUserWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
