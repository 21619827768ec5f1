// Messages of the engine module to standard error ("LogEngine: Warning: ..."), for refusals that
// return a value instead of failing.
#pragma once

#include "CoreMinimal.h"

class UObject;

namespace UE::Engine::Private
{
void LogWarning(const FString& Message);
void LogError(const FString& Message);

// The object's name for messages; "None" for null.
FString NameOf(const UObject* Object);
}
