// The profile text form, the engine's base presets and their loading from config layers.
#include "Misc/ConfigCacheIni.h"
#include "Physics/CollisionProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
// One expected preset, written as a default response plus exceptions so that a row stays short.
// The test expands a row into a full container before it compares, so every channel is still
// checked.
struct FExpectedProfile
{
	const TCHAR* Name;
	ECollisionEnabled::Type Enabled;
	ECollisionChannel ObjectType;
	ECollisionResponse Default;
	// Laid over Default in order. An empty list means that every channel answers with Default.
	std::vector<std::pair<ECollisionChannel, ECollisionResponse>> Exceptions;
};

// The presets of engine/config/BaseEngine.ini.
const FExpectedProfile BasePresets[] = {
	{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, {}},
	{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, {}},
	{TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap, {}},
	{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {}},
	{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {}},
	{TEXT("IgnoreOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}},
	{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}}},
	{TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}},
	{TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, {}},
	{TEXT("InvisibleWall"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, {{ECC_Visibility, ECR_Ignore}}},
	{TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Ignore}}},
};

// Loads the engine layer alone and holds each preset to its row in BasePresets. The returned count
// must equal the table's size, so a preset added to the ini without a row here fails, as does a
// row without a preset. The config path is relative, so the test must run from a directory in
// which engine/config can be found.
TEST(CollisionProfile, BaseEnginePresets)
{
	FConfigCacheIni Config(TEXT("engine/config"), FString());
	FCollisionProfileRegistry Registry;
	TArray<FString> Errors;
	EXPECT_EQ(Registry.LoadFromConfig(Config, TEXT("Engine"), &Errors), static_cast<int32>(std::size(BasePresets)));
	EXPECT_TRUE(Errors.IsEmpty()) << (Errors.IsEmpty() ? TEXT("") : *Errors[0]);
	// The config cache keeps its own diagnostics apart from Errors, so both lists have to be
	// empty.
	EXPECT_TRUE(Config.GetDiagnostics().IsEmpty());

	for (const FExpectedProfile& Expected : BasePresets)
	{
		const FCollisionResponseTemplate* Profile = Registry.FindProfile(FName(Expected.Name));
		// Fatal, since the pointer is dereferenced below. The first missing preset ends the whole
		// test.
		ASSERT_NE(Profile, nullptr) << Expected.Name;
		// The default has to fill the container before the exceptions overwrite it. For Pawn this
		// gives Block everywhere and then Ignore for Visibility alone.
		FCollisionResponseContainer Responses(Expected.Default);
		for (const auto& [Channel, Response] : Expected.Exceptions)
		{
			Responses.SetResponse(Channel, Response);
		}
		EXPECT_TRUE(Profile->IsEqual(Expected.Enabled, Expected.ObjectType, Responses)) << Expected.Name;
		// The stored name is the short one from GetChannelName, such as WorldStatic, and must
		// agree with the enum value beside it.
		EXPECT_EQ(Profile->ObjectTypeName, FName(CollisionChannels::GetChannelName(Expected.ObjectType))) << Expected.Name;
		EXPECT_FALSE(Profile->HelpMessage.IsEmpty()) << Expected.Name;
	}
}

// A lookup that fails returns false and leaves the caller's template as it was. The template is
// seeded with ECC_Vehicle, which the registered profile does not use, so a stray write during the
// three misses would show.
TEST(CollisionProfile, UnknownAndCustomNamesFindNothing)
{
	FCollisionProfileRegistry Registry;
	// Gives the lookups a registry that is not empty to miss in. It also shows that
	// DefaultResponse, CustomResponses and HelpMessage may be left out.
	ASSERT_TRUE(Registry.AddProfileFromString(TEXT("(Name=\"BlockAll\",CollisionEnabled=QueryAndPhysics,ObjectTypeName=\"WorldStatic\")")));

	FCollisionResponseTemplate Template;
	Template.ObjectType = ECC_Vehicle;
	EXPECT_FALSE(Registry.GetProfileTemplate(FName(TEXT("NoSuchProfile")), Template));
	EXPECT_FALSE(Registry.GetProfileTemplate(FName(TEXT("Custom")), Template));
	EXPECT_FALSE(Registry.GetProfileTemplate(FName(), Template));
	EXPECT_EQ(Template.ObjectType, ECC_Vehicle);
	// The reserved name is matched without regard to case. MalformedProfilesAreRefused checks that
	// no profile can be registered under it.
	EXPECT_TRUE(FCollisionProfileRegistry::IsCustomProfileName(FName(TEXT("custom"))));
	EXPECT_FALSE(FCollisionProfileRegistry::IsCustomProfileName(FName(TEXT("BlockAll"))));

	// Names ignore case.
	EXPECT_TRUE(Registry.GetProfileTemplate(FName(TEXT("blockall")), Template));
	// A successful lookup overwrites the seeded ECC_Vehicle.
	EXPECT_EQ(Template.ObjectType, ECC_WorldStatic);
}

