// Config values of objects: loading a class's section into its default object and into objects,
// reporting bad values, and saving back to the file layers.

#include "ConfigTestObjects.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"

#include "Containers/StringConv.h"
#include "Misc/ConfigCacheIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A config system over engine, project and user folders of a fresh temporary directory.
class ObjectConfigTest : public testing::Test
{
protected:
	// Builds the three layer folders before the config system starts over them. Tests that need
	// particular files write them and then call Restart.
	void SetUp() override
	{
		// The folder is named after the running test, so tests do not see each other's files.
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
		for (char& C : Name)
		{
			// Parameterised tests have a slash in their names, which would otherwise turn into an
			// extra folder level.
			C = (C == '/') ? '_' : C;
		}
		Root = fs::path(testing::TempDir()) / "VelmorObjectConfigTests" / Name;
		// An earlier run that stopped before TearDown may have left files here, and those would be
		// loaded as config.
		fs::remove_all(Root);
		fs::create_directories(Root / "engine");
		fs::create_directories(Root / "project");
		fs::create_directories(Root / "user");
		Restart();
	}

	void TearDown() override
	{
		// Shut down before the folders go. Some tests have already shut the system down
		// themselves, so this call has to work a second time.
		FConfigCacheIni::ShutdownConfigSystem();
		fs::remove_all(Root);
	}

	// A new GConfig that reads the files again.
	void Restart(bool bWithUserDir = true)
	{
		// An empty user path means there is no user layer, and saving a class that belongs there
		// must then fail.
		FConfigCacheIni::InitializeConfigSystem(FString((Root / "engine").string()), FString((Root / "project").string()),
			bWithUserDir ? FString((Root / "user").string()) : FString());
	}

	// Only project files carry the Default prefix: TestUser is project/DefaultTestUser.ini here
	// and user/TestUser.ini in UserFile.
	fs::path ProjectFile(const std::string& Name) const { return Root / "project" / ("Default" + Name + ".ini"); }
	fs::path UserFile(const std::string& Name) const { return Root / "user" / (Name + ".ini"); }

	// Replaces the whole file. The temporary stream closes at the end of the statement, so a
	// following Restart reads complete content. Binary mode keeps each \n a single byte on every
	// platform, which the exact text comparisons rely on.
	static void Write(const fs::path& Path, const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }
	static std::string Read(const fs::path& Path)
	{
		// A file that cannot be opened reads as an empty string, so a missing file shows up as a
		// failed comparison in the test.
		std::ifstream Stream(Path, std::ios::binary);
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();
		return Buffer.str();
	}

	// The settings section with these lines, in DefaultTestSettings.ini.
	void WriteSettings(const std::string& Lines) const
	{
		Write(ProjectFile("TestSettings"), "[" + ToUtf8(UTestConfigSettings::StaticClass()->GetPathName()) + "]\n" + Lines);
	}

	static std::string Text(const UObject* Object, const TCHAR* Property)
	{
		FString Out;
		// A failed read marks the test as failed but does not stop it, so the caller still
		// compares whatever text came back.
		EXPECT_TRUE(GetPropertyValueAsText(Object, Property, Out)) << ToUtf8(Property);
		return ToUtf8(Out);
	}

	static std::vector<std::string> Diagnostics()
	{
		// Converted to standard strings so that a failed comparison prints the messages
		// themselves.
		std::vector<std::string> Result;
		for (const FConfigDiagnostic& Diagnostic : GConfig->GetDiagnostics())
		{
			Result.push_back(ToUtf8(Diagnostic.ToString()));
		}
		return Result;
	}

	fs::path Root;
};

// Uses no fixture, since these facts come from the class declaration and not from a config file.
// The save tests spell out the same path as the section header they expect.
TEST(ObjectConfigSection, IsTheClassPath)
{
	EXPECT_EQ(UTestConfigSettings::StaticClass()->GetPathName(), TEXT("/Script/CoreUObjectTests.TestConfigSettings"));
	EXPECT_TRUE(UTestConfigSettings::StaticClass()->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig));
	EXPECT_EQ(UTestConfigSettings::StaticClass()->ClassConfigName, FName(TEXT("TestSettings")));
}

// One row: Lines go below the section header, then Property is read back as text and must equal
// Expected.
struct FLoadCase
{
	const char* Lines;
	const TCHAR* Property;
	const char* Expected;
};

