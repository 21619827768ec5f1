/*
 * Keeps a tick function's enabled state across registration and forwards ticks to its actor or
 * component. Before registration a request is only remembered; registering turns it, or else
 * bStartWithTickEnabled, into the live state.
 */
#include "Engine/EngineBaseTypes.h"

#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
	if (bRegistered)
	{
		bEnabled = bInEnabled;
	}
	else
	{
		bHasRequestedState = true;
		bRequestedEnabled = bInEnabled;
	}
}

bool FTickFunction::IsTickFunctionEnabled() const
{
	if (bRegistered)
	{
		return bEnabled;
	}
	return bHasRequestedState ? bRequestedEnabled : bStartWithTickEnabled;
}

void FTickFunction::RegisterTickFunction()
{
	// Without this return a second call would find no request and put a disabled function back to
	// bStartWithTickEnabled.
	if (bRegistered)
	{
		return;
	}
	bEnabled = bHasRequestedState ? bRequestedEnabled : bStartWithTickEnabled;
	bHasRequestedState = false;
	bRegistered = true;
}

void FTickFunction::UnRegisterTickFunction()
{
	if (!bRegistered)
	{
		return;
	}
	// A later registration starts from the state the function had.
	bHasRequestedState = true;
	bRequestedEnabled = bEnabled;
	bRegistered = false;
	bEnabled = false;
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	// A target already marked pending kill gets no tick.
	if (Target != nullptr && IsValid(Target))
	{
		Target->TickActor(DeltaTime, TickType, *this);
	}
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target != nullptr && IsValid(Target))
	{
		Target->TickComponent(DeltaTime, TickType, this);
	}
}
