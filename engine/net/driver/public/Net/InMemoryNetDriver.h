// The net driver of a world that takes part in a session held in one process, and its
// connections. A server driver has one connection per client; a client driver has one, to its
// server. Connections carry bytes over an FInMemoryTransport (see Net/NetPacket.h for the format).
//
// The driver is its world's net driver: the world's frame calls TickDispatch (what arrived since
// the last frame is processed) before its actors tick and TickFlush (the server replicates; every
// driver sends what it queued) after its timers.
//
// Server replication, per connection: every live replicated actor of the world (a player
// controller only to its own connection) is opened on the client with its class, name, owner,
// role and place, then its replicated properties and those of its replicated components are
// compared with what that client was last sent and the changes go out; a destroyed actor is
// closed. The client spawns what opens (constructed first; its first values and their OnReps
// come before PostNetInit begins its play), applies updates and calls the OnRep function of each
// property whose received value differs from the value it holds (with the old value when the
// function takes one), and destroys what closes. An object reference travels as a net id and is
// applied again once the client has that object.
//
// Remote calls (see GetFunctionCallspace): a server call runs on the server only when it comes
// from the connection that owns the actor (others are dropped and counted as NotOwner); a client
// call runs on the owning client; a multicast on the server and every client that has the actor;
// a call made where it would run runs at once. Reliable calls arrive once and in order; unreliable
// ones may be lost by the loss rate set with SetUnreliableLoss.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/NetDriver.h"
#include "Engine/Player.h"
#include "Net/NetEndpoint.h"
#include "Net/NetErrors.h"
#include "UObject/Object.h"

#include <memory>

#include "InMemoryNetDriver.generated.h"

class AActor;
class APlayerController;
class UInMemoryNetDriver;
class UWorld;
struct FNetConnectionData;
struct FNetDriverData;

// One end of a connection between two drivers; on the server also the remote player it stands
// for (the player controller of that player has it as its Player).
UCLASS(transient)
class NETDRIVER_API UNetConnection : public UPlayer
{
	GENERATED_BODY()

public:
	UNetConnection(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
	virtual ~UNetConnection() override;

	UInMemoryNetDriver* GetDriver() const { return Driver; }
	// Errors found in what arrived on this connection, of every kind.
	const FNetErrorCounters& GetErrors() const;
	const FNetEndpointStats& GetStats() const;
	FNetEndpoint& GetEndpoint();
	// The actors open on this connection.
	int32 NumOpenActors() const;

private:
	friend class UInMemoryNetDriver;
	friend struct FNetDriverData;

	UPROPERTY(Transient)
	UInMemoryNetDriver* Driver = nullptr;

	std::unique_ptr<FNetConnectionData> Data;
};

UCLASS(transient)
class NETDRIVER_API UInMemoryNetDriver : public UNetDriver
{
	GENERATED_BODY()

public:
	UInMemoryNetDriver(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
	virtual ~UInMemoryNetDriver() override;

	// The driver of a server world: Mode is NM_DedicatedServer or NM_ListenServer and becomes the
	// world's net mode; the driver becomes the world's net driver. It is rooted until Shutdown.
	static UInMemoryNetDriver* CreateServer(UWorld* World, ENetMode Mode, FString& OutError);
	// The driver of a client world (net mode NM_Client, the world's net driver); rooted until Shutdown.
	static UInMemoryNetDriver* CreateClient(UWorld* World, FString& OutError);

	// Joins a client driver to this server driver: a transport, a connection at each end, and on
	// the server the login of the remote player through the world's game mode (Login, SetPlayer,
	// PostLogin). Returns the server's connection, or null with the reason in OutError (not a
	// server, not a client, connected already, no game mode, login refused).
	UNetConnection* ConnectClient(UInMemoryNetDriver* ClientDriver, FString& OutError);

	// Drops the connections and the root; the world goes back to standalone, without a driver.
	void Shutdown();

	// The two halves of the network's part of its world's frame.
	virtual void TickDispatch(float DeltaSeconds) override;
	virtual void TickFlush(float DeltaSeconds) override;

	// Where a remote or authority-only function called on Object (an actor of this world or a
	// component of one) runs: a FunctionCallspace mask.
	virtual int32 GetFunctionCallspace(UObject* Object, UFunction* Function) override;
	// Sends the call to where it runs remotely; false when there is nowhere to send it.
	virtual bool ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject) override;

	// Loss of unreliable bunches on every connection, the k-th connection seeded Seed + k.
	void SetUnreliableLoss(float Rate, int32 Seed);

	bool IsServer() const;
	virtual UWorld* GetWorld() const override { return World; }
	UNetConnection* GetServerConnection() const { return ServerConnection; }
	const TArray<UNetConnection*>& GetClientConnections() const { return ClientConnections; }

	// The net id of an actor this driver has replicated or received; 0 for none.
	uint32 GetNetId(const AActor* Actor) const;
	AActor* FindActor(uint32 NetId) const;

	// The connection that owns the actor: its owner chain ends at the player controller of that
	// connection's remote player (server), or at this client's own player controller (client,
	// which then answers its server connection). Null when no connection owns it.
	UNetConnection* GetOwningConnection(const AActor* Actor) const;

	// Calls that GetFunctionCallspace absorbed (a server call on an actor this client does not own).
	int32 NumAbsorbedCalls() const { return AbsorbedCalls; }
	// The errors of every connection of this driver, added up.
	FNetErrorCounters GetTotalErrors() const;

private:
	UNetConnection* MakeConnection(const std::shared_ptr<FInMemoryTransport>& Transport, ENetTransportEnd End);

	UPROPERTY(Transient)
	UWorld* World = nullptr;

	UPROPERTY(Transient)
	UNetConnection* ServerConnection = nullptr;

	UPROPERTY(Transient)
	TArray<UNetConnection*> ClientConnections;

	int32 AbsorbedCalls = 0;
	float LossRate = 0.0f;
	int32 LossSeed = 0;

	std::unique_ptr<FNetDriverData> Data;

	friend struct FNetDriverData;
};
