/*
 * Holds the collision settings and material overrides of a primitive component. The collision
 * setters change BodyInstance first and then call OnComponentCollisionSettingsChanged, which reads
 * the settings back and pushes them to the bodies in the scene. Changing a response by hand turns
 * the profile name into Custom, since the settings no longer follow a preset.
 */
#include "Components/PrimitiveComponent.h"

#include "GameFramework/Actor.h"
#include "Materials/MaterialInterface.h"

const FName FBodyInstance::CustomCollisionProfileName(TEXT("Custom"));

FBodyInstance::FBodyInstance()
	// Spelled out rather than copied from CustomCollisionProfileName, which may not be built yet
	// when a class default object is made during static initialization.
	: CollisionProfileName(TEXT("Custom"))
{
}

void FBodyInstance::SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// An invalid channel or response is ignored as a whole, so the profile name survives too.
	if (CollisionChannels::IsValidChannel(Channel) && CollisionChannels::IsValidResponse(NewResponse))
	{
		CollisionResponses.SetResponse(Channel, NewResponse);
		CollisionProfileName = FName(TEXT("Custom"));
	}
}

void FBodyInstance::SetResponseToAllChannels(ECollisionResponse NewResponse)
{
	if (CollisionChannels::IsValidResponse(NewResponse))
	{
		CollisionResponses.SetAllChannels(NewResponse);
		CollisionProfileName = FName(TEXT("Custom"));
	}
}

// Replaces every response at once and marks the profile as Custom, so a caller applying a preset
// must set the name afterwards.
void FBodyInstance::SetResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	CollisionResponses = NewResponses;
	CollisionProfileName = FName(TEXT("Custom"));
}

UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

int32 UPrimitiveComponent::GetNumMaterials() const
{
	// Counts override slots, including null ones left by SetMaterial.
	return OverrideMaterials.Num();
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (ElementIndex >= OverrideMaterials.Num())
	{
		// Fills the gap with null entries: with 2 slots, index 4 adds 3, and slots 2 and 3 stay
		// null.
		OverrideMaterials.AddZeroed(ElementIndex + 1 - OverrideMaterials.Num());
	}
	OverrideMaterials[ElementIndex] = Material;
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	BodyInstance.SetCollisionEnabled(NewType);
	OnComponentCollisionSettingsChanged();
}

ECollisionEnabled::Type UPrimitiveComponent::GetCollisionEnabled() const
{
	const AActor* Owner = GetOwner();
	// The owner's switch overrides the component's own setting without changing it, so the setting
	// returns when the switch goes back on.
	if (Owner != nullptr && !Owner->GetActorEnableCollision())
	{
		return ECollisionEnabled::NoCollision;
	}
	return BodyInstance.GetCollisionEnabled();
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	if (CollisionChannels::IsValidChannel(Channel))
	{
		BodyInstance.SetObjectType(Channel);
		OnComponentCollisionSettingsChanged();
	}
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	BodyInstance.SetResponseToChannel(Channel, NewResponse);
	// Called even when the value was rejected, which just pushes the unchanged settings again.
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	BodyInstance.SetResponseToAllChannels(NewResponse);
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	BodyInstance.SetResponseToChannels(NewResponses);
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate)
{
	BodyInstance.SetInstanceSimulatePhysics(bSimulate);
}

bool UPrimitiveComponent::IsSimulatingPhysics(FName) const
{
	return BodyInstance.IsInstanceSimulatingPhysics();
}
