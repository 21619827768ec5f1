// The level loader under libFuzzer. Every input is read as a level file and checked against the
// engine's own classes; a level that passes is placed into a fresh world and its whole timeline
// runs, then the world goes and a garbage collection runs, so that anything the level left
// dangling is found by the address sanitizer.
#include "Engine/World.h"
#include "Levels/Level.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
// Enough frames to tick what the level spawned; the rest of the timeline runs in one go.
constexpr int32 MaxTickedFrames = 3;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Text(reinterpret_cast<const char*>(Data), Size);
	TArray<FString> Errors;
	std::unique_ptr<FLevel> Level = FLevel::CreateFromText(TEXT("fuzz.json"), Text, Errors);
	for (const FString& Error : Errors)
	{
		if (!Error.StartsWith(TEXT("fuzz.json: ")))
		{
			__builtin_trap(); // every problem names the file
		}
	}
	if (!Level)
	{
		if (Errors.IsEmpty())
		{
			__builtin_trap(); // a refusal always says why
		}
		return 0;
	}
	if (!Errors.IsEmpty())
	{
		__builtin_trap(); // a level with problems is never made
	}

	Level->SetOutput([](const FString&) {});
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	FString Error;
	if (Level->SpawnActors(World, Error))
	{
		World->BeginPlay();
		const int32 Frames = FMath::Min(Level->GetDefaultFrameCount(), MaxTickedFrames);
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Level->RunFrame(Frame);
			World->Tick(LEVELTICK_All, 1.0f / 60.0f);
		}
		Level->RunFrame(FLevelFile::MaxFrame);
		World->Tick(LEVELTICK_All, 1.0f / 60.0f);
	}
	else if (!Error.StartsWith(TEXT("fuzz.json: ")))
	{
		__builtin_trap();
	}
	Level.reset();
	World->DestroyWorld();
	CollectGarbage();
	return 0;
}
