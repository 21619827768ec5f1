// UEngine and GEngine: the engine object of the process, with its on-screen debug messages.
//
// GEngine may be null (unit tests without an engine object); callers test it. Whoever runs the
// engine makes it (NewObject<UEngine>, AddToRoot, GEngine = ...).
//
// On-screen messages: there is no screen, so the engine records them for tests and, when asked,
// prints each one as it arrives. Key -1 adds a new line every time; another key replaces the
// message of that key. A shipping build (UE_BUILD_SHIPPING) records and prints nothing.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Engine.generated.h"

class APlayerController;
class UWorld;

struct FScreenMessageString
{
	uint64 Key = 0;
	FString ScreenMessage;
	FColor DisplayColor;
	float TimeToDisplay = 0.0f;
	FVector2D TextScale = FVector2D(1.0f, 1.0f);
};

UCLASS(config = Engine, transient)
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	UEngine(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The first local player controller of that world, in spawn order; null for a null world or none.
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld);

	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
		bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.0f, 1.0f));
	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
		bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.0f, 1.0f));

	// Key -1 messages in screen order (with bNewerOnTop the newest first).
	const TArray<FScreenMessageString>& GetPriorityScreenMessages() const { return PriorityScreenMessages; }
	// Keyed messages, in the order their keys first appeared.
	const TArray<FScreenMessageString>& GetKeyedScreenMessages() const { return ScreenMessages; }
	bool OnScreenDebugMessageExists(uint64 Key) const;
	void RemoveOnScreenDebugMessage(uint64 Key);
	void ClearOnScreenDebugMessages();

	// Prints each new message to standard output ("[screen] <text>").
	void SetPrintOnScreenDebugMessages(bool bPrint) { bPrintOnScreenDebugMessages = bPrint; }

	// The world of a context object (an actor, a component, the world itself); null without one.
	UWorld* GetWorldFromContextObject(const UObject* Object) const;

private:
	TArray<FScreenMessageString> PriorityScreenMessages;
	TArray<FScreenMessageString> ScreenMessages;
	bool bPrintOnScreenDebugMessages = false;
};

extern ENGINE_API UEngine* GEngine;
