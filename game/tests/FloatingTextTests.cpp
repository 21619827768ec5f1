/*
 * Checks the floating text component without a network session: its reflected declarations, the
 * order of spawn events, the stacking arithmetic, the cases where stacking is skipped and the
 * upkeep of the list of live texts. Most tests build an FFloatingTextGame, call
 * AddFloatingText_CLIENT, which runs inline for a local player, and tick so that the component
 * moves the texts. The component's private properties are reached by name through the shared
 * helpers, so renaming one breaks the tests at run time and not at compile time.
 */
#include "AIController.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "FloatingTextActor.h"
#include "FloatingTextComponent.h"
#include "FloatingTextTestHelpers.h"
#include "FloatingTextTestTypes.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <gtest/gtest.h>

using UE::Engine::Test::FTestGame;

using namespace FloatingTextTest;

namespace
{
// Its actors are gone before the component's spawn call returns, because begin play runs inside
// that call.
UClass* SelfDestroyingTextClass()
{
	static UClass* Class = MakeTextClass(TEXT("BP_FlashText"), true);
	return Class;
}

// A standalone game with one local player whose pawn carries the component, a 1920x1080 viewport
// and the camera at a fixed place.
struct FFloatingTextGame
{
	// Owns the world that the three pointers below lead into; they are valid only as long as it
	// lives.
	FTestGame Game;
	APlayerController* Controller = nullptr;
	AFloatingTextTestPawn* Pawn = nullptr;
	UFloatingTextComponent* Component = nullptr;

	// Passing nullptr as the class leaves the component with nothing to spawn.
	explicit FFloatingTextGame(UClass* InTextClass = TextClass(), ENetMode NetMode = NM_Standalone)
		: Game(NetMode)
	{
		// Has to come before AddLocalPlayer, which spawns the player's pawn from this class.
		Game.GameMode->DefaultPawnClass = AFloatingTextTestPawn::StaticClass();
		Controller = Game.AddLocalPlayer();
		Pawn = Controller ? Cast<AFloatingTextTestPawn>(Controller->GetPawn()) : nullptr;
		Component = Pawn ? Pawn->FloatingText : nullptr;
		if (Component)
		{
			SetTextClass(Component, InTextClass);
		}
		// The width is the divisor of the lift, and ExpectedLift assumes the same 1920 at a DPI
		// scale of 1.
		Game.GameInstance->GetGameViewportClient()->SetViewportSize(FVector2D(1920.0f, 1080.0f));
		Controller->PlayerCameraManager->SetCameraLocationOverride(FVector::ZeroVector);
		Events().clear();
	}

	void Tick() { Game.World.Tick(1.0f / 60.0f, 1); }
};
}

TEST(FloatingText, DeclarationsAndDefaults)
{
	UClass* Class = UFloatingTextComponent::StaticClass();
	EXPECT_EQ(Class->GetOuter()->GetName(), FString(TEXT("/Script/Velmor")));
	EXPECT_TRUE(AFloatingTextActor::StaticClass()->HasAnyClassFlags(CLASS_Abstract));

	const UFloatingTextComponent* Defaults = GetDefault<UFloatingTextComponent>();
	EXPECT_TRUE(Defaults->PrimaryComponentTick.bCanEverTick);
	EXPECT_FALSE(Defaults->GetIsReplicated()) << "content switches replication on";
	// The component's tick moves the texts, so the actor keeps its own off.
	EXPECT_FALSE(GetDefault<AFloatingTextActor>()->PrimaryActorTick.bCanEverTick);

	UFunction* Call = Class->FindFunctionByName(TEXT("AddFloatingText_CLIENT"));
	ASSERT_NE(Call, nullptr);
	EXPECT_TRUE(Call->HasAnyFunctionFlags(FUNC_NetClient));
	EXPECT_FALSE(Call->HasAnyFunctionFlags(FUNC_NetReliable));
	EXPECT_TRUE(Call->HasAnyFunctionFlags(FUNC_BlueprintCallable));
	// Has to be a reflected function, because a dynamic delegate such as OnDestroyed binds its
	// handler by name.
	EXPECT_NE(Class->FindFunctionByName(TEXT("OnTextDestroyed")), nullptr);
	EXPECT_NE(AFloatingTextActor::StaticClass()->FindFunctionByName(TEXT("initialize")), nullptr);
}

