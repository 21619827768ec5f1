#pragma once

#include "HAL/Platform.h"

struct FPlatformMisc
{
	// Copies the string and its terminating zero; callable during static initialization.
	// Before any call the target name reads "UE4Game".
	static void SetUBTTargetName(const TCHAR* InTargetName);
	static const TCHAR* GetUBTTargetName();
};
