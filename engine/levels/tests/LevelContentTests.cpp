// Reading levels from content: a loose folder and a content package give the same level, a
// package wins over the folder of its root, and missing or unreadable levels are clear errors.
#include "LevelTestSupport.h"
#include "LevelsTestTypes.h"

#include "Misc/CoreDelegates.h"
#include "PakFile/ContentMounts.h"
#include "PakFile/PakWriter.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using UE::Engine::Test::FTestWorld;

namespace
{
// A test constant, not a secret.
constexpr uint8 TestKey[32] = { 'l', 'e', 'v', 'e', 'l', 's', '-', 't', 'e', 's', 't', '-', 'k', 'e', 'y', '-',
	'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f' };

// Gives the package reader the key that WritePackage encrypts with. The two must be the same 32
// bytes, or a package written here could not be mounted.
void TestKeyCallback(unsigned char OutKey[32])
{
	// The size comes from TestKey because OutKey, as a parameter, is only a pointer and its sizeof
	// would be a pointer's.
	std::memcpy(OutKey, TestKey, sizeof(TestKey));
}

// Probe starts with Count 41 and the call in frame 0 adds 1, so 42 shows that both the property
// and the timeline took effect. Without the call the count would stay 41.
const char* RoomLevel = R"~({
	"version": 1,
	"actors": [ { "class": "LevelsTestActor", "name": "Probe", "properties": { "Count": "41", "Label": "FromContent" } } ],
	"timeline": [ { "frame": 0, "target": "Probe", "call": "AddCount", "args": { "Amount": "1" } } ]
})~";

class LevelContent : public testing::Test
{
protected:
	void SetUp() override
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		// The process id and the test's name keep tests that run at the same time out of each
		// other's folders.
		Root = std::filesystem::path(testing::TempDir()) / ("VelmorLevelsTests-" + std::to_string(::getpid())) / Info->name();
		// An earlier process with the same id may have left files here, and a leftover Room.json
		// could make a test pass or fail wrongly.
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root / "Game" / "Levels");
		RegisterEncryptionKeyCallback(&TestKeyCallback);
	}

	void TearDown() override
	{
		// The callback is global and outlives the fixture, so it is taken back for the tests that
		// follow.
		RegisterEncryptionKeyCallback(nullptr);
		std::filesystem::remove_all(Root);
	}

	void WriteLoose(const char* Name, const std::string& Text)
	{
		// Binary mode keeps the bytes as given, which the comparison of the text read back relies
		// on. The temporary stream closes at the end of the statement, so the file is complete
		// when this returns.
		std::ofstream(Root / "Game" / "Levels" / Name, std::ios::binary) << Text;
	}

	// The entry's name is relative to the writer's root: "Levels/Room.json" under "/Game/" is
	// served as /Game/Levels/Room.json, the path that ReadLevelFile asks for.
	FString WritePackage(const char* Name, const std::string& Text)
	{
		FPakWriter Writer(TEXT("/Game/"));
		FString Error;
		// EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
		// return one.
		EXPECT_TRUE(Writer.AddFile(FString(std::string("Levels/") + Name), reinterpret_cast<const uint8*>(Text.data()), Text.size(), Error))
			<< ToUtf8(Error);
		const FString Path((Root / "Game.pak").string());
		EXPECT_TRUE(Writer.WriteToFile(Path, TestKey, Error)) << ToUtf8(Error);
		return Path;
	}

	// Reads, checks, places and runs one frame; returns Probe's count.
	int32 RunProbe(const FContentMounts& Mounts, const FString& LevelName)
	{
		FString FileName;
		std::string Text;
		FString Error;
		if (!FLevel::ReadLevelFile(Mounts, LevelName, FileName, Text, Error))
		{
			ADD_FAILURE() << ToUtf8(Error);
			// No test expects a count of -1, so a failed step cannot pass for a result.
			return -1;
		}
		EXPECT_EQ(FileName, TEXT("/Game/Levels/") + LevelName + TEXT(".json"));
		TArray<FString> Errors;
		std::unique_ptr<FLevel> Level = FLevel::CreateFromText(FileName, Text, Errors);
		if (!Level)
		{
			ADD_FAILURE() << LevelTest::Join(Errors);
			return -1;
		}
		Level->SetOutput([](const FString&) {});
		FTestWorld World;
		EXPECT_TRUE(Level->SpawnActors(World, Error)) << ToUtf8(Error);
		// Frame 0 holds the AddCount call; the world itself need not tick for it to run.
		Level->RunFrame(0);
		const ALevelsTestActor* Probe = Cast<ALevelsTestActor>(Level->FindPlacedActor(TEXT("Probe")));
		return Probe && Probe->Label == FName(TEXT("FromContent")) ? Probe->Count : -1;
	}

	std::filesystem::path Root;
};
}