TEST_F(ObjectConfigTest, ImportsEveryKindOfValue)
{
	// Expected is the exported form, which can differ from the input: 2.5 comes back as 2.500000
	// and ETestQuality::Low as Low. Keys match whatever their case, as count=8 shows. For arrays,
	// + skips a value already present and . adds it regardless, so +1, +2, .2 gives (1,2,2), while
	// repeated plain keys collect into (4,5).
	const FLoadCase Cases[] = {
		{"Count=7\n", TEXT("Count"), "7"},
		{"count=8\n", TEXT("Count"), "8"},
		{"Scale=2.5\n", TEXT("Scale"), "2.500000"},
		{"bEnabled=True\n", TEXT("bEnabled"), "True"},
		{"bEnabled=false\n", TEXT("bEnabled"), "False"},
		{"Title=\"Hello, \\\"world\\\"; ok\"\n", TEXT("Title"), "Hello, \"world\"; ok"},
		{"Tag=Door\n", TEXT("Tag"), "Door"},
		{"Quality=High\n", TEXT("Quality"), "High"},
		{"Quality=ETestQuality::Low\n", TEXT("Quality"), "Low"},
		{"Color=(R=0.5,G=0.25,B=0,A=1)\n", TEXT("Color"), "(R=0.500000,G=0.250000,B=0.000000,A=1.000000)"},
		{"Offset=(X=1,Y=2,Z=3)\n", TEXT("Offset"), "(X=1.000000,Y=2.000000,Z=3.000000)"},
		{"Entry=(Id=Gate,Weight=2)\n", TEXT("Entry"), "(Id=\"Gate\",Weight=2.000000)"},
		{"+Levels=1\n+Levels=2\n.Levels=2\n", TEXT("Levels"), "(1,2,2)"},
		{"Levels=4\nLevels=5\n", TEXT("Levels"), "(4,5)"},
		{"+Entries=(Id=A,Weight=3)\n+Entries=(Id=B)\n", TEXT("Entries"), "((Id=\"A\",Weight=3.000000),(Id=\"B\",Weight=1.000000))"},
		{"Limits=((Walk, 2),(Run, 3))\n", TEXT("Limits"), "((\"Walk\", 2),(\"Run\", 3))"},
		{"SomeClass=/Script/CoreUObjectTests.TestUserSettings\n", TEXT("SomeClass"), "Class'/Script/CoreUObjectTests.TestUserSettings'"},
	};
	for (const FLoadCase& Case : Cases)
	{
		WriteSettings(Case.Lines);
		// The file has just been rewritten, and only a restart makes the config system read it
		// again. It also starts the row with no diagnostics from the row before.
		Restart();
		UTestConfigSettings* Settings = NewObject<UTestConfigSettings>();
		// Loading explicitly takes this row's section into the object, whatever values it was
		// constructed with.
		Settings->LoadConfig();
		EXPECT_EQ(Text(Settings, Case.Property), Case.Expected) << Case.Lines;
		EXPECT_EQ(Diagnostics(), std::vector<std::string>()) << Case.Lines;
	}
}

TEST_F(ObjectConfigTest, DefaultObjectLoadsItsSectionWhenMadeAndObjectsCopyIt)
{
	// Built before the config files, because its path name is needed as the header of the second
	// section.
	UClass* Class = FContentClassBuilder(UTestConfigSettings::StaticClass(), TEXT("/Game/Tests/BP_ConfigLoaded"), TEXT("BP_ConfigLoaded_C"))
						.SetDefault(TEXT("Scale"), TEXT("4.0"))
						.Create();
	ASSERT_NE(Class, nullptr);
	WriteSettings("Count=2\n");
	// The parent's section says Count=2 and the class's own says Count=21. The test expects 21, so
	// the more derived section wins.
	Write(ProjectFile("TestSettings"), Read(ProjectFile("TestSettings")) + "[" + ToUtf8(Class->GetPathName()) + "]\nCount=21\n+Levels=9\n");
	Restart();

	const UTestConfigSettings* Default = GetDefault<UTestConfigSettings>(Class);
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Default->Count, 21);
	EXPECT_EQ(Default->Levels, TArray<int32>({9}));
	// Neither section mentions Scale, so the builder's 4.0 stands in place of the constructor's
	// 1.0.
	EXPECT_EQ(Default->Scale, 4.0f);
	// LoadConfig is not called on this object, so 21 and {9} can only have come with its
	// construction from the default object.
	UTestConfigSettings* Object = NewObject<UTestConfigSettings>(nullptr, Class);
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->Count, 21);
	EXPECT_EQ(Object->Levels, TArray<int32>({9}));
	EXPECT_EQ(Object->NotConfig, 5);

	// Without a config system a default object keeps its constructor's values.
	FConfigCacheIni::ShutdownConfigSystem();
	// A second class is needed, because the default object of the first has already taken its
	// config values.
	UClass* Unloaded = FContentClassBuilder(UTestConfigSettings::StaticClass(), TEXT("/Game/Tests/BP_ConfigUnloaded"), TEXT("BP_ConfigUnloaded_C")).Create();
	ASSERT_NE(Unloaded, nullptr);
	EXPECT_EQ(GetDefault<UTestConfigSettings>(Unloaded)->Count, 1);
	EXPECT_EQ(NewObject<UTestConfigSettings>(nullptr, Unloaded)->Count, 1);
}

