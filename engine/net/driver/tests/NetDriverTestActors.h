// Actors and components for the net driver tests: replicated values with and without OnReps,
// and remote calls of every kind, each recording what reached it.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "NetDriverTestActors.generated.h"

// Ammo has no OnRep, so its arrival shows only in the value, while each multicast leaves an entry
// in Reloads.
UCLASS()
class UNetTestStatsComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UNetTestStatsComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	UPROPERTY(Replicated)
	int32 Ammo = 10;

	UFUNCTION(NetMulticast, Reliable)
	void MulticastReload(int32 NewAmmo);

	// Not a replicated property, so it lists only the calls that ran on this machine.
	TArray<int32> Reloads;
};

// Pairs properties that notify (Health, Friend) with ones that do not (Label, Scores), and has a
// client, a server and a multicast call.
UCLASS()
class ANetTestActor : public AActor
{
	GENERATED_BODY()

public:
	ANetTestActor(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	virtual void BeginPlay() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	UPROPERTY(ReplicatedUsing = OnRep_Health)
	float Health = 100.0f;

	UPROPERTY(ReplicatedUsing = OnRep_Friend)
	AActor* Friend = nullptr;

	UPROPERTY(Replicated)
	FString Label;

	UPROPERTY(Replicated)
	TArray<int32> Scores;

	// Not marked Replicated: the pointer is set locally by the constructor, and UPROPERTY keeps
	// the component visible to garbage collection.
	UPROPERTY()
	UNetTestStatsComponent* Stats = nullptr;

	UFUNCTION()
	void OnRep_Health(float OldHealth);

	UFUNCTION()
	void OnRep_Friend();

	// Takes a text and a struct, but only the text is recorded.
	UFUNCTION(Client, Reliable)
	void ClientShow(const FText& Text, FVector Where);

	UFUNCTION(Server, Reliable)
	void ServerAddScore(int32 Score);

	UFUNCTION(NetMulticast, Unreliable)
	void MulticastPing(int32 Value);

	// What happened on this machine.
	float HealthAtBeginPlay = -1.0f;
	// Above zero when a Health notify came before play began, as first values should.
	int32 HealthNotifiesBeforeBeginPlay = 0;
	TArray<float> HealthNotifies;
	TArray<float> OldHealthNotifies;
	int32 FriendNotifies = 0;
	TArray<FString> Shown;
	TArray<int32> ServerScores;
	TArray<int32> Pings;
};
