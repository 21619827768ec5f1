// Content roots and asset loading.
//
// Each module's content lives under a content root: "/Engine/" (engine/content/), "/Game/"
// (content/) and "/<Plugin>/" for every plug-in that can contain content
// (plugins/<dir>/content/). An asset is one file, "<root folder>/<Path>/<Name>.json", addressed
// by the object path "/<Root>/<Path>/<Name>.<Name>":
//
//   {"Class": "/Script/Engine.MaterialInstance",
//    "Properties": {"Parent": "Material'/Game/Materials/M_Base.M_Base'",
//                   "ScalarParameterValues": "((ParameterName=\"Fade\",ParameterValue=0.5))"}}
//
// "Class" is a class path ("/Script/Engine.Material") or a plain class name ("Material");
// "Properties" (optional) gives property values in the engine's text form, imported in file
// order over the class defaults. A reference to another asset loads it too; references may form
// cycles. Files are read through the content mount table, so a content package mounted for a
// root serves it exactly as its loose folder would.
//
// Loading goes through the object system: LoadObject<T>(Outer, Path) and StaticLoadObject
// accept "/Root/Path/Name.Name", "/Root/Path/Name" (the object named as its package) and either
// of them in quotes after a class, "MaterialInterface'/Root/Path/Name.Name'" (the object must be
// of that class). Outer is not used: paths are full. A loaded asset is kept by path (FindObject
// finds it, later loads return it) and stays rooted until exit. A load that fails returns null
// and reports one message on stderr, naming the path and what is wrong (the file, the JSON, the
// class, a property and its value, or the asset it refers to); nothing of a failed load remains,
// so a later load of the same path tries again.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FContentMounts;

class ENGINE_API FAssetRegistry
{
public:
	// Mounts "/Engine/", "/Game/" and every content plug-in's root found under ProjectDir: each
	// plugins/<dir>/<Name>.uplugin with "CanContainContent": true gives "/<Name>/" ->
	// plugins/<dir>/content/. Folders that do not exist are skipped. Returns false when
	// something could not be mounted (a descriptor that does not parse, a root that already
	// serves another folder); each problem is reported, and everything else is mounted. Calling
	// it again with the same folders changes nothing.
	static bool MountContentRoots(const FString& ProjectDir);

	// Serves Root ("/Game/") from Folder. Mounting the folder a root already has is a no-op.
	static bool MountContentFolder(const FString& Root, const FString& Folder);

	// The engine's content mount table (content packages are mounted on it).
	static FContentMounts& GetContentMounts();

	// Makes the object system ask this loader for paths that are not in memory. Every mount
	// function calls it; calling it again changes nothing.
	static void Initialize();

	// The messages of failed loads and mounts, oldest first, as reported on stderr.
	static const TArray<FString>& GetErrors();
	static void ClearErrors();
};
