/*
 * Carries packets between two ends in memory, with one queue for each receiving end. Send refuses
 * and counts packets that are empty or too large, and Receive hands over whatever is waiting.
 */
#include "Net/InMemoryTransport.h"

#include "Net/NetPacket.h"

bool FInMemoryTransport::Send(ENetTransportEnd From, TArray<uint8> Packet)
{
	if (Packet.IsEmpty() || Packet.Num() > NetMaxPacketBytes)
	{
		++Refused;
		return false;
	}
	Queue(GetOtherEnd(From)).Add(MoveTemp(Packet));
	return true;
}

void FInMemoryTransport::Receive(ENetTransportEnd At, TArray<TArray<uint8>>& OutPackets)
{
	TArray<TArray<uint8>>& Pending = Queue(At);
	if (OutPackets.IsEmpty())
	{
		OutPackets = MoveTemp(Pending);
	}
	else
	{
		// Packets that the caller already holds stay in front, which keeps the order of arrival.
		OutPackets.Append(MoveTemp(Pending));
	}
	Pending.Reset();
}
