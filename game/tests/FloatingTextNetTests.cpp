/*
 * Drives the floating text call through an in-memory session of a listen server, whose host plays
 * too, and two clients. The tests look up a pawn on the server, call AddFloatingText_CLIENT on it,
 * tick the session so that the call can cross, and count the text actors in each world to learn
 * where it ran. All worlds live in one process and write to the one event log of the helpers,
 * which the fixture clears once the players have joined.
 */
#include "Camera/PlayerCameraManager.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "FloatingTextActor.h"
#include "FloatingTextComponent.h"
#include "FloatingTextTestHelpers.h"
#include "FloatingTextTestTypes.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Net/InMemoryNetDriver.h"
#include "Net/NetSession.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

using namespace FloatingTextTest;

namespace
{
// The player pawn as content sets it up: its floating text component replicates and spawns the
// content text class.
UClass* NetPawnClass()
{
	// Built on the first call and kept in the static, so later fixtures share one class instead of
	// building the same path and name again.
	static UClass* Class = []
	{
		FString Error;
		UClass* Result = FContentClassBuilder(AFloatingTextTestPawn::StaticClass(), TEXT("/Game/Tests/BP_NetTextPawn"), TEXT("BP_NetTextPawn_C"))
							 .AddConstructionStep(
								 [](UObject* Object)
								 {
									 // The cast is unchecked and holds because the class derives
									 // from AFloatingTextTestPawn, whose constructor has already
									 // created FloatingText. Replication is off by default, and a
									 // client call needs it on to leave the server.
									 UFloatingTextComponent* Component = static_cast<AFloatingTextTestPawn*>(Object)->FloatingText;
									 Component->SetIsReplicated(true);
									 SetTextClass(Component, TextClass());
								 })
							 .Create(&Error);
		EXPECT_NE(Result, nullptr) << TCHAR_TO_UTF8(*Error);
		return Result;
	}();
	return Class;
}

// A game mode whose players get that pawn.
UClass* NetGameModeClass()
{
	static UClass* Class = []
	{
		FString Error;
		UClass* Result = FContentClassBuilder(AGameModeBase::StaticClass(), TEXT("/Game/Tests/BP_NetTextGameMode"), TEXT("BP_NetTextGameMode_C"))
							 .AddConstructionStep([](UObject* Object) { static_cast<AGameModeBase*>(Object)->DefaultPawnClass = NetPawnClass(); })
							 .Create(&Error);
		EXPECT_NE(Result, nullptr) << TCHAR_TO_UTF8(*Error);
		return Result;
	}();
	return Class;
}

// Destroyed actors may still be in the world's list, so IsValid keeps them out of the count.
int32 NumTexts(UWorld* World)
{
	int32 Count = 0;
	for (AActor* Actor : World->GetActors())
	{
		Count += IsValid(Actor) && Actor->IsA<AFloatingTextActor>() ? 1 : 0;
	}
	return Count;
}

// Null for a missing controller, for one without a pawn and for a pawn of another class, so the
// tests assert on the result before using it.
AFloatingTextTestPawn* PawnOf(APlayerController* Controller)
{
	return Controller ? Cast<AFloatingTextTestPawn>(Controller->GetPawn()) : nullptr;
}

// A listen server (whose host plays too) and two clients, every player with the content pawn and
// every camera at the origin.
class FloatingTextNetTest : public testing::Test
{
protected:
	FloatingTextNetTest() : Session(NM_ListenServer, NetGameModeClass())
	{
		for (int32 Index = 0; Index < 2; ++Index)
		{
			// Only EXPECT works here: the ASSERT macros return from the function, which a
			// constructor does not allow.
			EXPECT_NE(Session.AddClient(), nullptr) << TCHAR_TO_UTF8(*Session.GetLastError());
		}
		// These frames let the controllers and pawns reach the clients; the tests look them up
		// without ticking first.
		Session.Tick(1.0f / 60.0f, 3);
		for (APlayerController* Controller : {HostController(), Session.GetClientController(0), Session.GetClientController(1)})
		{
			if (Controller && Controller->PlayerCameraManager)
			{
				Controller->PlayerCameraManager->SetCameraLocationOverride(FVector::ZeroVector);
			}
		}
		Events().clear();
	}

	// The host is the local player of the server's game instance. Session.GetServerController(0)
	// is something else: the server's copy of client 0's controller.
	APlayerController* HostController() const
	{
		ULocalPlayer* Host = Session.GetServerWorld()->GetGameInstance()->GetFirstGamePlayer();
		return Host ? Host->PlayerController : nullptr;
	}

	UWorld* ServerWorld() const { return Session.GetServerWorld(); }
	UWorld* ClientWorld(int32 Index) const { return Session.GetClientWorld(Index); }

	FNetSession Session;
};
}

