// File access shared by the package reader, the writer and the folder mounts.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace UE::Pak::FileSystem
{
std::filesystem::path ToPath(const FString& Path);
FString ToDisplay(const std::filesystem::path& Path);

// Reads a regular file of at most MaxSize bytes. OutReason omits the file name.
bool ReadWholeFile(const std::filesystem::path& Path, uint64 MaxSize, std::vector<uint8>& OutData, FString& OutReason);

// Writes beside the target and renames over it, so a failed write never leaves a partial file.
bool WriteFileAtomically(const std::filesystem::path& Path, const uint8* Data, size_t Size, FString& OutReason);

// Every file under Folder, as paths relative to it in '/' form, sorted byte-wise. Regular files
// (or links to them) whose relative path is valid go to OutFiles; anything else that is not a
// directory goes to OutRefused.
bool CollectFolderFiles(const std::filesystem::path& Folder, std::vector<std::string>& OutFiles,
	std::vector<std::string>& OutRefused, FString& OutReason);
}
