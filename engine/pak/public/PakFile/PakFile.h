// A content package opened for reading: header checked, payload authenticated and decrypted,
// index validated. See PakFormat.h for the file format.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <optional>
#include <string>
#include <vector>

class FPakFile
{
public:
	// Opens the package at Path. Key is the 32-byte content key, or null for an unencrypted
	// package. On failure returns nothing and OutError names the package and the reason:
	// "<Path>: decryption failed (wrong key or corrupted data)", "<Path>: truncated (...)",
	// "<Path>: not a content package (bad magic)", "<Path>: unsupported format version ...",
	// "<Path>: malformed index (...)", ...
	static std::optional<FPakFile> Open(const FString& Path, const uint8* Key, FString& OutError);

	// The same from bytes in memory; Name stands for the package in errors.
	static std::optional<FPakFile> OpenFromMemory(const FString& Name, const uint8* Data, uint64 Size, const uint8* Key, FString& OutError);

	// Whether the package's header asks for a key (false for a header that does not parse;
	// opening it then reports why).
	static bool IsEncryptedPackage(const uint8* Data, uint64 Size);

	const FString& GetName() const { return Name; }
	// The content root the package holds, normalised: "/Game/".
	const FString& GetRoot() const { return Root; }
	bool IsEncrypted() const { return bEncrypted; }
	int32 Num() const { return static_cast<int32>(Entries.size()); }

	// Paths are relative to the root and compared exactly (case-sensitive), as on the content
	// folders' file system.
	bool Contains(const FString& RelativePath) const;
	// False, OutData untouched, when the package has no such file.
	bool LoadFile(const FString& RelativePath, TArray<uint8>& OutData) const;
	// Every file's path relative to the root, in index order (sorted by code point).
	TArray<FString> GetFileNames() const;

private:
	struct FEntry
	{
		std::string Path;
		uint64 Offset = 0;
		uint64 Size = 0;
	};

	FPakFile() = default;
	const FEntry* Find(const FString& RelativePath) const;

	FString Name;
	FString Root;
	bool bEncrypted = false;
	std::vector<uint8> Payload;
	std::vector<FEntry> Entries;
};
