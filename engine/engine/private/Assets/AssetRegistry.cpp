/*
 * Loads assets on demand when the object system resolves an object path, and mounts the content
 * folders they are read from. ResolveObjectPath calls TryLoad, which looks in memory first and
 * otherwise has LoadFromFile create the object and import its properties. A property that refers
 * to another asset can lead back into ResolveObjectPath, so one load may nest others. They share a
 * single FLoaderState, and the outermost call alone commits or discards everything created on the
 * way. Mounting goes through Initialize, which installs the resolver.
 */
#include "Engine/AssetRegistry.h"

#include "Assets/AssetFile.h"
#include "Assets/AssetReference.h"
#include "Containers/StringConv.h"
#include "PakFile/ContentMounts.h"
#include "PakFile/PakFormat.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace UE::Assets
{
namespace
{
// Deeper chains of assets that refer to assets are refused rather than risking the stack.
constexpr int32 MaxLoadDepth = 64;
// The error list is for tests and tools; a program that keeps failing must not grow it forever.
constexpr int32 MaxKeptErrors = 1000;

struct FLoaderState
{
	FContentMounts Mounts;
	// Folders mounted through this registry, by normalised root, so mounting again is a no-op.
	TMap<FString, std::filesystem::path> MountedFolders;
	TArray<FString> Errors;
	bool bResolverInstalled = false;

	// The load in progress: the depth of nested loads, the objects made so far (committed or
	// discarded together when the outermost load ends) and why the last nested load failed.
	int32 Depth = 0;
	TArray<UObject*> Created;
	FString NestedError;
};

// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
FLoaderState& GetState()
{
	static FLoaderState State;
	return State;
}

void Report(const FString& Message)
{
	FLoaderState& State = GetState();
	// The oldest message makes room, so the list stays at 1000 entries and holds the latest
	// failures.
	if (State.Errors.Num() >= MaxKeptErrors)
	{
		State.Errors.RemoveAt(0);
	}
	State.Errors.Add(Message);
	std::fprintf(stderr, "LogEngine: Error: %s\n", ToUtf8(Message).c_str());
	std::fflush(stderr);
}

std::filesystem::path ToPath(const FString& Path)
{
	return std::filesystem::path(ToUtf8(Path));
}

FString ToDisplay(const std::filesystem::path& Path)
{
	return FString(Path.generic_string());
}

// A name with a leading slash is looked up as a full path; a short name yields the first class
// found under it.
UClass* FindBuiltClass(const FString& Name)
{
	if (Name.StartsWith(TEXT("/")))
	{
		return static_cast<UClass*>(StaticFindObject(UClass::StaticClass(), nullptr, *Name));
	}
	return static_cast<UClass*>(StaticFindFirstObject(UClass::StaticClass(), *Name));
}

// "/Script/Engine.Material" or "Material". A class is found by name only once it is built, so
// the classes queued by static registration are built before giving up.
UClass* FindClass(const FString& Name)
{
	if (UClass* Class = FindBuiltClass(Name))
	{
		return Class;
	}
	ProcessNewlyLoadedUObjects();
	return FindBuiltClass(Name);
}

FString DescribeClass(const UClass* Class)
{
	return Class ? Class->GetName() : FString(TEXT("None"));
}

// The class an object found or loaded for Reference must have: the reference's own class and the
// caller's.
bool CheckClass(const UObject* Object, const UClass* PrefixClass, const UClass* ExpectedClass, FString& OutError)
{
	// A null class sets no requirement, so a reference without a prefix is held only to what the
	// caller expects.
	for (const UClass* Required : {PrefixClass, ExpectedClass})
	{
		if (Required && !Object->IsA(Required))
		{
			OutError = FString::Printf(TEXT("the object is a %s, not a %s"), *DescribeClass(Object->GetClass()), *DescribeClass(Required));
			return false;
		}
	}
	return true;
}

// Works on the class alone, so a file of the wrong type is refused before any object is created
// for it.
bool CheckClass(const UClass* Class, const UClass* PrefixClass, const UClass* ExpectedClass, FString& OutError)
{
	for (const UClass* Required : {PrefixClass, ExpectedClass})
	{
		if (Required && !Class->IsChildOf(Required))
		{
			OutError = FString::Printf(TEXT("the asset is a %s, not a %s"), *DescribeClass(Class), *DescribeClass(Required));
			return false;
		}
	}
	return true;
}

// Nothing of a failed load may stay findable: the object leaves its package's names and dies
// with the next collection.
void Discard(UObject* Object)
{
	// The flags go first: RF_Standalone is what keeps an otherwise unreferenced object alive
	// through a collection.
	Object->ClearFlags(RF_Public | RF_Standalone);
	Object->MarkPendingKill();
}

// Returns null with OutError set on failure. It does not clean up a half-filled object, which
// stays in State.Created for the outermost ResolveObjectPath to discard.
UObject* LoadFromFile(const FAssetReference& Reference, UClass* PrefixClass, UClass* ExpectedClass, FString& OutError)
{
	FLoaderState& State = GetState();

	TArray<uint8> Bytes;
	FString ReadError;
	if (!State.Mounts.LoadFile(Reference.GetVirtualFile(), Bytes, ReadError))
	{
		OutError = ReadError;
		return nullptr;
	}

	FAssetFile File;
	FString ParseError;
	// The length is passed explicitly, because the file's bytes are not a terminated string.
	if (!ParseAssetFile(std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num())), File, ParseError))
	{
		OutError = Reference.GetVirtualFile() + TEXT(": ") + ParseError;
		return nullptr;
	}

	UClass* Class = FindClass(File.ClassName);
	if (!Class)
	{
		OutError = FString::Printf(TEXT("%s: unknown class \"%s\""), *Reference.GetVirtualFile(), *File.ClassName);
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		OutError = FString::Printf(TEXT("%s: class %s is abstract"), *Reference.GetVirtualFile(), *Class->GetName());
		return nullptr;
	}
	if (!CheckClass(Class, PrefixClass, ExpectedClass, OutError))
	{
		return nullptr;
	}

	UPackage* Package = CreatePackage(*Reference.PackageName);
	UObject* Object = Package ? StaticConstructObject(Class, Package, FName(*Reference.ObjectName), RF_Public | RF_Standalone | RF_WasLoaded) : nullptr;
	if (!Object)
	{
		OutError = FString::Printf(TEXT("cannot create the %s object"), *Class->GetName());
		return nullptr;
	}
	// Recorded before its properties are imported, so an object whose import fails is still
	// discarded. This also puts a referring object ahead of its dependencies in the list, an order
	// that ResolveObjectPath relies on.
	State.Created.Add(Object);

	for (const FAssetFileProperty& Entry : File.Properties)
	{
		FProperty* Property = Class->FindPropertyByName(FName(*Entry.Name));
		if (!Property)
		{
			OutError = FString::Printf(TEXT("%s: unknown property \"%s\" of class %s"), *Reference.GetVirtualFile(), *Entry.Name, *Class->GetName());
			return nullptr;
		}
		// Cleared for each property, so that text left by an earlier one is not blamed on this
		// one.
		State.NestedError.Empty();
		FString ImportError;
		const bool bImported = Property->ImportValueFromText(Entry.Value, Property->ContainerPtrToValuePtr<void>(Object), Object, ImportError);
		// Tested before bImported, because the nested message names the real cause; with such a
		// message the property fails even if the import reported success.
		if (!State.NestedError.IsEmpty())
		{
			OutError = FString::Printf(TEXT("%s: property \"%s\": %s"), *Reference.GetVirtualFile(), *Entry.Name, *State.NestedError);
			return nullptr;
		}
		if (!bImported)
		{
			OutError = FString::Printf(TEXT("%s: property \"%s\": malformed value \"%s\" (%s)"), *Reference.GetVirtualFile(), *Entry.Name, *Entry.Value, *ImportError);
			return nullptr;
		}
	}
	return Object;
}

