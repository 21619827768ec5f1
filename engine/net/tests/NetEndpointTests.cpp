/*
 * Drives pairs of endpoints through packets and checks what the receiver hands on, holds, drops
 * and counts. Bunches queued on a sender leave at Flush, either into an in-memory transport that
 * keeps them until the other end receives, or into a list fetched with TakeSentPackets, which lets
 * a test reorder, repeat or measure packets before giving them to ReceivePacket. The cases cover
 * the order of reliable bunches, seeded loss of unreliable ones, size limits and bunches refused
 * on the sending side.
 */
#include "Net/InMemoryTransport.h"
#include "Net/NetEndpoint.h"
#include "NetTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace NetTest;

namespace
{
// Packets of one reliable bunch each, numbered 1..Count, as a sender produces them.
TArray<TArray<uint8>> ReliablePackets(int32 Count)
{
	// Built without a transport, so flushed packets stay with the sender until TakeSentPackets
	// collects them.
	FNetEndpoint Sender;
	for (int32 Index = 1; Index <= Count; ++Index)
	{
		Sender.SendBunch(FNetBunch::ActorClose(static_cast<uint32>(Index)));
		// A flush after each bunch keeps the bunches in separate packets. Net id, packet position
		// and reliable number then all agree: the third packet carries net id 3 as reliable bunch
		// 3.
		Sender.Flush();
	}
	TArray<TArray<uint8>> Packets;
	Sender.TakeSentPackets(Packets);
	return Packets;
}

TEST(InMemoryTransport, DeliversAtTheReceiversNextReceiveOnly)
{
	// Declared before the endpoints that are given its address, so it is destroyed after them.
	FInMemoryTransport Transport;
	FNetEndpoint Server(&Transport, ENetTransportEnd::Server);
	FNetEndpoint Client(&Transport, ENetTransportEnd::Client);

	Server.SendBunch(FNetBunch::ActorClose(1));
	TArray<FNetBunch> Ready;
	Client.Receive(Ready);
	EXPECT_TRUE(Ready.IsEmpty()) << "nothing goes out before the sender flushes";

	// Sending as the Server end queues the packet for the Client end; nothing may turn up in the
	// sender's own queue.
	Server.Flush();
	EXPECT_EQ(Transport.NumPending(ENetTransportEnd::Client), 1);
	EXPECT_EQ(Transport.NumPending(ENetTransportEnd::Server), 0);
	Client.Receive(Ready);
	ASSERT_EQ(Ready.Num(), 1);
	EXPECT_EQ(Ready[0].NetId, 1u);

	// Emptied first, so that a bunch found afterwards can have come only from the second Receive.
	Ready.Reset();
	Client.Receive(Ready);
	EXPECT_TRUE(Ready.IsEmpty());

	// And the other way.
	Client.SendBunch(FNetBunch::RemoteCall(4, 0, FName(TEXT("ServerGo")), true, TArray<uint8>({1})));
	Client.Flush();
	Server.Receive(Ready);
	ASSERT_EQ(Ready.Num(), 1);
	EXPECT_EQ(Ready[0].FunctionName, FName(TEXT("ServerGo")));
}

TEST(InMemoryTransport, RefusesEmptyAndOversizedPackets)
{
	// Both refusals are at the edges of the allowed size: one byte over NetMaxPacketBytes, and
	// zero bytes. Each is counted, and neither reaches the queue of the Client end.
	FInMemoryTransport Transport;
	TArray<uint8> Huge;
	Huge.SetNumZeroed(NetMaxPacketBytes + 1);
	EXPECT_FALSE(Transport.Send(ENetTransportEnd::Server, Huge));
	EXPECT_FALSE(Transport.Send(ENetTransportEnd::Server, TArray<uint8>()));
	EXPECT_EQ(Transport.NumRefused(), 2);
	EXPECT_EQ(Transport.NumPending(ENetTransportEnd::Client), 0);
}

// One order in which the five packets of ReliablePackets(5) reach a receiver. Arrival must contain
// each of 1 to 5 at least once, or the expected full sequence cannot come out.
struct FOrderCase
{
	const char* Name;
	// 1-based packet numbers in the order they arrive.
	std::vector<int32> Arrival;
	// Arrivals that repeat an earlier one, which is the length of Arrival less five: {1, 1, 2, 3,
	// 2, 4, 5, 5} has eight arrivals, so three.
	int32 Duplicates;
};

class NetReliableOrdering : public testing::TestWithParam<FOrderCase>
{
};

// ReceivePacket adds to Ready from call to call, so the final array shows the whole delivery
// order. With Shuffled, 3 is held, 1 goes straight through, 5 is held, 2 releases 2 and 3, and 4
// releases 4 and 5. Nothing may remain held at the end, and a duplicate counts as a statistic, not
// as an error.
TEST_P(NetReliableOrdering, HandsOnEachBunchOnceAndInOrder)
{
	const FOrderCase& Case = GetParam();
	const TArray<TArray<uint8>> Packets = ReliablePackets(5);
	FNetEndpoint Receiver;
	TArray<FNetBunch> Ready;
	for (const int32 Number : Case.Arrival)
	{
		const TArray<uint8>& Packet = Packets[Number - 1];
		EXPECT_EQ(Receiver.ReceivePacket(Packet.GetData(), Packet.Num(), Ready), ENetError::None);
	}
	std::vector<uint32> Order;
	for (const FNetBunch& Bunch : Ready)
	{
		Order.push_back(Bunch.NetId);
	}
	EXPECT_EQ(Order, (std::vector<uint32>{1, 2, 3, 4, 5}));
	EXPECT_EQ(Receiver.GetStats().DuplicatesDropped, static_cast<uint64>(Case.Duplicates));
	EXPECT_EQ(Receiver.NumHeldReliable(), 0);
	EXPECT_EQ(Receiver.GetErrors().Total(), 0);
}

// A repeat must be recognised in two states: after its bunch was handed on, and while it is still
// held. In DuplicateWhileHeld the second 2 arrives while the first waits for 1; it is dropped, 3
// is held too, and 1 then releases all three. The last argument names each case in the test
// output, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Orders, NetReliableOrdering,
	testing::Values(
		FOrderCase{"InOrder", {1, 2, 3, 4, 5}, 0},
		FOrderCase{"Reversed", {5, 4, 3, 2, 1}, 0},
		FOrderCase{"Shuffled", {3, 1, 5, 2, 4}, 0},
		FOrderCase{"DuplicatesAfterDelivery", {1, 1, 2, 3, 2, 4, 5, 5}, 3},
		FOrderCase{"DuplicateWhileHeld", {2, 2, 3, 1, 4, 5}, 1},
		FOrderCase{"EverythingTwice", {5, 4, 3, 2, 1, 1, 2, 3, 4, 5}, 5}),
	[](const testing::TestParamInfo<FOrderCase>& Info) { return std::string(Info.param.Name); });

