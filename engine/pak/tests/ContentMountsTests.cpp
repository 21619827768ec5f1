/*
 * Exercises the mount table from outside: content is written to a scratch folder, packed with
 * FPakWriter, mounted and read back through virtual paths. The fixture supplies the folder, the
 * packing step and two helpers that turn results into strings, so a refusal can be compared as
 * text just like file content. Encrypted packages draw their key from a callback registered in
 * SetUp and removed in TearDown. Which key it hands out and how often it was asked live in two
 * file-level variables, because the callback is a plain function that carries no fixture pointer.
 */
#include "PakFile/ContentMounts.h"
#include "PakFile/PakWriter.h"

#include "Misc/CoreDelegates.h"

#include "PakTestUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using testing::HasSubstr;
using namespace PakTest;

namespace
{
// Must point at 32 readable bytes whenever an encrypted package is mounted with the callback
// registered, because the callback copies straight from it. Pointing it at WrongKey is how a test
// simulates a wrong key.
const uint8* GKeyToHandOut = nullptr;
// Lets a test tell that a package was opened without asking for a key. It outlives a single test,
// hence the reset in SetUp.
int32 GKeyRequests = 0;

void TestKeyCallback(unsigned char OutKey[32])
{
	++GKeyRequests;
	std::memcpy(OutKey, GKeyToHandOut, 32);
}

// A content folder and packages of it; the key callback hands out Key unless a test says otherwise.
class ContentMounts : public testing::Test
{
protected:
	// The four files under Folder are the complete expected listing of /Game/. Adding one here
	// changes the list and the count of 4 that tests compare with.
	void SetUp() override
	{
		GKeyToHandOut = Key;
		GKeyRequests = 0;
		RegisterEncryptionKeyCallback(&TestKeyCallback);
		WriteFile(Folder / "Materials/M_Grid.json", R"({"Class":"Material"})");
		WriteFile(Folder / "Materials/MI_Grid_Custom.json", R"({"Parent":"/Game/Materials/M_Grid"})");
		WriteFile(Folder / "Levels/Sub/L_Start.json", "{}");
		// Zero bytes long, so a successful load gives an empty string, which cannot be confused
		// with the error text Load returns on failure.
		WriteFile(Folder / "Empty.txt", "");
		// Beside the content folder: what a path escaping it would reach.
		WriteFile(Scratch / "Secret.txt", "secret");
	}

	// Runs even after a fatal assertion in the test body, so a later test does not find this
	// callback still registered.
	void TearDown() override { RegisterEncryptionKeyCallback(nullptr); }

	// Packs a folder through the real writer and returns the package's path. The package lands in
	// Scratch beside Folder, not inside it; otherwise it would show up in folder listings and be
	// packed into the next package.
	std::filesystem::path Pack(const std::filesystem::path& From, const std::string& Name, const uint8* InKey = Key, const FString& Root = TEXT("/Game/"))
	{
		FPakWriter Writer(Root);
		FString Error;
		// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
		// returns a value.
		EXPECT_TRUE(Writer.AddFolder(Str(From), Error)) << Utf8(Error);
		const std::filesystem::path Path = Scratch / Name;
		EXPECT_TRUE(Writer.WriteToFile(Str(Path), InKey, Error)) << Utf8(Error);
		return Path;
	}

	// Folds both outcomes into one string: the file's text, or the error wrapped behind a fixed
	// prefix. Tests check for that prefix, so no fixture file may start with it.
	static std::string Load(const FContentMounts& Mounts, const FString& VirtualPath)
	{
		TArray<uint8> Data;
		FString Error;
		if (!Mounts.LoadFile(VirtualPath, Data, Error))
		{
			return "<error: " + Utf8(Error) + ">";
		}
		return Text(Data);
	}

	// Keeps the order ListFiles produced, so comparing the result with a list also checks the
	// sorting.
	static std::vector<std::string> List(const FContentMounts& Mounts, const FString& Root)
	{
		TArray<FString> Paths;
		FString Error;
		EXPECT_TRUE(Mounts.ListFiles(Root, Paths, Error)) << Utf8(Error);
		std::vector<std::string> Result;
		for (const FString& Path : Paths)
		{
			Result.push_back(Utf8(Path));
		}
		return Result;
	}

