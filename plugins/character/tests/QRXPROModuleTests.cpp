// The framework module's start-up and shut-down, with and without the settings module.

#include "ISettingsModule.h"
#include "Misc/ConfigCacheIni.h"
#include "QRXDebuggerSettings.h"
#include "QRXPRO.h"
#include "QRXPROTestPrinters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

const FName SettingsName(TEXT("Settings"));
const FName FrameworkName(TEXT("QRXPRO"));

// Every test starts with no module loaded and leaves none loaded.
class QRXPROModuleTest : public testing::Test
{
protected:
	// The module manager is shared by the whole process, so modules are shut down before a test as
	// well as after it.
	void SetUp() override { FModuleManager::Get().ShutdownModules(); }
	void TearDown() override { FModuleManager::Get().ShutdownModules(); }

	// Asks the manager anew on each call and gives null while the module is not loaded, so callers
	// load it first or expect null.
	static ISettingsModule* Settings() { return FModuleManager::GetModulePtr<ISettingsModule>(SettingsName); }
};
}

TEST_F(QRXPROModuleTest, RegisteredUnderItsNameAndNotAGameModule)
{
	EXPECT_TRUE(FModuleManager::Get().IsModuleRegistered(FrameworkName));
	// A plain local instance that is never started: the three answers can be read without the
	// manager loading anything.
	FQRXPROModule Module;
	EXPECT_FALSE(Module.IsGameModule());
	EXPECT_TRUE(Module.SupportsDynamicReloading());
	EXPECT_TRUE(Module.SupportsAutomaticShutdown());
}

TEST_F(QRXPROModuleTest, WithoutSettingsModuleNothingHappens)
{
	FModuleManager::Get().StartupRegisteredModules();
	// Must hold before the module is fetched and dereferenced below.
	ASSERT_TRUE(FModuleManager::Get().IsModuleLoaded(FrameworkName));
	// Looked up only, never loaded.
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(SettingsName));
	// Called on the module itself, so its shut-down code runs while there is no settings module to
	// withdraw a section from.
	FModuleManager::Get().GetModule(FrameworkName)->ShutdownModule();
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(SettingsName));

	// A settings module that arrives later holds nothing from the framework.
	ASSERT_NE(FModuleManager::Get().LoadModule(SettingsName), nullptr);
	// Registration happens during the framework's start-up and is not made up for later, so the
	// new settings module has no sections.
	EXPECT_TRUE(Settings()->GetSections().IsEmpty());
}

TEST_F(QRXPROModuleTest, WithSettingsModuleRegistersTheDebuggerSection)
{
	// Loaded before the framework starts, because start-up is when the framework looks for the
	// settings module.
	ASSERT_NE(FModuleManager::Get().LoadModule(SettingsName), nullptr);
	FModuleManager::Get().StartupRegisteredModules();

	const TArray<ISettingsSectionPtr> Sections = Settings()->GetSections();
	ASSERT_EQ(Sections.Num(), 1);
	const ISettingsSectionPtr& Section = Sections[0];
	EXPECT_EQ(Section->GetContainerName(), FName(TEXT("Project")));
	EXPECT_EQ(Section->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Section->GetName(), FName(TEXT("QRXDebugger")));
	// The section must edit the class default object itself. With a separate instance, edits would
	// not reach code that reads GetDefault.
	EXPECT_EQ(Section->GetSettingsObject().Get(), GetMutableDefault<UQRXDebuggerSettings>());

	struct FTextCase
	{
		FText Text;
		const TCHAR* Key;
		const TCHAR* String;
	};
	const FTextCase Texts[] = {
		{ Section->GetDisplayName(), TEXT("QRXDebuggerName"), TEXT("QRX Debugger") },
		{ Section->GetDescription(), TEXT("QRXDebuggerDesc"),
			TEXT("Configure the QRX Debugger and customize inputs for Debug Widget display and category hide / show") },
	};
	// Equal strings alone would also pass for plain text. Namespace and key identify the entry a
	// translation is looked up by, and the last check rules out culture-invariant text.
	for (const FTextCase& Case : Texts)
	{
		EXPECT_EQ(Case.Text.ToString(), Case.String);
		EXPECT_EQ(FTextInspector::GetNamespace(Case.Text), TEXT("FQRXPROModule"));
		EXPECT_EQ(FTextInspector::GetKey(Case.Text), Case.Key);
		EXPECT_FALSE(Case.Text.IsCultureInvariant());
	}

	// The description reads container/category/section, followed by the display name in
	// parentheses.
	const TArray<FString> Described = { TEXT("Project/Plugins/QRXDebugger (QRX Debugger)") };
	EXPECT_EQ(ISettingsModule::DescribeRegisteredSections(), Described);
}

