/*
 * Packs outgoing bunches into packets and unpacks incoming packets into bunches. Outgoing bodies
 * are encoded into Scratch, framed into the open Payload and closed by FinishPacket into Finished,
 * from where Flush sends them or TakeSentPackets hands them over. Incoming packets are decoded
 * into Decoded; unreliable bunches are passed on as they come, reliable ones once each and in
 * number order, with early ones waiting in Held. Failures are counted in Errors and traffic in
 * Stats.
 */
#include "Net/NetEndpoint.h"

#include "Math/UnrealMathUtility.h"

using namespace UE::Net::Private;

bool FNetEndpoint::SendBunch(const FNetBunch& Bunch)
{
	Scratch.Reset();
	EncodeNetBunchBody(Bunch, Scratch);
	if (Scratch.IsError())
	{
		Errors.Add(ENetError::Malformed);
		return false;
	}
	if (Scratch.Num() > NetMaxBunchBytes)
	{
		Errors.Add(ENetError::Oversized);
		return false;
	}
	const bool bReliable = Bunch.IsReliable();
	// The loss test runs before AddBunchToPacket, so a lost bunch takes no packet space, and the
	// caller still gets true. Reliable bunches draw no random number.
	if (!bReliable && LossRate > 0.0f && LossStream.FRand() < LossRate)
	{
		++Stats.UnreliableLost;
		return true;
	}
	AddBunchToPacket(Bunch.Type, bReliable, Scratch.GetData(), Scratch.Num());
	return true;
}

// Scratch is shared with SendBunch, so no SendBunch may come between this call and
// EndPropertyUpdate. The two ids must match what EncodeNetBunchBody writes for a PropertyUpdate. A
// NetId of 0 stores -1, which EndPropertyUpdate reports as Malformed.
FNetWriter& FNetEndpoint::BeginPropertyUpdate(uint32 NetId, uint32 SubObjectIndex)
{
	Scratch.Reset();
	Scratch.WritePackedUInt32(NetId);
	Scratch.WritePackedUInt32(SubObjectIndex);
	ScratchHeaderBytes = NetId == 0 ? -1 : Scratch.Num();
	return Scratch;
}

bool FNetEndpoint::EndPropertyUpdate()
{
	if (ScratchHeaderBytes < 0 || Scratch.IsError())
	{
		Errors.Add(ENetError::Malformed);
		return false;
	}
	// Only the two ids are there, so nothing is sent; this false is not counted as an error.
	if (Scratch.Num() == ScratchHeaderBytes)
	{
		return false;
	}
	if (Scratch.Num() > NetMaxBunchBytes)
	{
		Errors.Add(ENetError::Oversized);
		return false;
	}
	AddBunchToPacket(ENetBunchType::PropertyUpdate, true, Scratch.GetData(), Scratch.Num());
	return true;
}

void FNetEndpoint::AddBunchToPacket(ENetBunchType Type, bool bReliable, const uint8* Body, int32 BodyBytes)
{
	const int32 FrameBytes = BunchFrameBytes(BodyBytes) + BodyBytes;
	// The header is written last and its packed size varies, so its maximum is reserved here.
	if (PayloadBunches > 0 && NetMaxPacketHeaderBytes + Payload.Num() + FrameBytes > NetMaxPacketBytes)
	{
		FinishPacket();
	}
	if (PayloadBunches == 0)
	{
		// The packet carries just this one number, and the receiver counts on from it for each
		// reliable bunch inside.
		PayloadFirstReliable = NextReliableToSend;
	}
	WriteBunchFrame(Payload, Type, Body, BodyBytes);
	++PayloadBunches;
	++Stats.BunchesSent;
	if (bReliable)
	{
		++NextReliableToSend;
	}
}

