#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "QRXUWDebugWidget.generated.h"

class UVerticalBox;

// One displayed value of the debug widget.
USTRUCT()
struct FQRXDebugProp
{
	GENERATED_BODY()

	FString Name;
	int64 Value = 0;
};

// The box that holds one category's values.
USTRUCT()
struct FQRXPropContainer
{
	GENERATED_BODY()

	FString Name;

	UPROPERTY()
	UVerticalBox* Container = nullptr;
};

// The debug widget; content derives its layout and logic from it.
UCLASS()
class QRXPRO_API UQRXUWDebugWidget : public UUserWidget
{
	GENERATED_BODY()
};
