/*
 * Runs a server world and its client worlds in one process and checks what passes between them:
 * opening actors, property updates, references, roles, destruction, remote calls, loss and bad
 * bunches. A typical test changes an actor in the server world, ticks the session and then finds
 * the client's copy through the net id that the server driver gave the actor. Server changes reach
 * the clients within one tick, while calls from a client are given two. Checks placed between a
 * call and the next Tick therefore show what runs at once, without the network.
 */
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/InMemoryNetDriver.h"
#include "Net/NetSession.h"
#include "NetDriverTestActors.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The copy that a client holds of a server actor (null when it has none).
template <typename T>
T* ClientCopy(const FNetSession& Session, int32 Client, const AActor* ServerActor)
{
	// The net id is what both sides share: the server driver maps its actor to the id, and the
	// client's driver maps the id to its own object.
	const uint32 NetId = Session.GetServerDriver()->GetNetId(ServerActor);
	// Id 0 means that the server has none for this actor, so the client is not asked. Cast also
	// gives null when the client's object is of another class than T.
	return NetId ? Cast<T>(Session.GetClientDriver(Client)->FindActor(NetId)) : nullptr;
}

// Starts each test with a fresh session of two clients, numbered 0 and 1, so that a test can
// compare an owner with a bystander.
class NetDriverTest : public testing::Test
{
protected:
	NetDriverTest() : Session(std::make_unique<FNetSession>())
	{
		// Set before the clients join, because joining players would otherwise be given pawns, and
		// those would add actors and traffic that the tests do not expect.
		Session->GetGameMode()->DefaultPawnClass = nullptr;
		for (int32 Index = 0; Index < 2; ++Index)
		{
			// EXPECT and not ASSERT: the fatal form returns from the function, which gtest does
			// not support in a constructor. A failed join is reported, but the constructor goes
			// on.
			EXPECT_NE(Session->AddClient(), nullptr) << *Session->GetLastError();
		}
		// One frame with both clients present runs before the test body, so its first Tick is not
		// also the first after the joins.
		Session->Tick();
	}

	// The actor exists on the server alone until the next Tick. Values set on it before that Tick
	// arrive together with the opening.
	ANetTestActor* SpawnOnServer(const FVector& Location = FVector::ZeroVector)
	{
		return Session->GetServerWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform(Location));
	}

	std::unique_ptr<FNetSession> Session;
};

// Covers the order on the client: spawn, first values, OnReps, then BeginPlay. Game code in
// BeginPlay may rely on replicated values being there.
TEST_F(NetDriverTest, ActorOpensOnEveryClientWithItsValuesBeforeItBeginsPlay)
{
	ANetTestActor* ServerActor = SpawnOnServer(FVector(100.0f, 0.0f, 50.0f));
	ServerActor->Health = 40.0f;
	ServerActor->Label = TEXT("Stone");
	ServerActor->Scores = {3, 1, 2};
	ServerActor->Stats->Ammo = 3;
	Session->Tick();

	for (int32 Client = 0; Client < 2; ++Client)
	{
		ANetTestActor* Copy = ClientCopy<ANetTestActor>(*Session, Client, ServerActor);
		ASSERT_NE(Copy, nullptr) << Client;
		EXPECT_EQ(Copy->GetWorld(), Session->GetClientWorld(Client));
		EXPECT_EQ(Copy->GetClass(), ANetTestActor::StaticClass());
		EXPECT_EQ(Copy->GetFName(), ServerActor->GetFName());
		EXPECT_EQ(Copy->GetActorLocation(), FVector(100.0f, 0.0f, 50.0f));
		// The two roles are mirrored: what the server holds as authority is a simulated proxy
		// here, and the copy sees the remote side as the authority.
		EXPECT_EQ(Copy->GetLocalRole(), ROLE_SimulatedProxy);
		EXPECT_EQ(Copy->GetRemoteRole(), ROLE_Authority);
		EXPECT_FALSE(Copy->HasAuthority());
		EXPECT_TRUE(Copy->HasActorBegunPlay());
		EXPECT_EQ(Copy->HealthAtBeginPlay, 40.0f) << "the first values come before BeginPlay";
		EXPECT_EQ(Copy->HealthNotifies, TArray<float>({40.0f}));
		EXPECT_EQ(Copy->HealthNotifiesBeforeBeginPlay, 1) << "and their OnReps too";
		// The copy was constructed with the default of 100, so its OnRep for 40 is handed 100 as
		// the old value.
		EXPECT_EQ(Copy->OldHealthNotifies, TArray<float>({100.0f}));
		EXPECT_TRUE(Copy->Label.Equals(TEXT("Stone")));
		EXPECT_EQ(Copy->Scores, TArray<int32>({3, 1, 2}));
		EXPECT_EQ(Copy->Stats->Ammo, 3) << "replicated components carry their values";
	}
	// Assigning the property on the server runs no OnRep there; the notification belongs to
	// receiving a value.
	EXPECT_TRUE(ServerActor->HealthNotifies.IsEmpty());
	EXPECT_EQ(Session->GetServerDriver()->GetTotalErrors().Total(), 0);
	EXPECT_EQ(Session->GetClientDriver(0)->GetTotalErrors().Total(), 0) << *Session->GetClientDriver(0)->GetTotalErrors().ToString();
}