TEST_F(ObjectConfigTest, BadKeysAndValuesAreReportedOnceAndChangeNothing)
{
	// The numbers beside the rows are file lines, one more than the row's position because of the
	// section header.
	WriteSettings(
		"Count=12\n"          // 2: loads
		"Scale=fast\n"        // 3
		"Nope=1\n"            // 4
		"NotConfig=9\n"       // 5
		"+Levels=1\n"         // 6
		"+Levels=x\n"         // 7: the whole array keeps its value
		"Quality=Ultra\n"     // 8
		"Color=(R=1,G=\n"     // 9
		"Offset=(X=1)junk\n"  // 10
		"Tag=Fine\n");        // 11: loads
	Restart();
	UTestConfigSettings* Settings = NewObject<UTestConfigSettings>();
	// Levels and Scale get values the constructor does not give, so a refused value that reset the
	// property to its default would be noticed.
	Settings->Levels = {4, 5};
	Settings->Scale = 3.0f;
	const std::string Before = Text(Settings, TEXT("Color")) + Text(Settings, TEXT("Offset")) + Text(Settings, TEXT("Quality"));
	// Looking the config up first lets any diagnostics from reading the file arrive before the
	// count is taken, leaving only those of LoadConfig after FirstNew.
	GConfig->Find(TEXT("TestSettings"));
	const int32 FirstNew = GConfig->GetDiagnostics().Num();

	testing::internal::CaptureStderr();
	Settings->LoadConfig();
	const std::string Printed = testing::internal::GetCapturedStderr();

	EXPECT_EQ(Settings->Count, 12);
	EXPECT_EQ(Settings->Tag, FName(TEXT("Fine")));
	EXPECT_EQ(Settings->Scale, 3.0f);
	EXPECT_EQ(Settings->NotConfig, 5);
	EXPECT_EQ(Settings->Levels, TArray<int32>({4, 5}));
	EXPECT_EQ(Text(Settings, TEXT("Color")) + Text(Settings, TEXT("Offset")) + Text(Settings, TEXT("Quality")), Before);

	const std::string File = ProjectFile("TestSettings").string();
	const std::vector<std::pair<int32, std::string>> Expected = {
		{3, "Scale"}, {4, "unknown key 'Nope'"}, {5, "NotConfig is not a config property"}, {7, "element 1 of Levels"}, {8, "Ultra"}, {9, "Color"},
		{10, "junk"}};
	const TArray<FConfigDiagnostic>& Found = GConfig->GetDiagnostics();
	// Must stop the test on a mismatch, since the loop below indexes Found by the expected count.
	ASSERT_EQ(Found.Num() - FirstNew, static_cast<int32>(Expected.size())) << Printed;
	for (int32 Index = 0; Index < static_cast<int32>(Expected.size()); ++Index)
	{
		const FConfigDiagnostic& Diagnostic = Found[FirstNew + Index];
		EXPECT_EQ(ToUtf8(Diagnostic.Filename), File);
		EXPECT_EQ(Diagnostic.Line, Expected[static_cast<size_t>(Index)].first) << ToUtf8(Diagnostic.Message);
		EXPECT_NE(ToUtf8(Diagnostic.Message).find(Expected[static_cast<size_t>(Index)].second), std::string::npos) << ToUtf8(Diagnostic.Message);
		// Each diagnostic must also have been printed to stderr, as a line ending with its
		// ToString text.
		EXPECT_NE(Printed.find(ToUtf8(Diagnostic.ToString()) + "\n"), std::string::npos);
	}

	// Loading the same config again, into this object or another, reports nothing new.
	testing::internal::CaptureStderr();
	Settings->ReloadConfig();
	NewObject<UTestConfigSettings>()->LoadConfig();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// The stored list must not grow either, so a repeat is dropped altogether and not merely left
	// unprinted.
	EXPECT_EQ(GConfig->GetDiagnostics().Num() - FirstNew, static_cast<int32>(Expected.size()));
}

