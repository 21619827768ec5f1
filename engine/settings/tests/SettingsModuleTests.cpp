/*
 * Tests the settings registry through its public interface: registering, replacing, finding and
 * removing sections, then editing properties through a section and checking what reaches the
 * object, GConfig and the files on disk. The base fixture loads the module afresh for each test.
 * The derived one adds a temporary project directory, points the config system at it and registers
 * a class default object as the section to edit. That object outlives a single test, so SetUp puts
 * the values the tests change back by hand.
 */
#include "ISettingsModule.h"
#include "Misc/ConfigCacheIni.h"
#include "SettingsTestPrinters.h"
#include "SettingsTestTypes.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Has to equal the name that DescribeRegisteredSections looks up, since the tests compare the two
// views of one module.
const FName SettingsModuleName(TEXT("Settings"));

// Returns the file's bytes. A file that cannot be opened gives an empty string, so it shows up as
// a failed text search in the caller.
std::string ReadFile(const fs::path& Path)
{
	// Binary mode keeps line endings as they are on disk, which the exact comparison in
	// EditKeepsTheRestOfTheFile relies on.
	std::ifstream In(Path, std::ios::binary);
	std::stringstream Text;
	Text << In.rdbuf();
	return Text.str();
}

// The Settings module loaded fresh for each test; every loaded module is shut down afterwards.
class SettingsModuleTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Drops a module that an earlier test left loaded, so that its sections cannot leak into
		// this one.
		FModuleManager::Get().ShutdownModules();
		// The cast is unchecked; it holds because the module of this name implements
		// ISettingsModule.
		Module = static_cast<ISettingsModule*>(FModuleManager::Get().LoadModule(SettingsModuleName));
		// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use Module
		// without checking it.
		ASSERT_NE(Module, nullptr);
	}

	void TearDown() override { FModuleManager::Get().ShutdownModules(); }

	// Derives the texts from the section name: "A" gets the display name "A name" and the
	// description "About A".
	ISettingsSectionPtr Register(const TCHAR* Container, const TCHAR* Category, const TCHAR* Section, UObject* Object)
	{
		return Module->RegisterSettings(Container, Category, Section, FText::FromString(FString(Section) + TEXT(" name")),
			FText::FromString(TEXT("About ") + FString(Section)), Object);
	}

	// Joins the three names of each section, as in "Project/Plugins/A", so that one array
	// comparison checks both content and order.
	TArray<FString> SectionPaths() const
	{
		TArray<FString> Paths;
		for (const ISettingsSectionPtr& Section : Module->GetSections())
		{
			Paths.Add(Section->GetContainerName().ToString() + TEXT("/") + Section->GetCategoryName().ToString() + TEXT("/")
				+ Section->GetName().ToString());
		}
		return Paths;
	}

	// Borrowed from the module manager and not to be used after ShutdownModules.
	ISettingsModule* Module = nullptr;
};

// A project with config/ and Saved/Config/ in a fresh temporary directory, read by GConfig.
class SettingsEditTest : public SettingsModuleTest
{
protected:
	void SetUp() override
	{
		// Must come first, because Register below needs Module.
		SettingsModuleTest::SetUp();
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		// Each test gets a directory named after its suite and itself, such as
		// "SettingsEditTest.ArraysAreSavedElementByElement", so tests do not share files.
		Root = fs::path(testing::TempDir()) / "VelmorSettingsTests" / (std::string(Info->test_suite_name()) + "." + Info->name());
		// Files left by an aborted run would otherwise be loaded as this test's config.
		fs::remove_all(Root);
		// Only config/ is made here. Nothing in the tests creates Saved/Config, so saving a user
		// file has to work without that.
		fs::create_directories(Root / "config");
		// The second directory is the project layer and the third the user layer; some tests call
		// this again with one of them left out.
		FConfigCacheIni::InitializeConfigSystem(FString(), FString((Root / "config").string()), FString((Root / "Saved" / "Config").string()));

		// There is one default object per class in the process, so edits from an earlier test are
		// still in it. Setting the members directly resets them without saving anything.
		Settings = GetMutableDefault<USettingsTestProjectSettings>();
		Settings->Count = 3;
		Settings->Label = TEXT("Start");
		Settings->Values.Reset();
		Settings->bNotSaved = false;
		Section = Register(TEXT("Project"), TEXT("Plugins"), TEXT("Test"), Settings);
		ASSERT_TRUE(Section.IsValid());
	}