TEST_F(FloatingTextNetTest, AServerCallOnAClientsPawnSpawnsTheTextOnlyOnThatClientAndStacksThere)
{
	AFloatingTextTestPawn* ServerPawn = PawnOf(Session.GetServerController(0));
	AFloatingTextTestPawn* ClientPawn = PawnOf(Session.GetClientController(0));
	ASSERT_NE(ServerPawn, nullptr);
	ASSERT_NE(ClientPawn, nullptr) << "the pawn and its controller have reached client 1";
	ASSERT_TRUE(ClientPawn->IsLocallyControlled());
	ASSERT_NE(Session.GetClientController(0)->PlayerCameraManager, nullptr);

	// Anchors 1000 units and 300 units from client 1's camera.
	ServerPawn->FloatingText->AddFloatingText_CLIENT(FText::FromString(TEXT("+10")), FVector(1000.0f, 0.0f, -100.0f));
	// The vertical offset of 100 raises Z from -100 to 0, so both anchors are level with the
	// camera and their distances are exactly 1000 and 300.
	ServerPawn->FloatingText->AddFloatingText_CLIENT(FText::FromString(TEXT("+20")), FVector(0.0f, -300.0f, -100.0f));
	EXPECT_EQ(NumTexts(ServerWorld()), 0) << "a client call on a remote player's pawn does not run on the server";
	// Carries the calls to client index 0, the one the messages name client 1, and lets its
	// component stack the texts.
	Session.Tick(1.0f / 60.0f, 2);

	EXPECT_EQ(NumTexts(ServerWorld()), 0);
	EXPECT_EQ(NumTexts(ClientWorld(1)), 0);
	ASSERT_EQ(NumTexts(ClientWorld(0)), 2);
	// Each text logs its initialize and then its begin play, so two texts give four entries, with
	// the initialize ones at 0 and 2.
	ASSERT_EQ(Events().size(), 4u);
	EXPECT_EQ(Events()[0], FString(TEXT("initialize +10")));
	EXPECT_EQ(Events()[2], FString(TEXT("initialize +20")));

	const TArray<AFloatingTextActor*>& Texts = ActiveTexts(ClientPawn->FloatingText);
	ASSERT_EQ(Texts.Num(), 2);
	EXPECT_EQ(Texts[0]->GetOwner(), ClientPawn);
	EXPECT_TRUE(Texts[0]->GetActorLocation().Equals(FVector(0.0f, -300.0f, 0.0f), 1e-3f)) << "the newest stays at its anchor";
	EXPECT_NEAR(Texts[1]->GetActorLocation().Z, ExpectedLift(FVector(1000.0f, 0.0f, 0.0f), FVector::ZeroVector, 1), 1e-3f);
	// One place up at 1000 units: 1000 / 1920 * 40 = 20.8333. The literal would expose a mistake
	// that ExpectedLift shares with the component.
	EXPECT_NEAR(Texts[1]->GetActorLocation().Z, 20.8333f, 1e-3f);
	EXPECT_EQ(Session.GetServerDriver()->GetTotalErrors().Total(), 0);
}

// The host's pawn is controlled on the server itself, so the call runs inline, before any tick.
// The counts after ticking show that it was not sent to the clients as well.
TEST_F(FloatingTextNetTest, TheCallOnTheListenHostsOwnPawnRunsOnTheHost)
{
	AFloatingTextTestPawn* HostPawn = PawnOf(HostController());
	ASSERT_NE(HostPawn, nullptr);
	HostPawn->FloatingText->AddFloatingText_CLIENT(FText::FromString(TEXT("host")), FVector(0.0f, 0.0f, -100.0f));
	EXPECT_EQ(NumTexts(ServerWorld()), 1) << "runs at once where it would run";
	Session.Tick(1.0f / 60.0f, 2);

	EXPECT_EQ(NumTexts(ServerWorld()), 1);
	EXPECT_EQ(NumTexts(ClientWorld(0)), 0);
	EXPECT_EQ(NumTexts(ClientWorld(1)), 0);
	EXPECT_EQ(ActiveTexts(HostPawn->FloatingText).Num(), 1);
}

TEST_F(FloatingTextNetTest, WithTotalUnreliableLossNothingArrives)
{
	// Set only after the fixture has joined both clients, so the loss affects this call and not
	// the setup.
	Session.GetServerDriver()->SetUnreliableLoss(1.0f, 7);
	AFloatingTextTestPawn* ServerPawn = PawnOf(Session.GetServerController(0));
	ASSERT_NE(ServerPawn, nullptr);
	ServerPawn->FloatingText->AddFloatingText_CLIENT(FText::FromString(TEXT("lost")), FVector(1000.0f, 0.0f, -100.0f));
	Session.Tick(1.0f / 60.0f, 3);

	EXPECT_EQ(NumTexts(ServerWorld()), 0);
	EXPECT_EQ(NumTexts(ClientWorld(0)), 0);
	EXPECT_EQ(NumTexts(ClientWorld(1)), 0);
	EXPECT_TRUE(Events().empty());
	EXPECT_NE(PawnOf(Session.GetClientController(0)), nullptr) << "reliable traffic still flows";
}
