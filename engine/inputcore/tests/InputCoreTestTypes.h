#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "InputCoreTestTypes.generated.h"

// A binding as settings classes hold one: a key inside a struct, next to another field.
USTRUCT()
struct FTestKeyBinding
{
	GENERATED_BODY()

	UPROPERTY()
	FKey Key;

	UPROPERTY()
	bool bShift = false;
};
