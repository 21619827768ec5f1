// UActorComponent: a part of an actor that can tick and begin and end play with it.
//
// A component made with its actor as outer (a default subobject, or NewObject at run time) belongs
// to that actor from its creation: the actor lists its components in creation order. Components
// that exist when the actor is spawned are registered then; components made later take part in
// ticks and begin play once RegisterComponent is called.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"

#include "ActorComponent.generated.h"

class AActor;
class UWorld;

// How a component came to be; construction-script components are remade by a rerun.
UENUM()
enum class EComponentCreationMethod : uint8
{
	Native,
	SimpleConstructionScript,
	UserConstructionScript,
	Instance,
};

UCLASS(DefaultToInstanced, abstract, config = Engine)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// bCanEverTick false, bStartWithTickEnabled true, TG_PrePhysics.
	FActorComponentTickFunction PrimaryComponentTick;

	UPROPERTY()
	EComponentCreationMethod CreationMethod = EComponentCreationMethod::Native;

	// The actor that owns this component; null for a component outside any actor.
	AActor* GetOwner() const { return OwnerPrivate; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwner());
	}

	// The owner's world; null without one.
	virtual UWorld* GetWorld() const override;

	// Registration: the component takes part in its owner's ticks and play. Registering a
	// component of an actor that has begun play begins the component's play at once.
	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	virtual void SetComponentTickEnabled(bool bEnabled);
	virtual bool IsComponentTickEnabled() const;

	// Called while the owner is destroyed, after the component's end of play.
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	// Replication: off unless the constructor (SetIsReplicatedByDefault) or content turns it on.
	void SetIsReplicatedByDefault(const bool bNewReplicates);
	void SetIsReplicated(bool ShouldReplicate);
	bool GetIsReplicated() const { return bReplicates; }

	// Stored only.
	void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }
	bool GetAutoActivate() const { return bAutoActivate; }
	void SetNetAddressable() { bNetAddressable = true; }
	bool IsNetAddressable() const { return bNetAddressable; }

	// The owner's net mode; NM_Standalone without a world.
	ENetMode GetNetMode() const;
	// The owner's local role; ROLE_None without an owner.
	ENetRole GetOwnerRole() const;

	// Remote and authority-only calls go to the owner's net driver, which sends them for the owner
	// with this component as the sub-object. Without a driver every call runs here, except that an
	// authority-only function does not run when the owner has no authority. A component outside
	// any actor runs every call here and sends nothing.
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	virtual void PostInitProperties() override;

	// Content's events (implemented by content classes).
	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Begin Play"))
	void ReceiveBeginPlay();

	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "End Play"))
	void ReceiveEndPlay(TEnumAsByte<EEndPlayReason::Type> EndPlayReason);

	UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Tick"))
	void ReceiveTick(float DeltaSeconds);

protected:
	virtual void OnRegister() {}
	virtual void OnUnregister() {}

	UPROPERTY(EditDefaultsOnly, Category = ComponentReplication, meta = (DisplayName = "Component Replicates"))
	bool bReplicates = false;

	UPROPERTY(EditAnywhere, Category = Activation)
	bool bAutoActivate = false;

private:
	friend class AActor;

	// Registers the tick function and runs BeginPlay; the owner calls it.
	void DispatchBeginPlay();
	// Runs EndPlay when the component has begun play.
	void RouteEndPlay(EEndPlayReason::Type EndPlayReason);
	// Ends play, unregisters and marks the component pending kill, as part of the owner's
	// destruction or of a construction script rerun.
	void DestroyAsPartOfOwner(bool bDestroyingHierarchy);

	AActor* OwnerPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bIsBeingDestroyed = false;
	bool bNetAddressable = false;
};
