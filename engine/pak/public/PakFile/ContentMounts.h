// The content mount table: which loose folder and/or which package serves each content root.
//
// Not a global: the engine owns one table and mounts its roots at start-up, before anything
// loads content; tests make their own. Mounting is not synchronised with reading, so all
// mounting happens before content is read from other threads.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "PakFile/PakFile.h"

#include <filesystem>
#include <memory>
#include <vector>

class FContentMounts
{
public:
	FContentMounts();
	~FContentMounts();
	FContentMounts(FContentMounts&&) noexcept;
	FContentMounts& operator=(FContentMounts&&) noexcept;

	// Serves Root ("/Game/"; "/Game" is normalised) from a folder on disk. Refused when the
	// root is invalid, the folder does not exist or the root already has a folder.
	bool MountFolder(const FString& Root, const FString& Folder, FString& OutError);

	// Mounts the package at PackagePath for the root named in its header. An encrypted package
	// is opened with the key from FCoreDelegates::GetContentEncryptionKey. A package that is
	// refused (wrong key, truncated, changed, malformed, no key registered, or its root already
	// has a package) leaves the table exactly as it was; OutError names the package.
	bool MountPackage(const FString& PackagePath, FString& OutError);

	bool IsMounted(const FString& Root) const;
	bool HasPackage(const FString& Root) const;

	// Reads "/Game/Materials/M_Grid.json". A root with a package is served by the package
	// alone, even when a folder is mounted for it too: the package wins, and loose files can
	// neither shadow nor add to it. Paths are exact (case-sensitive) and must be canonical
	// (see UE::Pak::IsValidRelativePath), so no input can reach outside the mounted folder.
	bool LoadFile(const FString& VirtualPath, TArray<uint8>& OutData, FString& OutError) const;

	// Every file of Root as virtual paths ("/Game/Materials/M_Grid.json"), sorted by code point.
	// Loose files whose names are no valid content path cannot be read, so they are not listed.
	bool ListFiles(const FString& Root, TArray<FString>& OutVirtualPaths, FString& OutError) const;

private:
	struct FMount
	{
		FString Root;
		std::filesystem::path Folder;
		bool bHasFolder = false;
		std::unique_ptr<FPakFile> Package;
	};

	FMount* FindMount(const FString& NormalRoot);
	const FMount* FindMount(const FString& NormalRoot) const;

	std::vector<FMount> Mounts;
};
