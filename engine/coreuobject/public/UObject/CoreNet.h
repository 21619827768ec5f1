// What a class registers about its replicated properties (GetLifetimeReplicatedProps, see
// Net/UnrealNetwork.h); the net driver builds its replication layouts from these lists.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// When a registered property is sent. Every property goes to every connection.
enum ELifetimeCondition : uint8
{
	COND_None = 0,
};

// When a client runs the property's RepNotify function.
enum ELifetimeRepNotifyCondition : uint8
{
	// Only when the received value differs from the one the client holds.
	REPNOTIFY_OnChanged = 0,
	// On every received value.
	REPNOTIFY_Always = 1,
};

struct FDoRepLifetimeParams
{
	ELifetimeCondition Condition = COND_None;
	ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
	bool bIsPushBased = false;
};

// One registered property. Stand-in choice: it names the property itself rather than a
// replication index.
struct FLifetimeProperty
{
	FProperty* Property = nullptr;
	ELifetimeCondition Condition = COND_None;
	ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
	bool bIsPushBased = false;

	FLifetimeProperty() = default;
	FLifetimeProperty(FProperty* InProperty, const FDoRepLifetimeParams& Params)
		: Property(InProperty), Condition(Params.Condition), RepNotifyCondition(Params.RepNotifyCondition), bIsPushBased(Params.bIsPushBased)
	{
	}

	// One entry per property: a second registration of it is the same entry.
	bool operator==(const FLifetimeProperty& Other) const { return Property == Other.Property; }
};

// PropName among PropClass's own properties (not its super classes'). Null, with a message, when
// there is no such property or it is not Replicated/ReplicatedUsing (CPF_Net).
FProperty* GetReplicatedProperty(const UClass* PropClass, FName PropName);

// Adds Property (when not null) to OutLifetimeProps unless it is there already.
void RegisterReplicatedLifetimeProperty(FProperty* Property, TArray<FLifetimeProperty>& OutLifetimeProps, const FDoRepLifetimeParams& Params);