	FScratch Scratch;
	// Initialised from Scratch, so it has to stay declared after it: members are constructed in
	// declaration order.
	std::filesystem::path Folder = Scratch / "Content";
};
}

// Mounts the same content once as a folder and once as a package, in two separate tables, and
// expects the same listing and the same bytes from both.
TEST_F(ContentMounts, SameAssetsFromFolderAndFromPackage)
{
	FContentMounts FromFolder;
	FContentMounts FromPackage;
	FString Error;
	ASSERT_TRUE(FromFolder.MountFolder(TEXT("/Game/"), Str(Folder), Error)) << Utf8(Error);
	ASSERT_TRUE(FromPackage.MountPackage(Str(Pack(Folder, "Game.pak")), Error)) << Utf8(Error);
	EXPECT_TRUE(FromPackage.HasPackage(TEXT("/Game/")));
	EXPECT_FALSE(FromFolder.HasPackage(TEXT("/Game/")));

	// Code point order: MI_Grid_Custom comes before M_Grid because 'I' (0x49) is less than '_'
	// (0x5F).
	const std::vector<std::string> Expected = {
		"/Game/Empty.txt", "/Game/Levels/Sub/L_Start.json", "/Game/Materials/MI_Grid_Custom.json", "/Game/Materials/M_Grid.json"};
	EXPECT_EQ(List(FromFolder, TEXT("/Game/")), Expected);
	// Asks with "/Game" where the line above uses "/Game/", so the listing also shows that the
	// root is normalised on lookup.
	EXPECT_EQ(List(FromPackage, TEXT("/Game")), Expected);
	for (const std::string& Path : Expected)
	{
		SCOPED_TRACE(Path);
		EXPECT_EQ(Load(FromFolder, FString(Path)), Load(FromPackage, FString(Path)));
		// Equality alone would also hold if both sides failed with the same message, so an error
		// result is ruled out separately.
		EXPECT_EQ(Load(FromPackage, FString(Path)).rfind("<error", 0), std::string::npos);
	}
	EXPECT_EQ(Load(FromPackage, TEXT("/Game/Materials/M_Grid.json")), R"({"Class":"Material"})");

	// A missing file is an error from either source, naming where it was looked for.
	EXPECT_THAT(Load(FromFolder, TEXT("/Game/Materials/M_Missing.json")), HasSubstr("/Game/Materials/M_Missing.json: "));
	EXPECT_THAT(Load(FromPackage, TEXT("/Game/Materials/M_Missing.json")),
		HasSubstr("/Game/Materials/M_Missing.json: no such file in the content package " + (Scratch / "Game.pak").string()));
	// A folder exists at this path, so the error has to come from the file type and not from a
	// missing entry.
	EXPECT_THAT(Load(FromFolder, TEXT("/Game/Materials")), HasSubstr("not a regular file"));
}

// The packed M_Grid.json differs from the loose one, so the text that comes back tells which
// source served it. Both mount orders are tried because precedence must not depend on which was
// mounted first.
TEST_F(ContentMounts, PackageWinsOverFolder)
{
	const std::filesystem::path Packed = Scratch / "Packed";
	WriteFile(Packed / "Materials/M_Grid.json", "packed");
	const std::filesystem::path Package = Pack(Packed, "Game.pak");

	for (const bool bPackageFirst : {false, true})
	{
		SCOPED_TRACE(bPackageFirst ? "package mounted first" : "folder mounted first");
		FContentMounts Mounts;
		FString Error;
		if (bPackageFirst)
		{
			ASSERT_TRUE(Mounts.MountPackage(Str(Package), Error)) << Utf8(Error);
		}
		ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), Str(Folder), Error)) << Utf8(Error);
		if (!bPackageFirst)
		{
			ASSERT_TRUE(Mounts.MountPackage(Str(Package), Error)) << Utf8(Error);
		}
		EXPECT_EQ(Load(Mounts, TEXT("/Game/Materials/M_Grid.json")), "packed");
		// The package is the whole root: loose files neither shadow nor add to it.
		EXPECT_THAT(Load(Mounts, TEXT("/Game/Levels/Sub/L_Start.json")), HasSubstr("no such file in the content package"));
		EXPECT_EQ(List(Mounts, TEXT("/Game/")), std::vector<std::string> {"/Game/Materials/M_Grid.json"});
	}
}

