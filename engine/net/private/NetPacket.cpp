/*
 * Defines the byte layout of packets and of the bunches in them, in both directions. A packet is a
 * header followed by frames, each holding a type byte, a packed body length and the body. Encoding
 * checks each bunch and builds the payload first, because the header states its size; decoding
 * checks the header, then gives each body to its own reader and numbers the reliable bunches. The
 * encode and decode switches must list the same fields in the same order, and both refuse the same
 * bad values.
 */
#include "Net/NetPacket.h"

#include "Net/NetSerialization.h"

namespace
{
// Counts the bytes WritePackedUInt64 will produce at seven bits per byte: 127 takes 1, 128 takes
// 2, and the largest 64-bit value takes 10. The two must agree, or the size checks go wrong.
int32 PackedBytes(uint64 Value)
{
	int32 Count = 1;
	while (Value >= 0x80)
	{
		Value >>= 7;
		++Count;
	}
	return Count;
}

bool IsValidRole(uint8 Role)
{
	// ROLE_SimulatedProxy or ROLE_AutonomousProxy: the receiver never has authority.
	return Role == 1 || Role == 2;
}

// Reads a net id that must not be 0.
uint32 ReadNetId(FNetReader& Reader)
{
	const uint32 NetId = Reader.ReadPackedUInt32();
	// A failed read also returns 0, so the error is tested first and Malformed is set only for a 0
	// that was really read.
	if (!Reader.IsError() && NetId == 0)
	{
		Reader.SetError(ENetError::Malformed);
	}
	return NetId;
}

// Takes everything up to the end of the body, so it must be the last field read. The payload has
// no length of its own; the frame's body length bounds it.
void ReadRest(FNetReader& Reader, TArray<uint8>& Out)
{
	const int64 Left = Reader.GetBytesLeft();
	Out.Reset();
	if (const uint8* Bytes = Reader.ReadView(Left); Bytes && Left > 0)
	{
		Out.Append(Bytes, static_cast<int32>(Left));
	}
}
}

const TCHAR* LexToString(ENetBunchType Type)
{
	switch (Type)
	{
	case ENetBunchType::None: return TEXT("None");
	case ENetBunchType::ActorOpen: return TEXT("ActorOpen");
	case ENetBunchType::ActorClose: return TEXT("ActorClose");
	case ENetBunchType::PropertyUpdate: return TEXT("PropertyUpdate");
	case ENetBunchType::RemoteCall: return TEXT("RemoteCall");
	case ENetBunchType::ActorOwner: return TEXT("ActorOwner");
	}
	return TEXT("Unknown");
}

// The factories only fill in fields and check nothing; bad values are refused when
// EncodeNetBunchBody runs. ReliableSequence is not set here either, as DecodeNetPacket assigns it
// on arrival.
FNetBunch FNetBunch::ActorOpen(uint32 NetId, const FString& ClassPath, FName ObjectName, uint32 OwnerNetId, uint8 Role, uint8 Flags,
	const FVector& Location, const FRotator& Rotation)
{
	FNetBunch Bunch;
	Bunch.Type = ENetBunchType::ActorOpen;
	Bunch.NetId = NetId;
	Bunch.OpenFlags = Flags;
	Bunch.ClassPath = ClassPath;
	Bunch.ObjectName = ObjectName;
	Bunch.OwnerNetId = OwnerNetId;
	Bunch.Role = Role;
	Bunch.Location = Location;
	Bunch.Rotation = Rotation;
	return Bunch;
}

FNetBunch FNetBunch::ActorClose(uint32 NetId)
{
	FNetBunch Bunch;
	Bunch.Type = ENetBunchType::ActorClose;
	Bunch.NetId = NetId;
	return Bunch;
}

FNetBunch FNetBunch::ActorOwner(uint32 NetId, uint32 OwnerNetId, uint8 Role)
{
	FNetBunch Bunch;
	Bunch.Type = ENetBunchType::ActorOwner;
	Bunch.NetId = NetId;
	Bunch.OwnerNetId = OwnerNetId;
	Bunch.Role = Role;
	return Bunch;
}

FNetBunch FNetBunch::PropertyUpdate(uint32 NetId, uint32 SubObjectIndex, TArray<uint8> Properties)
{
	FNetBunch Bunch;
	Bunch.Type = ENetBunchType::PropertyUpdate;
	Bunch.NetId = NetId;
	Bunch.SubObjectIndex = SubObjectIndex;
	Bunch.Payload = MoveTemp(Properties);
	return Bunch;
}