TEST(NetEndpoint, UnreliableBunchesDoNotWaitForMissingReliableOnes)
{
	FNetEndpoint Sender;
	Sender.SendBunch(FNetBunch::ActorClose(1));
	// This flush puts bunch 1 into a packet of its own, so it can be kept back while the second
	// packet, with reliable bunch 2 and the unreliable call, arrives first.
	Sender.Flush();
	Sender.SendBunch(FNetBunch::ActorClose(2));
	Sender.SendBunch(FNetBunch::RemoteCall(2, 0, FName(TEXT("Ping")), false, TArray<uint8>()));
	Sender.Flush();
	TArray<TArray<uint8>> Packets;
	Sender.TakeSentPackets(Packets);
	ASSERT_EQ(Packets.Num(), 2);

	FNetEndpoint Receiver;
	TArray<FNetBunch> Ready;
	Receiver.ReceivePacket(Packets[1].GetData(), Packets[1].Num(), Ready);
	ASSERT_EQ(Ready.Num(), 1);
	EXPECT_EQ(Ready[0].FunctionName, FName(TEXT("Ping")));
	EXPECT_EQ(Receiver.NumHeldReliable(), 1);
	// A gap before a packet is not counted as out of order. The count rises below, when the first
	// packet arrives after a later one.
	EXPECT_EQ(Receiver.GetStats().PacketsOutOfOrder, 0u);

	Receiver.ReceivePacket(Packets[0].GetData(), Packets[0].Num(), Ready);
	// The late packet is still read. Ready keeps the call from before and gains bunch 1, which in
	// turn releases the held bunch 2.
	ASSERT_EQ(Ready.Num(), 3);
	EXPECT_EQ(Ready[1].NetId, 1u);
	EXPECT_EQ(Ready[2].NetId, 2u);
	EXPECT_EQ(Receiver.GetStats().PacketsOutOfOrder, 1u);
}

