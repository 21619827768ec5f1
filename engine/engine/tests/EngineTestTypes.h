// Actors and components that record what the engine does to them.
#pragma once

#include "Components/ActorComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

#include <functional>

#include "EngineTestTypes.generated.h"

// A log shared by several objects, to see the order of their calls.
struct FTestCallLog
{
	TArray<FString> Entries;

	void Add(const FString& Entry) { Entries.Add(Entry); }
};

UCLASS()
class UTestTickComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UTestTickComponent();

	FTestCallLog* Log = nullptr;
	int32 BeginPlayCount = 0;
	int32 EndPlayCount = 0;
	int32 TickCount = 0;

	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};

UCLASS()
class UTestDerivedTickComponent : public UTestTickComponent
{
	GENERATED_BODY()
};

// Records its life cycle in Calls (and in Log, when set) and sets *FreedFlag when it is freed.
UCLASS()
class ATestActor : public AActor
{
	GENERATED_BODY()

public:
	ATestActor();
	virtual ~ATestActor() override;

	UPROPERTY()
	USceneComponent* Root = nullptr;

	UPROPERTY()
	UTestTickComponent* TickComponent = nullptr;

	// A value a spawner sets between a deferred spawn and its finish.
	UPROPERTY()
	int32 ConfiguredValue = 0;

	TArray<FString> Calls;
	FTestCallLog* Log = nullptr;
	bool* FreedFlag = nullptr;
	int32 ValueSeenByCreationHook = -1;
	int32 DestroyedBroadcasts = 0;
	TArray<FTransform> ConstructionTransforms;
	TArray<TEnumAsByte<EEndPlayReason::Type>> EndPlayReasons;
	// Called from Tick when set.
	std::function<void(ATestActor&)> OnTick;
	// Called from BeginPlay when set.
	std::function<void(ATestActor&)> OnBeginPlay;

	virtual void PostActorCreated() override;
	virtual void PostLoad() override;
	virtual void OnConstruction(const FTransform& Transform) override;
	virtual void PostInitializeComponents() override;
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Tick(float DeltaSeconds) override;
	virtual void Destroyed() override;

	UFUNCTION()
	void HandleDestroyed(AActor* DestroyedActor);

	// Timer targets.
	void TimerCallback();
	void ConstTimerCallback() const;
	int32 TimerCalls = 0;
	mutable int32 ConstTimerCalls = 0;
	TArray<uint64> TimerFrames;

private:
	void Record(const TCHAR* What);
};

UCLASS()
class ATestActorWithoutTick : public ATestActor
{
	GENERATED_BODY()

public:
	ATestActorWithoutTick();
};

UCLASS(abstract)
class ATestAbstractActor : public AActor
{
	GENERATED_BODY()
};

UCLASS()
class ATestNoRootActor : public AActor
{
	GENERATED_BODY()
};

// Components of several classes, for the searches by class.
UCLASS()
class ATestMeshActor : public AActor
{
	GENERATED_BODY()

public:
	ATestMeshActor();

	UPROPERTY()
	USceneComponent* Root = nullptr;

	UPROPERTY()
	UInstancedStaticMeshComponent* Instanced = nullptr;

	UPROPERTY()
	UStaticMeshComponent* Mesh = nullptr;

	UPROPERTY()
	UTestDerivedTickComponent* Derived = nullptr;

	UPROPERTY()
	UTestTickComponent* Plain = nullptr;
};

// Not an actor: spawning it is refused.
UCLASS()
class UTestNotAnActor : public UObject
{
	GENERATED_BODY()
};