// Whatever a config file holds, a property either takes a value or keeps its own with a report.
TEST_F(ObjectConfigTest, JunkValuesNeverCrashAndLeaveThePropertyOrReport)
{
	// Covers empty text, unbalanced brackets and quotes, numbers out of range, paths to classes
	// that do not exist, repeated fields and incomplete names. With 19 values and 13 keys the
	// loops make 247 loads.
	const char* const Junk[] = {"", "(", "((((((((((", ")", "(R=1e999)", "(Id=A,Weight=1)(", "\"", "None", "Class'", "'/Script/Nope.Nothing'",
		"/Script/Nope.Nothing", "-", "99999999999999999999", "(X=1,X=2)", "((a,1),(b))", "\\", "=", "True False", "ETestQuality::"};
	const TCHAR* const Keys[] = {TEXT("Count"), TEXT("Scale"), TEXT("bEnabled"), TEXT("Title"), TEXT("Tag"), TEXT("Quality"), TEXT("Color"),
		TEXT("Offset"), TEXT("Entry"), TEXT("Levels"), TEXT("Entries"), TEXT("Limits"), TEXT("SomeClass")};
	testing::internal::CaptureStderr();
	for (const TCHAR* Key : Keys)
	{
		for (const char* Value : Junk)
		{
			const std::string Line = ToUtf8(Key) + "=" + Value;
			WriteSettings(Line + "\n");
			Restart();
			UTestConfigSettings* Settings = NewObject<UTestConfigSettings>();
			const std::string Before = Text(Settings, Key);
			const int32 DiagnosticsBefore = GConfig->GetDiagnostics().Num();
			Settings->LoadConfig();
			const bool bReported = GConfig->GetDiagnostics().Num() > DiagnosticsBefore;
			// What is junk for one kind can be valid for another, such as None for a string, so an
			// unreported value may change the property. Only a reported one must leave the text as
			// it was.
			EXPECT_TRUE(bReported ? Text(Settings, Key) == Before : true) << Line;
		}
	}
	// The reports are expected here, so their output is dropped.
	testing::internal::GetCapturedStderr();
}

TEST_F(ObjectConfigTest, SaveConfigWritesTheDefaultFileOfADefaultConfigClassAndLoadsBack)
{
	// The file already has a comment and a foreign section, both of which must survive the save.
	Write(ProjectFile("TestSettings"), "; kept\n[Other]\nA=1\n");
	Restart();
	UTestConfigSettings* Settings = NewObject<UTestConfigSettings>();
	Settings->Count = 7;
	Settings->Title = TEXT("Say \"hi\"; then, go");
	Settings->Quality = ETestQuality::High;
	// The repeated 3 is deliberate: it has to be written as .Levels=3, since a second +Levels=3
	// would be skipped on loading and give {3, 1}.
	Settings->Levels = {3, 3, 1};
	Settings->Entries = {FTestConfigEntry{TEXT("A"), 2.0f}};
	Settings->Limits.Add(TEXT("Run"), 4);
	Settings->SomeClass = UTestUserSettings::StaticClass();
	Settings->NotConfig = 99;
	ASSERT_TRUE(Settings->SaveConfig());

	const std::string Written = Read(ProjectFile("TestSettings"));
	// Searching backwards from position 0 can only match at the start, so this checks that the
	// file begins with the old content, a blank line and the new section.
	EXPECT_EQ(Written.rfind("; kept\n[Other]\nA=1\n\n[/Script/CoreUObjectTests.TestConfigSettings]\n", 0), 0u) << Written;
	// The newlines at both ends make each fragment match whole lines. ClearArray comes first so
	// that elements from a lower layer do not stay in front of the saved ones.
	for (const char* Line : {"\nCount=7\n", "\nQuality=High\n", "\n!Levels=ClearArray\n+Levels=3\n.Levels=3\n+Levels=1\n",
			 "\nTitle=\"Say \\\"hi\\\"; then, go\"\n"})
	{
		EXPECT_NE(Written.find(Line), std::string::npos) << Line << "\n" << Written;
	}
	EXPECT_EQ(Written.find("NotConfig"), std::string::npos);
	EXPECT_FALSE(fs::exists(UserFile("TestSettings")));

	Restart();
	UTestConfigSettings* Loaded = NewObject<UTestConfigSettings>();
	Loaded->LoadConfig();
	// Walks the reflected properties, so a Config property added to the class is compared here
	// without a change to the loop. NotConfig is passed over: it is 99 in Settings and 5 in
	// Loaded.
	for (TFieldIterator<FProperty> It(UTestConfigSettings::StaticClass()); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Config))
		{
			EXPECT_TRUE(It->Identical_InContainer(Settings, Loaded)) << ToUtf8(It->GetName());
		}
	}
	EXPECT_EQ(Diagnostics(), std::vector<std::string>());
}