// Checks run from cheap to costly: the reference's form, its class prefix, objects in memory, and
// only then the file. Failures are returned in OutError and not logged here.
UObject* TryLoad(const FString& Text, UClass* ExpectedClass, FString& OutError)
{
	FAssetReference Reference;
	if (!ParseAssetReference(Text, Reference, OutError))
	{
		return nullptr;
	}

	UClass* PrefixClass = nullptr;
	if (!Reference.ClassName.IsEmpty())
	{
		PrefixClass = FindClass(Reference.ClassName);
		if (!PrefixClass)
		{
			OutError = FString::Printf(TEXT("unknown class \"%s\""), *Reference.ClassName);
			return nullptr;
		}
	}

	// In memory already: loaded before, made by code, or part of the load in progress (a cycle).
	const FString ObjectPath = Reference.GetObjectPath();
	// This also ends reference cycles. If A refers to B and B back to A, the second request for A
	// finds the object created by the load still in progress, possibly with only some of its
	// properties set.
	if (UObject* Existing = StaticFindObject(UObject::StaticClass(), nullptr, *ObjectPath))
	{
		if (Existing->IsPendingKill())
		{
			OutError = TEXT("the object at this path is pending kill (the next garbage collection frees it)");
			return nullptr;
		}
		return CheckClass(Existing, PrefixClass, ExpectedClass, OutError) ? Existing : nullptr;
	}
	// Native objects exist only in memory, so no file is looked for.
	if (Reference.PackageName.StartsWith(TEXT("/Script/")))
	{
		OutError = TEXT("no such native object");
		return nullptr;
	}

	// An asset file holds the one object named after it.
	int32 Slash = INDEX_NONE;
	Reference.PackageName.FindLastChar('/', Slash);
	const FString AssetName = Reference.PackageName.Mid(Slash + 1);
	// "/Game/M/Fade.Other" is refused, whereas "/Game/M/Fade.fade" passes because case is ignored.
	if (!Reference.ObjectName.Equals(AssetName, ESearchCase::IgnoreCase))
	{
		OutError = FString::Printf(TEXT("package %s holds the asset %s, not %s"), *Reference.PackageName, *AssetName, *Reference.ObjectName);
		return nullptr;
	}

	FLoaderState& State = GetState();
	// The outermost load arrives with depth 0, so 64 files can be open in one chain and the next
	// one is refused.
	if (State.Depth >= MaxLoadDepth)
	{
		OutError = FString::Printf(TEXT("assets refer to assets more than %d deep"), MaxLoadDepth);
		return nullptr;
	}
	++State.Depth;
	UObject* Object = LoadFromFile(Reference, PrefixClass, ExpectedClass, OutError);
	--State.Depth;
	return Object;
}

