// Helpers for building packets, well-formed or not, in the net tests.
#pragma once

#include "Net/NetPacket.h"
#include "Net/NetSerialization.h"

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// Readable names in assertion messages.
inline void PrintTo(ENetError Error, std::ostream* Out)
{
	for (const TCHAR* Char = LexToString(Error); *Char; ++Char)
	{
		*Out << static_cast<char>(*Char);
	}
}

namespace NetTest
{
// A packet with one bunch of every type, two of them unreliable calls.
inline FNetPacket MakeSamplePacket()
{
	FNetPacket Packet;
	Packet.Sequence = 7;
	Packet.FirstReliableSequence = 40;
	Packet.Bunches.Add(FNetBunch::ActorOpen(5, TEXT("/Script/Engine.Actor"), FName(TEXT("Actor_5")), 2, 2, ENetActorOpenFlags::StablyNamed,
		FVector(1.0f, 2.0f, 3.0f), FRotator(0.0f, 90.0f, 0.0f)));
	Packet.Bunches.Add(FNetBunch::RemoteCall(5, 0, FName(TEXT("ClientHello")), false, TArray<uint8>({9, 8, 7})));
	Packet.Bunches.Add(FNetBunch::PropertyUpdate(5, 1, TArray<uint8>({1, 0x00, 0x00, 0x80, 0x3f, 0})));
	Packet.Bunches.Add(FNetBunch::RemoteCall(5, 2, FName(TEXT("ServerMove")), true, TArray<uint8>()));
	Packet.Bunches.Add(FNetBunch::ActorOwner(5, 0, 1));
	Packet.Bunches.Add(FNetBunch::RemoteCall(300, 0, FName(TEXT("MulticastPing")), false, TArray<uint8>({1})));
	Packet.Bunches.Add(FNetBunch::ActorClose(5));
	return Packet;
}

inline TArray<uint8> Encode(const FNetPacket& Packet)
{
	TArray<uint8> Bytes;
	EncodeNetPacket(Packet, Bytes);
	return Bytes;
}

// A body written field by field.
inline TArray<uint8> Body(const std::function<void(FNetWriter&)>& Write)
{
	FNetWriter Writer;
	Write(Writer);
	return Writer.GetBuffer();
}

// A packet around raw bunch bodies, with a correct header unless the test spoils it afterwards.
inline TArray<uint8> RawPacket(const std::vector<std::pair<uint8, TArray<uint8>>>& Bunches, uint64 Sequence = 1, uint64 FirstReliable = 1)
{
	using namespace UE::Net::Private;
	FNetWriter Payload;
	for (const auto& [Type, BodyBytes] : Bunches)
	{
		WriteBunchFrame(Payload, static_cast<ENetBunchType>(Type), BodyBytes.GetData(), BodyBytes.Num());
	}
	FNetWriter Packet;
	WritePacketHeader(Packet, Sequence, FirstReliable, static_cast<int32>(Bunches.size()), Payload.Num());
	Packet.WriteRaw(Payload.GetData(), Payload.Num());
	return Packet.GetBuffer();
}

inline TArray<uint8> CloseBody(uint32 NetId)
{
	return Body([NetId](FNetWriter& W) { W.WritePackedUInt32(NetId); });
}
}