// The comparison is with what the client holds at that moment, not with what the server sent last.
TEST_F(NetDriverTest, OnRepRunsOnlyWhenTheReceivedValueDiffersFromTheClients)
{
	ANetTestActor* ServerActor = SpawnOnServer();
	Session->Tick();
	ANetTestActor* Copy = ClientCopy<ANetTestActor>(*Session, 0, ServerActor);
	ASSERT_NE(Copy, nullptr);
	EXPECT_TRUE(Copy->HealthNotifies.IsEmpty()) << "the default travels not at all";

	// The client predicted the value: no notification when the server's copy arrives.
	Copy->Health = 55.0f;
	ServerActor->Health = 55.0f;
	Session->Tick();
	EXPECT_TRUE(Copy->HealthNotifies.IsEmpty());

	// Both sides now stand at 55, so 70 differs and notifies once, with the predicted 55 as the
	// old value.
	ServerActor->Health = 70.0f;
	Session->Tick();
	EXPECT_EQ(Copy->HealthNotifies, TArray<float>({70.0f}));
	EXPECT_EQ(Copy->OldHealthNotifies, TArray<float>({55.0f}));
}

TEST_F(NetDriverTest, NothingIsSentWhenNothingChanged)
{
	ANetTestActor* ServerActor = SpawnOnServer();
	// The second argument is the number of frames to run. These two let the opening finish, so
	// that the count taken next is a steady baseline.
	Session->Tick(1.0f / 60.0f, 2);
	UNetConnection* Connection = Session->GetServerDriver()->GetClientConnections()[0];
	const uint64 Sent = Connection->GetStats().BunchesSent;
	Session->Tick(1.0f / 60.0f, 5);
	// Five frames without a change must add no bunch at all, not even an empty update.
	EXPECT_EQ(Connection->GetStats().BunchesSent, Sent);

	ServerActor->Stats->Ammo = 4;
	Session->Tick();
	// One changed property on a component costs exactly one bunch: the actor's own properties,
	// which did not change, add none.
	EXPECT_EQ(Connection->GetStats().BunchesSent, Sent + 1);
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 0, ServerActor)->Stats->Ammo, 4);
}

TEST_F(NetDriverTest, DestructionFollows)
{
	ANetTestActor* ServerActor = SpawnOnServer();
	Session->Tick();
	ANetTestActor* Copy = ClientCopy<ANetTestActor>(*Session, 1, ServerActor);
	ASSERT_NE(Copy, nullptr);
	// Taken while the server actor is still alive; the client is searched by this id after the
	// actor is gone.
	const uint32 NetId = Session->GetServerDriver()->GetNetId(ServerActor);
	UNetConnection* Connection = Session->GetServerDriver()->GetClientConnections()[1];
	const int32 OpenBefore = Connection->NumOpenActors();

	ServerActor->Destroy();
	Session->Tick();
	// IsValid is also false for an object that is marked as destroyed but not yet collected, which
	// is why the old pointer can be asked here.
	EXPECT_FALSE(IsValid(Copy));
	EXPECT_EQ(Session->GetClientDriver(1)->FindActor(NetId), nullptr);
	// The server's connection must give up its entry for the actor as well, or the number of open
	// actors would grow with every spawn and destroy.
	EXPECT_EQ(Connection->NumOpenActors(), OpenBefore - 1);
}

