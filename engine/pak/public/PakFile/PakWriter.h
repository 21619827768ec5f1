// Builds a content package from files: the packer's half of PakFormat.h.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <map>
#include <string>
#include <vector>

class FPakWriter
{
public:
	// Root is the content root the package will hold ("/Game/" or "/Game"); an invalid root
	// makes every Write fail with a message saying so.
	explicit FPakWriter(const FString& Root);

	// Adds a file under a path relative to the root. Refuses (false, OutError says why) an
	// invalid path, a path already added and content beyond the package size limit.
	bool AddFile(const FString& RelativePath, const TArray<uint8>& Data, FString& OutError);
	bool AddFile(const FString& RelativePath, const uint8* Data, uint64 Size, FString& OutError);

	// Adds every file under Folder, each under its path relative to Folder. Refuses the whole
	// folder if any entry cannot be packed (a name that is no valid content path, a broken
	// link, a file that cannot be read), so a package never silently lacks a file.
	bool AddFolder(const FString& Folder, FString& OutError);

	int32 Num() const { return static_cast<int32>(Files.size()); }
	uint64 GetContentSize() const { return ContentSize; }

	// Writes the package, encrypted under the 32-byte Key, or unencrypted when Key is null.
	// Files are stored sorted by path, so the same files always give the same index; an
	// encrypted package still differs on every write through its random nonce.
	bool WriteToMemory(const uint8* Key, TArray<uint8>& OutPackage, FString& OutError) const;
	// The file appears complete or not at all.
	bool WriteToFile(const FString& Path, const uint8* Key, FString& OutError) const;

	// Reads a key file: the key's 64 hexadecimal digits on the first line. Errors describe the
	// file, never its content.
	static bool LoadKeyFile(const FString& Path, uint8 OutKey[32], FString& OutError);

private:
	FString Root;
	// Ordered by UTF-8 bytes, the order of the index.
	std::map<std::string, std::vector<uint8>> Files;
	uint64 ContentSize = 0;
};