TEST(FloatingText, InitializeRunsBeforeBeginPlayAndTheTextIsListedAboveTheLocation)
{
	FFloatingTextGame Game;
	ASSERT_NE(Game.Component, nullptr);
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("+10")), FVector(100.0f, 200.0f, 300.0f));

	// Both events are logged before the call returns, so no tick is needed to see them.
	ASSERT_EQ(Events().size(), 2u);
	EXPECT_EQ(Events()[0], FString(TEXT("initialize +10")));
	EXPECT_EQ(Events()[1], FString(TEXT("begin play")));
	const TArray<AFloatingTextActor*>& Texts = ActiveTexts(Game.Component);
	ASSERT_EQ(Texts.Num(), 1);
	EXPECT_EQ(Texts[0]->GetOwner(), Game.Pawn);
	// The requested Z of 300 plus the default vertical offset of 100.
	EXPECT_TRUE(Texts[0]->AnchorLocation.Equals(FVector(100.0f, 200.0f, 400.0f)));

	Game.Tick();
	// The only text has index 0, which makes its lift zero at any distance.
	EXPECT_TRUE(Texts[0]->GetActorLocation().Equals(FVector(100.0f, 200.0f, 400.0f))) << "one text never moves";
}

TEST(FloatingText, UnsetClassDoesNothing)
{
	FFloatingTextGame Game(nullptr);
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("x")), FVector::ZeroVector);
	EXPECT_EQ(ActiveTexts(Game.Component).Num(), 0);
	EXPECT_TRUE(Events().empty());
}

TEST(FloatingText, ThreeTextsStackFromTheirAnchorsByCameraDistance)
{
	FFloatingTextGame Game;
	// Anchors at 1000, 2000 and 500 units from the camera at the origin (location raised by 100).
	const FVector Requested[] = {FVector(1000.0f, 0.0f, -100.0f), FVector(2000.0f, 0.0f, -100.0f), FVector(0.0f, 500.0f, -100.0f)};
	for (const FVector& Location : Requested)
	{
		Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("t")), Location);
	}
	Game.Tick();
	// If the second frame added its lift to the current position, Texts[1] would end near 83.3
	// instead of 41.6667.
	Game.Tick(); // recomputed from the anchors, never from the current location

	const TArray<AFloatingTextActor*>& Texts = ActiveTexts(Game.Component);
	ASSERT_EQ(Texts.Num(), 3);
	// Newest first: Texts[0] is the 500-unit one and stays put.
	EXPECT_TRUE(Texts[0]->GetActorLocation().Equals(FVector(0.0f, 500.0f, 0.0f), 1e-3f));
	// Place 1 at 2000 units, place 2 at 1000 units: 2000/1920*40 and 2*1000/1920*40.
	EXPECT_NEAR(Texts[1]->GetActorLocation().Z, ExpectedLift(FVector(2000, 0, 0), FVector::ZeroVector, 1), 1e-3f);
	EXPECT_NEAR(Texts[2]->GetActorLocation().Z, ExpectedLift(FVector(1000, 0, 0), FVector::ZeroVector, 2), 1e-3f);
	// The two lifts are equal because half the distance cancels twice the index. Seen from the
	// camera, place 2 at 1000 units then appears about twice as high as place 1 at 2000 units,
	// which is the constant on-screen gap.
	EXPECT_NEAR(Texts[1]->GetActorLocation().Z, 41.6667f, 1e-3f);
	EXPECT_NEAR(Texts[2]->GetActorLocation().Z, 41.6667f, 1e-3f);
	EXPECT_FLOAT_EQ(Texts[2]->GetActorLocation().X, 1000.0f) << "horizontal position is never changed";
}

TEST(FloatingText, OneStepAtAThousandUnitsIsAboutTwentyPointEightThree)
{
	FFloatingTextGame Game;
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("old")), FVector(0.0f, 1000.0f, -100.0f));
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("new")), FVector(0.0f, -300.0f, -100.0f));
	Game.Tick();
	const TArray<AFloatingTextActor*>& Texts = ActiveTexts(Game.Component);
	ASSERT_EQ(Texts.Num(), 2);
	// The lift uses the old text's own distance: 1000 / 1920 * 40 = 20.8333. Taking the new text's
	// 300 units would give 6.25.
	EXPECT_NEAR(Texts[1]->GetActorLocation().Z, 20.8333f, 1e-3f);
}

TEST(FloatingText, NothingMovesWhenAFrameCheckFails)
{
	struct FCase
	{
		const char* Name;
		// A plain function pointer is enough, since the lambdas in the table capture nothing.
		void (*Break)(FFloatingTextGame& Game);
	};
	// Each case takes away one thing the stacking needs. The first zeroes only the viewport width,
	// because that is what the lift is divided by.
	const FCase Cases[] = {
		{"no viewport size", [](FFloatingTextGame& Game) { Game.Game.GameInstance->GetGameViewportClient()->SetViewportSize(FVector2D(0.0f, 1080.0f)); }},
		{"no camera manager", [](FFloatingTextGame& Game) { Game.Controller->PlayerCameraManager = nullptr; }},
		{"an AI controller",
			[](FFloatingTextGame& Game)
			{
				// Possession replaces the player controller, so the pawn no longer leads to a
				// player camera to measure from.
				AAIController* AI = Game.Game.World->SpawnActor<AAIController>(AAIController::StaticClass(), FTransform::Identity);
				AI->Possess(Game.Pawn);
			}},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh game for each case, because Break leaves the old one damaged.
		FFloatingTextGame Game;
		Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("a")), FVector(1000.0f, 0.0f, -100.0f));
		Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("b")), FVector(-1000.0f, 0.0f, -100.0f));
		// Done after both spawns, so the texts are listed and only their movement can be missing.
		Case.Break(Game);
		Game.Tick();
		const TArray<AFloatingTextActor*>& Texts = ActiveTexts(Game.Component);
		ASSERT_EQ(Texts.Num(), 2) << Case.Name;
		// The height of the anchor, -100 + 100. A frame that did stack would have lifted this
		// older text to 20.8333.
		EXPECT_FLOAT_EQ(Texts[1]->GetActorLocation().Z, 0.0f) << Case.Name;
	}
}

