#include "NetDriverTestActors.h"

#include "Components/SceneComponent.h"

UNetTestStatsComponent::UNetTestStatsComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetIsReplicatedByDefault(true);
}

void UNetTestStatsComponent::MulticastReload_Implementation(int32 NewAmmo)
{
	Reloads.Add(NewAmmo);
}

ANetTestActor::ANetTestActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Stats = CreateDefaultSubobject<UNetTestStatsComponent>(TEXT("Stats"));
	SetReplicates(true);
}

void ANetTestActor::BeginPlay()
{
	Super::BeginPlay();
	HealthAtBeginPlay = Health;
}

void ANetTestActor::OnRep_Health(float OldHealth)
{
	HealthNotifies.Add(Health);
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