TEST(NetEndpoint, TooManyHeldReliableBunchesAreRefusedAndCounted)
{
	// Bunches 2.. arrive while 1 never does.
	FNetPacket Packet;
	Packet.Sequence = 1;
	Packet.FirstReliableSequence = 2;
	// The bunches are numbered from 2 up, three more than a receiver may hold. Since 1 is missing
	// none can be handed on, so the last three find no room.
	for (int32 Index = 0; Index < NetMaxHeldReliableBunches + 3; ++Index)
	{
		Packet.Bunches.Add(FNetBunch::ActorClose(1));
	}
	const TArray<uint8> Bytes = Encode(Packet);
	ASSERT_FALSE(Bytes.IsEmpty());
	FNetEndpoint Receiver;
	TArray<FNetBunch> Ready;
	// The packet itself is well formed, so the result is None; the overflow shows in the error
	// counts, once for each refused bunch.
	EXPECT_EQ(Receiver.ReceivePacket(Bytes.GetData(), Bytes.Num(), Ready), ENetError::None);
	EXPECT_TRUE(Ready.IsEmpty());
	EXPECT_EQ(Receiver.NumHeldReliable(), NetMaxHeldReliableBunches);
	EXPECT_EQ(Receiver.GetErrors().Get(ENetError::ReliableOverflow), 3);
}

// Sends Count unreliable calls (parameter: their index) and as many reliable ones through a lossy
// sender; returns the indices of the unreliable calls that arrived.
std::vector<int32> SendThroughLoss(float Rate, int32 Seed, int32 Count, int32* OutReliableArrived = nullptr)
{
	FInMemoryTransport Transport;
	FNetEndpoint Server(&Transport, ENetTransportEnd::Server);
	FNetEndpoint Client(&Transport, ENetTransportEnd::Client);
	// Loss is set on the sending endpoint and applies to unreliable bunches; the reliable calls
	// sent alongside show that it leaves them alone.
	Server.SetUnreliableLoss(Rate, Seed);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The index travels as one byte, so Count must stay at 256 or below for the returned
		// indices to be distinct and ascending. The largest count used here is 200.
		const TArray<uint8> Parameter({static_cast<uint8>(Index)});
		Server.SendBunch(FNetBunch::RemoteCall(1, 0, FName(TEXT("Unreliable")), false, Parameter));
		Server.SendBunch(FNetBunch::RemoteCall(1, 0, FName(TEXT("Reliable")), true, Parameter));
		// Flushes after indices 9, 19, 29 and so on, spreading the calls over several packets. The
		// Flush after the loop sends what is left when Count is not a multiple of ten.
		if (Index % 10 == 9)
		{
			Server.Flush();
		}
	}
	Server.Flush();
	TArray<FNetBunch> Ready;
	Client.Receive(Ready);
	std::vector<int32> Arrived;
	int32 ReliableArrived = 0;
	for (const FNetBunch& Bunch : Ready)
	{
		if (Bunch.bReliableCall)
		{
			// The payload of a reliable call is its index, so comparing it with the running count
			// finds a lost, repeated or swapped call at once.
			EXPECT_EQ(Bunch.Payload[0], static_cast<uint8>(ReliableArrived)) << "reliable calls keep their order";
			++ReliableArrived;
		}
		else
		{
			Arrived.push_back(Bunch.Payload[0]);
		}
	}
	// Each call that did not arrive must be in the sender's loss count: with 140 of 200 arrived,
	// UnreliableLost has to be 60.
	EXPECT_EQ(static_cast<uint64>(Count - static_cast<int32>(Arrived.size())), Server.GetStats().UnreliableLost);
	// Callers that look at the unreliable calls alone leave the pointer null.
	if (OutReliableArrived)
	{
		*OutReliableArrived = ReliableArrived;
	}
	return Arrived;
}