FNetBunch FNetBunch::RemoteCall(uint32 NetId, uint32 SubObjectIndex, FName FunctionName, bool bReliable, TArray<uint8> Parameters)
{
	FNetBunch Bunch;
	Bunch.Type = ENetBunchType::RemoteCall;
	Bunch.NetId = NetId;
	Bunch.SubObjectIndex = SubObjectIndex;
	Bunch.FunctionName = FunctionName;
	Bunch.bReliableCall = bReliable;
	Bunch.Payload = MoveTemp(Parameters);
	return Bunch;
}

// Writes the body alone; the type travels in the frame. A refused bunch is reported through the
// writer's error flag, so callers must test IsError before they use the bytes.
void EncodeNetBunchBody(const FNetBunch& Bunch, FNetWriter& Writer)
{
	if (Bunch.NetId == 0)
	{
		Writer.SetError();
		return;
	}
	switch (Bunch.Type)
	{
	case ENetBunchType::ActorOpen:
		// Any flag bit other than StablyNamed is refused, which is the same test the decoder
		// makes.
		if (Bunch.ClassPath.IsEmpty() || !IsValidRole(Bunch.Role) || (Bunch.OpenFlags & ~ENetActorOpenFlags::StablyNamed) != 0)
		{
			Writer.SetError();
			return;
		}
		Writer.WritePackedUInt32(Bunch.NetId);
		Writer.WriteByte(Bunch.OpenFlags);
		Writer.WriteString(Bunch.ClassPath, NetMaxClassPathBytes);
		Writer.WriteName(Bunch.ObjectName);
		Writer.WritePackedUInt32(Bunch.OwnerNetId);
		Writer.WriteByte(Bunch.Role);
		Writer.WriteVector(Bunch.Location);
		Writer.WriteRotator(Bunch.Rotation);
		return;
	case ENetBunchType::ActorClose:
		Writer.WritePackedUInt32(Bunch.NetId);
		return;
	case ENetBunchType::ActorOwner:
		if (!IsValidRole(Bunch.Role))
		{
			Writer.SetError();
			return;
		}
		Writer.WritePackedUInt32(Bunch.NetId);
		Writer.WritePackedUInt32(Bunch.OwnerNetId);
		Writer.WriteByte(Bunch.Role);
		return;
	case ENetBunchType::PropertyUpdate:
		Writer.WritePackedUInt32(Bunch.NetId);
		Writer.WritePackedUInt32(Bunch.SubObjectIndex);
		// Written without a length, as ReadRest takes the remainder of the body on the other side.
		Writer.WriteRaw(Bunch.Payload.GetData(), Bunch.Payload.Num());
		return;
	case ENetBunchType::RemoteCall:
		if (Bunch.FunctionName.IsNone())
		{
			Writer.SetError();
			return;
		}
		Writer.WritePackedUInt32(Bunch.NetId);
		Writer.WritePackedUInt32(Bunch.SubObjectIndex);
		Writer.WriteName(Bunch.FunctionName);
		Writer.WriteByte(Bunch.bReliableCall ? ENetRemoteCallFlags::Reliable : 0);
		Writer.WriteRaw(Bunch.Payload.GetData(), Bunch.Payload.Num());
		return;
	case ENetBunchType::None:
		break;
	}
	Writer.SetError();
}

