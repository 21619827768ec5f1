#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "FloatingTextComponent.generated.h"

class AFloatingTextActor;

// Spawns the floating texts a server sends to this player and stacks them upward, newest lowest,
// with a constant on-screen gap.
UCLASS()
class VELMOR_API UFloatingTextComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UFloatingTextComponent();

	UFUNCTION(Client, Unreliable, BlueprintCallable)
	void AddFloatingText_CLIENT(const FText& text, FVector world_location);

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

protected:
	virtual void BeginPlay() override;

private:
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	TSubclassOf<AFloatingTextActor> FloatingTextActorClass;

	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	float TextVerticalSpacing = 40.0f;

	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	float TextVerticalOffset = 100.0f;

	// Newest first.
	UPROPERTY()
	TArray<AFloatingTextActor*> ActiveTextActors;

	UFUNCTION()
	void OnTextDestroyed(AActor* destroyed_actor);
};
