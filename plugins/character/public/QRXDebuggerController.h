#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "QRXDebuggerController.generated.h"

class APlayerController;
class UQRXUWDebugWidget;

// Drives the debug widget for one player; content supplies its behaviour.
UCLASS(Transient, HideDropDown)
class QRXPRO_API UQRXDebuggerController : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	UQRXUWDebugWidget* DebugWidget = nullptr;

	UPROPERTY()
	APlayerController* CachedPlayerController = nullptr;
};