// The object path resolver of the object system.
UObject* ResolveObjectPath(const FString& Text, UClass* ExpectedClass)
{
	FLoaderState& State = GetState();
	// Read before TryLoad raises the depth. Only the outermost call reports errors and settles the
	// created objects.
	const bool bOutermost = State.Depth == 0;
	FString Error;
	UObject* Object = TryLoad(Text, ExpectedClass, Error);

	if (!bOutermost)
	{
		// Error already holds whatever failed below this load.
		if (!Object)
		{
			// Each level wraps the message from below, so the final report shows the whole chain
			// of references.
			State.NestedError = FString::Printf(TEXT("cannot load %s: %s"), *Text, *Error);
		}
		return Object;
	}

	// The shared state is emptied before any PostLoad runs, so a PostLoad that resolves another
	// path starts a fresh outermost load with a list of its own.
	TArray<UObject*> Created = MoveTemp(State.Created);
	State.Created.Reset();
	State.NestedError.Empty();
	if (!Object)
	{
		// Dependencies that loaded well go too: if A refers to B and then to a broken C, both A
		// and B are discarded.
		for (UObject* Discarded : Created)
		{
			Discard(Discarded);
		}
		Report(FString::Printf(TEXT("Failed to load %s: %s"), *Text, *Error));
		return nullptr;
	}

	// Dependencies were made after the objects that refer to them, so they finish first.
	for (UObject* Loaded : Created)
	{
		// All objects are rooted before the first PostLoad, so a collection started from one
		// cannot free those still waiting.
		Loaded->AddToRoot();
	}
	// If A refers to B the list is A, B, and B gets its PostLoad first. An object found in memory
	// leaves the list empty, and neither loop does anything.
	for (int32 Index = Created.Num() - 1; Index >= 0; --Index)
	{
		Created[Index]->PostLoad();
	}
	return Object;
}

bool MountFolder(const FString& Root, const std::filesystem::path& Folder)
{
	FLoaderState& State = GetState();
	FString NormalRoot;
	if (!UE::Pak::NormaliseRoot(Root, NormalRoot))
	{
		Report(FString::Printf(TEXT("Cannot mount %s: \"%s\" is not a content root"), *ToDisplay(Folder), *Root));
		return false;
	}
	std::error_code Error;
	// Resolves links and dot segments, so different spellings of one folder compare equal.
	const std::filesystem::path Canonical = std::filesystem::weakly_canonical(Folder, Error);
	// The same folder on the same root is already done. A different folder goes on to the mounts,
	// and its path replaces the recorded one if they accept it.
	if (const std::filesystem::path* Mounted = State.MountedFolders.Find(NormalRoot))
	{
		if (!Error && *Mounted == Canonical)
		{
			return true;
		}
	}
	FString MountError;
	if (!State.Mounts.MountFolder(NormalRoot, ToDisplay(Folder), MountError))
	{
		Report(MountError);
		return false;
	}
	State.MountedFolders.Add(NormalRoot, Canonical);
	return true;
}

