// FBodyInstance: the collision settings of one primitive component. The stand-in keeps the
// settings here; collision queries read them.
#pragma once

#include "CoreMinimal.h"
#include "Physics/CollisionTypes.h"

#include "BodyInstance.generated.h"

class UPhysicalMaterial;

USTRUCT()
struct ENGINE_API FBodyInstance
{
	GENERATED_BODY()

	// The name a body carries when its settings are its own rather than a named profile's.
	static const FName CustomCollisionProfileName;

	FBodyInstance();

	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }

	ECollisionChannel GetObjectType() const { return ObjectType; }
	void SetObjectType(ECollisionChannel Channel) { ObjectType = Channel; }

	ECollisionResponse GetResponseToChannel(ECollisionChannel Channel) const { return CollisionResponses.GetResponse(Channel); }
	const FCollisionResponseContainer& GetResponseToChannels() const { return CollisionResponses; }
	// Each marks the settings as the body's own ("Custom"). An invalid channel or response changes
	// nothing.
	void SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetResponseToAllChannels(ECollisionResponse NewResponse);
	void SetResponseToChannels(const FCollisionResponseContainer& NewResponses);

	// Stores the name only; UPrimitiveComponent::SetCollisionProfileName also takes the preset's
	// settings.
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	void SetCollisionProfileName(FName InCollisionProfileName) { CollisionProfileName = InCollisionProfileName; }

	// Stored only: nothing is simulated.
	bool IsInstanceSimulatingPhysics() const { return bSimulatePhysics; }
	void SetInstanceSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }

	// The physical material that hits on this body report; null for none (SurfaceType_Default).
	UPhysicalMaterial* GetPhysMaterialOverride() const { return PhysMaterialOverride; }
	void SetPhysMaterialOverride(UPhysicalMaterial* NewPhysMaterial) { PhysMaterialOverride = NewPhysMaterial; }

	UPROPERTY(EditAnywhere, Category = Physics)
	UPhysicalMaterial* PhysMaterialOverride = nullptr;

private:
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer CollisionResponses;
	FName CollisionProfileName;
	bool bSimulatePhysics = false;
};
