// The summary the executable prints at the end of a run: every actor of the world with what its
// meshes show, generically through the engine's component classes.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

class UWorld;

namespace UE::Launch::Private
{
// One line per actor, in spawn order, then one indented line per static mesh component: the
// instance count of an instanced mesh, the mesh, material slot 0 and, for a dynamic material
// instance, the parameter values set on it.
TArray<FString> DescribeWorld(const UWorld* World);
}
