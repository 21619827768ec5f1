// One end of a connection: bunches in, packets out, and back.
//
// Sending: bunches are written into the packet being built, a new packet starts when the next
// bunch would not fit, and Flush hands the packets to the transport. Reliable bunches (every bunch
// but an unreliable remote call) get consecutive reliable sequence numbers.
//
// Loss: the in-memory transport never loses a packet, so reliable bunches need no resending and
// carry no acks. Loss is simulated for unreliable bunches only: with a loss rate set, each
// unreliable bunch draws once from a seeded stream when it is sent and is dropped (and counted)
// when the draw falls below the rate. The same seed drops the same bunches.
//
// Receiving: a packet that fails to decode is dropped whole and its error counted. Reliable
// bunches are handed on once and in sequence order: one already handed on is a duplicate and
// dropped; one that comes early is held until the bunches before it have come. Unreliable
// bunches are handed on as they come.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "CoreTypes.h"
#include "Math/RandomStream.h"
#include "Net/InMemoryTransport.h"
#include "Net/NetErrors.h"
#include "Net/NetPacket.h"
#include "Net/NetSerialization.h"

// Reliable bunches an endpoint holds at most while it waits for an earlier one; more are refused
// (ReliableOverflow).
inline constexpr int32 NetMaxHeldReliableBunches = 4096;

struct FNetEndpointStats
{
	uint64 PacketsSent = 0;
	uint64 BytesSent = 0;
	uint64 BunchesSent = 0;
	// Unreliable bunches dropped by the simulated loss.
	uint64 UnreliableLost = 0;

	uint64 PacketsReceived = 0;
	uint64 BytesReceived = 0;
	// Packets that failed to decode (their errors are in the error counters).
	uint64 PacketsDropped = 0;
	// Packets whose sequence was not above every sequence seen before (they are still read).
	uint64 PacketsOutOfOrder = 0;
	uint64 BunchesReceived = 0;
	// Reliable bunches that had been handed on already.
	uint64 DuplicatesDropped = 0;
};

class FNetEndpoint
{
public:
	// Without a transport the endpoint keeps its packets: see TakeSentPackets.
	explicit FNetEndpoint(FInMemoryTransport* InTransport = nullptr, ENetTransportEnd InEnd = ENetTransportEnd::Server)
		: Transport(InTransport), End(InEnd)
	{
	}
	FNetEndpoint(const FNetEndpoint&) = delete;
	FNetEndpoint& operator=(const FNetEndpoint&) = delete;

	// Sending

	// False, with the error counted, when the bunch cannot be encoded (Malformed) or is larger
	// than NetMaxBunchBytes (Oversized). An unreliable bunch lost to the simulated loss counts as
	// sent.
	bool SendBunch(const FNetBunch& Bunch);

	// Builds a property update in place: write the property block into the returned writer, then
	// EndPropertyUpdate. An update to which nothing was written is not sent.
	FNetWriter& BeginPropertyUpdate(uint32 NetId, uint32 SubObjectIndex);
	// True when a bunch was sent; false when it was empty or could not be sent.
	bool EndPropertyUpdate();

	// Finishes the packet being built and hands every finished packet to the transport.
	void Flush();
	// Without a transport: the packets flushed so far, oldest first.
	void TakeSentPackets(TArray<TArray<uint8>>& OutPackets);

	// Rate in [0, 1] (clamped); 0 turns the loss off.
	void SetUnreliableLoss(float Rate, int32 Seed);
	float GetUnreliableLossRate() const { return LossRate; }

	// Receiving

	// Reads every packet the transport holds for this end; appends the bunches that are ready.
	void Receive(TArray<FNetBunch>& OutBunches);
	// Reads one packet; appends the bunches that are ready. Returns the packet's decode error
	// (None when it was read).
	ENetError ReceivePacket(const uint8* Data, int64 Num, TArray<FNetBunch>& OutBunches);
	int32 NumHeldReliable() const { return Held.Num(); }

	// Errors found in what arrived, and by the caller in what the bunches meant.
	FNetErrorCounters& GetErrors() { return Errors; }
	const FNetErrorCounters& GetErrors() const { return Errors; }
	const FNetEndpointStats& GetStats() const { return Stats; }

private:
	void AddBunchToPacket(ENetBunchType Type, bool bReliable, const uint8* Body, int32 BodyBytes);
	void FinishPacket();

	FInMemoryTransport* Transport;
	ENetTransportEnd End;

	// The packet being built.
	FNetWriter Payload;
	int32 PayloadBunches = 0;
	uint64 PayloadFirstReliable = 0;
	FNetWriter Scratch;
	int32 ScratchHeaderBytes = 0;
	TArray<TArray<uint8>> Finished;

	uint64 NextPacketSequence = 1;
	uint64 NextReliableToSend = 1;

	uint64 HighestPacketReceived = 0;
	uint64 NextReliableExpected = 1;
	TMap<uint64, FNetBunch> Held;
	FNetPacket Decoded;

	float LossRate = 0.0f;
	FRandomStream LossStream;

	FNetErrorCounters Errors;
	FNetEndpointStats Stats;
};
