/*
 * Brings the engine up, plays one level for a fixed number of frames and takes everything down
 * again. GuardedMain parses the options and calls PreInit, Init, Run and Exit in that order; a
 * non-zero result skips the steps that remain, but Exit still runs. The level plays either in a
 * world of its own (World) or in the server world of a network session (NetGame), and just one of
 * the two is set. The flags set during PreInit tell Exit how far start-up got.
 */
#include "LaunchEngineLoop.h"

#include "LaunchFadeWatch.h"
#include "LaunchNetGame.h"
#include "LaunchSummary.h"

#include "Camera/PlayerCameraManager.h"
#include "Containers/StringConv.h"
#include "Engine/AssetRegistry.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"
#include "ISettingsModule.h"
#include "Levels/Level.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "PakFile/ContentMounts.h"
#include "UObject/NameTypes.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
void PrintWide(const char* Prefix, const TCHAR* Text)
{
	// %ls takes a wchar_t string and converts it by the current C locale, whereas PrintLine
	// converts to UTF-8 itself.
	std::printf("%s%ls\n", Prefix, Text);
}

void PrintLine(const FString& Line)
{
	std::fputs(ToUtf8(Line).c_str(), stdout);
	std::fputc('\n', stdout);
}

void PrintError(const FString& Message)
{
	// Flushing the normal output first keeps the error behind the lines that led to it when both
	// streams go to the same place.
	std::fflush(stdout);
	std::fprintf(stderr, "Velmor: %s\n", ToUtf8(Message).c_str());
	std::fflush(stderr);
}

// Content/Paks beside the executable. The engine's copy of the executable's path, not argv[0],
// so that running it through a link or from another folder finds the same packages.
std::filesystem::path GetPackageFolder()
{
	std::error_code Error;
	const std::filesystem::path Executable = std::filesystem::read_symlink("/proc/self/exe", Error);
	// If the link cannot be read, the current folder stands in for the executable's. The
	// error_code overloads report failure without throwing.
	const std::filesystem::path Folder = Error ? std::filesystem::current_path(Error) : Executable.parent_path();
	return Folder / "Content" / "Paks";
}
}

FEngineLoop::FEngineLoop() = default;

FEngineLoop::~FEngineLoop()
{
	Exit();
}

// Returns 0 or the exit code of the process. Each flag is set right after its step succeeds, so
// Exit can be called after a return from any point here.
int32 FEngineLoop::PreInit(const FLaunchOptions& InOptions)
{
	// Kept as a copy because Init and Run read the options later.
	Options = InOptions;
	FApp::SetProjectName(TEXT(VELMOR_PROJECT_NAME));
	// Base files of the engine, the project's Default files, then the per-user overrides in Saved/.
	const FString ProjectDir = UTF8_TO_TCHAR(VELMOR_PROJECT_DIR);
	FConfigCacheIni::InitializeConfigSystem(ProjectDir + TEXT("/engine/config"), ProjectDir + TEXT("/config"),
		ProjectDir + TEXT("/Saved/Config"));
	bConfigInitialized = true;
	FApp::SetEditorSupportEnabled(Options.bEditorSupport);
	PrintWide("Target: ", FPlatformMisc::GetUBTTargetName());
	PrintWide("Project: ", FApp::GetProjectName());

	// Before any class default object exists: constructors load content (the blockout actor's
	// materials), and a load that fails then is never tried again.
	if (const int32 Result = MountContent(); Result != 0)
	{
		return Result;
	}
	ProcessNewlyLoadedUObjects();

	GEngine = NewObject<UEngine>();
	// The root set keeps the engine object alive through the periodic garbage collections in Run;
	// Exit has to take it out again.
	GEngine->AddToRoot();
	GEngine->SetPrintOnScreenDebugMessages(true);
	bEngineCreated = true;

	FModuleManager& Modules = FModuleManager::Get();
	// Set before the first LoadModule, so that the Settings module is reported like the others.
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
	bModulesStarted = true;
	// Asked for after start-up, so that sections registered by modules while they start are listed
	// too.
	for (const FString& Line : ISettingsModule::DescribeRegisteredSections())
	{
		PrintWide("Settings section: ", *Line);
	}
	return 0;
}