TEST_F(NetDriverTest, ActorThatBothLevelsPlacedIsMatchedByName)
{
	// As a level load places it: on the server, and on client 0 but not on client 1.
	FActorSpawnParameters Placed;
	// The same name is used in both worlds, because the name is what pairs the two actors.
	Placed.Name = FName(TEXT("PlacedDoor"));
	// Marks the actors as loaded with the level and not spawned during play.
	Placed.ObjectFlags = RF_WasLoaded;
	ANetTestActor* ServerActor = Session->GetServerWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, Placed);
	ANetTestActor* Local = Session->GetClientWorld(0)->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, Placed);
	ASSERT_NE(ServerActor, nullptr);
	ASSERT_NE(Local, nullptr);
	ServerActor->Health = 30.0f;
	Session->Tick();

	// Comparing pointers proves that the existing actor was adopted and that no second one was
	// spawned beside it.
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 0, ServerActor), Local);
	EXPECT_EQ(Local->Health, 30.0f);
	EXPECT_EQ(Local->GetLocalRole(), ROLE_SimulatedProxy);
	// Client 1 has nothing of that name to match, so it must still end up with a copy of its own.
	ANetTestActor* Copy = ClientCopy<ANetTestActor>(*Session, 1, ServerActor);
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Health, 30.0f);
}

// Covers a reference whose target is opened after the actor that holds it, with both openings sent
// in the same tick.
TEST_F(NetDriverTest, ReferenceToAnActorThatOpensLaterResolvesThen)
{
	ANetTestActor* First = SpawnOnServer();
	ANetTestActor* Second = SpawnOnServer();
	// First opens before Second: its reference arrives before the actor it names.
	First->Friend = Second;
	Session->Tick();

	ANetTestActor* FirstCopy = ClientCopy<ANetTestActor>(*Session, 0, First);
	ANetTestActor* SecondCopy = ClientCopy<ANetTestActor>(*Session, 0, Second);
	ASSERT_NE(FirstCopy, nullptr);
	ASSERT_NE(SecondCopy, nullptr);
	EXPECT_EQ(FirstCopy->Friend, SecondCopy);
	// One notification in total, although the reference arrived ahead of its target: game code
	// does not see an extra OnRep for the time in between.
	EXPECT_EQ(FirstCopy->FriendNotifies, 1);

	// Clearing the reference is a change like any other, so it brings the count to 2.
	First->Friend = nullptr;
	Session->Tick();
	EXPECT_EQ(FirstCopy->Friend, nullptr);
	EXPECT_EQ(FirstCopy->FriendNotifies, 2);
}

TEST_F(NetDriverTest, EachClientHasItsOwnPlayerControllerAsAutonomousProxy)
{
	// Inside the loop, 1 - Client names the other client: 0 gives 1 and 1 gives 0.
	for (int32 Client = 0; Client < 2; ++Client)
	{
		APlayerController* OnServer = Session->GetServerController(Client);
		ASSERT_NE(OnServer, nullptr);
		EXPECT_EQ(OnServer->GetRemoteRole(), ROLE_AutonomousProxy);
		// The server has authority over the controller, but its player sits at the client, so it
		// is not local here.
		EXPECT_FALSE(OnServer->IsLocalController());

		APlayerController* OnClient = Session->GetClientController(Client);
		ASSERT_NE(OnClient, nullptr) << Client;
		EXPECT_EQ(OnClient, ClientCopy<APlayerController>(*Session, Client, OnServer));
		EXPECT_EQ(OnClient->GetLocalRole(), ROLE_AutonomousProxy);
		EXPECT_TRUE(OnClient->IsLocalController());
		// The other client never sees it.
		EXPECT_EQ(ClientCopy<APlayerController>(*Session, 1 - Client, OnServer), nullptr);
	}
}

// The role a client sees depends on two things: the remote role set on the server and whether that
// client's controller owns the actor.
TEST_F(NetDriverTest, OwnedActorIsAutonomousOnTheOwnerOnlyAfterItsRemoteRoleSaysSo)
{
	ANetTestActor* ServerActor = SpawnOnServer();
	ServerActor->SetOwner(Session->GetServerController(0));
	ServerActor->SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
	Session->Tick();
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 0, ServerActor)->GetLocalRole(), ROLE_AutonomousProxy);
	// The remote role is the same for both connections, yet client 1 gets a simulated proxy
	// because it is not the owner.
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 1, ServerActor)->GetLocalRole(), ROLE_SimulatedProxy);
	// The owner arrives as the client's own controller object, translated from the server's
	// through its net id.
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 0, ServerActor)->GetOwner(), Session->GetClientController(0));

	// A change of owner reaches the clients.
	ServerActor->SetOwner(Session->GetServerController(1));
	Session->Tick();
	// The remote role was not touched again: moving the ownership alone swaps the roles of the two
	// copies, including the step back from autonomous to simulated.
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 0, ServerActor)->GetLocalRole(), ROLE_SimulatedProxy);
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 1, ServerActor)->GetLocalRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(ClientCopy<ANetTestActor>(*Session, 1, ServerActor)->GetOwner(), Session->GetClientController(1));
}

