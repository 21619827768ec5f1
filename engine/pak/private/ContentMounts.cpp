/*
 * Keeps a table of content roots such as /Game/ and reads files by virtual path from whatever is
 * mounted there. A root has one entry, which can hold a folder, a package or both, but no second
 * one of either kind. Where both exist the package wins outright, for loading and for listing,
 * whichever was mounted first. Roots are normalised or validated before lookup, because entries
 * are matched by exact, case-sensitive text. Failures return false with a message in OutError.
 */
#include "PakFile/ContentMounts.h"

#include "PakFile/PakFormat.h"

#include "Misc/CoreDelegates.h"

#include "PakCrypto.h"
#include "PakFileSystem.h"

using namespace UE::Pak;

namespace
{
// Splits "/Game/Materials/M.json" into "/Game/" and "Materials/M.json".
bool SplitVirtualPath(const FString& VirtualPath, FString& OutRoot, std::string& OutRelative)
{
	// Works on strict UTF-8, so text that cannot be converted is refused here. For
	// "/Game/Materials/M.json" the second slash is at index 5, which gives the root its six
	// characters "/Game/". "/Game" has no second slash and fails.
	std::string Utf8;
	if (!ToStrictUtf8(VirtualPath, Utf8) || Utf8.size() < 2 || Utf8[0] != '/')
	{
		return false;
	}
	const size_t Slash = Utf8.find('/', 1);
	if (Slash == std::string::npos)
	{
		return false;
	}
	const std::string Root = Utf8.substr(0, Slash + 1);
	// Written before validation, so on failure OutRelative may hold a rejected path; OutRoot is
	// set only on success.
	OutRelative = Utf8.substr(Slash + 1);
	if (!IsValidRoot(Root) || !IsValidRelativePath(OutRelative))
	{
		return false;
	}
	OutRoot = FString(Root);
	return true;
}

// The key lives only as long as the open call.
struct FScopedKey
{
	uint8 Bytes[KeySize] = {};
	// Runs on every way out of the scope, including the early return when no key is registered.
	~FScopedKey() { Crypto::Wipe(Bytes, sizeof(Bytes)); }
};
}

FContentMounts::FContentMounts() = default;
FContentMounts::~FContentMounts() = default;
// Mounts own their packages through std::unique_ptr, so the table can be moved but not copied.
FContentMounts::FContentMounts(FContentMounts&&) noexcept = default;
FContentMounts& FContentMounts::operator=(FContentMounts&&) noexcept = default;

FContentMounts::FMount* FContentMounts::FindMount(const FString& NormalRoot)
{
	for (FMount& Mount : Mounts)
	{
		if (Mount.Root.Equals(NormalRoot, ESearchCase::CaseSensitive))
		{
			return &Mount;
		}
	}
	return nullptr;
}

const FContentMounts::FMount* FContentMounts::FindMount(const FString& NormalRoot) const
{
	// The cast is sound because the non-const overload changes nothing, and the result is const
	// again for the caller.
	return const_cast<FContentMounts*>(this)->FindMount(NormalRoot);
}

bool FContentMounts::MountFolder(const FString& Root, const FString& Folder, FString& OutError)
{
	FString NormalRoot;
	if (!NormaliseRoot(Root, NormalRoot))
	{
		OutError = FString::Printf(TEXT("cannot mount %s: \"%s\" is not a content root (expected one name between slashes, like /Game/)"), *Folder, *Root);
		return false;
	}
	std::error_code Error;
	// Made absolute at mount time, so a later change of the working directory does not redirect
	// the mount.
	const std::filesystem::path Path = std::filesystem::absolute(FileSystem::ToPath(Folder), Error).lexically_normal();
	if (Error || !std::filesystem::is_directory(Path, Error))
	{
		OutError = FString::Printf(TEXT("cannot mount %s for %s: not a folder"), *Folder, *NormalRoot);
		return false;
	}
	FMount* Mount = FindMount(NormalRoot);
	// An entry may exist with only a package, in which case the folder is added to it.
	if (Mount && Mount->bHasFolder)
	{
		OutError = FString::Printf(TEXT("cannot mount %s for %s: the root already has the folder %s"),
			*Folder, *NormalRoot, *FileSystem::ToDisplay(Mount->Folder));
		return false;
	}
	// The entry is created after all checks have passed. Adding it earlier would leave an empty
	// mount behind on failure, and IsMounted would report it.
	if (!Mount)
	{
		Mount = &Mounts.emplace_back();
		Mount->Root = NormalRoot;
	}
	Mount->Folder = Path;
	Mount->bHasFolder = true;
	return true;
}

