// The wire between two worlds of one process: for each direction of a connection, a queue of
// byte packets. A packet waits until the receiving end takes it at its next net receive.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"

enum class ENetTransportEnd : uint8
{
	Server,
	Client,
};

constexpr ENetTransportEnd GetOtherEnd(ENetTransportEnd End)
{
	return End == ENetTransportEnd::Server ? ENetTransportEnd::Client : ENetTransportEnd::Server;
}

class FInMemoryTransport
{
public:
	// Queues the packet for the other end. An empty packet or one over NetMaxPacketBytes is
	// refused: false, and counted.
	bool Send(ENetTransportEnd From, TArray<uint8> Packet);
	// Moves every packet waiting for this end into OutPackets (appended), oldest first.
	void Receive(ENetTransportEnd At, TArray<TArray<uint8>>& OutPackets);
	int32 NumPending(ENetTransportEnd At) const { return Queue(At).Num(); }
	int32 NumRefused() const { return Refused; }

private:
	TArray<TArray<uint8>>& Queue(ENetTransportEnd At) { return At == ENetTransportEnd::Server ? ToServer : ToClient; }
	const TArray<TArray<uint8>>& Queue(ENetTransportEnd At) const { return At == ENetTransportEnd::Server ? ToServer : ToClient; }

	TArray<TArray<uint8>> ToServer;
	TArray<TArray<uint8>> ToClient;
	int32 Refused = 0;
};
