/*
 * Writes messages to standard error, one prefixed line each, and names objects for them.
 */
#include "Misc/EngineLog.h"

#include "UObject/Object.h"

#include <cstdio>

namespace UE::Engine::Private
{
void LogWarning(const FString& Message)
{
	// The %ls conversion needs wide text from *Message.
	std::fprintf(stderr, "LogEngine: Warning: %ls\n", *Message);
}

void LogError(const FString& Message)
{
	std::fprintf(stderr, "LogEngine: Error: %ls\n", *Message);
}

FString NameOf(const UObject* Object)
{
	return Object != nullptr ? Object->GetName() : FString(TEXT("None"));
}
}
