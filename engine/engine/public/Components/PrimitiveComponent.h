// UPrimitiveComponent: a scene component with material slots and collision settings.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "PhysicsEngine/BodyInstance.h"

#include "PrimitiveComponent.generated.h"

class UMaterialInterface;

UCLASS(abstract, HideCategories = (Mobility), ClassGroup = Rendering)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Per-slot materials set on this component; a null entry shows the slot's own material.
	UPROPERTY(EditAnywhere, Category = Rendering)
	TArray<UMaterialInterface*> OverrideMaterials;

	// Stored only (nothing renders).
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Lighting)
	bool CastShadow = true;

	// The collision settings; queries read them.
	FBodyInstance BodyInstance;

	// Materials. The base has as many slots as overrides; meshes add their own slots.
	virtual int32 GetNumMaterials() const;
	// The slot's current material; null for an index out of range.
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
	// Sets a slot's override (null clears it), growing the override list as needed. A negative
	// index changes nothing.
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);

	void SetCastShadow(bool NewCastShadow) { CastShadow = NewCastShadow; }

	// Collision. GetCollisionEnabled reports NoCollision while the owner's collision is switched
	// off (AActor::SetActorEnableCollision), whatever the component's own setting.
	virtual void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	virtual ECollisionEnabled::Type GetCollisionEnabled() const;
	bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(GetCollisionEnabled()); }

	virtual void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return BodyInstance.GetObjectType(); }

	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return BodyInstance.GetResponseToChannel(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return BodyInstance.GetResponseToChannels(); }

	// Stores the profile name; bUpdateOverlaps is accepted and changes nothing.
	virtual void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return BodyInstance.GetCollisionProfileName(); }

	// Stored only: the stand-in simulates no bodies.
	virtual void SetSimulatePhysics(bool bSimulate);
	virtual bool IsSimulatingPhysics(FName BoneName = NAME_None) const;
};
