// UNetDriver: what a world asks of the network that runs it. The world calls TickDispatch at
// the receive step of its frame and TickFlush at the send step; actors and their components hand
// remote calls to it (AActor::GetFunctionCallspace, AActor::CallRemoteFunction). The network
// module derives the working drivers; the defaults here do nothing and run every call locally.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "NetDriver.generated.h"

class AActor;

UCLASS(abstract, transient)
class ENGINE_API UNetDriver : public UObject
{
	GENERATED_BODY()

public:
	UNetDriver(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Receive: world frame step 2 (every tick kind, paused or not).
	virtual void TickDispatch(float DeltaSeconds);
	// Send: world frame step 5.
	virtual void TickFlush(float DeltaSeconds);

	// Where a remote or authority-only function of Object runs (FunctionCallspace bits). Object is
	// an actor of the driver's world or a component of one. Default: Local.
	virtual int32 GetFunctionCallspace(UObject* Object, UFunction* Function);
	// The driver's own callspace (as an object) stays visible beside the one it answers for others.
	using UObject::GetFunctionCallspace;
	// Sends a call of Function on Actor (SubObject: null for the actor itself, else the component
	// the call is on); true when it was sent. Default: nothing to send to.
	virtual bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject);
};
