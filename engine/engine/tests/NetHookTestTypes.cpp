/*
 * Stands in for the network so that tests can see where a call goes. The driver sends nothing: it
 * logs the frame steps, answers callspace questions from a table and records each remote call. The
 * actor and component bodies store the value and count their runs, so comparing LocalRuns with the
 * driver's records tells local from remote execution.
 */
#include "NetHookTestTypes.h"

#include "UObject/UnrealType.h"

void UTestNetDriver::TickDispatch(float)
{
	if (Log != nullptr)
	{
		Log->Add(TEXT("Dispatch"));
	}
	if (OnDispatch)
	{
		OnDispatch();
	}
}

void UTestNetDriver::TickFlush(float)
{
	if (Log != nullptr)
	{
		Log->Add(TEXT("Flush"));
	}
}

int32 UTestNetDriver::GetFunctionCallspace(UObject* Object, UFunction* Function)
{
	// Recorded before the lookup, so a question about a null function leaves a trace too.
	CallspaceObjects.Add(Object);
	const int32* Found = Function != nullptr ? Callspaces.Find(Function->GetFName()) : nullptr;
	return Found != nullptr ? *Found : FunctionCallspace::Local;
}

bool UTestNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
	const TArray<FProperty*>& Parameters = Function->GetOwnProperties();
	// Reads the first property's slot in the parameter block as an int32, so the function's first
	// parameter has to be one. A null block or a function without properties gives 0.
	const int32 FirstParm = Parms != nullptr && Parameters.Num() > 0 ? *Parameters[0]->ContainerPtrToValuePtr<int32>(Parms) : 0;
	RemoteCalls.Add(FTestRemoteCall{ Actor, Function->GetFName(), FirstParm, SubObject });
	return true;
}

void UTestNetComponent::ServerSetValue_Implementation(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

void UTestNetComponent::ClientSetValue_Implementation(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

void UTestNetComponent::MulticastSetValue_Implementation(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

void UTestNetComponent::AuthoritySetValue(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

ATestNetActor::ATestNetActor()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	NetComponent = CreateDefaultSubobject<UTestNetComponent>(TEXT("NetComponent"));
	SetReplicates(true);
}

void ATestNetActor::ServerSetValue_Implementation(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

void ATestNetActor::ClientSetValue_Implementation(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

void ATestNetActor::MulticastSetValue_Implementation(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}

void ATestNetActor::AuthoritySetValue(int32 NewValue)
{
	Value = NewValue;
	++LocalRuns;
}