	// Undoes SetUp in reverse order: the config system, its directory, then the modules.
	void TearDown() override
	{
		FConfigCacheIni::ShutdownConfigSystem();
		fs::remove_all(Root);
		SettingsModuleTest::TearDown();
	}

	// The class has config = Game and defaultconfig, which together give the name DefaultGame.ini
	// in the project layer.
	fs::path DefaultGameIni() const { return Root / "config" / "DefaultGame.ini"; }

	fs::path Root;
	USettingsTestProjectSettings* Settings = nullptr;
	ISettingsSectionPtr Section;
};

// The config section is the class path, in which the class name has no U prefix.
const TCHAR* const ProjectSection = TEXT("/Script/SettingsTests.SettingsTestProjectSettings");
}

// Follows the module from registered to loaded to shut down. It is a plain TEST because the
// fixture would load the module before the first check.
TEST(SettingsModulePresence, StartsOnlyWhenAskedFor)
{
	FModuleManager& Modules = FModuleManager::Get();
	Modules.ShutdownModules();
	EXPECT_TRUE(Modules.IsModuleRegistered(SettingsModuleName));
	// Starting the registered modules must leave this one out; only the LoadModule call below
	// brings it up.
	Modules.StartupRegisteredModules();
	EXPECT_EQ(FModuleManager::GetModulePtr<ISettingsModule>(SettingsModuleName), nullptr);
	EXPECT_TRUE(ISettingsModule::DescribeRegisteredSections().IsEmpty());

	ISettingsModule* Loaded = static_cast<ISettingsModule*>(Modules.LoadModule(SettingsModuleName));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(FModuleManager::GetModulePtr<ISettingsModule>(SettingsModuleName), Loaded);
	EXPECT_TRUE(Loaded->GetSections().IsEmpty());
	Modules.ShutdownModules();
	EXPECT_EQ(FModuleManager::GetModulePtr<ISettingsModule>(SettingsModuleName), nullptr);
}

TEST_F(SettingsModuleTest, RegisteredSectionsKeepTheirNamesTextsAndObject)
{
	UObject* Object = GetMutableDefault<USettingsTestProjectSettings>();
	const ISettingsSectionPtr Section = Module->RegisterSettings("Project", "Plugins", "QRXDebugger",
		NSLOCTEXT("Tests", "Name", "QRX Debugger"), NSLOCTEXT("Tests", "Desc", "What it does"), Object);
	ASSERT_TRUE(Section.IsValid());
	EXPECT_EQ(Section->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Section->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Section->GetName(), FName(TEXT("QRXDebugger")));
	EXPECT_EQ(Section->GetDisplayName().ToString(), TEXT("QRX Debugger"));
	EXPECT_EQ(Section->GetDescription().ToString(), TEXT("What it does"));
	EXPECT_EQ(Section->GetSettingsObject().Get(), Object);
	// Shared pointers compare by address, so this expects the very section that was registered,
	// not an equal copy.
	EXPECT_EQ(Module->FindSection("Project", "Plugins", "QRXDebugger"), Section);
	// Names ignore case, as every FName does.
	EXPECT_EQ(Module->FindSection("project", "plugins", "qrxdebugger"), Section);
	EXPECT_FALSE(Module->FindSection("Project", "Plugins", "Other").IsValid());
	const TArray<FString> Expected = { TEXT("Project/Plugins/QRXDebugger (QRX Debugger)") };
	EXPECT_EQ(ISettingsModule::DescribeRegisteredSections(), Expected);
}

TEST_F(SettingsModuleTest, SectionsListInRegistrationOrderAndReplaceInPlace)
{
	UObject* First = NewObject<USettingsTestPlainSettings>();
	UObject* Second = NewObject<USettingsTestPlainSettings>();
	Register(TEXT("Project"), TEXT("Plugins"), TEXT("A"), First);
	Register(TEXT("Project"), TEXT("Game"), TEXT("B"), First);
	Register(TEXT("Editor"), TEXT("Plugins"), TEXT("A"), First);
	// Repeats the three names of the first call, so four registrations leave three sections.
	const ISettingsSectionPtr Replacement = Register(TEXT("Project"), TEXT("Plugins"), TEXT("A"), Second);

	// The replaced section stays first instead of moving to the end. Editor/Plugins/A shares two
	// names with it and is still a section of its own.
	const TArray<FString> Expected = { TEXT("Project/Plugins/A"), TEXT("Project/Game/B"), TEXT("Editor/Plugins/A") };
	EXPECT_EQ(SectionPaths(), Expected);
	EXPECT_EQ(Module->FindSection("Project", "Plugins", "A"), Replacement);
	EXPECT_EQ(Module->GetSections()[0]->GetSettingsObject().Get(), Second);
}