// Runs each bad package against an empty table and against one that already has the folder. The
// second run shows that a refusal leaves the earlier mount working, the first that it creates no
// empty mount.
TEST_F(ContentMounts, RefusedPackageMountsNothing)
{
	const std::filesystem::path Good = Pack(Folder, "Game.pak");
	const TArray<uint8> GoodBytes = ReadFile(Good);

	TArray<uint8> Changed = GoodBytes;
	// The last byte belongs to the encrypted payload, so the header still parses and the
	// authentication tag is what catches the change.
	Changed[Changed.Num() - 1] ^= 0x01;
	WriteBytes(Scratch / "Changed.pak", Changed);
	// Ten bytes short of the length the header announces, which is detected by comparing sizes
	// before any decryption.
	WriteBytes(Scratch / "Truncated.pak", TArray<uint8>(GoodBytes.GetData(), GoodBytes.Num() - 10));
	WriteFile(Scratch / "NotAPackage.pak", "{\"json\":true}");

	struct FCase
	{
		std::string File;
		const uint8* HandedOutKey;
		std::string Expected;
	};
	// NotAPackage.pak is 13 bytes, shorter than the 18-byte fixed header, yet must be reported as
	// bad magic: the magic has to be checked before the length of the rest.
	const FCase Cases[] = {
		{"Game.pak", WrongKey, "decryption failed (wrong key or corrupted data)"},
		{"Changed.pak", Key, "decryption failed (wrong key or corrupted data)"},
		{"Truncated.pak", Key, "truncated ("},
		{"NotAPackage.pak", Key, "not a content package (bad magic)"},
		{"Missing.pak", Key, "cannot open"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		GKeyToHandOut = Case.HandedOutKey;
		for (const bool bWithFolder : {false, true})
		{
			FContentMounts Mounts;
			FString Error;
			if (bWithFolder)
			{
				ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), Str(Folder), Error));
			}
			const std::filesystem::path Path = Scratch / Case.File;
			EXPECT_FALSE(Mounts.MountPackage(Str(Path), Error));
			// rfind with start position 0 can match only at the beginning, so a result of 0 means
			// the error starts with the package path and the expected reason.
			EXPECT_EQ(Utf8(Error).rfind(Path.string() + ": " + Case.Expected, 0), 0u) << Utf8(Error);
			EXPECT_FALSE(Mounts.HasPackage(TEXT("/Game/")));
			EXPECT_EQ(Mounts.IsMounted(TEXT("/Game/")), bWithFolder);
			// The folder, if any, still serves the root.
			EXPECT_EQ(Load(Mounts, TEXT("/Game/Empty.txt")), bWithFolder ? "" : "<error: /Game/Empty.txt: no content is mounted for /Game/>");
		}
	}
}

// The unencrypted package is mounted first so the counter can be seen at 0 before the encrypted
// one raises it to 1. Removing the callback then makes encrypted packages unmountable while plain
// ones still open.
TEST_F(ContentMounts, KeyComesFromTheRegisteredCallback)
{
	const std::filesystem::path Encrypted = Pack(Folder, "Game.pak");
	const std::filesystem::path Plain = Pack(Folder, "Plain.pak", nullptr, TEXT("/Plain/"));
	FContentMounts Mounts;
	FString Error;
	ASSERT_TRUE(Mounts.MountPackage(Str(Plain), Error)) << Utf8(Error);
	EXPECT_EQ(GKeyRequests, 0) << "an unencrypted package needs no key";
	ASSERT_TRUE(Mounts.MountPackage(Str(Encrypted), Error)) << Utf8(Error);
	EXPECT_EQ(GKeyRequests, 1);
	EXPECT_EQ(Load(Mounts, TEXT("/Plain/Empty.txt")), "");

	RegisterEncryptionKeyCallback(nullptr);
	FContentMounts Keyless;
	EXPECT_FALSE(Keyless.MountPackage(Str(Encrypted), Error));
	EXPECT_EQ(Utf8(Error), Encrypted.string() + ": encrypted with AES-256-GCM, but no content key is registered");
	EXPECT_TRUE(Keyless.MountPackage(Str(Plain), Error)) << Utf8(Error);
}

