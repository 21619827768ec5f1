/*
 * Gives network errors their names and keeps one counter per error in Counts, indexed by the
 * enum's number. A new error therefore needs a place before Count and a name in the switch.
 */
#include "Net/NetErrors.h"

const TCHAR* LexToString(ENetError Error)
{
	switch (Error)
	{
	case ENetError::None: return TEXT("None");
	case ENetError::Truncated: return TEXT("Truncated");
	case ENetError::Oversized: return TEXT("Oversized");
	case ENetError::BadVersion: return TEXT("BadVersion");
	case ENetError::Malformed: return TEXT("Malformed");
	case ENetError::UnknownNetId: return TEXT("UnknownNetId");
	case ENetError::UnknownSubObject: return TEXT("UnknownSubObject");
	case ENetError::UnknownClass: return TEXT("UnknownClass");
	case ENetError::UnknownFunction: return TEXT("UnknownFunction");
	case ENetError::NotOwner: return TEXT("NotOwner");
	case ENetError::ReliableOverflow: return TEXT("ReliableOverflow");
	// Count itself and values outside the enum both end up as Unknown.
	case ENetError::Count: break;
	}
	return TEXT("Unknown");
}

int32 FNetErrorCounters::Total() const
{
	int32 Sum = 0;
	for (const int32 Count : Counts)
	{
		Sum += Count;
	}
	return Sum;
}

void FNetErrorCounters::Append(const FNetErrorCounters& Other)
{
	for (int32 Index = 0; Index < static_cast<int32>(ENetError::Count); ++Index)
	{
		Counts[Index] += Other.Counts[Index];
	}
}

void FNetErrorCounters::Reset()
{
	for (int32& Count : Counts)
	{
		Count = 0;
	}
}

FString FNetErrorCounters::ToString() const
{
	FString Result;
	// Index 0 is left out here, though Total adds it in. Counters at zero are skipped, so two
	// Malformed errors alone give "Malformed=2".
	for (int32 Index = 1; Index < static_cast<int32>(ENetError::Count); ++Index)
	{
		if (Counts[Index] != 0)
		{
			if (!Result.IsEmpty())
			{
				Result += TEXT(" ");
			}
			Result += FString::Printf(TEXT("%s=%d"), LexToString(static_cast<ENetError>(Index)), Counts[Index]);
		}
	}
	return Result.IsEmpty() ? FString(TEXT("none")) : Result;
}
