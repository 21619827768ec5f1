/*
 * Gives the level tests an actor and a component whose load and play hooks copy the state they
 * find, and whose callable methods change values, return results or broadcast events that a test
 * can compare.
 */
#include "LevelsTestTypes.h"

ALevelsTestActor::ALevelsTestActor()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;
	Body = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Body"));
	Body->SetupAttachment(Root);
}

int32 ALevelsTestActor::AddCount(int32 Amount)
{
	Count += Amount;
	return Count;
}

void ALevelsTestActor::Ping()
{
	OnPinged.Broadcast(Count, Label);
}

void ALevelsTestActor::Describe(FString& OutText, int32& OutSteps) const
{
	OutText = FString::Printf(TEXT("%s has %d"), *Label.ToString(), Count);
	OutSteps = Steps.Num();
}

void ALevelsTestActor::SetModeAndLabel(ELevelsTestMode NewMode, FName NewLabel)
{
	Mode = NewMode;
	Label = NewLabel;
}

void ALevelsTestActor::DestroySelf()
{
	Destroy();
}

int32 ALevelsTestActor::Scale(float Factor, bool bRound, AActor* Other)
{
	const float Scaled = static_cast<float>(Count) * Factor;
	Count = bRound ? FMath::RoundToInt(Scaled) : static_cast<int32>(Scaled);
	// Other affects the returned sign alone: with Count at 5 the caller gets -5, while Count stays
	// 5.
	return Other ? -Count : Count;
}

void ALevelsTestActor::NotCallable()
{
}

void ALevelsTestActor::PostLoad()
{
	Super::PostLoad();
	// A copy, so later changes to Count cannot alter what the test compares.
	CountSeenByPostLoad = Count;
}

void ALevelsTestActor::PostActorCreated()
{
	Super::PostActorCreated();
	bPostActorCreatedCalled = true;
}

void ALevelsTestActor::BeginPlay()
{
	Super::BeginPlay();
	CountSeenByBeginPlay = Count;
}

void ULevelsTestComponent::Boost(int32 Amount)
{
	Power += Amount;
	OnBoosted.Broadcast(Power, GetFName());
}
