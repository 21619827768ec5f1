// Shared helpers of the package tests: test keys, scratch folders and byte conversions.
#pragma once

#include "Containers/Array.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace PakTest
{
// Test constants only; the build's key never appears in a test.
inline constexpr uint8 Key[32] = {
	0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
	0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f};
// One bit away from Key.
inline constexpr uint8 WrongKey[32] = {
	0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
	0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1e};

inline TArray<uint8> Bytes(const std::string& Text)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()), static_cast<int32>(Text.size()));
}

inline std::string Text(const TArray<uint8>& Data)
{
	return std::string(reinterpret_cast<const char*>(Data.GetData()), static_cast<size_t>(Data.Num()));
}

inline std::string Utf8(const FString& String)
{
	return ToUtf8(String);
}

inline FString Str(const std::filesystem::path& Path)
{
	return FString(Path.string());
}

inline void WriteFile(const std::filesystem::path& Path, const std::string& Content)
{
	std::filesystem::create_directories(Path.parent_path());
	std::ofstream(Path, std::ios::binary) << Content;
}

inline TArray<uint8> ReadFile(const std::filesystem::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return Bytes(std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()));
}

inline void WriteBytes(const std::filesystem::path& Path, const TArray<uint8>& Data)
{
	WriteFile(Path, Text(Data));
}

// A fresh folder under testing::TempDir() for the running test, removed afterwards.
class FScratch
{
public:
	FScratch()
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
		for (char& Char : Name)
		{
			Char = (Char == '/') ? '_' : Char;
		}
		Root = std::filesystem::path(testing::TempDir()) / ("VelmorPakTests-" + std::to_string(::getpid())) / Name;
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root);
	}
	~FScratch()
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Root, Ignored);
		// The per-process folder goes with the last test that used it.
		std::filesystem::remove(Root.parent_path(), Ignored);
	}
	FScratch(const FScratch&) = delete;
	FScratch& operator=(const FScratch&) = delete;

	std::filesystem::path operator/(const std::string& Relative) const { return Root / Relative; }

	std::filesystem::path Root;
};

// Paths that must never be accepted as a path relative to a content root.
inline const char* const InvalidRelativePaths[] = {
	"..",
	"../Secret.txt",
	"Materials/../../Secret.txt",
	"./Materials/M_Grid.json",
	"Materials/./M_Grid.json",
	"/Secret.txt",
	"Materials//M_Grid.json",
	"Materials/",
	"Materials\\M_Grid.json",
	"..\\Secret.txt",
	"Materials/M\x01Grid.json",
	"Materials/M\x7FGrid.json",
	"",
};

// Byte strings that are no UTF-8 at all; only a package index can hold them.
inline const char* const InvalidUtf8Paths[] = {
	"\xC0\xAFSecret.txt", // an overlong '/'
	"\xED\xA0\x80.json", // a surrogate
	"Materials/M_\xFFGrid.json",
	"Materials/M_\xE2\x82", // cut short
};
}