void FNetEndpoint::FinishPacket()
{
	if (PayloadBunches == 0)
	{
		return;
	}
	FNetWriter Packet(NetMaxPacketHeaderBytes + Payload.Num());
	WritePacketHeader(Packet, NextPacketSequence++, PayloadFirstReliable, PayloadBunches, Payload.Num());
	Packet.WriteRaw(Payload.GetData(), Payload.Num());
	Finished.Add(MoveTemp(Packet.GetBuffer()));
	Payload.Reset();
	PayloadBunches = 0;
}

void FNetEndpoint::Flush()
{
	FinishPacket();
	// Without a transport the finished packets stay in Finished until TakeSentPackets collects
	// them.
	if (!Transport)
	{
		return;
	}
	for (TArray<uint8>& Packet : Finished)
	{
		++Stats.PacketsSent;
		Stats.BytesSent += static_cast<uint64>(Packet.Num());
		Transport->Send(End, MoveTemp(Packet));
	}
	Finished.Reset();
}

void FNetEndpoint::TakeSentPackets(TArray<TArray<uint8>>& OutPackets)
{
	for (TArray<uint8>& Packet : Finished)
	{
		++Stats.PacketsSent;
		Stats.BytesSent += static_cast<uint64>(Packet.Num());
		OutPackets.Add(MoveTemp(Packet));
	}
	Finished.Reset();
}

void FNetEndpoint::SetUnreliableLoss(float Rate, int32 Seed)
{
	LossRate = FMath::Clamp(Rate, 0.0f, 1.0f);
	LossStream.Initialize(Seed);
}

void FNetEndpoint::Receive(TArray<FNetBunch>& OutBunches)
{
	if (!Transport)
	{
		return;
	}
	TArray<TArray<uint8>> Packets;
	Transport->Receive(End, Packets);
	for (const TArray<uint8>& Packet : Packets)
	{
		ReceivePacket(Packet.GetData(), Packet.Num(), OutBunches);
	}
}

ENetError FNetEndpoint::ReceivePacket(const uint8* Data, int64 Num, TArray<FNetBunch>& OutBunches)
{
	const ENetError Error = DecodeNetPacket(Data, Num, Decoded);
	if (Error != ENetError::None)
	{
		++Stats.PacketsDropped;
		Errors.Add(Error);
		return Error;
	}
	++Stats.PacketsReceived;
	Stats.BytesReceived += static_cast<uint64>(Num);
	// The packet number feeds only this counter: a late or repeated packet is still processed
	// below.
	if (Decoded.Sequence <= HighestPacketReceived)
	{
		++Stats.PacketsOutOfOrder;
	}
	else
	{
		HighestPacketReceived = Decoded.Sequence;
	}

	for (FNetBunch& Bunch : Decoded.Bunches)
	{
		if (!Bunch.IsReliable())
		{
			++Stats.BunchesReceived;
			OutBunches.Add(MoveTemp(Bunch));
			continue;
		}
		const uint64 Sequence = Bunch.ReliableSequence;
		if (Sequence < NextReliableExpected || Held.Contains(Sequence))
		{
			++Stats.DuplicatesDropped;
			continue;
		}
		if (Sequence > NextReliableExpected)
		{
			if (Held.Num() >= NetMaxHeldReliableBunches)
			{
				Errors.Add(ENetError::ReliableOverflow);
			}
			else
			{
				Held.Add(Sequence, MoveTemp(Bunch));
			}
			continue;
		}
		++Stats.BunchesReceived;
		OutBunches.Add(MoveTemp(Bunch));
		++NextReliableExpected;
		// With 5 expected and 6, 7 and 9 held, the arrival of 5 delivers 5, 6 and 7 and leaves 9
		// waiting for 8. The bunch is moved out before Remove, which ends the life of what Next
		// points to.
		while (FNetBunch* Next = Held.Find(NextReliableExpected))
		{
			++Stats.BunchesReceived;
			OutBunches.Add(MoveTemp(*Next));
			Held.Remove(NextReliableExpected);
			++NextReliableExpected;
		}
	}
	Decoded.Bunches.Reset();
	return ENetError::None;
}
