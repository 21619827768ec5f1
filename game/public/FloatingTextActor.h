#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "FloatingTextActor.generated.h"

// A short-lived text shown above a world location. Content subclasses it to display the text and
// destroys it when its display is over.
UCLASS(Abstract)
class VELMOR_API AFloatingTextActor : public AActor
{
	GENERATED_BODY()

public:
	AFloatingTextActor();

	UFUNCTION(BlueprintImplementableEvent)
	void initialize(const FText& text);

	virtual void Tick(float DeltaSeconds) override;

	// Where the actor stood when it began play: the base of the stacking.
	FVector AnchorLocation = FVector::ZeroVector;

protected:
	virtual void BeginPlay() override;
};
