/*
 * Gives the net driver tests an actor and a component whose handlers only record what reached
 * them. The constructors switch replication on, GetLifetimeReplicatedProps registers the values to
 * send, and the OnRep functions and remote call bodies append to plain arrays and counters that a
 * test can read on each machine.
 */
#include "NetDriverTestActors.h"

#include "Components/SceneComponent.h"
#include "Net/UnrealNetwork.h"

UNetTestStatsComponent::UNetTestStatsComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetIsReplicatedByDefault(true);
}

void UNetTestStatsComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UNetTestStatsComponent, Ammo);
}

void UNetTestStatsComponent::MulticastReload_Implementation(int32 NewAmmo)
{
	Reloads.Add(NewAmmo);
}

ANetTestActor::ANetTestActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	// Made in the constructor, so every machine's copy of the actor has its own Stats component
	// under the same name.
	Stats = CreateDefaultSubobject<UNetTestStatsComponent>(TEXT("Stats"));
	SetReplicates(true);
}

void ANetTestActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ANetTestActor, Health);
	DOREPLIFETIME(ANetTestActor, Friend);
	DOREPLIFETIME(ANetTestActor, Label);
	DOREPLIFETIME(ANetTestActor, Scores);
}

void ANetTestActor::BeginPlay()
{
	Super::BeginPlay();
	// Keeps the value Health had when play began, so that a later update cannot hide it.
	HealthAtBeginPlay = Health;
}

void ANetTestActor::OnRep_Health(float OldHealth)
{
	// Health already holds the new value here; the old one comes as the argument.
	HealthNotifies.Add(Health);
	HealthNotifiesBeforeBeginPlay += HasActorBegunPlay() ? 0 : 1;
	OldHealthNotifies.Add(OldHealth);
}

void ANetTestActor::OnRep_Friend()
{
	++FriendNotifies;
}

void ANetTestActor::ClientShow_Implementation(const FText& Text, FVector)
{
	Shown.Add(Text.ToString());
}

void ANetTestActor::ServerAddScore_Implementation(int32 Score)
{
	ServerScores.Add(Score);
}

void ANetTestActor::MulticastPing_Implementation(int32 Value)
{
	Pings.Add(Value);
}