// Adds one actor that client 0 owns and that is already open on both clients. The base constructor
// runs first, so the session and both clients exist by then.
class NetRemoteCallTest : public NetDriverTest
{
protected:
	NetRemoteCallTest()
	{
		ServerActor = SpawnOnServer();
		// Ownership is set before the tick, so the copies open with it and client 0 may call
		// server functions from the start.
		ServerActor->SetOwner(Session->GetServerController(0));
		Session->Tick();
		Copies[0] = ClientCopy<ANetTestActor>(*Session, 0, ServerActor);
		Copies[1] = ClientCopy<ANetTestActor>(*Session, 1, ServerActor);
	}

	ANetTestActor* ServerActor = nullptr;
	// Indexed by client: 0 is the owner's copy, 1 the copy of a client that does not own the
	// actor.
	ANetTestActor* Copies[2] = {};
};

TEST_F(NetRemoteCallTest, ClientCallRunsOnTheOwningClientOnly)
{
	ASSERT_NE(Copies[0], nullptr);
	ServerActor->ClientShow(FText::FromString(TEXT("+10")), FVector::ZeroVector);
	Session->Tick();
	EXPECT_EQ(Copies[0]->Shown, TArray<FString>({TEXT("+10")}));
	EXPECT_TRUE(Copies[1]->Shown.IsEmpty());
	// With an owning connection to send to, the server does not run the body itself.
	EXPECT_TRUE(ServerActor->Shown.IsEmpty());
}

// Ownership decides where a client call runs. Without an owner there is no connection to send it
// to, so it runs locally.
TEST_F(NetRemoteCallTest, ClientCallOnAnActorNoConnectionOwnsRunsOnTheServer)
{
	ServerActor->SetOwner(nullptr);
	ServerActor->ClientShow(FText::FromString(TEXT("here")), FVector::ZeroVector);
	// Checked before the tick, so the call cannot have come back through the network.
	EXPECT_EQ(ServerActor->Shown, TArray<FString>({TEXT("here")})) << "at once";
	Session->Tick();
	EXPECT_TRUE(Copies[0]->Shown.IsEmpty());
}

TEST_F(NetRemoteCallTest, MulticastRunsOnTheServerAndEveryClient)
{
	ServerActor->MulticastPing(5);
	// The server's own run happens inside the call; the clients follow with the next tick.
	EXPECT_EQ(ServerActor->Pings, TArray<int32>({5}));
	Session->Tick();
	EXPECT_EQ(Copies[0]->Pings, TArray<int32>({5}));
	EXPECT_EQ(Copies[1]->Pings, TArray<int32>({5}));

	// On a component, too.
	ServerActor->Stats->MulticastReload(30);
	Session->Tick();
	EXPECT_EQ(ServerActor->Stats->Reloads, TArray<int32>({30}));
	EXPECT_EQ(Copies[0]->Stats->Reloads, TArray<int32>({30}));
	EXPECT_EQ(Copies[1]->Stats->Reloads, TArray<int32>({30}));

	// Called on a client, a multicast runs only there.
	Copies[1]->MulticastPing(6);
	// Two frames are enough for a client's message to be read by the server, so a call that was
	// sent by mistake would show up in Pings.
	Session->Tick(1.0f / 60.0f, 2);
	EXPECT_EQ(Copies[1]->Pings, TArray<int32>({5, 6}));
	EXPECT_EQ(ServerActor->Pings, TArray<int32>({5}));
}