// Mounts the loose content roots first, then the packages. A missing package folder is no error:
// the list stays empty and the result is 0. A package that fails to mount ends the launch.
int32 FEngineLoop::MountContent()
{
	const FString ProjectDir = UTF8_TO_TCHAR(VELMOR_PROJECT_DIR);
	if (!FAssetRegistry::MountContentRoots(ProjectDir))
	{
		PrintError(TEXT("cannot mount the content folders (see the messages above)"));
		return 1;
	}

	const std::filesystem::path Folder = GetPackageFolder();
	std::error_code Error;
	std::vector<std::filesystem::path> Packages;
	if (std::filesystem::is_directory(Folder, Error))
	{
		for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error))
		{
			if (Entry.path().extension() == ".pak")
			{
				Packages.push_back(Entry.path());
			}
		}
	}
	// Directory iteration has no defined order. Sorting by path gives the same mount order on each
	// run, for example A.pak before B.pak.
	std::sort(Packages.begin(), Packages.end());
	FContentMounts& Mounts = FAssetRegistry::GetContentMounts();
	for (const std::filesystem::path& Package : Packages)
	{
		const FString Path(Package.string());
		FString MountError;
		if (!Mounts.MountPackage(Path, MountError))
		{
			PrintError(TEXT("cannot mount the content package ") + MountError);
			return 1;
		}
		PrintLine(TEXT("Mounted content package ") + Path);
	}
	return 0;
}

// World stays null for a network session, and the code below and in Run uses that to tell the two
// cases apart. PlayWorld is the world the level goes into in either case.
int32 FEngineLoop::Init()
{
	UWorld* PlayWorld = nullptr;
	if (Options.NetMode.empty())
	{
		World = UWorld::CreateWorld(EWorldType::Game);
		PlayWorld = World;
	}
	else
	{
		FString NetError;
		// Any non-empty mode other than "listen" selects a dedicated server.
		NetGame = UE::Launch::Private::FLaunchNetGame::Create(Options.NetMode == "listen" ? NM_ListenServer : NM_DedicatedServer,
			Options.NumClients, &PrintLine, NetError);
		if (!NetGame)
		{
			PrintError(NetError);
			return 1;
		}
		PlayWorld = NetGame->GetServerWorld();
	}

	FString FileName;
	std::string Text;
	FString ReadError;
	bool bRead = false;
	if (!Options.LevelFile.empty())
	{
		// An explicit file wins over a level name and is read as a loose file; a name, or the
		// default name, is looked up through the content mounts.
		FileName = FString(Options.LevelFile);
		bRead = FLevel::ReadLooseLevelFile(FileName, Text, ReadError);
	}
	else
	{
		const FString LevelName(Options.LevelName.empty() ? std::string(FLaunchOptions::DefaultLevelName) : Options.LevelName);
		bRead = FLevel::ReadLevelFile(FAssetRegistry::GetContentMounts(), LevelName, FileName, Text, ReadError);
	}
	if (!bRead)
	{
		PrintError(ReadError);
		return 1;
	}
	PrintLine(TEXT("Loading level ") + FileName);

	TArray<FString> Errors;
	Level = FLevel::CreateFromText(FileName, Text, Errors);
	if (!Level)
	{
		// Prints all problems found in the level text, then one closing line with their number.
		for (const FString& Error : Errors)
		{
			PrintError(Error);
		}
		PrintError(FString::Printf(TEXT("the level %s is not run (%d %s)"), *FileName, Errors.Num(), Errors.Num() == 1 ? TEXT("problem") : TEXT("problems")));
		return 1;
	}
	// The level's actors may look for the local player (a fader needs its camera), so it comes first.
	// A session has made its players already: the host of a listen server is the local one.
	if (const std::optional<FVector>& Camera = Level->GetPlayerCamera())
	{
		FString PlayerError;
		APlayerController* Controller = nullptr;
		if (World)
		{
			// The game instance comes first because it creates the local player below, and the
			// game mode is spawned before that player joins.
			UGameInstance* GameInstance = UGameInstance::CreateForWorld(World);
			World->SpawnActor<AGameModeBase>(AGameModeBase::StaticClass(), FTransform::Identity);
			ULocalPlayer* Player = GameInstance->CreateLocalPlayer(-1, PlayerError, true);
			Controller = Player ? Player->PlayerController : nullptr;
			if (!Controller || !Controller->PlayerCameraManager)
			{
				PrintError(TEXT("the level's player cannot join: ") + (PlayerError.IsEmpty() ? FString(TEXT("no camera manager")) : PlayerError));
				return 1;
			}
		}
		else if (UGameInstance* GameInstance = PlayWorld->GetGameInstance())
		{
			// Without a local player in the session the controller is null, and the level's camera
			// is then left unused without an error.
			Controller = GameInstance->GetFirstLocalPlayerController();
		}
		if (Controller && Controller->PlayerCameraManager)
		{
			Controller->PlayerCameraManager->SetCameraLocationOverride(*Camera);
			PrintLine(FString::Printf(TEXT("Local player %s with camera at %s"), *Controller->GetName(), *Camera->ToString()));
		}
	}
	FString SpawnError;
	if (!Level->SpawnActors(PlayWorld, SpawnError))
	{
		PrintError(SpawnError);
		return 1;
	}
	// A session's worlds have begun play already.
	if (World)
	{
		// Comes after SpawnActors, so the level's actors are in the world when play begins.
		World->BeginPlay();
	}
	// An explicit frame count wins even when it is 0: Run then plays no frame and prints only its
	// header and summary.
	FrameCount = Options.Frames.value_or(Level->GetDefaultFrameCount());
	return 0;
}