TEST(NetEndpoint, SeededLossDropsTheSameUnreliableBunchesForTheSameSeed)
{
	// The runs are compared by which indices arrived, not by how many, so two seeds that happen to
	// lose equally many calls still count as different.
	int32 ReliableArrived = 0;
	const std::vector<int32> First = SendThroughLoss(0.3f, 1234, 200, &ReliableArrived);
	const std::vector<int32> Again = SendThroughLoss(0.3f, 1234, 200);
	const std::vector<int32> OtherSeed = SendThroughLoss(0.3f, 99, 200);

	EXPECT_EQ(ReliableArrived, 200) << "reliable bunches are never lost";
	EXPECT_EQ(First, Again);
	EXPECT_NE(First, OtherSeed);
	// Roughly the rate: 200 draws at 0.3 lose about 60.
	EXPECT_GT(First.size(), 100u);
	// The two bounds together accept between 21 and 99 lost calls, wide enough that the test does
	// not depend on the exact random sequence.
	EXPECT_LT(First.size(), 180u);
	// What arrives keeps its order.
	EXPECT_TRUE(std::is_sorted(First.begin(), First.end()));
}

TEST(NetEndpoint, LossRateEnds)
{
	// Rate 0 must lose nothing and rate 1 must lose each unreliable call, while the reliable ones
	// still all arrive. Rates of 7 and -1 then have to behave like 1 and 0.
	EXPECT_EQ(SendThroughLoss(0.0f, 5, 50).size(), 50u);
	int32 ReliableArrived = 0;
	EXPECT_TRUE(SendThroughLoss(1.0f, 5, 50, &ReliableArrived).empty());
	EXPECT_EQ(ReliableArrived, 50);
	// Out of range rates are clamped.
	EXPECT_TRUE(SendThroughLoss(7.0f, 5, 10).empty());
	EXPECT_EQ(SendThroughLoss(-1.0f, 5, 10).size(), 10u);
}

TEST(NetEndpoint, SplitsBunchesIntoPacketsOfTheMaximumSize)
{
	FInMemoryTransport Transport;
	FNetEndpoint Server(&Transport, ENetTransportEnd::Server);
	FNetEndpoint Client(&Transport, ENetTransportEnd::Client);
	TArray<uint8> Block;
	Block.SetNumZeroed(1000);
	// The multiplication comes first, so the blocks add up to less than 1000 bytes short of three
	// full packets. With a packet limit above 1000 bytes, two packets cannot hold them.
	const int32 Count = 3 * NetMaxPacketBytes / 1000;
	for (int32 Index = 1; Index <= Count; ++Index)
	{
		EXPECT_TRUE(Server.SendBunch(FNetBunch::PropertyUpdate(static_cast<uint32>(Index), 0, Block)));
	}
	Server.Flush();

	TArray<TArray<uint8>> Packets;
	// Takes the packets from the transport directly instead of through Client.Receive, so that the
	// size of each can be checked before it is handed over.
	Transport.Receive(ENetTransportEnd::Client, Packets);
	EXPECT_GE(Packets.Num(), 3);
	TArray<FNetBunch> Ready;
	for (const TArray<uint8>& Packet : Packets)
	{
		EXPECT_LE(Packet.Num(), NetMaxPacketBytes);
		EXPECT_EQ(Client.ReceivePacket(Packet.GetData(), Packet.Num(), Ready), ENetError::None);
	}
	ASSERT_EQ(Ready.Num(), Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		EXPECT_EQ(Ready[Index].NetId, static_cast<uint32>(Index + 1));
	}
}

