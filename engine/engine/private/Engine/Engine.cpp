/*
 * Keeps on-screen debug messages in two lists: unkeyed ones, which accumulate, and keyed ones,
 * where a repeated key replaces the earlier message. The int32 overload converts its key and
 * forwards to the uint64 one, which does the storing; in shipping builds that body stores nothing.
 * Queries use the same all-ones key to choose the list to look in.
 */
#include "Engine/Engine.h"

#include "Engine/World.h"

#include <cstdio>

UEngine* GEngine = nullptr;

UEngine::UEngine(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop, const FVector2D& TextScale)
{
	// Key -1 is "no key": a new line every time. Any other key is the same as its uint64 value.
	if (Key == -1)
	{
		AddOnScreenDebugMessage(static_cast<uint64>(-1), TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
	}
	else
	{
		// Going through uint32 prevents sign extension: -2 becomes 4294967294 rather than a huge
		// 64-bit value.
		AddOnScreenDebugMessage(static_cast<uint64>(static_cast<uint32>(Key)), TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
	}
}

void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop, const FVector2D& TextScale)
{
#if UE_BUILD_SHIPPING
	(void)Key;
	(void)TimeToDisplay;
	(void)DisplayColor;
	(void)DebugMessage;
	(void)bNewerOnTop;
	(void)TextScale;
#else
	FScreenMessageString Message;
	Message.Key = Key;
	Message.ScreenMessage = DebugMessage;
	Message.DisplayColor = DisplayColor;
	Message.TimeToDisplay = TimeToDisplay;
	Message.TextScale = TextScale;

	if (Key == static_cast<uint64>(-1))
	{
		if (bNewerOnTop)
		{
			PriorityScreenMessages.Insert(Message, 0);
		}
		else
		{
			PriorityScreenMessages.Add(Message);
		}
	}
	else
	{
		bool bReplaced = false;
		for (FScreenMessageString& Existing : ScreenMessages)
		{
			if (Existing.Key == Key)
			{
				// Overwriting in place keeps the message's position in the list and gives it the
				// new display time.
				Existing = Message;
				bReplaced = true;
				break;
			}
		}
		if (!bReplaced)
		{
			ScreenMessages.Add(Message);
		}
	}

	if (bPrintOnScreenDebugMessages)
	{
		std::printf("[screen] %ls\n", *DebugMessage);
		// Flushing makes the line appear at once even when stdout is buffered.
		std::fflush(stdout);
	}
#endif
}

bool UEngine::OnScreenDebugMessageExists(uint64 Key) const
{
	if (Key == static_cast<uint64>(-1))
	{
		// Unkeyed messages cannot be told apart, so this only reports whether one is held.
		return PriorityScreenMessages.Num() > 0;
	}
	for (const FScreenMessageString& Existing : ScreenMessages)
	{
		if (Existing.Key == Key)
		{
			return true;
		}
	}
	return false;
}

void UEngine::RemoveOnScreenDebugMessage(uint64 Key)
{
	// Walking backwards keeps the indices still to be visited valid after RemoveAt. Unkeyed
	// messages live in the other list and are not touched.
	for (int32 Index = ScreenMessages.Num() - 1; Index >= 0; --Index)
	{
		if (ScreenMessages[Index].Key == Key)
		{
			ScreenMessages.RemoveAt(Index);
		}
	}
}

void UEngine::ClearOnScreenDebugMessages()
{
	PriorityScreenMessages.Empty();
	ScreenMessages.Empty();
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object) const
{
	return Object != nullptr ? Object->GetWorld() : nullptr;
}