void FEngineLoop::Run()
{
	// Does nothing unless Init has left both a world to play in and a level.
	if ((!World && !NetGame) || !Level)
	{
		return;
	}
	UWorld* PlayWorld = World ? World : NetGame->GetServerWorld();
	PrintLine(FString::Printf(TEXT("Running %d frames of %s s"), FrameCount, *LexToSanitizedString(Options.DeltaSeconds)));
	std::optional<UE::Launch::Private::FLaunchFadeWatch> FadeWatch;
	if (Level->GetPlayerCamera())
	{
		// Created after the actors are spawned and before the first frame, so the responses it
		// records are those from before any ticking.
		FadeWatch.emplace(PlayWorld);
	}
	for (int32 Frame = 0; Frame < FrameCount; ++Frame)
	{
		// The level's entries for this frame run before the tick, so the tick already sees their
		// effect.
		Level->RunFrame(Frame);
		if (NetGame)
		{
			NetGame->Tick(Frame, Options.DeltaSeconds);
		}
		else
		{
			World->Tick(LEVELTICK_All, Options.DeltaSeconds);
		}
		if (FadeWatch)
		{
			for (const FString& Line : FadeWatch->Poll())
			{
				PrintLine(FString::Printf(TEXT("[frame %d] "), Frame) + Line);
			}
		}
		// Counts finished frames, so with a period of 100 the collection would follow frames 99
		// and 199, and not frame 0.
		if ((Frame + 1) % GarbageCollectionPeriod == 0)
		{
			CollectGarbage();
		}
	}

	PrintLine(FString::Printf(TEXT("Summary after %d frames (%s s):"), FrameCount, *LexToSanitizedString(PlayWorld->GetTimeSeconds())));
	for (const FString& Line : UE::Launch::Private::DescribeWorld(PlayWorld))
	{
		PrintLine(TEXT("  ") + Line);
	}
	if (NetGame)
	{
		for (const FString& Line : NetGame->Describe())
		{
			PrintLine(TEXT("  ") + Line);
		}
	}
	// Frames 0 to FrameCount - 1 have run. With 10 frames the last is frame 9, so an entry at
	// frame 10 is counted here.
	if (const int32 NotRun = Level->CountEntriesFrom(FrameCount); NotRun > 0)
	{
		PrintLine(FString::Printf(TEXT("  %d timeline entries lie at frame %d or later and did not run"), NotRun, FrameCount));
	}
}

// Undoes start-up in reverse order. Each step checks and then clears its own pointer or flag, so
// the second call from the destructor finds nothing left to do.
void FEngineLoop::Exit()
{
	if (Level)
	{
		// The level goes first, while the world that holds its actors still exists.
		Level->StopPrinters();
		Level.reset();
	}
	if (World)
	{
		World->DestroyWorld();
		World = nullptr;
		CollectGarbage();
	}
	// Its session destroys its worlds and collects.
	NetGame.reset();
	if (bEngineCreated)
	{
		// While rooted, the engine object would survive the collection two lines below.
		GEngine->RemoveFromRoot();
		GEngine = nullptr;
		CollectGarbage();
		bEngineCreated = false;
	}
	if (bModulesStarted)
	{
		// Modules stop after the worlds and the engine object are gone but before the config
		// system, which they can still read while shutting down.
		FModuleManager::Get().ShutdownModules();
		bModulesStarted = false;
	}
	if (bConfigInitialized)
	{
		FConfigCacheIni::ShutdownConfigSystem();
		bConfigInitialized = false;
		std::printf("Shut down\n");
		std::fflush(stdout);
	}
}

// Returns 0 for success or help, 2 for bad options, and otherwise the result of PreInit or Init.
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
	int32 Result = EngineLoop.PreInit(Options);
	if (Result == 0)
	{
		Result = EngineLoop.Init();
	}
	if (Result == 0)
	{
		EngineLoop.Run();
	}
	EngineLoop.Exit();
	return Result;
}
