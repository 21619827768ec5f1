/*
 * Translates collision enums to and from their names and edits the per-channel response table. The
 * name tables are indexed by enum value, so their order must follow the enums. Enum-to-name calls
 * return an empty string for a value out of range; name-to-enum calls ignore case, accept the enum
 * prefix, and on failure return false with the output untouched. The container's setters return
 * whether any entry changed.
 */
#include "Physics/CollisionTypes.h"

#include "Math/UnrealMathUtility.h"
#include "Misc/CString.h"

namespace
{
// Indexed by channel.
constexpr const TCHAR* ChannelNames[ECC_MAX] = {
	TEXT("WorldStatic"), TEXT("WorldDynamic"), TEXT("Pawn"), TEXT("Visibility"), TEXT("Camera"), TEXT("PhysicsBody"),
	TEXT("Vehicle"), TEXT("Destructible"),
	TEXT("EngineTraceChannel1"), TEXT("EngineTraceChannel2"), TEXT("EngineTraceChannel3"), TEXT("EngineTraceChannel4"),
	TEXT("EngineTraceChannel5"), TEXT("EngineTraceChannel6"),
	TEXT("GameTraceChannel1"), TEXT("GameTraceChannel2"), TEXT("GameTraceChannel3"), TEXT("GameTraceChannel4"),
	TEXT("GameTraceChannel5"), TEXT("GameTraceChannel6"), TEXT("GameTraceChannel7"), TEXT("GameTraceChannel8"),
	TEXT("GameTraceChannel9"), TEXT("GameTraceChannel10"), TEXT("GameTraceChannel11"), TEXT("GameTraceChannel12"),
	TEXT("GameTraceChannel13"), TEXT("GameTraceChannel14"), TEXT("GameTraceChannel15"), TEXT("GameTraceChannel16"),
	TEXT("GameTraceChannel17"), TEXT("GameTraceChannel18"),
};

// Must list the channels in the same order as ChannelNames. The array size is fixed by ECC_MAX, so
// a forgotten entry still compiles: it shifts the names after it and leaves a null pointer at the
// end.
constexpr const TCHAR* ChannelEnumNames[ECC_MAX] = {
	TEXT("ECC_WorldStatic"), TEXT("ECC_WorldDynamic"), TEXT("ECC_Pawn"), TEXT("ECC_Visibility"), TEXT("ECC_Camera"),
	TEXT("ECC_PhysicsBody"), TEXT("ECC_Vehicle"), TEXT("ECC_Destructible"),
	TEXT("ECC_EngineTraceChannel1"), TEXT("ECC_EngineTraceChannel2"), TEXT("ECC_EngineTraceChannel3"),
	TEXT("ECC_EngineTraceChannel4"), TEXT("ECC_EngineTraceChannel5"), TEXT("ECC_EngineTraceChannel6"),
	TEXT("ECC_GameTraceChannel1"), TEXT("ECC_GameTraceChannel2"), TEXT("ECC_GameTraceChannel3"),
	TEXT("ECC_GameTraceChannel4"), TEXT("ECC_GameTraceChannel5"), TEXT("ECC_GameTraceChannel6"),
	TEXT("ECC_GameTraceChannel7"), TEXT("ECC_GameTraceChannel8"), TEXT("ECC_GameTraceChannel9"),
	TEXT("ECC_GameTraceChannel10"), TEXT("ECC_GameTraceChannel11"), TEXT("ECC_GameTraceChannel12"),
	TEXT("ECC_GameTraceChannel13"), TEXT("ECC_GameTraceChannel14"), TEXT("ECC_GameTraceChannel15"),
	TEXT("ECC_GameTraceChannel16"), TEXT("ECC_GameTraceChannel17"), TEXT("ECC_GameTraceChannel18"),
};

// The order Ignore, Overlap, Block also ranks the responses from weakest to strongest, which
// CreateMinContainer relies on.
constexpr const TCHAR* ResponseEnumNames[ECR_MAX] = {TEXT("ECR_Ignore"), TEXT("ECR_Overlap"), TEXT("ECR_Block")};
constexpr const TCHAR* ResponseShortNames[ECR_MAX] = {TEXT("Ignore"), TEXT("Overlap"), TEXT("Block")};

constexpr const TCHAR* CollisionEnabledNames[] = {TEXT("NoCollision"), TEXT("QueryOnly"), TEXT("PhysicsOnly"), TEXT("QueryAndPhysics")};
// Taken from the table itself, so the range check and the search below follow when a name is
// added.
constexpr int32 NumCollisionEnabled = sizeof(CollisionEnabledNames) / sizeof(CollisionEnabledNames[0]);

bool NameIs(const TCHAR* Name, const TCHAR* Candidate) { return FCString::Stricmp(Name, Candidate) == 0; }

// The name without a leading "Prefix", ignoring case.
const TCHAR* SkipPrefix(const TCHAR* Name, const TCHAR* Prefix)
{
	// "ECC_Pawn" with the prefix "ECC_" moves on four characters to "Pawn". The result points into
	// Name and lives no longer than it. One prefix is removed at most.
	const int32 PrefixLen = FCString::Strlen(Prefix);
	return FCString::Strnicmp(Name, Prefix, PrefixLen) == 0 ? Name + PrefixLen : Name;
}
}

