// The asset file format: one JSON object naming the asset's class and its property values in the
// engine's text form, for example
//   {"Class": "/Script/Engine.Material",
//    "Properties": {"ScalarParameterValues": "((ParameterName=\"Fade\",ParameterValue=1.0))"}}
// "Properties" may be absent (every property keeps its default); no other key is allowed.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <string>

namespace UE::Assets
{
struct FAssetFileProperty
{
	FString Name;
	FString Value;
};

struct FAssetFile
{
	FString ClassName;
	// In file order.
	TArray<FAssetFileProperty> Properties;
};

// False with a reason ("bad JSON: ...", "missing \"Class\"", ...) when the text is not an asset file.
bool ParseAssetFile(const std::string& Text, FAssetFile& Out, FString& OutError);
}
