#include "NetTestTypes.h"

void UNetTestObject::OnRep_Speed(float)
{
}

void UNetTestObject::ClientShow_Implementation(const FText&, FVector, float, ENetTestMode)
{
}
