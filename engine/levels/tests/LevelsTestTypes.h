// Classes that level tests place, call and bind: they record what the level did to them.
#pragma once

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "LevelsTestTypes.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnLevelsTestPinged, int32, Count, FName, Label);

UENUM()
enum class ELevelsTestMode : uint8
{
	Idle,
	Busy,
};

UCLASS()
class ALevelsTestActor : public AActor
{
	GENERATED_BODY()

public:
	ALevelsTestActor();

	UPROPERTY(VisibleAnywhere)
	USceneComponent* Root = nullptr;

	UPROPERTY(VisibleAnywhere)
	UStaticMeshComponent* Body = nullptr;

	UPROPERTY(EditAnywhere)
	int32 Count = 0;

	UPROPERTY(EditAnywhere)
	FName Label;

	UPROPERTY(EditAnywhere)
	ELevelsTestMode Mode = ELevelsTestMode::Idle;

	UPROPERTY(EditAnywhere)
	TArray<int32> Steps;

	UPROPERTY(EditDefaultsOnly)
	int32 DefaultsOnly = 0;

	UPROPERTY(VisibleAnywhere)
	int32 VisibleOnly = 0;

	UPROPERTY()
	int32 Internal = 0;

	UPROPERTY(BlueprintAssignable)
	FOnLevelsTestPinged OnPinged;

	UPROPERTY()
	FOnLevelsTestPinged OnPingedInternally;

	// What the hooks saw.
	int32 CountSeenByPostLoad = -1;
	bool bPostActorCreatedCalled = false;
	int32 CountSeenByBeginPlay = -1;

	// Adds Amount to Count and returns the new count.
	UFUNCTION(BlueprintCallable)
	int32 AddCount(int32 Amount);

	// Broadcasts OnPinged with Count and Label.
	UFUNCTION(BlueprintCallable)
	void Ping();

	UFUNCTION(BlueprintCallable)
	void Describe(FString& OutText, int32& OutSteps) const;

	UFUNCTION(BlueprintCallable)
	void SetModeAndLabel(ELevelsTestMode NewMode, FName NewLabel);

	UFUNCTION(BlueprintCallable)
	void DestroySelf();

	// Multiplies Count by Factor; rounds when bRound, else truncates. Returns the new count.
	UFUNCTION(BlueprintCallable)
	int32 Scale(float Factor = 1.5f, bool bRound = true, AActor* Other = nullptr);

	UFUNCTION()
	void NotCallable();

	virtual void PostLoad() override;
	virtual void PostActorCreated() override;
	virtual void BeginPlay() override;
};

UCLASS(Abstract)
class ALevelsTestAbstractActor : public AActor
{
	GENERATED_BODY()
};

// A scene component that levels add to actors.
UCLASS()
class ULevelsTestComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	int32 Power = 0;

	UPROPERTY(BlueprintAssignable)
	FOnLevelsTestPinged OnBoosted;

	// Adds Amount to Power and broadcasts OnBoosted with the new power and the component's name.
	UFUNCTION(BlueprintCallable)
	void Boost(int32 Amount);
};

// A component without a transform.
UCLASS()
class ULevelsTestLogicComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	FString Note;
};
