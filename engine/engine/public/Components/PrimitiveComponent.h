// UPrimitiveComponent: a scene component with material slots and collision settings.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Physics/PhysScene.h"
#include "PhysicsEngine/BodyInstance.h"

#include "PrimitiveComponent.generated.h"

class UMaterialInterface;
class UPhysicalMaterial;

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
	UPROPERTY(EditAnywhere, Category = Collision)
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

	// A channel beyond the last (ECC_MAX) changes nothing.
	virtual void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return BodyInstance.GetObjectType(); }

	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return BodyInstance.GetResponseToChannel(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return BodyInstance.GetResponseToChannels(); }

	// Takes the enabled state, object type and responses of the preset of that name
	// (UCollisionProfile) and carries its name. "Custom" keeps the settings and marks them as the
	// component's own; an unknown name is stored and keeps the settings (with a warning once the
	// presets are loaded). bUpdateOverlaps is accepted and changes nothing.
	virtual void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return BodyInstance.GetCollisionProfileName(); }

	// The physical material that hits on this component report (FBodyInstance::PhysMaterialOverride).
	virtual void SetPhysMaterialOverride(UPhysicalMaterial* NewPhysMaterial);

	// The component's bodies in its world's collision scene (WorldCollision.h): made when the
	// component registers, moved with it, removed when it unregisters. A change of its collision
	// geometry (a new mesh, new sizes) rebuilds them here.
	void RecreatePhysicsState();
	bool IsPhysicsStateCreated() const { return PhysicsScene != nullptr; }
	// The owning actor's collision switch changed (AActor::SetActorEnableCollision).
	void OnActorEnableCollisionChanged();

	// Stored only: the stand-in simulates no bodies.
	virtual void SetSimulatePhysics(bool bSimulate);
	virtual bool IsSimulatingPhysics(FName BoneName = NAME_None) const;

	virtual void BeginDestroy() override;

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
	virtual void OnUpdateTransform(ETeleportType Teleport) override;

	// Sends the enabled state, object type and responses to the bodies.
	void OnComponentCollisionSettingsChanged();
	// For components with a body per item (the instances of an instanced mesh): makes the body of
	// a new item (the next index) or brings an existing item's body up to date.
	void UpdatePhysicsStateForItem(int32 Item);

private:
	void CreatePhysicsState();
	void DestroyPhysicsState();

	// The scene the bodies live in while the physics state exists.
	FPhysScene* PhysicsScene = nullptr;
	// One per item; an invalid id for an item without collision geometry.
	TArray<FPhysBodyId> PhysicsBodies;
	// The world scale the bodies' shapes were built for, when the shapes carry it themselves.
	FVector PhysicsShapeScale = FVector::OneVector;
};