// Fields are read straight through, and the reader's error is looked at once at the end. The tests
// in between check IsError first, so that a zero from a failed read is not judged as a real value.
ENetError DecodeNetBunchBody(ENetBunchType Type, FNetReader& Body, FNetBunch& Out)
{
	Out.Type = Type;
	switch (Type)
	{
	case ENetBunchType::ActorOpen:
	{
		Out.NetId = ReadNetId(Body);
		Out.OpenFlags = Body.ReadByte();
		if (!Body.IsError() && (Out.OpenFlags & ~ENetActorOpenFlags::StablyNamed) != 0)
		{
			Body.SetError(ENetError::Malformed);
		}
		Out.ClassPath = Body.ReadString(NetMaxClassPathBytes);
		if (!Body.IsError() && Out.ClassPath.IsEmpty())
		{
			Body.SetError(ENetError::Malformed);
		}
		Out.ObjectName = Body.ReadName();
		Out.OwnerNetId = Body.ReadPackedUInt32();
		Out.Role = Body.ReadByte();
		if (!Body.IsError() && !IsValidRole(Out.Role))
		{
			Body.SetError(ENetError::Malformed);
		}
		Out.Location = Body.ReadVector();
		Out.Rotation = Body.ReadRotator();
		break;
	}
	case ENetBunchType::ActorClose:
		Out.NetId = ReadNetId(Body);
		break;
	case ENetBunchType::ActorOwner:
		Out.NetId = ReadNetId(Body);
		Out.OwnerNetId = Body.ReadPackedUInt32();
		Out.Role = Body.ReadByte();
		if (!Body.IsError() && !IsValidRole(Out.Role))
		{
			Body.SetError(ENetError::Malformed);
		}
		break;
	case ENetBunchType::PropertyUpdate:
		Out.NetId = ReadNetId(Body);
		Out.SubObjectIndex = Body.ReadPackedUInt32();
		if (!Body.IsError())
		{
			ReadRest(Body, Out.Payload);
		}
		break;
	case ENetBunchType::RemoteCall:
	{
		Out.NetId = ReadNetId(Body);
		Out.SubObjectIndex = Body.ReadPackedUInt32();
		Out.FunctionName = Body.ReadName();
		if (!Body.IsError() && Out.FunctionName.IsNone())
		{
			Body.SetError(ENetError::Malformed);
		}
		const uint8 Flags = Body.ReadByte();
		if (!Body.IsError() && (Flags & ~ENetRemoteCallFlags::Reliable) != 0)
		{
			Body.SetError(ENetError::Malformed);
		}
		Out.bReliableCall = (Flags & ENetRemoteCallFlags::Reliable) != 0;
		if (!Body.IsError())
		{
			ReadRest(Body, Out.Payload);
		}
		break;
	}
	// Type may be a cast of any byte from the wire, so values without a case, and None, are
	// refused here.
	default:
		return ENetError::Malformed;
	}
	if (Body.IsError())
	{
		return Body.GetError();
	}
	// Surplus bytes after the last field make the body malformed. Types that end in ReadRest have
	// none left over.
	return Body.AtEnd() ? ENetError::None : ENetError::Malformed;
}

namespace UE::Net::Private
{
// Three fixed bytes, then four packed numbers. PacketHeaderBytes repeats this layout in its sum,
// so change both together.
void WritePacketHeader(FNetWriter& Writer, uint64 Sequence, uint64 FirstReliableSequence, int32 BunchCount, int32 PayloadBytes)
{
	Writer.WriteByte(NetPacketMagic0);
	Writer.WriteByte(NetPacketMagic1);
	Writer.WriteByte(NetPacketVersion);
	Writer.WritePackedUInt64(Sequence);
	Writer.WritePackedUInt64(FirstReliableSequence);
	Writer.WritePackedUInt32(static_cast<uint32>(BunchCount));
	Writer.WritePackedUInt32(static_cast<uint32>(PayloadBytes));
}

void WriteBunchFrame(FNetWriter& Writer, ENetBunchType Type, const uint8* Body, int32 BodyBytes)
{
	Writer.WriteByte(static_cast<uint8>(Type));
	Writer.WritePackedUInt32(static_cast<uint32>(BodyBytes));
	Writer.WriteRaw(Body, BodyBytes);
}

// One type byte plus the packed length: a body of 100 bytes needs 2, one of 200 bytes needs 3.
int32 BunchFrameBytes(int32 BodyBytes)
{
	return 1 + PackedBytes(static_cast<uint64>(BodyBytes));
}

int32 PacketHeaderBytes(uint64 Sequence, uint64 FirstReliableSequence, int32 BunchCount, int32 PayloadBytes)
{
	// For sequence 300, first reliable 5, 2 bunches and 200 payload bytes this is 3 + 2 + 1 + 1 +
	// 2 = 9.
	return 3 + PackedBytes(Sequence) + PackedBytes(FirstReliableSequence) + PackedBytes(static_cast<uint64>(BunchCount)) +
		PackedBytes(static_cast<uint64>(PayloadBytes));
}
}

// Out is emptied first and filled only at the end, so it stays empty when false is returned. The
// ReliableSequence of the single bunches is not written; the receiver derives it from
// FirstReliableSequence and the order of the bunches.
bool EncodeNetPacket(const FNetPacket& Packet, TArray<uint8>& Out)
{
	using namespace UE::Net::Private;
	Out.Reset();
	FNetWriter Payload;
	FNetWriter Body;
	for (const FNetBunch& Bunch : Packet.Bunches)
	{
		Body.Reset();
		EncodeNetBunchBody(Bunch, Body);
		if (Body.IsError() || Body.Num() > NetMaxBunchBytes)
		{
			return false;
		}
		WriteBunchFrame(Payload, Bunch.Type, Body.GetData(), Body.Num());
	}
	const int32 BunchCount = Packet.Bunches.Num();
	// Uses the exact header size, unlike FNetEndpoint::AddBunchToPacket, which reserves the
	// maximum.
	if (PacketHeaderBytes(Packet.Sequence, Packet.FirstReliableSequence, BunchCount, Payload.Num()) + Payload.Num() > NetMaxPacketBytes)
	{
		return false;
	}
	FNetWriter Whole(Payload.Num() + NetMaxPacketHeaderBytes);
	WritePacketHeader(Whole, Packet.Sequence, Packet.FirstReliableSequence, BunchCount, Payload.Num());
	Whole.WriteRaw(Payload.GetData(), Payload.Num());
	Out = MoveTemp(Whole.GetBuffer());
	return true;
}

