/*
 * Looks up a replicated property for lifetime registration and adds it to a list.
 * GetReplicatedProperty reports an error and returns null when it fails, and
 * RegisterReplicatedLifetimeProperty ignores null, so a bad name costs one entry and not the whole
 * list.
 */
#include "UObject/CoreNet.h"

#include "UObjectInternal.h"

using namespace UE::CoreUObject::Private;

FProperty* GetReplicatedProperty(const UClass* PropClass, FName PropName)
{
	if (PropClass == nullptr)
	{
		ReportError(FString::Printf(TEXT("DOREPLIFETIME: no class given for property %s"), *PropName.ToString()));
		return nullptr;
	}
	// Own properties only: a super class registers its own in its GetLifetimeReplicatedProps.
	for (FProperty* Property : PropClass->GetOwnProperties())
	{
		if (Property->GetFName() != PropName)
		{
			continue;
		}
		if (!Property->HasAnyPropertyFlags(CPF_Net))
		{
			ReportError(FString::Printf(TEXT("DOREPLIFETIME: property %s of %s is not replicated; mark it Replicated or ReplicatedUsing in its UPROPERTY()"),
				*PropName.ToString(), *PropClass->GetName()));
			return nullptr;
		}
		return Property;
	}
	ReportError(FString::Printf(TEXT("DOREPLIFETIME: %s has no reflected property %s of its own"), *PropClass->GetName(), *PropName.ToString()));
	return nullptr;
}

void RegisterReplicatedLifetimeProperty(FProperty* Property, TArray<FLifetimeProperty>& OutLifetimeProps, const FDoRepLifetimeParams& Params)
{
	if (Property != nullptr)
	{
		// AddUnique drops an entry equal to one already listed, so registering the same one twice
		// leaves one entry.
		OutLifetimeProps.AddUnique(FLifetimeProperty(Property, Params));
	}
}
