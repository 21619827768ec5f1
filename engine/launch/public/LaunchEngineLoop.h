#pragma once

#include "CoreTypes.h"

#include <string>
#include <vector>

// What the executable was asked to do.
struct FLaunchOptions
{
	bool bHelp = false;
	bool bEditorSupport = false;
	std::vector<std::string> Errors;

	static FLaunchOptions Parse(int ArgC, const char* const* ArgV);
	static const char* Usage();
};

// The engine's main loop: pre-init (modules), init, ticks, exit.
class FEngineLoop
{
public:
	int32 PreInit(const FLaunchOptions& Options);
	int32 Init();
	void Exit();
};

int32 GuardedMain(int ArgC, const char* const* ArgV);