// One text exercises the freedoms of the form together: blanks around tokens, quoted and bare
// names, enum values with and without their prefix, a channel listed twice, and escaped quotes,
// commas and brackets inside a string.
TEST(CollisionProfile, TextFormReadsEveryField)
{
	FCollisionResponseTemplate Template;
	FString Error;
	// The adjacent literals join into one text. bCanModify is accepted here although no field is
	// checked for it, whereas an unknown key such as Colour is refused in the malformed cases.
	ASSERT_TRUE(FCollisionProfileRegistry::ParseProfile(
		TEXT(" ( Name = \"Door\" , CollisionEnabled=ECollisionEnabled::QueryOnly,ObjectTypeName=ECC_GameTraceChannel2,")
		TEXT("CustomResponses=((Channel=\"Camera\",Response=ECR_Overlap),(Channel=ECC_Pawn,Response=Ignore),(Channel=\"Camera\",Response=ECR_Ignore)),")
		TEXT("DefaultResponse=ECR_Overlap,HelpMessage=\"A door, \\\"sliding\\\" (or not)\",bCanModify=False) "),
		Template, &Error))
		<< *Error;
	EXPECT_EQ(Template.Name, FName(TEXT("Door")));
	EXPECT_EQ(Template.CollisionEnabled, ECollisionEnabled::QueryOnly);
	EXPECT_EQ(Template.ObjectType, ECC_GameTraceChannel2);
	// Given as ECC_GameTraceChannel2, the name is stored without its prefix.
	EXPECT_EQ(Template.ObjectTypeName, FName(TEXT("GameTraceChannel2")));
	// DefaultResponse comes first wherever it stands; a later custom response of a channel wins.
	EXPECT_EQ(Template.ResponseToChannels.GetResponse(ECC_WorldStatic), ECR_Overlap);
	// Written as plain Ignore, it still overrides the default Overlap.
	EXPECT_EQ(Template.ResponseToChannels.GetResponse(ECC_Pawn), ECR_Ignore);
	// Camera is listed as Overlap and then as Ignore, so the second entry stands.
	EXPECT_EQ(Template.ResponseToChannels.GetResponse(ECC_Camera), ECR_Ignore);
	// A comma or bracket inside quotes does not end the value, and each escaped quote is read back
	// as a plain one.
	EXPECT_EQ(Template.HelpMessage, FString(TEXT("A door, \"sliding\" (or not)")));
}