TEST_F(SettingsModuleTest, UnregisterRemovesOnlyThatSection)
{
	UObject* Object = NewObject<USettingsTestPlainSettings>();
	Register(TEXT("Project"), TEXT("Plugins"), TEXT("A"), Object);
	Register(TEXT("Project"), TEXT("Plugins"), TEXT("B"), Object);

	// The first call differs from a registered section in the section name alone, the second in
	// the container alone; neither may match.
	Module->UnregisterSettings("Project", "Plugins", "Missing");
	Module->UnregisterSettings("Editor", "Plugins", "A");
	EXPECT_EQ(SectionPaths().Num(), 2);

	Module->UnregisterSettings("Project", "Plugins", "A");
	const TArray<FString> Expected = { TEXT("Project/Plugins/B") };
	EXPECT_EQ(SectionPaths(), Expected);
	// Removing the same section again finds nothing and must leave B alone.
	Module->UnregisterSettings("Project", "Plugins", "A");
	EXPECT_EQ(SectionPaths(), Expected);
}

TEST_F(SettingsModuleTest, RefusesSectionsWithoutNamesOrObject)
{
	UObject* Object = NewObject<USettingsTestPlainSettings>();
	UObject* Gone = NewObject<USettingsTestPlainSettings>();
	// The pointer stays non-null, so a plain null test would let this object through.
	Gone->MarkPendingKill();
	struct FCase
	{
		FName Container;
		FName Category;
		FName Section;
		UObject* Object;
	};
	// Each case spoils exactly one argument, so no other argument can be the cause of the refusal.
	const FCase Cases[] = {
		{ NAME_None, TEXT("Plugins"), TEXT("A"), Object },
		{ TEXT("Project"), NAME_None, TEXT("A"), Object },
		{ TEXT("Project"), TEXT("Plugins"), NAME_None, Object },
		{ TEXT("Project"), TEXT("Plugins"), TEXT("A"), nullptr },
		{ TEXT("Project"), TEXT("Plugins"), TEXT("A"), Gone },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FALSE(Module->RegisterSettings(Case.Container, Case.Category, Case.Section, FText(), FText(), Case.Object).IsValid());
	}
	EXPECT_TRUE(Module->GetSections().IsEmpty());
}

TEST_F(SettingsModuleTest, ShutDownForgetsEverySection)
{
	const ISettingsSectionPtr Held = Register(TEXT("Project"), TEXT("Plugins"), TEXT("A"), NewObject<USettingsTestPlainSettings>());
	// Module must not be used from here on. TearDown shuts the modules down a second time, which
	// has to be harmless.
	FModuleManager::Get().ShutdownModules();
	EXPECT_TRUE(ISettingsModule::DescribeRegisteredSections().IsEmpty());
	// A handle that a caller kept still answers.
	EXPECT_EQ(Held->GetName(), FName(TEXT("A")));
}

