// Reports the primitives that stop and start blocking the camera while a level runs: a fader
// (UAdvancedFadeObjectsComponent) makes the camera ignore what it fades and gives the response
// back when it restores it.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "Physics/CollisionTypes.h"
#include "UObject/WeakObjectPtr.h"

class UPrimitiveComponent;
class UWorld;

namespace UE::Launch::Private
{
class FLaunchFadeWatch
{
public:
	// Takes the camera response of every primitive in World as its own.
	explicit FLaunchFadeWatch(const UWorld* World);

	// One line per primitive whose response changed since the last call: "<Actor>.<Component>
	// faded" when the camera came to ignore it, "... restored" when it got its own back.
	TArray<FString> Poll();

private:
	struct FWatched
	{
		TWeakObjectPtr<UPrimitiveComponent> Component;
		ECollisionResponse Own = ECR_Block;
		ECollisionResponse Last = ECR_Block;
	};
	TArray<FWatched> Watched;
};
}