namespace CollisionChannels
{
const TCHAR* GetChannelName(ECollisionChannel Channel)
{
	return IsValidChannel(Channel) ? ChannelNames[Channel] : TEXT("");
}

const TCHAR* GetChannelEnumName(ECollisionChannel Channel)
{
	return IsValidChannel(Channel) ? ChannelEnumNames[Channel] : TEXT("");
}

const TCHAR* GetResponseEnumName(ECollisionResponse Response)
{
	return IsValidResponse(Response) ? ResponseEnumNames[Response] : TEXT("");
}

const TCHAR* GetCollisionEnabledName(ECollisionEnabled::Type Enabled)
{
	const int32 Value = static_cast<int32>(Enabled);
	// Both ends are tested because a cast can put any integer into the enum; 4 or -1 gives the
	// empty string instead of a read outside the table.
	return Value >= 0 && Value < NumCollisionEnabled ? CollisionEnabledNames[Value] : TEXT("");
}

bool FindChannelByName(const TCHAR* Name, ECollisionChannel& OutChannel)
{
	if (!Name)
	{
		return false;
	}
	// The prefix is stripped first, so one search through the short names serves both spellings:
	// "Pawn" and "ecc_pawn" find the same index.
	const TCHAR* Short = SkipPrefix(Name, TEXT("ECC_"));
	for (int32 Index = 0; Index < ECC_MAX; ++Index)
	{
		if (NameIs(Short, ChannelNames[Index]))
		{
			OutChannel = static_cast<ECollisionChannel>(Index);
			return true;
		}
	}
	return false;
}

bool FindResponseByName(const TCHAR* Name, ECollisionResponse& OutResponse)
{
	if (!Name)
	{
		return false;
	}
	// With the prefix gone, "ECR_Block" and "block" both match entry 2 of the short names.
	const TCHAR* Short = SkipPrefix(Name, TEXT("ECR_"));
	for (int32 Index = 0; Index < ECR_MAX; ++Index)
	{
		if (NameIs(Short, ResponseShortNames[Index]))
		{
			OutResponse = static_cast<ECollisionResponse>(Index);
			return true;
		}
	}
	return false;
}

bool FindCollisionEnabledByName(const TCHAR* Name, ECollisionEnabled::Type& OutEnabled)
{
	if (!Name)
	{
		return false;
	}
	// The prefix here includes the scope colons, so "ECollisionEnabled::QueryOnly" becomes
	// "QueryOnly" and gives index 1.
	const TCHAR* Short = SkipPrefix(Name, TEXT("ECollisionEnabled::"));
	for (int32 Index = 0; Index < NumCollisionEnabled; ++Index)
	{
		if (NameIs(Short, CollisionEnabledNames[Index]))
		{
			OutEnabled = static_cast<ECollisionEnabled::Type>(Index);
			return true;
		}
	}
	return false;
}
}

// False means either an invalid argument or a response that was already set; callers cannot tell
// the two apart.
bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// The channel check must come before the comparison, since it keeps the index into EnumArray
	// within range.
	if (!CollisionChannels::IsValidChannel(Channel) || !CollisionChannels::IsValidResponse(NewResponse) || EnumArray[Channel] == NewResponse)
	{
		return false;
	}
	EnumArray[Channel] = static_cast<uint8>(NewResponse);
	return true;
}

bool FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	if (!CollisionChannels::IsValidResponse(NewResponse))
	{
		return false;
	}
	bool bChanged = false;
	for (uint8& Entry : EnumArray)
	{
		// Compare before overwriting, or no change would ever be seen. The |= keeps an earlier
		// change when later entries already match.
		bChanged |= Entry != NewResponse;
		Entry = static_cast<uint8>(NewResponse);
	}
	return bChanged;
}

bool FCollisionResponseContainer::ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse)
{
	// Equal responses return early, as the loop would otherwise report a change after rewriting
	// entries with their own value.
	if (!CollisionChannels::IsValidResponse(OldResponse) || !CollisionChannels::IsValidResponse(NewResponse) || OldResponse == NewResponse)
	{
		return false;
	}
	bool bChanged = false;
	for (uint8& Entry : EnumArray)
	{
		if (Entry == OldResponse)
		{
			Entry = static_cast<uint8>(NewResponse);
			bChanged = true;
		}
	}
	return bChanged;
}

// Takes the weaker response for each channel, so both sides must agree to block: Block with
// Overlap gives Overlap, and anything with Ignore gives Ignore.
FCollisionResponseContainer FCollisionResponseContainer::CreateMinContainer(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B)
{
	FCollisionResponseContainer Result;
	// 32 is the number of names listed in ChannelNames; a change to the channel count has to be
	// carried over here.
	for (int32 Index = 0; Index < 32; ++Index)
	{
		Result.EnumArray[Index] = FMath::Min(A.EnumArray[Index], B.EnumArray[Index]);
	}
	return Result;
}

const FCollisionResponseContainer& FCollisionResponseContainer::GetDefaultResponseContainer()
{
	// Built at compile time and static, so the returned reference stays valid for the whole run
	// and each call gives the same object.
	static constexpr FCollisionResponseContainer Default;
	return Default;
}
