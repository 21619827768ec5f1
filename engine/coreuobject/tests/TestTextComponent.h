/*
 * A reflected component whose client function leaves its text in Received, where it can be read
 * after the call.
 */
#pragma once

#include "UObject/Object.h"
#include "TestTextComponent.generated.h"

UCLASS()
class UTestTextComponent : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(Client, Unreliable, BlueprintCallable)
	void AddFloatingText_CLIENT(const FText& text, FVector world_location);

	UFUNCTION()
	void OnTextDestroyed(UObject* destroyed_actor);

	FString Received;
};
