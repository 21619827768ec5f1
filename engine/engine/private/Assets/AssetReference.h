// Parsing of asset references: "Class'/Root/Path/Package.Object'", "/Root/Path/Package.Object"
// and "/Root/Path/Package" (which names the object "Package").
#pragma once

#include "Containers/UnrealString.h"

namespace UE::Assets
{
struct FAssetReference
{
	// The class written before the quoted path ("MaterialInterface", "/Script/Engine.Material");
	// empty when the reference has no class prefix.
	FString ClassName;
	// "/Root/Path/Package"
	FString PackageName;
	// "Object"
	FString ObjectName;
	// "/Root/"
	FString Root;
	// "Path/Package.json": the asset file, relative to the content root.
	FString RelativeFile;

	// "/Root/Path/Package.Object"
	FString GetObjectPath() const { return PackageName + TEXT(".") + ObjectName; }
	// "/Root/Path/Package.json"
	FString GetVirtualFile() const { return Root + RelativeFile; }
};

// False with a reason (without the reference itself, which the caller quotes) when the text is
// not a well-formed reference.
bool ParseAssetReference(const FString& Text, FAssetReference& Out, FString& OutError);
}