// "plugins/<dir>/<Name>.uplugin" with "CanContainContent": true mounts "/<Name>/".
bool MountPlugin(const std::filesystem::path& Descriptor)
{
	std::error_code Error;
	const uintmax_t Size = std::filesystem::file_size(Descriptor, Error);
	std::string Text;
	// Descriptors must be smaller than 1,048,576 bytes; one of exactly that size is refused.
	if (!Error && Size < (uintmax_t(1) << 20))
	{
		if (FILE* Stream = std::fopen(Descriptor.c_str(), "rb"))
		{
			Text.resize(static_cast<size_t>(Size));
			const size_t Read = std::fread(Text.data(), 1, Text.size(), Stream);
			std::fclose(Stream);
			// A short read means that the file changed or failed under way, so it is treated as an
			// error and not parsed in part.
			if (Read != Text.size())
			{
				Error = std::make_error_code(std::errc::io_error);
			}
		}
		else
		{
			Error = std::make_error_code(std::errc::no_such_file_or_directory);
		}
	}
	// The size is tested again because an oversized file skips the block above without setting
	// Error.
	if (Error || Size >= (uintmax_t(1) << 20))
	{
		Report(FString::Printf(TEXT("Cannot read the plug-in descriptor %s"), *ToDisplay(Descriptor)));
		return false;
	}

	const nlohmann::json Json = nlohmann::json::parse(Text, nullptr, false);
	if (Json.is_discarded() || !Json.is_object())
	{
		Report(FString::Printf(TEXT("Plug-in descriptor %s is not a JSON object"), *ToDisplay(Descriptor)));
		return false;
	}
	const auto CanContainContent = Json.find("CanContainContent");
	// A plug-in without content is no failure, so a missing, non-boolean or false entry returns
	// true with nothing mounted.
	if (CanContainContent == Json.end() || !CanContainContent->is_boolean() || !CanContainContent->get<bool>())
	{
		return true;
	}
	const std::filesystem::path ContentFolder = Descriptor.parent_path() / "content";
	if (!std::filesystem::is_directory(ContentFolder, Error))
	{
		return true;
	}
	// The root is named after the descriptor file, not its directory: "plugins/foo/Water.uplugin"
	// mounts "/Water/".
	return MountFolder(TEXT("/") + FString(Descriptor.stem().string()) + TEXT("/"), ContentFolder);
}
}
}

using namespace UE::Assets;

// May be called repeatedly; the resolver is installed the first time only.
void FAssetRegistry::Initialize()
{
	FLoaderState& State = GetState();
	if (!State.bResolverInstalled)
	{
		FCoreUObjectDelegates::SetObjectPathResolver(&ResolveObjectPath);
		State.bResolverInstalled = true;
	}
}

// A fixed root whose folder does not exist is skipped without counting as a failure. False means
// that at least one mount failed, though the others were still attempted.
bool FAssetRegistry::MountContentRoots(const FString& ProjectDir)
{
	Initialize();
	const std::filesystem::path Project = ToPath(ProjectDir);
	std::error_code Error;
	bool bAllMounted = true;

	const std::pair<const TCHAR*, const char*> FixedRoots[] = {
		{TEXT("/Engine/"), "engine/content"},
		{TEXT("/Game/"), "content"},
	};
	for (const auto& [Root, Folder] : FixedRoots)
	{
		if (std::filesystem::is_directory(Project / Folder, Error))
		{
			bAllMounted &= MountFolder(Root, Project / Folder);
		}
	}

	// Plug-ins in name order, so the outcome never depends on the order the file system lists them.
	std::vector<std::filesystem::path> Descriptors;
	const std::filesystem::path Plugins = Project / "plugins";
	if (std::filesystem::is_directory(Plugins, Error))
	{
		// Looks one level down, at descriptors directly inside each plug-in directory. The
		// error-code form makes an unreadable directory appear empty instead of throwing.
		for (const auto& PluginDir : std::filesystem::directory_iterator(Plugins, Error))
		{
			if (!PluginDir.is_directory(Error))
			{
				continue;
			}
			for (const auto& Entry : std::filesystem::directory_iterator(PluginDir.path(), Error))
			{
				if (Entry.path().extension() == ".uplugin" && Entry.is_regular_file(Error))
				{
					Descriptors.push_back(Entry.path());
				}
			}
		}
	}
	std::sort(Descriptors.begin(), Descriptors.end());
	for (const std::filesystem::path& Descriptor : Descriptors)
	{
		// The &= operator does not short-circuit, so one bad plug-in does not keep later ones from
		// being mounted.
		bAllMounted &= MountPlugin(Descriptor);
	}
	return bAllMounted;
}

bool FAssetRegistry::MountContentFolder(const FString& Root, const FString& Folder)
{
	Initialize();
	return MountFolder(Root, ToPath(Folder));
}

// Folders mounted directly through this reference are not entered in MountedFolders, so the repeat
// test in MountFolder does not know of them.
FContentMounts& FAssetRegistry::GetContentMounts()
{
	Initialize();
	return GetState().Mounts;
}

// Refers to the live list, which later failures and ClearErrors change; copy it to keep a
// snapshot.
const TArray<FString>& FAssetRegistry::GetErrors()
{
	return GetState().Errors;
}

// Empties the messages only; mounts and loaded objects stay as they are.
void FAssetRegistry::ClearErrors()
{
	GetState().Errors.Empty();
}
