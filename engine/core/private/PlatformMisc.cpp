#include "HAL/PlatformMisc.h"

#include <cwchar>

namespace
{
// Fixed storage, so the setter works before any allocator or constructor has run.
constexpr SIZE_T MaxTargetNameLength = 128;
TCHAR GTargetName[MaxTargetNameLength] = L"UE4Game";
}

void FPlatformMisc::SetUBTTargetName(const TCHAR* InTargetName)
{
	if (InTargetName == nullptr)
	{
		return;
	}
	SIZE_T Length = 0;
	while (Length + 1 < MaxTargetNameLength && InTargetName[Length] != 0)
	{
		GTargetName[Length] = InTargetName[Length];
		++Length;
	}
	GTargetName[Length] = 0;
}

const TCHAR* FPlatformMisc::GetUBTTargetName()
{
	return GTargetName;
}