// A package with no files still takes over its root: the folder mounted beside it has four files,
// yet none is listed or readable.
TEST_F(ContentMounts, EmptyPackageMountsAnEmptyRoot)
{
	std::filesystem::create_directories(Scratch / "Nothing");
	FContentMounts Mounts;
	FString Error;
	ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), Str(Folder), Error));
	ASSERT_TRUE(Mounts.MountPackage(Str(Pack(Scratch / "Nothing", "Empty.pak")), Error)) << Utf8(Error);
	EXPECT_TRUE(List(Mounts, TEXT("/Game/")).empty());
	EXPECT_THAT(Load(Mounts, TEXT("/Game/Empty.txt")), HasSubstr("no such file in the content package"));
}

// Runs the same bad paths against a folder and a package, since both kinds of mount must refuse
// them with the same wording.
TEST_F(ContentMounts, PathsThatLeaveTheRootAreRefused)
{
	const std::filesystem::path Package = Pack(Folder, "Game.pak");
	for (const bool bPackage : {false, true})
	{
		SCOPED_TRACE(bPackage ? "package" : "folder");
		FContentMounts Mounts;
		FString Error;
		ASSERT_TRUE(bPackage ? Mounts.MountPackage(Str(Package), Error) : Mounts.MountFolder(TEXT("/Game/"), Str(Folder), Error));
		for (const char* Relative : InvalidRelativePaths)
		{
			SCOPED_TRACE(Relative);
			EXPECT_THAT(Load(Mounts, FString("/Game/") + FString(Relative)), HasSubstr("is not a valid content path"));
		}
		const std::string Absolute = (Scratch / "Secret.txt").string();
		// These may fail for different reasons, such as a missing leading slash or an unknown
		// root, so the loop checks only that the result is an error and does not carry the content
		// of Secret.txt.
		const char* Others[] = {"Game/Empty.txt", "/Game", "//Game/Empty.txt", "/../Secret.txt", "/Game\\Empty.txt", "\\Game\\Empty.txt",
			"/Game/Materials\\..\\..\\Secret.txt", Absolute.c_str(), ""};
		for (const char* VirtualPath : Others)
		{
			SCOPED_TRACE(VirtualPath);
			const std::string Result = Load(Mounts, FString(VirtualPath));
			EXPECT_THAT(Result, testing::StartsWith("<error"));
			EXPECT_THAT(Result, testing::Not(HasSubstr("secret")));
		}
		// 0xDC00 is the second half of a surrogate pair without its first half, so it has no
		// strict UTF-8 form and must not be replaced by some other character.
		const TCHAR LoneSurrogate[] = {TEXT('/'), TEXT('G'), TEXT('a'), TEXT('m'), TEXT('e'), TEXT('/'), TCHAR(0xDC00), 0};
		EXPECT_THAT(Load(Mounts, LoneSurrogate), HasSubstr("is not a valid content path"));
		// Control: the mount does serve a valid path, so the refusals above are not simply a
		// broken mount.
		EXPECT_EQ(Load(Mounts, TEXT("/Game/Empty.txt")), "");
	}
}

TEST_F(ContentMounts, UnreadableLooseNamesAreNotListed)
{
	// On POSIX the backslash is an ordinary character, so this is one oddly named file inside
	// Materials and not a file in a folder Bad.
	WriteFile(Folder / "Materials/Bad\\Name.json", "{}");
	FContentMounts Mounts;
	FString Error;
	ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), Str(Folder), Error));
	for (const std::string& Path : List(Mounts, TEXT("/Game/")))
	{
		EXPECT_EQ(Load(Mounts, FString(Path)).rfind("<error", 0), std::string::npos) << Path;
	}
	// The loop above would also pass on an empty list; the count of 4 shows that just the bad name
	// was dropped.
	EXPECT_EQ(List(Mounts, TEXT("/Game/")).size(), 4u);
}

