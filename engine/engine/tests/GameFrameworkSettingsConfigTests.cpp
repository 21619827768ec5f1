// The user interface settings read from the Engine config.
#include "Engine/UserInterfaceSettings.h"
#include "Misc/ConfigCacheIni.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A config system whose project layer holds the given DefaultEngine.ini. The settings' class
// default object is made before it, so that it keeps the engine's defaults for other tests.
class FEngineConfigScope
{
public:
	explicit FEngineConfigScope(const std::string& DefaultEngineIni)
	{
		GetDefault<UUserInterfaceSettings>();
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		Root = fs::path(testing::TempDir()) / "VelmorGameFrameworkConfig" / (std::string(Info->test_suite_name()) + "." + Info->name());
		fs::remove_all(Root);
		fs::create_directories(Root / "project");
		std::ofstream(Root / "project" / "DefaultEngine.ini", std::ios::binary) << DefaultEngineIni;
		FConfigCacheIni::InitializeConfigSystem(FString(), FString((Root / "project").string().c_str()));
	}

	~FEngineConfigScope()
	{
		FConfigCacheIni::ShutdownConfigSystem();
		fs::remove_all(Root);
	}

private:
	fs::path Root;
};
}

TEST(GameFrameworkSettingsConfig, ConfigReplacesTheScaleCurveAndRule)
{
	FEngineConfigScope Config(
		"[/Script/Engine.UserInterfaceSettings]\n"
		"UIScaleRule=LongestSide\n"
		"UIScaleCurve=(EditorCurveData=(Keys=((Time=500,Value=1.0),(Time=1000,Value=2.0))))\n");
	UUserInterfaceSettings* Settings = NewObject<UUserInterfaceSettings>();

	Settings->LoadConfig();

	EXPECT_EQ(Settings->UIScaleRule, EUIScalingRule::LongestSide);
	ASSERT_EQ(Settings->UIScaleCurve.GetRichCurveConst()->GetNumKeys(), 2);
	// Longest side 750: half way between the two keys.
	EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(FIntPoint(750, 300)), 1.5f, 1e-4f);
}

TEST(GameFrameworkSettingsConfig, MalformedValueKeepsTheDefaultCurve)
{
	FEngineConfigScope Config(
		"[/Script/Engine.UserInterfaceSettings]\n"
		"UIScaleCurve=(EditorCurveData=(Keys=((Time=oops,Value=1.0))))\n");
	UUserInterfaceSettings* Settings = NewObject<UUserInterfaceSettings>();

	Settings->LoadConfig();

	EXPECT_EQ(Settings->UIScaleCurve.GetRichCurveConst()->GetNumKeys(), 4);
	EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(FIntPoint(1280, 720)), 0.666f, 1e-4f);
	EXPECT_FALSE(GConfig->GetDiagnostics().IsEmpty());
}
