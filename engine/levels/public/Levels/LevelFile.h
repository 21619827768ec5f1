// Level files: the actors a level places and the timeline that its content runs, as JSON.
//
// A level is the content file "/Game/Levels/<Name>.json" (object path /Game/Levels/<Name>):
//
//   {
//     "version": 1,
//     "frames": 120,
//     "player": { "camera": "(X=-400.0,Y=0.0,Z=100.0)" },
//     "actors": [
//       {
//         "class": "/Script/ProceduralRooms.ProceduralArea",
//         "name": "Room",
//         "location": "(X=0.0,Y=0.0,Z=0.0)",
//         "rotation": "(Pitch=0.0,Yaw=90.0,Roll=0.0)",
//         "properties": { "width": "7", "removedParts": "(top)", "InstancedCubes.CastShadow": "False" },
//         "components": [
//           { "class": "StaticMeshComponent", "name": "Floor", "location": "(X=0.0,Y=0.0,Z=-50.0)",
//             "properties": { "StaticMesh": "/Engine/BasicShapes/Cube.Cube" } }
//         ]
//       }
//     ],
//     "timeline": [
//       { "frame": 0, "target": "Room", "call": "SetMeshMaterial", "args": { "material": "/Game/Materials/M_Room.M_Room" } },
//       { "frame": 0, "target": "Room", "bind": "OnDestroyed" },
//       { "frame": 1, "target": "Room", "call": "GenerateArea" }
//     ]
//   }
//
// Version 1, the only one so far:
// - "version" (required) is 1. "frames" (optional, a whole number) is how many frames a run shows
//   by default; without it a run lasts up to and including the last frame of the timeline.
// - "player" (optional): a standalone run gives the world a game instance and one local player
//   before the actors are placed (a listen server's host is that player, a dedicated server has
//   none); "camera" (required, FVector) is where its camera stays.
// - "actors" (optional, in spawn order). "class": a class path ("/Script/Engine.Actor") or a class
//   name ("Actor"). "name": the actor's name, unique in the level. "location" and "scale" (FVector)
//   and "rotation" (FRotator), in the engine's text form, give the spawn transform (identity by
//   default). "properties": "<Property>" of the actor or "<Subobject>.<Property>" of one of its
//   default subobjects, each a value in the engine's text form, applied in file order.
//   "components": components to add, each with "class", "name" (unique among the actor's
//   components), "location"/"rotation"/"scale" relative to the actor's root, and "properties".
// - "timeline" (optional). Each entry has "frame" (a whole number, 0 is the first frame),
//   "target" ("<Actor>" or "<Actor>.<Component>") and either "call" (a function of the target)
//   with "args" (values in text form by parameter name), or "bind" (an event of the target).
//
// Every value must be of the type shown (names, class names and values are strings). Keys that
// this format does not define are errors, and so is a key given twice in one object, so that a
// misspelt key is never silently ignored. What the names must refer to is checked by FLevel
// (Levels/Level.h), against the reflection layer.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <optional>
#include <string>

// A value in text form, and where the file gives it ("actors[0].properties.width").
struct FLevelValue
{
	FString Key;
	FString Text;
	FString Field;
};

struct FLevelTransformText
{
	// Empty when the file does not give them.
	FLevelValue Location;
	FLevelValue Rotation;
	FLevelValue Scale;
};

struct FLevelComponent
{
	FString Field;
	FLevelValue Class;
	FLevelValue Name;
	FLevelTransformText Transform;
	TArray<FLevelValue> Properties;
};

struct FLevelActor
{
	FString Field;
	FLevelValue Class;
	FLevelValue Name;
	FLevelTransformText Transform;
	TArray<FLevelValue> Properties;
	TArray<FLevelComponent> Components;
};

enum class ELevelTimelineAction : uint8
{
	Call,
	Bind,
};

struct FLevelTimelineEntry
{
	FString Field;
	int32 Frame = 0;
	ELevelTimelineAction Action = ELevelTimelineAction::Call;
	FLevelValue Target;
	// The function to call or the event to bind.
	FLevelValue Member;
	TArray<FLevelValue> Args;
};

struct FLevelPlayer
{
	FString Field;
	FLevelValue Camera;
};

struct FLevelFile
{
	// Most recent version of the format.
	static constexpr int32 CurrentVersion = 1;
	// Larger files are refused before parsing.
	static constexpr uint64 MaxFileSize = 16ull << 20;
	// Objects and arrays nested deeper are refused (the format needs five levels).
	static constexpr int32 MaxNesting = 32;
	// Frame numbers and the default run length go up to this.
	static constexpr int32 MaxFrame = 0x7fffffff;

	// The name that errors start with: the content path or the file on disk.
	FString FileName;
	int32 Version = 0;
	std::optional<int32> Frames;
	std::optional<FLevelPlayer> Player;
	TArray<FLevelActor> Actors;
	TArray<FLevelTimelineEntry> Timeline;

	// Reads the JSON text of a level. On any problem returns false with one message per problem
	// in OutErrors, each "<FileName>: <field>: <what is wrong>". Out then holds what could be read
	// (a value that is wrong is left empty), or only a Version of 0 when the text is no level of
	// this version.
	static bool Parse(const FString& FileName, const std::string& Text, FLevelFile& Out, TArray<FString>& OutErrors);
};
