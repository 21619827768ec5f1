// A net driver that records what the world and its actors ask of it, and an actor and a
// component with remote functions.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/NetDriver.h"
#include "EngineTestTypes.h"
#include "GameFramework/Actor.h"

#include <functional>

#include "NetHookTestTypes.generated.h"

struct FTestRemoteCall
{
	AActor* Actor = nullptr;
	FName Function;
	// The call's first parameter (every remote function here takes one int32).
	int32 FirstParm = 0;
	UObject* SubObject = nullptr;
};

UCLASS()
class UTestNetDriver : public UNetDriver
{
	GENERATED_BODY()

public:
	// "Dispatch" and "Flush" go here, when set.
	FTestCallLog* Log = nullptr;
	// Runs inside TickDispatch, when set.
	std::function<void()> OnDispatch;
	// What GetFunctionCallspace answers for a function name; Local for the others.
	TMap<FName, int32> Callspaces;
	// Objects asked about, in order.
	TArray<UObject*> CallspaceObjects;
	TArray<FTestRemoteCall> RemoteCalls;

	virtual void TickDispatch(float DeltaSeconds) override;
	virtual void TickFlush(float DeltaSeconds) override;
	virtual int32 GetFunctionCallspace(UObject* Object, UFunction* Function) override;
	virtual bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject) override;
};

UCLASS()
class UTestNetComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	// The last value a function body set, and how many bodies ran here.
	int32 Value = 0;
	int32 LocalRuns = 0;

	UFUNCTION(Server, Reliable)
	void ServerSetValue(int32 NewValue);
	UFUNCTION(Client, Reliable)
	void ClientSetValue(int32 NewValue);
	UFUNCTION(NetMulticast, Unreliable)
	void MulticastSetValue(int32 NewValue);
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
	void AuthoritySetValue(int32 NewValue);
};

UCLASS()
class ATestNetActor : public AActor
{
	GENERATED_BODY()

public:
	ATestNetActor();

	UPROPERTY()
	UTestNetComponent* NetComponent = nullptr;

	int32 Value = 0;
	int32 LocalRuns = 0;

	UFUNCTION(Server, Reliable)
	void ServerSetValue(int32 NewValue);
	UFUNCTION(Client, Reliable)
	void ClientSetValue(int32 NewValue);
	UFUNCTION(NetMulticast, Unreliable)
	void MulticastSetValue(int32 NewValue);
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
	void AuthoritySetValue(int32 NewValue);
};
