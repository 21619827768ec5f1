// A server and its clients in one process, for tests and the executable:
//
//   FNetSession Session(NM_DedicatedServer);              // server world, game instance, game mode
//   Session.GetGameMode()->DefaultPawnClass = AMyCharacter::StaticClass();
//   UWorld* Client = Session.AddClient();                  // joins: controller, player state, pawn
//   Session.Tick(1.0f / 60.0f, 5);                         // every world, in turn
//
// Each world has its own time. A frame of the session is a frame of the server world, then of
// each client in the order they joined; each world's frame runs its driver's TickDispatch and
// TickFlush (UWorld::Tick). So what the server sends in a frame arrives at the
// clients in the same frame, and what a client sends arrives at the server in the next one.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

class AGameModeBase;
class APlayerController;
class UClass;
class UInMemoryNetDriver;
class UWorld;

class NETDRIVER_API FNetSession
{
public:
	// ServerMode is NM_DedicatedServer or NM_ListenServer (which also gets a local player); the
	// server world's game mode is of GameModeClass (AGameModeBase when null). The worlds begin
	// play at once.
	explicit FNetSession(ENetMode ServerMode = NM_DedicatedServer, UClass* GameModeClass = nullptr);
	// Shuts the drivers down, destroys the worlds and collects garbage.
	~FNetSession();
	FNetSession(const FNetSession&) = delete;
	FNetSession& operator=(const FNetSession&) = delete;

	// A new client world with a game instance and a local player, connected to the server, whose
	// game mode logs the player in. Null, with the reason in GetLastError, when that fails.
	UWorld* AddClient();

	void Tick(float DeltaSeconds = 1.0f / 60.0f, int32 Frames = 1);

	UWorld* GetServerWorld() const { return Server.World; }
	UInMemoryNetDriver* GetServerDriver() const { return Server.Driver; }
	AGameModeBase* GetGameMode() const { return GameMode; }
	int32 NumClients() const { return Clients.Num(); }
	UWorld* GetClientWorld(int32 Index) const { return Clients[Index].World; }
	UInMemoryNetDriver* GetClientDriver(int32 Index) const { return Clients[Index].Driver; }
	// Client Index's player controller on the server, and on that client (null until it arrived).
	APlayerController* GetServerController(int32 Index) const;
	APlayerController* GetClientController(int32 Index) const;
	const FString& GetLastError() const { return LastError; }

private:
	struct FMachine
	{
		UWorld* World = nullptr;
		UInMemoryNetDriver* Driver = nullptr;
	};

	FMachine Server;
	TArray<FMachine> Clients;
	AGameModeBase* GameMode = nullptr;
	FString LastError;
};