TEST(NetEndpoint, LargestBunchFitsAndOneByteMoreIsRefused)
{
	FNetEndpoint Server;
	TArray<uint8> Block;
	// Net id and sub-object index take one byte each.
	Block.SetNumZeroed(NetMaxBunchBytes - 2);
	EXPECT_TRUE(Server.SendBunch(FNetBunch::PropertyUpdate(1, 0, Block)));
	Block.Add(0);
	// Net id 2 also packs into one byte, so this bunch is over the limit by exactly the byte added
	// to Block.
	EXPECT_FALSE(Server.SendBunch(FNetBunch::PropertyUpdate(2, 0, Block)));
	EXPECT_EQ(Server.GetErrors().Get(ENetError::Oversized), 1);
	Server.Flush();

	TArray<TArray<uint8>> Packets;
	Server.TakeSentPackets(Packets);
	// One packet shows that the refused bunch left nothing behind, and its size that the largest
	// bunch still fits together with the packet header.
	ASSERT_EQ(Packets.Num(), 1);
	EXPECT_LE(Packets[0].Num(), NetMaxPacketBytes);
	FNetEndpoint Client;
	TArray<FNetBunch> Ready;
	EXPECT_EQ(Client.ReceivePacket(Packets[0].GetData(), Packets[0].Num(), Ready), ENetError::None);
	ASSERT_EQ(Ready.Num(), 1);
	EXPECT_EQ(Ready[0].Payload.Num(), NetMaxBunchBytes - 2);
}

TEST(NetEndpoint, EmptyPropertyUpdateIsNotSent)
{
	FNetEndpoint Server;
	// Nothing is written between Begin and End, so End drops the update and returns false.
	Server.BeginPropertyUpdate(3, 0);
	EXPECT_FALSE(Server.EndPropertyUpdate());
	FNetWriter& Writer = Server.BeginPropertyUpdate(3, 1);
	// A block as a rep layout writes it: handle delta 1, a float, and the terminating 0. That is 1
	// + 4 + 1 bytes, the payload size of 6 expected below.
	Writer.WritePackedUInt32(1);
	Writer.WriteFloat(2.0f);
	Writer.WritePackedUInt32(0);
	EXPECT_TRUE(Server.EndPropertyUpdate());
	Server.Flush();

	TArray<TArray<uint8>> Packets;
	Server.TakeSentPackets(Packets);
	ASSERT_EQ(Packets.Num(), 1);
	FNetEndpoint Client;
	TArray<FNetBunch> Ready;
	Client.ReceivePacket(Packets[0].GetData(), Packets[0].Num(), Ready);
	ASSERT_EQ(Ready.Num(), 1);
	EXPECT_EQ(Ready[0].Type, ENetBunchType::PropertyUpdate);
	EXPECT_EQ(Ready[0].SubObjectIndex, 1u);
	EXPECT_EQ(Ready[0].Payload.Num(), 6);
	// The dropped update for sub-object 0 used up no reliable number, so this one is the first.
	EXPECT_EQ(Ready[0].ReliableSequence, 1u);
}

TEST(NetEndpoint, SenderRefusesBunchesItCannotEncode)
{
	FNetEndpoint Server;
	EXPECT_FALSE(Server.SendBunch(FNetBunch::ActorClose(0)));
	// Net id 0 is invalid. The byte makes the update non-empty, so that it is refused for its net
	// id and not dropped as empty.
	Server.BeginPropertyUpdate(0, 0).WriteByte(1);
	EXPECT_FALSE(Server.EndPropertyUpdate());
	EXPECT_EQ(Server.GetErrors().Get(ENetError::Malformed), 2);
	Server.Flush();
	TArray<TArray<uint8>> Packets;
	Server.TakeSentPackets(Packets);
	EXPECT_TRUE(Packets.IsEmpty());

	// A refused bunch takes no reliable number: the next one is still 1.
	EXPECT_TRUE(Server.SendBunch(FNetBunch::ActorClose(1)));
	Server.Flush();
	Server.TakeSentPackets(Packets);
	ASSERT_EQ(Packets.Num(), 1);
	FNetEndpoint Client;
	TArray<FNetBunch> Ready;
	Client.ReceivePacket(Packets[0].GetData(), Packets[0].Num(), Ready);
	// A new receiver waits for reliable number 1, so the bunch would be held and Ready stay empty
	// if the refused ones had used up numbers.
	EXPECT_EQ(Ready.Num(), 1);
}
}
