#include "LaunchEngineLoop.h"

#include "HAL/PlatformMisc.h"
#include "Misc/App.h"
#include "Containers/StringConv.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/NameTypes.h"

#include <cstdio>
#include <cstring>

namespace
{
void PrintWide(const char* Prefix, const TCHAR* Text)
{
	std::printf("%s%ls\n", Prefix, Text);
}
}

FLaunchOptions FLaunchOptions::Parse(int ArgC, const char* const* ArgV)
{
	FLaunchOptions Options;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		const char* Arg = ArgV[Index];
		if (std::strcmp(Arg, "--help") == 0 || std::strcmp(Arg, "-h") == 0)
		{
			Options.bHelp = true;
		}
		else if (std::strcmp(Arg, "--editor") == 0)
		{
			Options.bEditorSupport = true;
		}
		else
		{
			Options.Errors.push_back(std::string("unknown option '") + Arg + "'");
		}
	}
	return Options;
}

const char* FLaunchOptions::Usage()
{
	return "Usage: Velmor [options]\n"
		   "  --editor     run with editor support (the editor-only modules, such as Settings, are loaded)\n"
		   "  --help       show this text\n";
}

int32 FEngineLoop::PreInit(const FLaunchOptions& Options)
{
	FApp::SetProjectName(TEXT(VELMOR_PROJECT_NAME));
	// Base files of the engine, the project's Default files, then the per-user overrides in Saved/.
	const FString ProjectDir = UTF8_TO_TCHAR(VELMOR_PROJECT_DIR);
	FConfigCacheIni::InitializeConfigSystem(ProjectDir + TEXT("/engine/config"), ProjectDir + TEXT("/config"),
		ProjectDir + TEXT("/Saved/Config"));
	FApp::SetEditorSupportEnabled(Options.bEditorSupport);
	PrintWide("Target: ", FPlatformMisc::GetUBTTargetName());
	PrintWide("Project: ", FApp::GetProjectName());

	FModuleManager& Modules = FModuleManager::Get();
	Modules.OnModuleStarted = [](const TCHAR* Name, IModuleInterface& Module)
	{
		std::printf("Started module %ls%s\n", Name, Module.IsGameModule() ? " (game module)" : "");
	};
	// Editor-only modules come first, so game modules find them in their own start-up.
	if (Options.bEditorSupport)
	{
		Modules.LoadModule(FName(TEXT("Settings")));
	}
	Modules.StartupRegisteredModules();
	return 0;
}

int32 FEngineLoop::Init()
{
	return 0;
}

void FEngineLoop::Exit()
{
	FModuleManager::Get().ShutdownModules();
	FConfigCacheIni::ShutdownConfigSystem();
	std::printf("Shut down\n");
}

int32 GuardedMain(int ArgC, const char* const* ArgV)
{
	const FLaunchOptions Options = FLaunchOptions::Parse(ArgC, ArgV);
	if (Options.bHelp)
	{
		std::fputs(FLaunchOptions::Usage(), stdout);
		return 0;
	}
	if (!Options.Errors.empty())
	{
		for (const std::string& Error : Options.Errors)
		{
			std::fprintf(stderr, "Velmor: %s\n", Error.c_str());
		}
		std::fputs(FLaunchOptions::Usage(), stderr);
		return 2;
	}

	FEngineLoop EngineLoop;
	if (const int32 Result = EngineLoop.PreInit(Options); Result != 0)
	{
		return Result;
	}
	if (const int32 Result = EngineLoop.Init(); Result != 0)
	{
		EngineLoop.Exit();
		return Result;
	}
	EngineLoop.Exit();
	return 0;
}