TEST_F(SettingsEditTest, EditWritesTheObjectAndItsDefaultFile)
{
	FString Error;
	ASSERT_TRUE(Section->SetPropertyValue(TEXT("Count"), TEXT("7"), Error)) << ToUtf8(Error);
	EXPECT_EQ(Settings->Count, 7);
	// Reads the same default object that the section edits, so other code calling GetDefault sees
	// the new value.
	EXPECT_EQ(GetDefault<USettingsTestProjectSettings>()->Count, 7);

	const std::string Text = ReadFile(DefaultGameIni());
	EXPECT_NE(Text.find("[/Script/SettingsTests.SettingsTestProjectSettings]"), std::string::npos) << Text;
	EXPECT_NE(Text.find("Count=7"), std::string::npos) << Text;
	// Label was not edited; it is written because a save covers all config properties.
	EXPECT_NE(Text.find("Label=Start"), std::string::npos) << Text;
	// Only config properties are saved.
	EXPECT_EQ(Text.find("bNotSaved"), std::string::npos) << Text;
	EXPECT_FALSE(fs::exists(Root / "Saved" / "Config" / "Game.ini"));

	// The loaded config follows the file, and a fresh config system reads it back.
	FString Value;
	EXPECT_TRUE(GConfig->GetString(ProjectSection, TEXT("Count"), Value, TEXT("Game")));
	EXPECT_EQ(Value, TEXT("7"));
	// Starting the config system again discards the loaded values, so the next read can only come
	// from the file.
	FConfigCacheIni::InitializeConfigSystem(FString(), FString((Root / "config").string()));
	EXPECT_TRUE(GConfig->GetString(ProjectSection, TEXT("Count"), Value, TEXT("Game")));
	EXPECT_EQ(Value, TEXT("7"));

	FString Exported;
	EXPECT_TRUE(Section->GetPropertyValue(TEXT("Count"), Exported));
	EXPECT_EQ(Exported, TEXT("7"));
}

TEST_F(SettingsEditTest, EditKeepsTheRestOfTheFile)
{
	{
		// The inner scope closes the stream, so the text is on disk before the config system reads
		// it.
		std::ofstream Out(DefaultGameIni(), std::ios::binary);
		Out << "; project defaults\n[/Script/EngineSettings.GeneralProjectSettings]\nProjectName=Quendrel\n\n"
			   "[/Script/SettingsTests.SettingsTestProjectSettings]\nLabel=FromFile\n";
	}
	// SetUp loaded the config before this file existed, so it has to be loaded again.
	FConfigCacheIni::InitializeConfigSystem(FString(), FString((Root / "config").string()));
	FString Error;
	// The quotes belong to the text form; the property receives the two words without them.
	ASSERT_TRUE(Section->SetPropertyValue(TEXT("Label"), TEXT("\"Two words\""), Error)) << ToUtf8(Error);
	EXPECT_EQ(Settings->Label, TEXT("Two words"));
	const std::string Text = ReadFile(DefaultGameIni());
	// Searching backwards from position 0 can match only at the very start, so the comment and the
	// other class's section must still open the file unchanged.
	EXPECT_EQ(Text.rfind("; project defaults\n[/Script/EngineSettings.GeneralProjectSettings]\nProjectName=Quendrel\n", 0), 0u) << Text;
	FString Value;
	EXPECT_TRUE(GConfig->GetString(ProjectSection, TEXT("Label"), Value, TEXT("Game")));
	EXPECT_EQ(Value, TEXT("Two words"));
}

TEST_F(SettingsEditTest, ArraysAreSavedElementByElement)
{
	FString Error;
	ASSERT_TRUE(Section->SetPropertyValue(TEXT("Values"), TEXT("(4,5,6)"), Error)) << ToUtf8(Error);
	TArray<FString> Values;
	// The text form is one list in parentheses, but config stores one entry per element: three
	// values, not a single "(4,5,6)".
	EXPECT_EQ(GConfig->GetArray(ProjectSection, TEXT("Values"), Values, TEXT("Game")), 3);
	const TArray<FString> Expected = { TEXT("4"), TEXT("5"), TEXT("6") };
	EXPECT_EQ(Values, Expected);
}

TEST_F(SettingsEditTest, RejectedEditsChangeNothing)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Value;
	};
	// "7 8" must not pass as 7 with the rest ignored. The last three values would parse, so it is
	// the property's specifiers that refuse them: VisibleAnywhere, EditInstanceOnly on a default
	// object, and no edit specifier.
	const FCase Cases[] = {
		{ TEXT("Missing"), TEXT("1") },
		{ TEXT("Count"), TEXT("many") },
		{ TEXT("Count"), TEXT("7 8") },
		{ TEXT("Label"), TEXT("\"unterminated") },
		{ TEXT("Fixed"), TEXT("2.0") },
		{ TEXT("InstanceOnly"), TEXT("2") },
		{ TEXT("NotEditable"), TEXT("2") },
	};
	for (const FCase& Case : Cases)
	{
		// Declared inside the loop so that a message from the previous case cannot satisfy the
		// check.
		FString Error;
		EXPECT_FALSE(Section->SetPropertyValue(Case.Property, Case.Value, Error)) << ToUtf8(Case.Property);
		EXPECT_FALSE(Error.IsEmpty()) << ToUtf8(Case.Property);
	}
	EXPECT_EQ(Settings->Count, 3);
	EXPECT_EQ(Settings->Label, TEXT("Start"));
	EXPECT_EQ(Settings->Fixed, 1.0f);
	EXPECT_EQ(Settings->InstanceOnly, 0);
	EXPECT_EQ(Settings->NotEditable, 0);
	// config/ starts out empty, so a file here would mean that a refused edit was saved.
	EXPECT_FALSE(fs::exists(DefaultGameIni()));
}