bool FContentMounts::MountPackage(const FString& PackagePath, FString& OutError)
{
	std::vector<uint8> Bytes;
	FString Reason;
	if (!FileSystem::ReadWholeFile(FileSystem::ToPath(PackagePath), MaxFileSize, Bytes, Reason))
	{
		OutError = PackagePath + TEXT(": ") + Reason;
		return false;
	}

	std::optional<FPakFile> Package;
	if (FPakFile::IsEncryptedPackage(Bytes.data(), Bytes.size()))
	{
		FScopedKey Key;
		// The key is asked for only when the package is encrypted, so plain packages mount without
		// one registered.
		if (!FCoreDelegates::GetContentEncryptionKey(Key.Bytes))
		{
			OutError = PackagePath + TEXT(": encrypted with AES-256-GCM, but no content key is registered");
			return false;
		}
		Package = FPakFile::OpenFromMemory(PackagePath, Bytes.data(), Bytes.size(), Key.Bytes, OutError);
	}
	else
	{
		Package = FPakFile::OpenFromMemory(PackagePath, Bytes.data(), Bytes.size(), nullptr, OutError);
	}
	if (!Package)
	{
		return false;
	}

	// The root comes from the package itself, not from the caller, so a duplicate can be detected
	// only after the package has been opened.
	FMount* Mount = FindMount(Package->GetRoot());
	if (Mount && Mount->Package)
	{
		OutError = FString::Printf(TEXT("%s: the root %s already has the package %s"),
			*PackagePath, *Package->GetRoot(), *Mount->Package->GetName());
		return false;
	}
	if (!Mount)
	{
		Mount = &Mounts.emplace_back();
		Mount->Root = Package->GetRoot();
	}
	// If the root already has a folder, LoadFile and ListFiles stop using that folder from here
	// on.
	Mount->Package = std::make_unique<FPakFile>(std::move(*Package));
	return true;
}

bool FContentMounts::IsMounted(const FString& Root) const
{
	FString NormalRoot;
	// A malformed root gives false, the same as a root with nothing mounted.
	return NormaliseRoot(Root, NormalRoot) && FindMount(NormalRoot) != nullptr;
}

bool FContentMounts::HasPackage(const FString& Root) const
{
	FString NormalRoot;
	const FMount* Mount = NormaliseRoot(Root, NormalRoot) ? FindMount(NormalRoot) : nullptr;
	return Mount && Mount->Package;
}

bool FContentMounts::LoadFile(const FString& VirtualPath, TArray<uint8>& OutData, FString& OutError) const
{
	FString Root;
	std::string Relative;
	if (!SplitVirtualPath(VirtualPath, Root, Relative))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a valid content path (expected /Root/relative/path, without \"..\", \".\", empty parts, backslashes or control characters)"), *VirtualPath);
		return false;
	}
	const FMount* Mount = FindMount(Root);
	if (!Mount)
	{
		OutError = FString::Printf(TEXT("%s: no content is mounted for %s"), *VirtualPath, *Root);
		return false;
	}
	// There is no fallback: a file missing from the package is an error even if the mounted folder
	// has it.
	if (Mount->Package)
	{
		if (!Mount->Package->LoadFile(FString(Relative), OutData))
		{
			OutError = FString::Printf(TEXT("%s: no such file in the content package %s"), *VirtualPath, *Mount->Package->GetName());
			return false;
		}
		return true;
	}

	std::vector<uint8> Data;
	FString Reason;
	// Joining with an absolute path would discard the folder, so the relative part must have
	// passed SplitVirtualPath first.
	const std::filesystem::path File = Mount->Folder / Relative;
	if (!FileSystem::ReadWholeFile(File, MaxPackageSize, Data, Reason))
	{
		OutError = FString::Printf(TEXT("%s: %s: %s"), *VirtualPath, *FileSystem::ToDisplay(File), *Reason);
		return false;
	}
	OutData = TArray<uint8>(Data.data(), static_cast<int32>(Data.size()));
	return true;
}

bool FContentMounts::ListFiles(const FString& Root, TArray<FString>& OutVirtualPaths, FString& OutError) const
{
	FString NormalRoot;
	const FMount* Mount = NormaliseRoot(Root, NormalRoot) ? FindMount(NormalRoot) : nullptr;
	if (!Mount)
	{
		OutError = FString::Printf(TEXT("no content is mounted for %s"), *Root);
		return false;
	}
	TArray<FString> Paths;
	// Same precedence as in LoadFile, so the list names files from the source LoadFile would read.
	if (Mount->Package)
	{
		for (const FString& Name : Mount->Package->GetFileNames())
		{
			// The normalised root ends in a slash, so "/Game/" and "Materials/M.json" join into a
			// path LoadFile accepts.
			Paths.Add(NormalRoot + Name);
		}
	}
	else
	{
		std::vector<std::string> Files;
		std::vector<std::string> Unreadable;
		FString Reason;
		if (!FileSystem::CollectFolderFiles(Mount->Folder, Files, Unreadable, Reason))
		{
			OutError = FString::Printf(TEXT("%s: %s"), *FileSystem::ToDisplay(Mount->Folder), *Reason);
			return false;
		}
		for (const std::string& File : Files)
		{
			Paths.Add(NormalRoot + FString(File));
		}
	}
	// Handed over only at the end, so the caller's array stays untouched when listing fails.
	OutVirtualPaths = MoveTemp(Paths);
	return true;
}
