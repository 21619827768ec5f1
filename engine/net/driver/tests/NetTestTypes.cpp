/*
 * Registers the replicated properties of the test types. The order of the calls matters, because a
 * layout built from a class numbers its properties in the order registered here, and both ends
 * must agree on it.
 */
#include "NetTestTypes.h"

#include "Net/UnrealNetwork.h"

void UNetTestBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UNetTestBase, BaseValue);
}

void UNetTestObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	// Calling Super first gives BaseValue handle 1 and Speed handle 2.
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UNetTestObject, Speed);
	DOREPLIFETIME(UNetTestObject, bFlag);
	DOREPLIFETIME(UNetTestObject, bBit);
	DOREPLIFETIME(UNetTestObject, bOtherBit);
	DOREPLIFETIME(UNetTestObject, Small);
	DOREPLIFETIME(UNetTestObject, Big);
	DOREPLIFETIME(UNetTestObject, Precise);
	DOREPLIFETIME(UNetTestObject, Tag);
	DOREPLIFETIME(UNetTestObject, Label);
	DOREPLIFETIME(UNetTestObject, Caption);
	DOREPLIFETIME(UNetTestObject, Mode);
	DOREPLIFETIME(UNetTestObject, Where);
	DOREPLIFETIME(UNetTestObject, Facing);
	DOREPLIFETIME(UNetTestObject, Id);
	DOREPLIFETIME(UNetTestObject, Plain);
	DOREPLIFETIME(UNetTestObject, Entries);
	DOREPLIFETIME(UNetTestObject, Target);
	DOREPLIFETIME(UNetTestObject, Partner);
	// A map cannot replicate: the layout reports it as a problem and holds the other 19
	// properties.
	DOREPLIFETIME(UNetTestObject, Lookup);
}

void UNetTestObject::OnRep_Speed(float)
{
}

void UNetTestObject::ClientShow_Implementation(const FText&, FVector, float, ENetTestMode)
{
}

void UNetTestRegistered::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	// Second gets handle 1 and First handle 2; the repeated line adds no third entry.
	DOREPLIFETIME(UNetTestRegistered, Second);
	DOREPLIFETIME(UNetTestRegistered, First);
	DOREPLIFETIME(UNetTestRegistered, Second);
}