TEST_F(SettingsEditTest, FailedSaveRestoresTheValue)
{
	// No project layer: a defaultconfig class has nowhere to go.
	FConfigCacheIni::InitializeConfigSystem(FString(), FString(), FString((Root / "Saved" / "Config").string()));
	FString Error;
	// Count is editable and 9 parses, so the save is the step that fails, and Count has to return
	// to 3.
	EXPECT_FALSE(Section->SetPropertyValue(TEXT("Count"), TEXT("9"), Error));
	EXPECT_NE(Error.Find(TEXT("Default")), INDEX_NONE) << ToUtf8(Error);
	EXPECT_EQ(Settings->Count, 3);

	// The second failure goes further: there is no config system at all.
	FConfigCacheIni::ShutdownConfigSystem();
	EXPECT_FALSE(Section->SetPropertyValue(TEXT("Count"), TEXT("9"), Error));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_EQ(Settings->Count, 3);
}

TEST_F(SettingsEditTest, UserSettingsGoToTheUserFile)
{
	// SetUp does not reset this default object, so Level stays 4 after the test; a later test that
	// needs 1 has to set it.
	USettingsTestUserSettings* User = GetMutableDefault<USettingsTestUserSettings>();
	const ISettingsSectionPtr UserSection = Register(TEXT("Editor"), TEXT("General"), TEXT("User"), User);
	FString Error;
	ASSERT_TRUE(UserSection->SetPropertyValue(TEXT("Level"), TEXT("4"), Error)) << ToUtf8(Error);
	EXPECT_EQ(User->Level, 4);
	const std::string Text = ReadFile(Root / "Saved" / "Config" / "EditorPerProjectUserSettings.ini");
	EXPECT_NE(Text.find("[/Script/SettingsTests.SettingsTestUserSettings]"), std::string::npos) << Text;
	EXPECT_NE(Text.find("Level=4"), std::string::npos) << Text;
	// A user's own choice must not end up in the project's directory.
	EXPECT_FALSE(fs::exists(Root / "config" / "DefaultEditorPerProjectUserSettings.ini"));
}

TEST_F(SettingsEditTest, ObjectsWithoutConfigAreEditedInMemoryOnly)
{
	USettingsTestPlainSettings* Plain = NewObject<USettingsTestPlainSettings>();
	const ISettingsSectionPtr PlainSection = Register(TEXT("Project"), TEXT("Plugins"), TEXT("Plain"), Plain);
	FString Error;
	// Having nothing to save counts as success, so the edit is kept and not rolled back.
	EXPECT_TRUE(PlainSection->SetPropertyValue(TEXT("Value"), TEXT("5"), Error)) << ToUtf8(Error);
	EXPECT_EQ(Plain->Value, 5);
	EXPECT_TRUE(fs::is_empty(Root / "config"));
}

TEST_F(SettingsEditTest, AGoneObjectCannotBeEdited)
{
	USettingsTestPlainSettings* Plain = NewObject<USettingsTestPlainSettings>();
	const ISettingsSectionPtr PlainSection = Register(TEXT("Project"), TEXT("Plugins"), TEXT("Plain"), Plain);
	// The object was alive when it was registered; the section's weak pointer stops resolving only
	// now.
	Plain->MarkPendingKill();
	FString Error;
	EXPECT_FALSE(PlainSection->SetPropertyValue(TEXT("Value"), TEXT("5"), Error));
	EXPECT_FALSE(Error.IsEmpty());
	FString Value;
	EXPECT_FALSE(PlainSection->GetPropertyValue(TEXT("Value"), Value));
	EXPECT_FALSE(PlainSection->Save(Error));
	// No garbage collection has run since, so the object can still be read to show that the edit
	// never reached it.
	EXPECT_EQ(Plain->Value, 0);
}
