// The executable's launch: options, pre-init (config, content mounts, the engine object, module
// start-up), init (the world and the first level), the frames, and exit.
//
// Content: the loose folders ("/Engine/" engine/content, "/Game/" content, each content plug-in's
// root) are mounted from the project folder, then every content package in the folder
// Content/Paks beside the executable, in name order, with the key that the game module
// supplies. A package serves its root instead of the loose folder of the same root. A package
// that cannot be mounted ends the launch before any module starts.
#pragma once

#include "CoreTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FLevel;
class UWorld;
namespace UE::Launch::Private
{
class FLaunchNetGame;
}

// What the executable was asked to do.
struct FLaunchOptions
{
	static constexpr const char* DefaultLevelName = "Default";
	static constexpr float DefaultDeltaSeconds = 1.0f / 60.0f;

	bool bHelp = false;
	bool bEditorSupport = false;
	// --level NAME: the level /Game/Levels/NAME (the default level when empty).
	std::string LevelName;
	// --level-file PATH: a level file on disk instead of one from content.
	std::string LevelFile;
	// --frames N: unset runs the level's own default.
	std::optional<int32> Frames;
	// --dt SECONDS: the fixed time of every frame.
	float DeltaSeconds = DefaultDeltaSeconds;
	// --net listen|dedicated: the level runs on a server world of that kind with client worlds
	// (empty: one standalone world).
	std::string NetMode;
	// --clients N (with --net): how many client worlds join, each with a player.
	static constexpr int32 MaxClients = 16;
	int32 NumClients = 1;
	// Problems with the command line, one message each.
	std::vector<std::string> Errors;

	static FLaunchOptions Parse(int ArgC, const char* const* ArgV);
	static const char* Usage();
};

// The engine's main loop: pre-init, init, the frames, exit. Each step returns 0 or the
// process's exit code; Exit undoes whatever the earlier steps did, whether they succeeded or not.
class FEngineLoop
{
public:
	// Garbage is collected after every this many frames.
	static constexpr int32 GarbageCollectionPeriod = 60;

	FEngineLoop();
	~FEngineLoop();
	FEngineLoop(const FEngineLoop&) = delete;
	FEngineLoop& operator=(const FEngineLoop&) = delete;

	int32 PreInit(const FLaunchOptions& Options);
	int32 Init();
	// Runs the frames, then prints the summary.
	void Run();
	void Exit();

private:
	int32 MountContent();

	FLaunchOptions Options;
	UWorld* World = nullptr;
	std::unique_ptr<FLevel> Level;
	// The --net run's server and clients (World stays null then).
	std::unique_ptr<UE::Launch::Private::FLaunchNetGame> NetGame;
	int32 FrameCount = 0;
	bool bConfigInitialized = false;
	bool bEngineCreated = false;
	bool bModulesStarted = false;
};

int32 GuardedMain(int ArgC, const char* const* ArgV);