TEST_F(LevelContent, AFolderAndAPackageGiveTheSameLevel)
{
	WriteLoose("Room.json", RoomLevel);
	FContentMounts Folder;
	FString Error;
	ASSERT_TRUE(Folder.MountFolder(TEXT("/Game/"), FString((Root / "Game").string()), Error)) << ToUtf8(Error);
	EXPECT_EQ(RunProbe(Folder, TEXT("Room")), 42);

	FContentMounts Package;
	ASSERT_TRUE(Package.MountPackage(WritePackage("Room.json", RoomLevel), Error)) << ToUtf8(Error);
	EXPECT_EQ(RunProbe(Package, TEXT("Room")), 42);
}

TEST_F(LevelContent, APackageWinsOverTheLooseFolderOfItsRoot)
{
	std::string Loose = RoomLevel;
	// The text replaced is four characters, the quotes included. The loose level would then give 1
	// + 1 = 2, so a result of 42 can only come from the package.
	Loose.replace(Loose.find("\"41\""), 4, "\"1\"");
	WriteLoose("Room.json", Loose);
	WriteLoose("OnlyLoose.json", RoomLevel);
	FContentMounts Mounts;
	FString Error;
	ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), FString((Root / "Game").string()), Error)) << ToUtf8(Error);
	ASSERT_TRUE(Mounts.MountPackage(WritePackage("Room.json", RoomLevel), Error)) << ToUtf8(Error);

	EXPECT_EQ(RunProbe(Mounts, TEXT("Room")), 42);
	// The loose folder cannot add to a root that a package serves.
	FString FileName;
	std::string Text;
	EXPECT_FALSE(FLevel::ReadLevelFile(Mounts, TEXT("OnlyLoose"), FileName, Text, Error));
	EXPECT_THAT(ToUtf8(Error), testing::HasSubstr("no such file in the content package"));
}

TEST_F(LevelContent, MissingAndUnreadableLevelsAreClearErrors)
{
	FContentMounts Mounts;
	FString Error;
	ASSERT_TRUE(Mounts.MountFolder(TEXT("/Game/"), FString((Root / "Game").string()), Error)) << ToUtf8(Error);
	FString FileName;
	std::string Text;
	EXPECT_FALSE(FLevel::ReadLevelFile(Mounts, TEXT("Nowhere"), FileName, Text, Error));
	EXPECT_THAT(ToUtf8(Error), testing::StartsWith("cannot read the level \"Nowhere\": /Game/Levels/Nowhere.json: "));
	// The name becomes part of a content path, so one that climbs out of the levels folder is
	// refused as a path and not looked up.
	EXPECT_FALSE(FLevel::ReadLevelFile(Mounts, TEXT("../../etc/passwd"), FileName, Text, Error));
	EXPECT_THAT(ToUtf8(Error), testing::HasSubstr("is not a valid content path"));
	EXPECT_FALSE(FLevel::ReadLevelFile(Mounts, TEXT(""), FileName, Text, Error));
	EXPECT_EQ(ToUtf8(Error), "no level name given");

	EXPECT_FALSE(FLevel::ReadLooseLevelFile(FString((Root / "none.json").string()), Text, Error));
	EXPECT_THAT(ToUtf8(Error), testing::EndsWith("none.json: no such level file"));
	// A folder exists but is no level file, so its existence alone must not count as success.
	EXPECT_FALSE(FLevel::ReadLooseLevelFile(FString(Root.string()), Text, Error));
	WriteLoose("Room.json", RoomLevel);
	EXPECT_TRUE(FLevel::ReadLooseLevelFile(FString((Root / "Game" / "Levels" / "Room.json").string()), Text, Error)) << ToUtf8(Error);
	EXPECT_EQ(Text, RoomLevel);
}
