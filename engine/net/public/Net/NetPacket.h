// The packet format (version 1). Value encodings are those of Net/NetSerialization.h.
//
// Packet
//   magic        2 bytes, 'V' 'N'
//   version      byte, NetPacketVersion
//   sequence     packed uint: number of the packet in its direction of the connection, from 1
//   reliable     packed uint: reliable sequence of the packet's first reliable bunch (the next
//                one to come when the packet has none); the others follow it one by one, so a
//                packet's reliable bunches are numbered without spending bytes on each
//   count        packed uint: number of bunches
//   size         packed uint: bytes of bunches that follow; exactly what remains of the packet
//   bunches      count times Bunch
// A whole packet is at most NetMaxPacketBytes.
//
// Bunch
//   type         byte, ENetBunchType
//   size         packed uint: bytes of the body
//   body         by type, read to its last byte:
//
//   ActorOpen (reliable): a replicated actor appears on the receiver
//     net id       packed uint, not 0
//     flags        byte: bit 0 stably named (the receiver has the actor already, from its own
//                  level, and finds it by name instead of spawning one)
//     class        string, not empty: path of the actor's class
//     name         name: the actor's name on the sender
//     owner        packed uint: net id of the actor's owner, 0 for none
//     role         byte: the receiver's role for the actor, 1 simulated or 2 autonomous proxy
//     location     vector: where the actor is when it opens
//     rotation     rotator
//   ActorClose (reliable): the actor is gone
//     net id       packed uint, not 0
//   PropertyUpdate (reliable): changed properties of an actor or of one of its sub-objects
//     net id       packed uint, not 0
//     sub-object   packed uint: 0 the actor itself, k > 0 its k-th replicated sub-object
//     properties   the rest of the body, for the receiver's rep layout of that object
//                  (see Net/RepLayout.h): pairs of (packed handle delta, value), then 0
//   RemoteCall: a call of a remote function
//     net id       packed uint, not 0
//     sub-object   packed uint, as for PropertyUpdate
//     function     name, not None
//     flags        byte: bit 0 reliable
//     parameters   the rest of the body, for the function's parameter layout
//   ActorOwner (reliable): the actor's owner or the receiver's role for it changed
//     net id, owner, role   as in ActorOpen
//
// The decoder checks every field; a packet with any problem is dropped whole. Whether a net id,
// class, sub-object or function exists is for the caller to find out.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Net/NetErrors.h"
#include "UObject/NameTypes.h"

class FNetWriter;
class FNetReader;

inline constexpr uint8 NetPacketMagic0 = 'V';
inline constexpr uint8 NetPacketMagic1 = 'N';
inline constexpr uint8 NetPacketVersion = 1;
inline constexpr int32 NetMaxPacketBytes = 64 * 1024;
// Room for the packet header and one bunch's framing, so that any body up to NetMaxBunchBytes fits
// into an empty packet.
inline constexpr int32 NetMaxPacketHeaderBytes = 2 + 1 + 10 + 10 + 5 + 5;
inline constexpr int32 NetMaxBunchBytes = NetMaxPacketBytes - NetMaxPacketHeaderBytes - 1 - 5;
// Longest class path an actor open may carry.
inline constexpr int32 NetMaxClassPathBytes = 1024;

enum class ENetBunchType : uint8
{
	None = 0,
	ActorOpen = 1,
	ActorClose = 2,
	PropertyUpdate = 3,
	RemoteCall = 4,
	ActorOwner = 5,
};

const TCHAR* LexToString(ENetBunchType Type);

namespace ENetActorOpenFlags
{
enum Type : uint8
{
	StablyNamed = 1 << 0,
};
}

namespace ENetRemoteCallFlags
{
enum Type : uint8
{
	Reliable = 1 << 0,
};
}

// One bunch, decoded or to be sent. Only the fields of its type are meaningful.
struct FNetBunch
{
	ENetBunchType Type = ENetBunchType::None;
	// RemoteCall only; every other bunch is reliable.
	bool bReliableCall = false;
	// Filled in on receipt for reliable bunches.
	uint64 ReliableSequence = 0;

	uint32 NetId = 0;
	uint32 SubObjectIndex = 0;
	// ActorOpen
	uint8 OpenFlags = 0;
	FString ClassPath;
	FName ObjectName;
	FVector Location;
	FRotator Rotation;
	// ActorOpen, ActorOwner
	uint32 OwnerNetId = 0;
	uint8 Role = 0;
	// RemoteCall
	FName FunctionName;
	// PropertyUpdate: the property block. RemoteCall: the parameters.
	TArray<uint8> Payload;

	bool IsReliable() const { return Type != ENetBunchType::RemoteCall || bReliableCall; }

	static FNetBunch ActorOpen(uint32 NetId, const FString& ClassPath, FName ObjectName, uint32 OwnerNetId, uint8 Role, uint8 Flags = 0,
		const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator);
	static FNetBunch ActorClose(uint32 NetId);
	static FNetBunch ActorOwner(uint32 NetId, uint32 OwnerNetId, uint8 Role);
	static FNetBunch PropertyUpdate(uint32 NetId, uint32 SubObjectIndex, TArray<uint8> Properties);
	static FNetBunch RemoteCall(uint32 NetId, uint32 SubObjectIndex, FName FunctionName, bool bReliable, TArray<uint8> Parameters);
};

struct FNetPacket
{
	uint64 Sequence = 0;
	uint64 FirstReliableSequence = 0;
	TArray<FNetBunch> Bunches;
};

// Writes the body of a bunch (without its type and size) as the format lays it out. A value the
// format cannot carry (an empty class path, a string over its limit) sets the writer's error.
void EncodeNetBunchBody(const FNetBunch& Bunch, FNetWriter& Writer);

// Reads a body of the given type; the reader must cover exactly the body. On failure returns the
// error and leaves Out partly filled.
ENetError DecodeNetBunchBody(ENetBunchType Type, FNetReader& Body, FNetBunch& Out);

// A whole packet from bunches. The reliable bunches are numbered from Packet.FirstReliableSequence,
// whatever their ReliableSequence says. False (Out emptied) when the packet would exceed
// NetMaxPacketBytes or a bunch cannot be encoded.
bool EncodeNetPacket(const FNetPacket& Packet, TArray<uint8>& Out);

// Checks and decodes one packet. On any problem returns its error, and Out holds no bunches.
ENetError DecodeNetPacket(const uint8* Data, int64 Num, FNetPacket& Out);

// Helpers for those who build packets bunch by bunch (FNetEndpoint).
namespace UE::Net::Private
{
void WritePacketHeader(FNetWriter& Writer, uint64 Sequence, uint64 FirstReliableSequence, int32 BunchCount, int32 PayloadBytes);
// Type, size, body.
void WriteBunchFrame(FNetWriter& Writer, ENetBunchType Type, const uint8* Body, int32 BodyBytes);
// Bytes that WriteBunchFrame adds for a body of that size.
int32 BunchFrameBytes(int32 BodyBytes);
int32 PacketHeaderBytes(uint64 Sequence, uint64 FirstReliableSequence, int32 BunchCount, int32 PayloadBytes);
}