TEST_F(ObjectConfigTest, OtherClassesSaveToTheUserFileAndUpdateDefaultConfigFileToTheDefault)
{
	UTestUserSettings* Settings = NewObject<UTestUserSettings>();
	Settings->Volume = 80;
	Settings->Recent = {TEXT("a b"), TEXT("c")};
	ASSERT_TRUE(Settings->SaveConfig());
	// Compares the whole file: the string with a space is quoted, the plain one is not, and the
	// array is cleared before its elements are added.
	EXPECT_EQ(Read(UserFile("TestUser")),
		"[/Script/CoreUObjectTests.TestUserSettings]\nVolume=80\n!Recent=ClearArray\n+Recent=\"a b\"\n+Recent=c\n");
	EXPECT_FALSE(fs::exists(ProjectFile("TestUser")));
	// The running config sees what was written.
	UTestUserSettings* Other = NewObject<UTestUserSettings>();
	Other->LoadConfig();
	EXPECT_EQ(Other->Volume, 80);
	EXPECT_EQ(Other->Recent, TArray<FString>({TEXT("a b"), TEXT("c")}));

	Settings->Volume = 10;
	// Writes to the project file although the class normally saves to the user file. The new value
	// 10 cannot be confused with the 80 saved before.
	ASSERT_TRUE(Settings->UpdateDefaultConfigFile());
	EXPECT_NE(Read(ProjectFile("TestUser")).find("\nVolume=10\n"), std::string::npos);
}

TEST_F(ObjectConfigTest, SaveWithoutTheFileLayerOrAWritableFileFailsWithAReason)
{
	// Leaves out the user folder, which is the layer this class saves to.
	Restart(false);
	UTestUserSettings* Settings = NewObject<UTestUserSettings>();
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Settings->SaveConfig());
	// Stops the test if nothing was reported, because Last needs an element.
	ASSERT_FALSE(GConfig->GetDiagnostics().IsEmpty());
	EXPECT_NE(GConfig->GetDiagnostics().Last().Message.Find(TEXT("no user file")), INDEX_NONE);

	// A directory where the file should be.
	fs::create_directories(ProjectFile("TestUser"));
	// The wording of this failure is not checked, only that something was added to the
	// diagnostics.
	const int32 Before = GConfig->GetDiagnostics().Num();
	EXPECT_FALSE(Settings->UpdateDefaultConfigFile());
	EXPECT_GT(GConfig->GetDiagnostics().Num(), Before);

	// Not a config class.
	EXPECT_FALSE(GetTransientPackage()->SaveConfig());
	EXPECT_NE(GConfig->GetDiagnostics().Last().Message.Find(TEXT("not a config class")), INDEX_NONE);
	testing::internal::GetCapturedStderr();

	// Without a config system.
	FConfigCacheIni::ShutdownConfigSystem();
	// The reason is looked for on stderr this time, as the system that kept the diagnostics has
	// been shut down. The earlier capture had to end first, since gtest allows one at a time.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Settings->SaveConfig());
	EXPECT_NE(testing::internal::GetCapturedStderr().find("not initialised"), std::string::npos);
}
}
