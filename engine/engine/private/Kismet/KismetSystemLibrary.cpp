/*
 * Tells whether the context's world runs as something other than a network client; standalone
 * counts as server.
 */
#include "Kismet/KismetSystemLibrary.h"

#include "Engine/World.h"

bool UKismetSystemLibrary::IsServer(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject != nullptr ? WorldContextObject->GetWorld() : nullptr;
	return World != nullptr && World->GetNetMode() != NM_Client;
}
