// Tick functions and the basic enums of worlds: net modes, tick kinds and tick groups.
#pragma once

#include "CoreMinimal.h"

class AActor;
class UActorComponent;

// What a machine is in a networked game. IsServer is "not NM_Client".
enum ENetMode
{
	NM_Standalone = 0,
	NM_DedicatedServer = 1,
	NM_ListenServer = 2,
	NM_Client = 3,
	NM_MAX,
};

// What a world tick updates; the stand-in ticks everything for every kind but LEVELTICK_TimeOnly,
// which only advances time and timers.
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

// Stored on every tick function. Stand-in choice: the world ticks actors in spawn order whatever
// their group, so the group orders nothing yet.
enum ETickingGroup
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

// A tick function of an actor or a component. It is registered when its owner begins play and
// unregistered when it ends play; only registered, enabled functions that can ever tick run.
// Before registration, SetTickFunctionEnable decides the state it will start with.
struct ENGINE_API FTickFunction
{
	ETickingGroup TickGroup = TG_PrePhysics;
	// False: the function never runs, whatever its enabled state.
	bool bCanEverTick = false;
	// The enabled state at registration, unless SetTickFunctionEnable was called before.
	bool bStartWithTickEnabled = true;
	// False: the function never runs in a world whose net mode is NM_DedicatedServer.
	bool bAllowTickOnDedicatedServer = true;

	FTickFunction() = default;
	FTickFunction(const FTickFunction&) = default;
	FTickFunction& operator=(const FTickFunction&) = default;
	virtual ~FTickFunction() = default;

	void SetTickFunctionEnable(bool bInEnabled);
	// Before registration: whether the function will start enabled.
	bool IsTickFunctionEnabled() const;
	bool IsTickFunctionRegistered() const { return bRegistered; }

	void RegisterTickFunction();
	void UnRegisterTickFunction();

	// Registered, enabled and able to tick at all.
	bool ShouldTick() const { return bCanEverTick && bRegistered && bEnabled; }

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) = 0;

private:
	bool bRegistered = false;
	bool bEnabled = false;
	// SetTickFunctionEnable before registration: the state to start with.
	bool bHasRequestedState = false;
	bool bRequestedEnabled = false;
};

struct ENGINE_API FActorTickFunction : public FTickFunction
{
	AActor* Target = nullptr;

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};

struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	UActorComponent* Target = nullptr;

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};
