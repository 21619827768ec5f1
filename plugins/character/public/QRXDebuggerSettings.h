#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "QRXDebuggerSettings.generated.h"

// The categories of the debug widget, each shown or hidden by its own key binding.
UENUM(BlueprintType)
enum class EQRXDebuggerCategories : uint8
{
	Custom = 0,
	AnimState = 1,
	AimOffset = 2,
	Rotation = 3,
	Runtime = 4,
	Movement = 5,
	State = 6,
	Leans = 7,
	Setup = 8,
};

// A key binding: the key and the modifiers that must be held with it.
USTRUCT()
struct FQRXDebuggerSettingsKey
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	FKey InputKey;

	UPROPERTY(EditAnywhere)
	bool bControl = false;

	UPROPERTY(EditAnywhere)
	bool bAlt = false;

	UPROPERTY(EditAnywhere)
	bool bShift = false;

	UPROPERTY(EditAnywhere)
	bool bCommand = false;
};

// The debugger's key bindings: ActivationKey shows or hides the debug widget, each Category*
// binding hides or shows that category. Edits in the project settings go to DefaultGame.ini.
UCLASS(config = Game, defaultconfig)
class QRXPRO_API UQRXDebuggerSettings : public UObject
{
	GENERATED_BODY()

public:
	UQRXDebuggerSettings(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey ActivationKey;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryAnimState;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryAimOffset;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryRotation;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryRuntime;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryMovement;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryState;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryLeans;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategorySetup;

	UPROPERTY(EditAnywhere, Config)
	FQRXDebuggerSettingsKey CategoryCustom;
};
