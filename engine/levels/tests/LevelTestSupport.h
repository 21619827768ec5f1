// Shared helpers of the level tests: a level from text, its output captured, and a world.
#pragma once

#include "Containers/StringConv.h"
#include "Levels/Level.h"
#include "Tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

namespace LevelTest
{
inline const TCHAR* FileName = TEXT("/Game/Levels/Test.json");

// A level made from text, with its output collected instead of printed.
struct FLoaded
{
	std::unique_ptr<FLevel> Level;
	TArray<FString> Errors;
	// The level's output, as UTF-8 for the matchers.
	std::vector<std::string> Lines;
};

inline std::unique_ptr<FLoaded> Load(const std::string& Json)
{
	auto Loaded = std::make_unique<FLoaded>();
	Loaded->Level = FLevel::CreateFromText(FileName, Json, Loaded->Errors);
	if (Loaded->Level)
	{
		std::vector<std::string>* Lines = &Loaded->Lines;
		Loaded->Level->SetOutput([Lines](const FString& Line) { Lines->push_back(ToUtf8(Line)); });
	}
	return Loaded;
}

inline std::vector<std::string> Utf8Lines(const TArray<FString>& Lines)
{
	std::vector<std::string> Result;
	for (const FString& Line : Lines)
	{
		Result.push_back(ToUtf8(Line));
	}
	return Result;
}

inline std::string Join(const TArray<FString>& Lines)
{
	std::string Text;
	for (const FString& Line : Lines)
	{
		Text += ToUtf8(Line) + "\n";
	}
	return Text;
}
}