TEST_F(NetRemoteCallTest, ServerCallRunsOnTheServerOnlyFromTheOwningClientInOrder)
{
	// Twenty calls in one frame, so that a lost, doubled or reordered call changes the list.
	for (int32 Score = 1; Score <= 20; ++Score)
	{
		Copies[0]->ServerAddScore(Score);
	}
	EXPECT_TRUE(Copies[0]->ServerScores.IsEmpty()) << "it runs on the server, not here";
	// Sent at the client's end of this frame, read at the server's start of the next.
	Session->Tick(1.0f / 60.0f, 2);
	TArray<int32> Expected;
	for (int32 Score = 1; Score <= 20; ++Score)
	{
		Expected.Add(Score);
	}
	EXPECT_EQ(ServerActor->ServerScores, Expected);

	// Client 1 does not own the actor: its call goes nowhere.
	Copies[1]->ServerAddScore(99);
	// The client's driver stops this call before it is sent and counts it, so the server has
	// nothing to refuse yet.
	EXPECT_EQ(Session->GetClientDriver(1)->NumAbsorbedCalls(), 1);
	// Nor does a call it forges past that check.
	const uint32 NetId = Session->GetServerDriver()->GetNetId(ServerActor);
	// A parameter block by hand: handle 1 for the first parameter, its value 98, then handle 0 to
	// end the block.
	FNetWriter Parameters;
	Parameters.WritePackedUInt32(1);
	Parameters.WritePackedInt32(98);
	Parameters.WritePackedUInt32(0);
	// Written straight to the endpoint, past the ownership check in the client's driver, so that
	// the server's own check is what refuses it.
	Session->GetClientDriver(1)->GetServerConnection()->GetEndpoint().SendBunch(
		FNetBunch::RemoteCall(NetId, 0, FName(TEXT("ServerAddScore")), true, Parameters.GetBuffer()));
	Session->Tick(1.0f / 60.0f, 2);
	EXPECT_EQ(ServerActor->ServerScores, Expected);
	// The refusal is counted on the connection that sent the call; the owner's connection stays
	// without errors.
	EXPECT_EQ(Session->GetServerDriver()->GetClientConnections()[1]->GetErrors().Get(ENetError::NotOwner), 1);
	EXPECT_EQ(Session->GetServerDriver()->GetClientConnections()[0]->GetErrors().Total(), 0);
}

TEST_F(NetRemoteCallTest, ServerCallOnTheServerRunsAtOnce)
{
	ServerActor->ServerAddScore(4);
	EXPECT_EQ(ServerActor->ServerScores, TArray<int32>({4}));
}

// The pings client 0 receives of 100 unreliable multicasts with the given loss.
TArray<int32> PingsThroughLoss(float Rate, int32 Seed)
{
	// Each run builds its own session, so that nothing but the rate and the seed can differ
	// between two runs.
	FNetSession Session;
	Session.GetGameMode()->DefaultPawnClass = nullptr;
	Session.AddClient();
	ANetTestActor* ServerActor = Session.GetServerWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity);
	Session.Tick();
	// Loss starts after the actor has opened, so it affects just the calls below.
	Session.GetServerDriver()->SetUnreliableLoss(Rate, Seed);
	for (int32 Value = 0; Value < 100; ++Value)
	{
		ServerActor->MulticastPing(Value);
		// Reliable traffic in between is never lost.
		ServerActor->Health = static_cast<float>(Value);
		// A tick for every ping gives each call its own frame.
		Session.Tick();
	}
	ANetTestActor* Copy = ClientCopy<ANetTestActor>(Session, 0, ServerActor);
	// Health ends at 99, the last value of the loop, whatever the loss was.
	EXPECT_EQ(Copy->Health, 99.0f);
	return Copy->Pings;
}

TEST(NetDriverLoss, SameSeedLosesTheSameUnreliableCalls)
{
	const TArray<int32> First = PingsThroughLoss(0.5f, 42);
	// Half of 100 calls would be about 50. The bounds are wide because the test is about
	// repeatability, not about the exact rate.
	EXPECT_GT(First.Num(), 20);
	EXPECT_LT(First.Num(), 80);
	EXPECT_EQ(PingsThroughLoss(0.5f, 42), First);
	// Another seed must lose other calls, which shows that the seed is really used.
	EXPECT_NE(PingsThroughLoss(0.5f, 7), First);
	EXPECT_EQ(PingsThroughLoss(0.0f, 42).Num(), 100);
}

