/*
 * Records where the actor stands at begin play, the anchor its stacked position is computed from.
 */
#include "FloatingTextActor.h"

AFloatingTextActor::AFloatingTextActor()
{
	PrimaryActorTick.bCanEverTick = false;
}

void AFloatingTextActor::BeginPlay()
{
	Super::BeginPlay();
	AnchorLocation = GetActorLocation();
}

void AFloatingTextActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}
