/*
 * Supplies inert driver defaults: ticks do nothing, function calls count as local, and remote
 * calls are reported as not handled.
 */
#include "Engine/NetDriver.h"

UNetDriver::UNetDriver(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UNetDriver::TickDispatch(float)
{
}

void UNetDriver::TickFlush(float)
{
}

int32 UNetDriver::GetFunctionCallspace(UObject*, UFunction*)
{
	return FunctionCallspace::Local;
}

bool UNetDriver::ProcessRemoteFunction(AActor*, UFunction*, void*, UObject*)
{
	return false;
}
