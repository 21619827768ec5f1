// USceneComponent: a component with a transform, attachable to another scene component.
//
// The relative transform is kept; the world transform (ComponentToWorld) is the attach parent's
// socket transform times the relative one, brought up to date on every change for the component
// and all that is attached below it. A component without a parent has its relative transform as
// its world transform (the world origin by default).
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

#include "SceneComponent.generated.h"

struct FHitResult;

UCLASS(ClassGroup = (Utility), BlueprintType)
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	USceneComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Velocity that movement code reports for this component; the stand-in moves nothing itself.
	UPROPERTY()
	FVector ComponentVelocity = FVector::ZeroVector;

	// Stored only (Movable by default).
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Mobility)
	TEnumAsByte<EComponentMobility::Type> Mobility = EComponentMobility::Movable;

	// Relative transform.
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;

	// Sweeps are not simulated: bSweep is ignored and OutSweepHitResult is left untouched.
	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// World transform.
	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const { return ComponentToWorld.GetRotation().GetAxisX(); }
	FVector GetRightVector() const { return ComponentToWorld.GetRotation().GetAxisY(); }
	FVector GetUpVector() const { return ComponentToWorld.GetRotation().GetAxisZ(); }
	virtual FVector GetComponentVelocity() const { return ComponentVelocity; }

	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Attachment. Attaching refuses (false, with a message) a null parent, the component itself
	// and any component attached below this one. Attaching again to the same parent and socket
	// changes nothing.
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	// For constructors: attaches to the parent keeping the relative transform.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	// No effect on a component without a parent.
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);

	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	// In the order of attachment.
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	USceneComponent* GetChildComponent(int32 ChildIndex) const;
	// Depth first in attachment order; with bIncludeAllDescendants false only direct children.
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	// Attached to that component, directly or further up the chain.
	bool IsAttachedTo(const USceneComponent* TestComp) const;
	// The actor owning the attach parent; null without a parent.
	AActor* GetAttachmentRootActor() const;

	// Sockets. A plain scene component has none; meshes supply theirs. A name that names no
	// socket gives the component's own transform.
	virtual bool DoesSocketExist(FName InSocketName) const;
	virtual bool HasAnySockets() const;
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	FVector GetSocketLocation(FName InSocketName) const;
	FRotator GetSocketRotation(FName InSocketName) const;
	FQuat GetSocketQuaternion(FName InSocketName) const;

	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
	EComponentMobility::Type GetMobility() const { return Mobility; }

	// Hidden in game: stored only (nothing renders).
	void SetHiddenInGame(bool NewHidden, bool bPropagateToChildren = false);
	bool bHiddenInGame = false;

	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;

protected:
	virtual void OnRegister() override;
	// Called after the world transform changed (also through a parent's move).
	virtual void OnUpdateTransform(ETeleportType) {}

private:
	// Recomputes ComponentToWorld from the parent and passes the change down the hierarchy.
	void UpdateComponentToWorld(ETeleportType Teleport = ETeleportType::None);
	// The parent's socket (or own) transform this component is relative to; identity without one.
	FTransform GetParentSocketTransform() const;
	void SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale, ETeleportType Teleport);
	void SetWorldTransformInternal(const FTransform& NewWorld, ETeleportType Teleport);

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Transform, meta = (AllowPrivateAccess = "true"))
	FVector RelativeLocation = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Transform, meta = (AllowPrivateAccess = "true"))
	FRotator RelativeRotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Transform, meta = (AllowPrivateAccess = "true"))
	FVector RelativeScale3D = FVector::OneVector;

	UPROPERTY(Transient)
	USceneComponent* AttachParent = nullptr;

	UPROPERTY(Transient)
	FName AttachSocketName;

	UPROPERTY(Transient)
	TArray<USceneComponent*> AttachChildren;

	FTransform ComponentToWorld;
};
