/*
 * Checks the engine object through GEngine: on-screen debug messages are recorded, replaced by key
 * and printed to stdout on request, and a world is found from a context object. Each test opens an
 * FTestEngineScope first, and the message tests clear the messages before they end so that none
 * are left over. What is expected of the messages depends on UE_BUILD_SHIPPING, since a shipping
 * build neither records nor prints them.
 */
#include "Engine/Engine.h"
#include "EngineTestTypes.h"
#include "Tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestEngineScope;
using UE::Engine::Test::FTestWorld;

namespace
{
const FColor Blue = FColor::FromHex(TEXT("00A8FFFF"));
}

TEST(OnScreenDebugMessages, AreRecordedUnlessShipping)
{
	FTestEngineScope Engine;
	GEngine->ClearOnScreenDebugMessages();
	GEngine->AddOnScreenDebugMessage(-1, 2.0f, Blue, TEXT("first"));
	GEngine->AddOnScreenDebugMessage(-1, 2.0f, Blue, TEXT("second"));
	GEngine->AddOnScreenDebugMessage(-1, 5.0f, FColor(255, 0, 0, 255), TEXT("last line"), false, FVector2D(2.0f, 2.0f));

	const TArray<FScreenMessageString>& Lines = GEngine->GetPriorityScreenMessages();
#if UE_BUILD_SHIPPING
	EXPECT_TRUE(Lines.IsEmpty());
#else
	// Fatal, because the lines below index up to Lines[2].
	ASSERT_EQ(Lines.Num(), 3);
	// The first two calls leave the fifth argument at its default and go to the front, so "second"
	// comes before "first". The third call passes false and lands at the end.
	EXPECT_EQ(Lines[0].ScreenMessage, TEXT("second"));
	EXPECT_EQ(Lines[1].ScreenMessage, TEXT("first"));
	EXPECT_EQ(Lines[1].DisplayColor, Blue);
	EXPECT_EQ(Lines[1].TimeToDisplay, 2.0f);
	EXPECT_EQ(Lines[2].ScreenMessage, TEXT("last line"));
	EXPECT_EQ(Lines[2].TextScale, FVector2D(2.0f, 2.0f));
#endif
	GEngine->ClearOnScreenDebugMessages();
	EXPECT_TRUE(GEngine->GetPriorityScreenMessages().IsEmpty());
}

TEST(OnScreenDebugMessages, AKeyReplacesItsMessage)
{
	FTestEngineScope Engine;
	GEngine->ClearOnScreenDebugMessages();
	GEngine->AddOnScreenDebugMessage(7, 1.0f, Blue, TEXT("old"));
	GEngine->AddOnScreenDebugMessage(8, 1.0f, Blue, TEXT("other"));
	GEngine->AddOnScreenDebugMessage(7, 1.0f, Blue, TEXT("new"));
#if !UE_BUILD_SHIPPING
	const TArray<FScreenMessageString>& Keyed = GEngine->GetKeyedScreenMessages();
	ASSERT_EQ(Keyed.Num(), 2);
	// Three calls leave two entries: "new" takes the place of "old" under key 7 and comes before
	// "other".
	EXPECT_EQ(Keyed[0].ScreenMessage, TEXT("new"));
	EXPECT_EQ(Keyed[1].ScreenMessage, TEXT("other"));
	EXPECT_TRUE(GEngine->OnScreenDebugMessageExists(7));
	GEngine->RemoveOnScreenDebugMessage(7);
	EXPECT_FALSE(GEngine->OnScreenDebugMessageExists(7));
#endif
	GEngine->ClearOnScreenDebugMessages();
}

TEST(OnScreenDebugMessages, ArePrintedWhenAsked)
{
	FTestEngineScope Engine;
	GEngine->SetPrintOnScreenDebugMessages(true);
	testing::internal::CaptureStdout();
	GEngine->AddOnScreenDebugMessage(-1, 2.0f, Blue, TEXT("Has enough items: True"));
	// Stdout is captured around this one call, so the exact comparison below sees just the line of
	// that message.
	const std::string Output = testing::internal::GetCapturedStdout();
	GEngine->SetPrintOnScreenDebugMessages(false);
	GEngine->ClearOnScreenDebugMessages();
#if UE_BUILD_SHIPPING
	EXPECT_TRUE(Output.empty());
#else
	EXPECT_EQ(Output, "[screen] Has enough items: True\n");
#endif
}

TEST(Engine, FindsTheWorldOfAContextObject)
{
	FTestEngineScope Engine;
	FTestWorld World;
	ATestActor* Actor = World.Spawn<ATestActor>();
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Actor), World.Get());
	// A component leads to the world of its actor, a world is its own context, and null gives
	// null.
	EXPECT_EQ(GEngine->GetWorldFromContextObject(Actor->TickComponent), World.Get());
	EXPECT_EQ(GEngine->GetWorldFromContextObject(World.Get()), World.Get());
	EXPECT_EQ(GEngine->GetWorldFromContextObject(nullptr), nullptr);
}