// The cases run from broken framing (no brackets, an unclosed bracket or quote, trailing text)
// through missing fields and the reserved name to unknown values, unknown keys and badly nested
// CustomResponses.
TEST(CollisionProfile, MalformedProfilesAreRefused)
{
	// CustomResponses needs two levels of brackets even for one entry: the outer pair holds the
	// list, the inner pair one channel and its response. The case with a single pair is therefore
	// refused.
	const TCHAR* Cases[] = {
		TEXT(""),
		TEXT("Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\""),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\""),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\") trailing"),
		TEXT("(Name=\"X,CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\")"),
		TEXT("(CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\")"),
		TEXT("(Name=\"Custom\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\")"),
		TEXT("(Name=\"X\",ObjectTypeName=\"Pawn\")"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly)"),
		TEXT("(Name=\"X\",CollisionEnabled=Sometimes,ObjectTypeName=\"Pawn\")"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Ghost\")"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",Colour=Red)"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",DefaultResponse=ECR_Maybe)"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=((Channel=\"Ghost\",Response=ECR_Block)))"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=((Channel=\"Pawn\",Response=Sometimes)))"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=((Channel=\"Pawn\")))"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=(Channel=\"Pawn\",Response=ECR_Block))"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=((Channel=\"Pawn\",Response=ECR_Block)"),
		TEXT("(Name=\"X\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=((Channel=\"Pawn\",Response=ECR_Block,Weight=2)))"),
	};
	// Shared by the cases, so the final count of 0 shows that no refused text left an entry
	// behind.
	FCollisionProfileRegistry Registry;
	for (const TCHAR* Text : Cases)
	{
		// Fresh for each case, so a message from an earlier one cannot satisfy the check below.
		FString Error;
		EXPECT_FALSE(Registry.AddProfileFromString(Text, &Error)) << Text;
		EXPECT_FALSE(Error.IsEmpty()) << Text;
	}
	EXPECT_EQ(Registry.Num(), 0);
}

// Gives each test its own Engine and Project config directories on disk. A test writes its ini
// files first and then builds an FConfigCacheIni over the directories.
class CollisionProfileLayers : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
		// The test name and the process id together keep tests and parallel runs out of each
		// other's files.
		Root = std::filesystem::temp_directory_path() / (std::string("PhysicsCoreTests_") + Info->name() + "_" + std::to_string(::getpid()));
		// Clears what a process with the same id may have left behind if it ended before TearDown.
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root / "Engine");
		std::filesystem::create_directories(Root / "Project");
	}
	// Runs after a failed ASSERT as well, since gtest calls TearDown whenever SetUp got through.
	void TearDown() override { std::filesystem::remove_all(Root); }

	void Write(const char* Relative, const char* Text)
	{
		// Binary mode writes the text without newline translation. The stream closes at the end of
		// the function, so the file is complete when Write returns.
		std::ofstream File(Root / Relative, std::ios::binary);
		File << Text;
	}
	FString Dir(const char* Relative) const { return FString((Root / Relative).string()); }

	std::filesystem::path Root;
};

// The two layers form one list of five values: BlockAll and Pawn from the engine at 0 and 1, then
// Broken, Pawn and Crate from the project at 2, 3 and 4. Broken lacks its closing bracket and is
// skipped with an error. The second Pawn replaces the first, which leaves three profiles.
TEST_F(CollisionProfileLayers, ProjectRedefinesAPresetAndBadValuesAreSkipped)
{
	Write("Engine/BaseEngine.ini",
		"[/Script/Engine.CollisionProfile]\n"
		"+Profiles=(Name=\"BlockAll\",CollisionEnabled=QueryAndPhysics,ObjectTypeName=\"WorldStatic\")\n"
		"+Profiles=(Name=\"Pawn\",CollisionEnabled=QueryAndPhysics,ObjectTypeName=\"Pawn\")\n");
	Write("Project/DefaultEngine.ini",
		"[/Script/Engine.CollisionProfile]\n"
		"+Profiles=(Name=\"Broken\",CollisionEnabled=QueryOnly\n"
		"+Profiles=(Name=\"Pawn\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\",CustomResponses=((Channel=\"Camera\",Response=ECR_Ignore)))\n"
		"+Profiles=(Name=\"Crate\",CollisionEnabled=QueryAndPhysics,ObjectTypeName=\"PhysicsBody\")\n");

	FConfigCacheIni Config(Dir("Engine"), Dir("Project"));
	FCollisionProfileRegistry Registry;
	// Present before the load, to show that LoadFromConfig replaces the registry's contents
	// instead of adding to them.
	Registry.AddProfileFromString(TEXT("(Name=\"Stale\",CollisionEnabled=QueryOnly,ObjectTypeName=\"Pawn\")"));
	TArray<FString> Errors;
	EXPECT_EQ(Registry.LoadFromConfig(Config, TEXT("Engine"), &Errors), 3);
	ASSERT_EQ(Errors.Num(), 1);
	// The index in the message counts across the layers and not within one file: Broken is the
	// first line of its file but the third value overall.
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("Profiles[2]:"))) << *Errors[0];

	EXPECT_EQ(Registry.FindProfile(FName(TEXT("Stale"))), nullptr);
	const FCollisionResponseTemplate* Pawn = Registry.FindProfile(FName(TEXT("Pawn")));
	ASSERT_NE(Pawn, nullptr);
	// The project's QueryOnly has replaced the engine's QueryAndPhysics.
	EXPECT_EQ(Pawn->CollisionEnabled, ECollisionEnabled::QueryOnly);
	EXPECT_EQ(Pawn->ResponseToChannels.GetResponse(ECC_Camera), ECR_Ignore);
	ASSERT_NE(Registry.FindProfile(FName(TEXT("Crate"))), nullptr);
	EXPECT_EQ(Registry.GetProfiles()[0].Name, FName(TEXT("BlockAll")));
	// A redefined profile keeps its first place: Pawn stays at 1 although the winning line came at
	// 3.
	EXPECT_EQ(Registry.GetProfiles()[1].Name, FName(TEXT("Pawn")));
}

// A config without the profile section is no error; the load returns 0 and reports nothing.
TEST_F(CollisionProfileLayers, NoSectionLoadsNothing)
{
	Write("Engine/BaseEngine.ini", "[/Script/Engine.Other]\nKey=Value\n");
	FConfigCacheIni Config(Dir("Engine"), FString());
	FCollisionProfileRegistry Registry;
	TArray<FString> Errors;
	EXPECT_EQ(Registry.LoadFromConfig(Config, TEXT("Engine"), &Errors), 0);
	EXPECT_TRUE(Errors.IsEmpty());
}
}
