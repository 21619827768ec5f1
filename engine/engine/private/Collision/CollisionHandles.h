// How the engine names its objects to the collision scene: a body's user handle is its
// component's address and its owner id the owning actor's. The scene never follows them; the
// engine turns them back into objects only for bodies that are still in the scene, and a
// component takes its bodies out of the scene before it can be freed.
#pragma once

#include "CoreMinimal.h"

#include <cstdint>

class AActor;
class UPrimitiveComponent;

namespace UE::Engine::Private
{
inline uint64 ToCollisionHandle(const void* Object)
{
	return static_cast<uint64>(reinterpret_cast<uintptr_t>(Object));
}

inline UPrimitiveComponent* ComponentFromCollisionHandle(uint64 Handle)
{
	return reinterpret_cast<UPrimitiveComponent*>(static_cast<uintptr_t>(Handle));
}
}
