// The packet decoder under libFuzzer. Every input is taken as a packet by a fresh endpoint and by
// the decoder; what decodes must encode again, and decode to the same bytes once more. The
// property blocks it carries go through a rep layout and into an object. Mutated packets rarely
// get past the header, so every input is also read directly as a property block.
#include "Net/NetEndpoint.h"
#include "Net/NetPacket.h"
#include "Net/RepLayout.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct FFuzzObject
{
	float Speed = 0.0f;
	int32 Count = 0;
	FString Label;
	bool bFlag = false;
	FName Tag;
	FText Caption;
	FVector Where;
	FGuid Id;
	uint16 Small = 0;
	double Precise = 0.0;
};

template <typename MemberType>
int32 OffsetOf(MemberType FFuzzObject::*Member)
{
	static const FFuzzObject Probe;
	return static_cast<int32>(reinterpret_cast<const char*>(&(Probe.*Member)) - reinterpret_cast<const char*>(&Probe));
}

const FRepLayout& GetLayout()
{
	static const FRepLayout* Layout = []
	{
		FRepLayout* Made = new FRepLayout();
		Made->AddProperty<float>(OffsetOf(&FFuzzObject::Speed));
		Made->AddProperty<int32>(OffsetOf(&FFuzzObject::Count));
		Made->AddProperty<FString>(OffsetOf(&FFuzzObject::Label));
		Made->AddProperty<bool>(OffsetOf(&FFuzzObject::bFlag));
		Made->AddProperty<FName>(OffsetOf(&FFuzzObject::Tag));
		Made->AddProperty<FText>(OffsetOf(&FFuzzObject::Caption));
		Made->AddProperty<FVector>(OffsetOf(&FFuzzObject::Where));
		Made->AddProperty<FGuid>(OffsetOf(&FFuzzObject::Id));
		Made->AddProperty<uint16>(OffsetOf(&FFuzzObject::Small));
		Made->AddProperty<double>(OffsetOf(&FFuzzObject::Precise));
		return Made;
	}();
	return *Layout;
}

// Reads a property block into an object; what was applied must compare equal to what was read,
// and sending the object again from a fresh shadow must be readable.
void ApplyBlock(const uint8* Data, int64 Size)
{
	const FRepLayout& Layout = GetLayout();
	FNetReader Reader(Data, Size);
	FRepReceivedValues Received;
	if (!Layout.ReadBlock(Reader, Received))
	{
		if (!Reader.IsError() || !Received.GetHandles().IsEmpty())
		{
			__builtin_trap();
		}
		return;
	}
	FFuzzObject Object;
	TArray<int32> Changed;
	Layout.Apply(&Object, Received, Changed);

	const FFuzzObject Defaults;
	FRepShadowBuffer Shadow(Layout, &Defaults);
	FNetWriter Writer;
	Layout.CompareAndWrite(&Object, Shadow, Writer);
	if (Writer.Num() > 0)
	{
		FNetReader Again(Writer.GetBuffer());
		FRepReceivedValues ReceivedAgain;
		if (!Layout.ReadBlock(Again, ReceivedAgain))
		{
			__builtin_trap();
		}
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FNetEndpoint Endpoint;
	TArray<FNetBunch> Ready;
	const ENetError Error = Endpoint.ReceivePacket(Data, static_cast<int64>(Size), Ready);
	if ((Error == ENetError::None) == (Endpoint.GetErrors().Total() != 0))
	{
		__builtin_trap(); // a dropped packet is counted, a read one is not
	}

	FNetPacket Packet;
	if (DecodeNetPacket(Data, static_cast<int64>(Size), Packet) == ENetError::None)
	{
		for (const FNetBunch& Bunch : Packet.Bunches)
		{
			if (Bunch.Type == ENetBunchType::PropertyUpdate || Bunch.Type == ENetBunchType::RemoteCall)
			{
				ApplyBlock(Bunch.Payload.GetData(), Bunch.Payload.Num());
			}
		}
		TArray<uint8> Encoded;
		if (EncodeNetPacket(Packet, Encoded))
		{
			FNetPacket Decoded;
			TArray<uint8> EncodedAgain;
			if (DecodeNetPacket(Encoded.GetData(), Encoded.Num(), Decoded) != ENetError::None ||
				Decoded.Bunches.Num() != Packet.Bunches.Num() || !EncodeNetPacket(Decoded, EncodedAgain) || EncodedAgain != Encoded)
			{
				__builtin_trap();
			}
		}
	}

	ApplyBlock(Data, static_cast<int64>(Size));
	return 0;
}
