/*
 * Binds the nine category toggles to number keys One to Nine by default; ActivationKey is left
 * without a key and no binding requires a modifier.
 */
#include "QRXDebuggerSettings.h"

UQRXDebuggerSettings::UQRXDebuggerSettings(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CategoryAnimState.InputKey = EKeys::One;
	CategoryAimOffset.InputKey = EKeys::Two;
	CategoryRotation.InputKey = EKeys::Three;
	CategoryRuntime.InputKey = EKeys::Four;
	CategoryMovement.InputKey = EKeys::Five;
	CategoryState.InputKey = EKeys::Six;
	CategoryLeans.InputKey = EKeys::Seven;
	CategorySetup.InputKey = EKeys::Eight;
	CategoryCustom.InputKey = EKeys::Nine;
}
