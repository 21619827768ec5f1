// A level checked against the reflection layer, placed into a world and run frame by frame.
//
// The file format is described in Levels/LevelFile.h. FLevel::Create checks the whole file before
// anything happens: every class, property, default subobject, component, target, function,
// parameter and event must exist, and every value must import (a trial import into a scratch
// copy, so object references are resolved, and assets loaded, here). Each problem gives one
// message "<file>: <field>: <what is wrong>", for example
//   /Game/Levels/Default.json: actors[2].properties.width: malformed value "wide" (...)
// and the level is not created.
//
// Rules the check applies:
// - An actor class must derive from AActor and not be abstract; a component class must derive
//   from UActorComponent and not be abstract. Names are unique: actors in the level, components
//   among an actor's default subobjects and added components.
// - Properties must be editable on instances (EditAnywhere or EditInstanceOnly), as in a level
//   editor; "<Subobject>.<Property>" names a default subobject of the actor's class.
// - "call" needs a BlueprintCallable (or BlueprintPure) function of the target; "args" name its
//   input parameters (not outputs nor the return value); a parameter not given takes the C++
//   default the function declares for it (when that reads in text form), else its zero or empty
//   value. "bind" needs a BlueprintAssignable event (a dynamic multicast delegate).
//
// Placing (SpawnActors), for each actor in file order: a deferred spawn flagged RF_WasLoaded
// with its name and transform; its property values imported through the reflection layer (on the
// actor, or on the named default subobject); its components made (NewObject with the actor as
// outer), their values imported, attached to the root (or made the root when the actor has
// none, for a scene component) with their relative transform, and registered; then
// FinishSpawning, so the actor's PostLoad hook sees the level's values before construction and
// begin play. Each placed actor is reported.
//
// Running (RunFrame): the timeline entries of frame F run at the start of frame F, before the
// world ticks, in file order. A call builds the parameter block from the function's parameter
// properties, imports the arguments and goes through UObject::ProcessEvent, as content's calls
// do; the call and its return and out values are reported. A binding adds a printer object
// (a content class with one function of the event's signature) to the event, through the
// reflection layer; each broadcast is reported with its arguments in text form. A target that
// is gone by then is reported and skipped.
#pragma once

#include "CoreMinimal.h"
#include "Levels/LevelFile.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AActor;
class FContentMounts;
class FMulticastDelegateProperty;
class FProperty;
class UClass;
class UFunction;
class ULevelEventPrinter;
class UObject;
class UWorld;

// Receives what a level does, one line at a time.
using FLevelOutput = std::function<void(const FString& Line)>;

class LEVELS_API FLevel
{
public:
	// The content path of a level: "/Game/Levels/<Name>.json".
	static FString GetLevelFilePath(const FString& LevelName);

	// Reads a level's text from mounted content (a loose folder or a content package alike).
	// False with a message naming the path when it cannot be read.
	static bool ReadLevelFile(const FContentMounts& Mounts, const FString& LevelName, FString& OutFileName, std::string& OutText, FString& OutError);
	// Reads a level file from disk.
	static bool ReadLooseLevelFile(const FString& Path, std::string& OutText, FString& OutError);

	// Checks the level (see above). Null, with one message per problem, when anything is wrong.
	static std::unique_ptr<FLevel> Create(const FLevelFile& File, TArray<FString>& OutErrors);
	// Parse and Create in one; the parts of a file that parse are checked even when others do
	// not, so every problem is listed at once.
	static std::unique_ptr<FLevel> CreateFromText(const FString& FileName, const std::string& Text, TArray<FString>& OutErrors);

	~FLevel();
	FLevel(const FLevel&) = delete;
	FLevel& operator=(const FLevel&) = delete;

	// Every line goes here; by default to standard output.
	void SetOutput(FLevelOutput InOutput);

	// Places the actors (see above). False, with the reason, when a spawn is refused (a name
	// already in use in that world); the actors placed before it are destroyed again. Once only.
	bool SpawnActors(UWorld* World, FString& OutError);

	// Runs the entries of Frame. Frames run in increasing order; each runs once.
	void RunFrame(int32 Frame);

	// The run length that shows everything the timeline does: the file's "frames", else one past
	// the last timeline frame (at least 1).
	int32 GetDefaultFrameCount() const;
	// Where the local player's camera stays, when the level asks for a player (see LevelFile.h).
	const std::optional<FVector>& GetPlayerCamera() const { return PlayerCamera; }
	// Timeline entries at or after Frame (not run in a run of Frame frames).
	int32 CountEntriesFrom(int32 Frame) const;

	const FString& GetFileName() const { return FileName; }
	// The placed actors that are still valid, in file order.
	TArray<AActor*> GetPlacedActors() const;
	AActor* FindPlacedActor(FName Name) const;

	// Stops the printers (they print nothing more and go with the next collection). The
	// destructor does it too.
	void StopPrinters();

	struct FResolvedProperty;
	struct FResolvedComponent;
	struct FResolvedActor;
	struct FResolvedEntry;

private:
	FLevel();

	void Print(const FString& Line) const;
	UObject* FindTarget(const FResolvedEntry& Entry) const;
	void RunCall(const FResolvedEntry& Entry, UObject* Target);
	void RunBind(const FResolvedEntry& Entry, UObject* Target);
	void PrintEvent(const FString& Label, const UFunction* Function, void* Parms) const;
	FString Prefix() const;

	FString FileName;
	std::optional<int32> Frames;
	std::optional<FVector> PlayerCamera;
	TArray<FResolvedActor> Actors;
	// Sorted by frame, file order within a frame.
	TArray<FResolvedEntry> Timeline;
	int32 NextEntry = 0;
	int32 CurrentFrame = -1;
	bool bSpawned = false;

	TArray<TWeakObjectPtr<AActor>> PlacedActors;
	// Rooted while the level runs.
	TArray<ULevelEventPrinter*> Printers;
	FLevelOutput Output;
};
