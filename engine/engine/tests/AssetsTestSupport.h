// Content for the asset and material tests: the project's own roots, and a scratch root whose
// files each test writes itself.
#pragma once

#include "CoreMinimal.h"
#include "Containers/StringConv.h"
#include "Engine/AssetRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace UE::Assets::Test
{
// The checkout: engine/engine/tests/ is three folders below it.
inline std::filesystem::path GetProjectDir()
{
	return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// "/Engine/", "/Game/" and the plug-ins' roots, mounted once for the whole program.
inline void MountProjectContent()
{
	static const bool bMounted = FAssetRegistry::MountContentRoots(FString(GetProjectDir().string()));
	ASSERT_TRUE(bMounted);
}

inline std::filesystem::path MakeTempFolder(const char* Prefix)
{
	std::random_device Random;
	const std::filesystem::path Folder = std::filesystem::temp_directory_path()
		/ (std::string(Prefix) + std::to_string(Random()) + std::to_string(Random()));
	std::filesystem::create_directories(Folder);
	return Folder;
}

inline void WriteTextFile(const std::filesystem::path& File, const std::string& Text)
{
	std::filesystem::create_directories(File.parent_path());
	std::ofstream Stream(File, std::ios::binary | std::ios::trunc);
	Stream << Text;
}

// "/AssetTests/" served from a fresh temporary folder, removed at exit. Tests write their assets
// under folders of their own, so no two tests share a path.
class FScratchContent
{
public:
	static constexpr const TCHAR* Root = TEXT("/AssetTests/");

	static FScratchContent& Get()
	{
		static FScratchContent Content;
		return Content;
	}

	// Path relative to the root, "Case/M_Name.json".
	void Write(const std::string& RelativePath, const std::string& Text) const { WriteTextFile(Folder / RelativePath, Text); }

	const std::filesystem::path& GetFolder() const { return Folder; }

private:
	FScratchContent()
		: Folder(MakeTempFolder("velmor-assets-"))
	{
		FAssetRegistry::MountContentFolder(Root, FString(Folder.string()));
	}

	~FScratchContent()
	{
		std::error_code Error;
		std::filesystem::remove_all(Folder, Error);
	}

	std::filesystem::path Folder;
};

// Counts the load errors reported while it lives.
class FErrorWatch
{
public:
	FErrorWatch() : Before(FAssetRegistry::GetErrors().Num()) {}

	int32 Num() const { return FAssetRegistry::GetErrors().Num() - Before; }
	FString Last() const { return Num() > 0 ? FAssetRegistry::GetErrors().Last() : FString(); }

private:
	int32 Before;
};
}