TEST_F(QRXPROModuleTest, ShutDownRemovesTheSection)
{
	ASSERT_NE(FModuleManager::Get().LoadModule(SettingsName), nullptr);
	// Both sections share one settings object, so shut-down has to pick its section by name;
	// removing by object would take "Other" away too.
	UObject* Other = GetMutableDefault<UQRXDebuggerSettings>();
	Settings()->RegisterSettings("Project", "Plugins", "Other", FText(), FText(), Other);
	FModuleManager::Get().StartupRegisteredModules();
	ASSERT_EQ(Settings()->GetSections().Num(), 2);

	FModuleManager::Get().GetModule(FrameworkName)->ShutdownModule();
	const TArray<ISettingsSectionPtr> Left = Settings()->GetSections();
	ASSERT_EQ(Left.Num(), 1);
	EXPECT_EQ(Left[0]->GetName(), FName(TEXT("Other")));
	EXPECT_FALSE(Settings()->FindSection("Project", "Plugins", "QRXDebugger").IsValid());
}

TEST_F(QRXPROModuleTest, ModulesShutDownBeforeTheSettingsModule)
{
	// The launch order: settings first, then the framework; shut-down runs the other way round,
	// so the framework still finds the settings module to withdraw its section from.
	ASSERT_NE(FModuleManager::Get().LoadModule(SettingsName), nullptr);
	FModuleManager::Get().StartupRegisteredModules();
	// Names come in load order, so the settings module loaded above is at the front. The size is a
	// lower bound, which leaves room for other registered modules.
	const std::vector<std::wstring> Loaded = FModuleManager::Get().GetLoadedModuleNames();
	ASSERT_GE(Loaded.size(), 2u);
	EXPECT_EQ(Loaded.front(), L"Settings");
	FModuleManager::Get().ShutdownModules();
	EXPECT_EQ(Settings(), nullptr);
}

TEST_F(QRXPROModuleTest, EditingTheSectionChangesWhatTheGameReads)
{
	const fs::path Root = fs::path(testing::TempDir()) / "VelmorQRXPROTests" / "EditingTheSection";
	// Files left by an earlier run would be loaded as config and could satisfy the exists check
	// below.
	fs::remove_all(Root);
	fs::create_directories(Root / "config");
	// The arguments are the engine, project and user config directories. The engine one is empty,
	// and the user one is given so that the test can show nothing is written there.
	FConfigCacheIni::InitializeConfigSystem(FString(), FString((Root / "config").string()), FString((Root / "Saved" / "Config").string()));

	ASSERT_NE(FModuleManager::Get().LoadModule(SettingsName), nullptr);
	FModuleManager::Get().StartupRegisteredModules();
	const ISettingsSectionPtr Section = Settings()->FindSection("Project", "Plugins", "QRXDebugger");
	ASSERT_TRUE(Section.IsValid());

	UQRXDebuggerSettings* Mutable = GetMutableDefault<UQRXDebuggerSettings>();
	// A copy of the binding, taken because the default object outlives this test; it is put back
	// at the end.
	const FQRXDebuggerSettingsKey Before = Mutable->CategoryCustom;
	FString Error;
	ASSERT_TRUE(Section->SetPropertyValue(TEXT("CategoryCustom"), TEXT("(InputKey=Zero,bShift=True)"), Error)) << ToUtf8(Error);
	// This is the same object as Mutable, so the edit is visible without a reload.
	const UQRXDebuggerSettings* Read = GetDefault<UQRXDebuggerSettings>();
	EXPECT_EQ(Read->CategoryCustom.InputKey, EKeys::Zero);
	EXPECT_TRUE(Read->CategoryCustom.bShift);

	// Saved to the project's DefaultGame.ini, in the section the engine loads it from.
	FString Value;
	ASSERT_TRUE(GConfig->GetString(TEXT("/Script/QRXPRO.QRXDebuggerSettings"), TEXT("CategoryCustom"), Value, TEXT("Game")));
	// The edit named two fields, but the saved value spells out all five, with the unnamed ones at
	// their current False.
	EXPECT_EQ(Value, TEXT("(InputKey=Zero,bControl=False,bAlt=False,bShift=True,bCommand=False)"));
	EXPECT_TRUE(fs::exists(Root / "config" / "DefaultGame.ini"));
	EXPECT_FALSE(fs::exists(Root / "Saved" / "Config" / "Game.ini"));

	// A malformed edit is refused and changes nothing.
	EXPECT_FALSE(Section->SetPropertyValue(TEXT("CategoryCustom"), TEXT("(InputKey=Zero,bShift=Maybe)"), Error));
	EXPECT_NE(Error.Find(TEXT("bShift")), INDEX_NONE) << ToUtf8(Error);
	EXPECT_EQ(Read->CategoryCustom.InputKey, EKeys::Zero);

	Mutable->CategoryCustom = Before;
	// The config system is shut down before its directories are deleted, so it no longer refers to
	// them.
	FConfigCacheIni::ShutdownConfigSystem();
	fs::remove_all(Root);
}