// Set up by hand because FFloatingTextGame adds a local player, whose pawn would be locally
// controlled. Two texts are listed, so the zero height comes from skipped stacking and not from an
// empty list.
TEST(FloatingText, ARemotePlayersPawnOnTheServerMovesNothing)
{
	FTestGame Game(NM_ListenServer);
	Game.GameMode->DefaultPawnClass = AFloatingTextTestPawn::StaticClass();
	APlayerController* Remote = Game.AddRemotePlayer();
	ASSERT_NE(Remote, nullptr) << TCHAR_TO_UTF8(*Game.LastError);
	AFloatingTextTestPawn* Pawn = Cast<AFloatingTextTestPawn>(Remote->GetPawn());
	ASSERT_NE(Pawn, nullptr);
	ASSERT_FALSE(Pawn->IsLocallyControlled());
	SetTextClass(Pawn->FloatingText, TextClass());

	// Run the text's spawn here directly: this machine is not where the call would go.
	Pawn->FloatingText->AddFloatingText_CLIENT_Implementation(FText::FromString(TEXT("a")), FVector(1000.0f, 0.0f, -100.0f));
	Pawn->FloatingText->AddFloatingText_CLIENT_Implementation(FText::FromString(TEXT("b")), FVector(-1000.0f, 0.0f, -100.0f));
	Game.World.Tick(1.0f / 60.0f, 1);
	const TArray<AFloatingTextActor*>& Texts = ActiveTexts(Pawn->FloatingText);
	ASSERT_EQ(Texts.Num(), 2);
	EXPECT_FLOAT_EQ(Texts[1]->GetActorLocation().Z, 0.0f);
}

TEST(FloatingText, ADestroyedTextLeavesItsOwnEntryAndTheOthersKeepStacking)
{
	FFloatingTextGame Game;
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("oldest")), FVector(1000.0f, 0.0f, -100.0f));
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("middle")), FVector(0.0f, 1000.0f, -100.0f));
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("newest")), FVector(0.0f, -1000.0f, -100.0f));
	// A copy, not a reference: the component's list shrinks as texts are destroyed, while Spawned
	// must keep its places, with the newest at 0 and the oldest at 2.
	TArray<AFloatingTextActor*> Spawned = ActiveTexts(Game.Component);
	ASSERT_EQ(Spawned.Num(), 3);

	// Destroying the middle one first: only its entry goes; the oldest moves up to place 1.
	Spawned[1]->Destroy();
	const TArray<AFloatingTextActor*>& Texts = ActiveTexts(Game.Component);
	ASSERT_EQ(Texts.Num(), 2);
	EXPECT_EQ(Texts[0], Spawned[0]);
	EXPECT_EQ(Texts[1], Spawned[2]);
	Game.Tick();
	// Moving from place 2 to place 1 halves the oldest text's lift from 41.6667 to 20.8333.
	EXPECT_NEAR(Texts[1]->GetActorLocation().Z, 20.8333f, 1e-3f) << "the live oldest text still stacks";

	// An actor that is not listed changes nothing.
	AActor* Stranger = Game.Game.World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity);
	// Binding the handler by hand makes it run for an actor the component never listed, so the
	// removal has to cope with finding no match.
	FScriptDelegate Binding;
	ASSERT_TRUE(Binding.BindUFunction(Game.Component, TEXT("OnTextDestroyed")));
	Stranger->OnDestroyed.Add(Binding);
	Stranger->Destroy();
	EXPECT_EQ(ActiveTexts(Game.Component).Num(), 2);
}

// The text is already destroyed when the spawn returns. An entry added after that would stay,
// since no further destroy event would come to remove it.
TEST(FloatingText, ATextDestroyedInItsOwnBeginPlayIsNotListed)
{
	FFloatingTextGame Game(SelfDestroyingTextClass());
	Game.Component->AddFloatingText_CLIENT(FText::FromString(TEXT("flash")), FVector::ZeroVector);
	EXPECT_EQ(ActiveTexts(Game.Component).Num(), 0);
	// Ticks once more to show that the component copes with the text being gone.
	Game.Tick();
}
