/*
 * Runs a server world and its client worlds together, linked by in-memory net drivers. The
 * constructor brings the server up, AddClient builds and connects one client world, and Tick then
 * advances them all in a fixed order. The two controller getters look at a player from the
 * server's side and from the client's own side.
 */
#include "Net/NetSession.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Net/InMemoryNetDriver.h"
#include "UObject/GarbageCollection.h"

FNetSession::FNetSession(ENetMode ServerMode, UClass* GameModeClass)
{
	Server.World = UWorld::CreateWorld(EWorldType::Game);
	Server.Driver = UInMemoryNetDriver::CreateServer(Server.World, ServerMode, LastError);
	if (!Server.Driver)
	{
		// Not a server mode: a dedicated server it is, so that the session still works.
		Server.Driver = UInMemoryNetDriver::CreateServer(Server.World, NM_DedicatedServer, LastError);
	}
	UGameInstance::CreateForWorld(Server.World);
	Server.World->BeginPlay();
	GameMode = Server.World->SpawnActor<AGameModeBase>(GameModeClass ? GameModeClass : AGameModeBase::StaticClass(), FTransform::Identity);
	// A listen server also gets a local player, created once the game mode has been spawned.
	if (Server.World->GetNetMode() == NM_ListenServer && Server.World->GetGameInstance())
	{
		Server.World->GetGameInstance()->CreateLocalPlayer(-1, LastError, true);
	}
}

FNetSession::~FNetSession()
{
	for (FMachine& Client : Clients)
	{
		// Each driver is shut down while its world still exists, and clients go before the server.
		Client.Driver->Shutdown();
		Client.World->DestroyWorld();
	}
	Server.Driver->Shutdown();
	Server.World->DestroyWorld();
	CollectGarbage();
}

UWorld* FNetSession::AddClient()
{
	FMachine Client;
	Client.World = UWorld::CreateWorld(EWorldType::Game);
	Client.Driver = UInMemoryNetDriver::CreateClient(Client.World, LastError);
	UGameInstance* GameInstance = UGameInstance::CreateForWorld(Client.World);
	Client.World->BeginPlay();
	// Short-circuiting means no connection is tried without a local player. A failed client never
	// enters Clients, which the destructor walks, so it must be torn down here.
	if (!GameInstance || !GameInstance->CreateLocalPlayer(-1, LastError, false) || !Server.Driver->ConnectClient(Client.Driver, LastError))
	{
		Client.Driver->Shutdown();
		Client.World->DestroyWorld();
		return nullptr;
	}
	Clients.Add(Client);
	return Client.World;
}

void FNetSession::Tick(float DeltaSeconds, int32 Frames)
{
	// With two clients and Frames = 2 the order is server, A, B, server, A, B, so the server reads
	// what a client sends one frame later at the earliest. Zero or negative Frames does nothing.
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		// Each world's frame runs its driver's receive and send steps.
		Server.World->Tick(LEVELTICK_All, DeltaSeconds);
		for (const FMachine& Client : Clients)
		{
			Client.World->Tick(LEVELTICK_All, DeltaSeconds);
		}
	}
}

APlayerController* FNetSession::GetServerController(int32 Index) const
{
	const TArray<UNetConnection*>& Connections = Server.Driver->GetClientConnections();
	// Index counts the server driver's connections, not entries in Clients.
	return Connections.IsValidIndex(Index) ? Connections[Index]->PlayerController : nullptr;
}

APlayerController* FNetSession::GetClientController(int32 Index) const
{
	// Index follows successful AddClient calls; failed ones take no slot.
	if (!Clients.IsValidIndex(Index))
	{
		return nullptr;
	}
	UGameInstance* GameInstance = Clients[Index].World->GetGameInstance();
	ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
	return Player ? Player->PlayerController : nullptr;
}