// Either every bunch decodes or Out.Bunches comes back empty, so a caller never sees part of a bad
// packet.
ENetError DecodeNetPacket(const uint8* Data, int64 Num, FNetPacket& Out)
{
	Out.Sequence = 0;
	Out.FirstReliableSequence = 0;
	Out.Bunches.Reset();
	if (Num > NetMaxPacketBytes)
	{
		return ENetError::Oversized;
	}

	FNetReader Reader(Data, Num);
	const uint8 Magic0 = Reader.ReadByte();
	const uint8 Magic1 = Reader.ReadByte();
	if (Reader.IsError())
	{
		return Reader.GetError();
	}
	if (Magic0 != NetPacketMagic0 || Magic1 != NetPacketMagic1)
	{
		return ENetError::Malformed;
	}
	const uint8 Version = Reader.ReadByte();
	if (Reader.IsError())
	{
		return Reader.GetError();
	}
	// Tested before the remaining header is read, since another version could lay it out
	// differently.
	if (Version != NetPacketVersion)
	{
		return ENetError::BadVersion;
	}
	Out.Sequence = Reader.ReadPackedUInt64();
	Out.FirstReliableSequence = Reader.ReadPackedUInt64();
	const uint32 BunchCount = Reader.ReadPackedUInt32();
	const uint32 PayloadBytes = Reader.ReadPackedUInt32();
	if (Reader.IsError())
	{
		return Reader.GetError();
	}
	// The stated payload must be exactly what is left: fewer bytes present means Truncated, more
	// means Malformed. The comparison is in 64 bits, so a large length cannot turn negative.
	if (static_cast<int64>(PayloadBytes) > Reader.GetBytesLeft())
	{
		return ENetError::Truncated;
	}
	if (static_cast<int64>(PayloadBytes) < Reader.GetBytesLeft())
	{
		return ENetError::Malformed;
	}
	// Every bunch takes at least two bytes, so a larger count cannot be honest.
	if (BunchCount > PayloadBytes / 2)
	{
		return ENetError::Malformed;
	}

	// The test above caps this reservation: 10 payload bytes allow at most 5 bunches.
	Out.Bunches.Reserve(static_cast<int32>(BunchCount));
	uint64 NextReliable = Out.FirstReliableSequence;
	ENetError Error = ENetError::None;
	for (uint32 Index = 0; Index < BunchCount && Error == ENetError::None; ++Index)
	{
		const uint8 TypeByte = Reader.ReadByte();
		const uint32 BodyBytes = Reader.ReadPackedUInt32();
		if (Reader.IsError())
		{
			// The packet's own size said these bytes were there.
			Error = ENetError::Malformed;
			break;
		}
		if (static_cast<int64>(BodyBytes) > Reader.GetBytesLeft())
		{
			Error = ENetError::Malformed;
			break;
		}
		const uint8* BodyData = Reader.ReadView(BodyBytes);
		// The body gets a reader limited to its own bytes, so a bad field cannot run into the next
		// bunch.
		FNetReader Body(BodyData, BodyBytes);
		FNetBunch& Bunch = Out.Bunches.AddDefaulted_GetRef();
		Error = DecodeNetBunchBody(static_cast<ENetBunchType>(TypeByte), Body, Bunch);
		if (Error == ENetError::Truncated)
		{
			// The bunch's own size said the field was there.
			Error = ENetError::Malformed;
		}
		if (Error == ENetError::None && Bunch.IsReliable())
		{
			// Only reliable bunches take a number. With a first number of 7, the order reliable,
			// unreliable, reliable gives 7, none and 8.
			Bunch.ReliableSequence = NextReliable++;
		}
	}
	if (Error == ENetError::None && !Reader.AtEnd())
	{
		Error = ENetError::Malformed;
	}
	if (Error != ENetError::None)
	{
		Out.Bunches.Reset();
	}
	return Error;
}