TEST_F(NetDriverTest, BadBunchesAreDroppedAndCountedAndTheWorldGoesOn)
{
	ANetTestActor* ServerActor = SpawnOnServer();
	Session->Tick();
	const uint32 NetId = Session->GetServerDriver()->GetNetId(ServerActor);
	// The server's end of the connection to client 0. Bunches sent here skip the server driver,
	// which would not produce them itself.
	FNetEndpoint& ToClient = Session->GetServerDriver()->GetClientConnections()[0]->GetEndpoint();
	// The first two bunches share this payload and differ in their address, so it is the address
	// that each is refused for.
	const TArray<uint8> OneFloat({1, 0, 0, 0x80, 0x3f, 0});

	ToClient.SendBunch(FNetBunch::PropertyUpdate(NetId + 1000, 0, OneFloat));
	ToClient.SendBunch(FNetBunch::PropertyUpdate(NetId, 42, OneFloat));
	ToClient.SendBunch(FNetBunch::PropertyUpdate(NetId, 0, TArray<uint8>({1, 0, 0})));
	// Three calls that count as the same error: a name that does not exist, a function that is not
	// a remote call, and a server function sent to a client.
	ToClient.SendBunch(FNetBunch::RemoteCall(NetId, 0, FName(TEXT("NoSuchFunction")), true, TArray<uint8>()));
	ToClient.SendBunch(FNetBunch::RemoteCall(NetId, 0, FName(TEXT("OnRep_Health")), true, TArray<uint8>()));
	ToClient.SendBunch(FNetBunch::RemoteCall(NetId, 0, FName(TEXT("ServerAddScore")), true, TArray<uint8>()));
	// Two classes that cannot be opened: one that does not exist, and one that exists but is not
	// an actor.
	ToClient.SendBunch(FNetBunch::ActorOpen(NetId + 2000, TEXT("/Script/Nowhere.NoSuchActor"), NAME_None, 0, 1));
	ToClient.SendBunch(FNetBunch::ActorOpen(NetId + 2001, TEXT("/Script/Engine.ActorComponent"), NAME_None, 0, 1));
	// A proper change in the same tick as the bad bunches: dropping them must not close the
	// connection or lose what follows.
	ServerActor->Health = 12.0f;
	Session->Tick();

	const FNetErrorCounters& Errors = Session->GetClientDriver(0)->GetServerConnection()->GetErrors();
	// The counts add up to the eight bad bunches sent: 1 + 1 + 1 + 3 + 2.
	EXPECT_EQ(Errors.Get(ENetError::UnknownNetId), 1);
	EXPECT_EQ(Errors.Get(ENetError::UnknownSubObject), 1);
	EXPECT_EQ(Errors.Get(ENetError::Truncated), 1);
	EXPECT_EQ(Errors.Get(ENetError::UnknownFunction), 3);
	EXPECT_EQ(Errors.Get(ENetError::UnknownClass), 2);
	ANetTestActor* Copy = ClientCopy<ANetTestActor>(*Session, 0, ServerActor);
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->Health, 12.0f) << "the update after the bad ones is applied";
	EXPECT_EQ(Session->GetClientDriver(1)->GetTotalErrors().Total(), 0);
}

// On a listen server the host plays in the server world itself, so its controller and pawn are
// local there and have no connection behind them.
TEST(NetDriverListenServer, HostsOwnActorsAreLocalThere)
{
	FNetSession Session(NM_ListenServer);
	// Pawns are wanted here, unlike in the fixture above, because the test compares who controls
	// which.
	Session.GetGameMode()->DefaultPawnClass = APawn::StaticClass();
	ASSERT_NE(Session.AddClient(), nullptr) << *Session.GetLastError();
	Session.Tick();

	UWorld* Server = Session.GetServerWorld();
	EXPECT_EQ(Server->GetNetMode(), NM_ListenServer);
	APlayerController* Host = Server->GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_NE(Host, nullptr);
	EXPECT_TRUE(Host->IsLocalController());
	ASSERT_NE(Host->GetPawn(), nullptr);
	EXPECT_TRUE(Host->GetPawn()->IsLocallyControlled());

	// The client sees the host's pawn, as a simulated proxy that nobody there controls.
	APawn* HostPawnCopy = ClientCopy<APawn>(Session, 0, Host->GetPawn());
	ASSERT_NE(HostPawnCopy, nullptr);
	EXPECT_EQ(HostPawnCopy->GetLocalRole(), ROLE_SimulatedProxy);
	EXPECT_FALSE(HostPawnCopy->IsLocallyControlled());
	// And its own pawn as an autonomous proxy it controls.
	APawn* OwnPawn = ClientCopy<APawn>(Session, 0, Session.GetServerController(0)->GetPawn());
	ASSERT_NE(OwnPawn, nullptr);
	EXPECT_EQ(OwnPawn->GetLocalRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(ClientCopy<APlayerController>(Session, 0, Host), nullptr);

	// A client call on an actor the host owns runs on the host at once.
	ANetTestActor* Actor = Server->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity);
	Actor->SetOwner(Host);
	// The owner is the host's controller, which is local, so the call runs directly; no tick comes
	// before the check.
	Actor->ClientShow(FText::FromString(TEXT("host")), FVector::ZeroVector);
	EXPECT_EQ(Actor->Shown, TArray<FString>({TEXT("host")}));
}
}
