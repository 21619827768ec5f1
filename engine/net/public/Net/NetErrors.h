// What can be wrong with data that arrives from the network, and counters of each kind. Bad
// input is never fatal: the packet or bunch is dropped, its error counted, and the world goes on.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

enum class ENetError : uint8
{
	None,
	// The data ends inside a field, or before the length its header announces.
	Truncated,
	// A packet, string, blob or count beyond its limit.
	Oversized,
	// Another version of the packet format.
	BadVersion,
	// A value no encoder writes: wrong magic, unknown bunch type, overlong varint, bool other than
	// 0 or 1, invalid UTF-8, unknown flag bits, bytes left over, a property handle out of order.
	Malformed,
	// A bunch names a net id the receiver does not know.
	UnknownNetId,
	// A bunch names a sub-object index the actor does not have.
	UnknownSubObject,
	// An actor open names a class the receiver cannot find or spawn.
	UnknownClass,
	// A remote call names a function the target does not have, or one that is not remote.
	UnknownFunction,
	// A server call from a connection that does not own the actor.
	NotOwner,
	// Too many reliable bunches waiting for an earlier one that has not arrived.
	ReliableOverflow,

	Count
};

const TCHAR* LexToString(ENetError Error);

// One counter per error kind.
class FNetErrorCounters
{
public:
	void Add(ENetError Error)
	{
		if (Error != ENetError::None && Error < ENetError::Count)
		{
			++Counts[static_cast<int32>(Error)];
		}
	}
	int32 Get(ENetError Error) const { return Error < ENetError::Count ? Counts[static_cast<int32>(Error)] : 0; }
	int32 Total() const;
	// Adds Other's counts to these.
	void Append(const FNetErrorCounters& Other);
	void Reset();
	// "Truncated=2 UnknownNetId=1", or "none".
	FString ToString() const;

private:
	int32 Counts[static_cast<int32>(ENetError::Count)] = {};
};