TEST_F(ContentMounts, MountingIsChecked)
{
	FContentMounts Mounts;
	FString Error;
	const char* BadRoots[] = {"", "/", "Game", "Game/", "/Game/Sub/", "/Ga\\me/", "/../"};
	for (const char* Root : BadRoots)
	{
		SCOPED_TRACE(Root);
		EXPECT_FALSE(Mounts.MountFolder(FString(Root), Str(Folder), Error));
		EXPECT_THAT(Utf8(Error), HasSubstr("is not a content root"));
	}
	EXPECT_FALSE(Mounts.MountFolder(TEXT("/Game/"), Str(Scratch / "Missing"), Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("not a folder"));
	EXPECT_FALSE(Mounts.MountFolder(TEXT("/Game/"), Str(Folder / "Empty.txt"), Error));
	// None of the refused attempts above may leave a mount behind.
	EXPECT_FALSE(Mounts.IsMounted(TEXT("/Game/")));

	ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game"), Str(Folder), Error));
	EXPECT_TRUE(Mounts.IsMounted(TEXT("/Game/")));
	// Scratch.Root is an existing folder and would be mountable by itself, so the refusal can only
	// come from the root being taken.
	EXPECT_FALSE(Mounts.MountFolder(TEXT("/Game/"), Str(Scratch.Root), Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("already has the folder"));

	const std::filesystem::path First = Pack(Folder, "First.pak");
	const std::filesystem::path SecondFolder = Scratch / "Second";
	WriteFile(SecondFolder / "Other.json", "other");
	const std::filesystem::path Second = Pack(SecondFolder, "Second.pak");
	ASSERT_TRUE(Mounts.MountPackage(Str(First), Error)) << Utf8(Error);
	// Both packages name /Game/ in their headers through Pack's default, so the second collides
	// although its file name and content differ.
	EXPECT_FALSE(Mounts.MountPackage(Str(Second), Error));
	EXPECT_EQ(Utf8(Error), Second.string() + ": the root /Game/ already has the package " + First.string());
	// Empty.txt is in First.pak and not in Second.pak, so an empty string shows the first package
	// is still the one serving.
	EXPECT_EQ(Load(Mounts, TEXT("/Game/Empty.txt")), "");

	EXPECT_THAT(Load(Mounts, TEXT("/Other/Empty.txt")), HasSubstr("/Other/Empty.txt: no content is mounted for /Other/"));
	TArray<FString> Paths;
	EXPECT_FALSE(Mounts.ListFiles(TEXT("/Other/"), Paths, Error));
}

// Both roots hold Materials/M_Grid.json with different text, so a lookup that ignored the root
// would return the wrong one. The package on one root must not affect the folder on the other.
TEST_F(ContentMounts, RootsAreServedSeparately)
{
	const std::filesystem::path PluginFolder = Scratch / "Plugin";
	WriteFile(PluginFolder / "Materials/M_Grid.json", "plugin");
	FContentMounts Mounts;
	FString Error;
	ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), Str(Folder), Error));
	ASSERT_TRUE(Mounts.MountPackage(Str(Pack(PluginFolder, "Plugin.pak", Key, TEXT("/BlockoutToolsPlugin/"))), Error)) << Utf8(Error);
	EXPECT_EQ(Load(Mounts, TEXT("/BlockoutToolsPlugin/Materials/M_Grid.json")), "plugin");
	EXPECT_EQ(Load(Mounts, TEXT("/Game/Materials/M_Grid.json")), R"({"Class":"Material"})");
	EXPECT_FALSE(Mounts.HasPackage(TEXT("/Game/")));
	EXPECT_TRUE(Mounts.HasPackage(TEXT("/BlockoutToolsPlugin/")));
}
