// A GoogleTest fixture for config classes: a throw-away project whose Default<Name>.ini a test
// writes. The class default object of T reloads from it, and gets its values back afterwards, so
// every test starts from the constructor's values.
//
//   class MySettingsTest : public UE::CoreUObject::Test::TConfigDefaultObjectTest<UMySettings>
//   {
//   protected:
//       MySettingsTest() : TConfigDefaultObjectTest("DefaultGame.ini") {}
//   };
//   TEST_F(MySettingsTest, ...) { Load("[/Script/My.MySettings]\nValue=2\n"); ... }
#pragma once

#include "CoreMinimal.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace UE::CoreUObject::Test
{
template <class T>
class TConfigDefaultObjectTest : public testing::Test
{
protected:
	explicit TConfigDefaultObjectTest(const char* InIniName)
		: IniName(InIniName)
	{
	}

	void SetUp() override
	{
		FConfigCacheIni::ShutdownConfigSystem();
		Settings = GetMutableDefault<T>();
		Saved = NewObject<T>();
		Saved->AddToRoot();
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		Root = std::filesystem::path(testing::TempDir()) / "VelmorConfigDefaultObjectTests" /
			   (std::string(Info->test_suite_name()) + "." + Info->name());
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root / "config");
	}

	void TearDown() override
	{
		for (TFieldIterator<FProperty> It(T::StaticClass()); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Config))
			{
				It->CopyCompleteValue_InContainer(Settings, Saved);
			}
		}
		Saved->RemoveFromRoot();
		FConfigCacheIni::ShutdownConfigSystem();
		std::filesystem::remove_all(Root);
	}

	// Writes the ini file (unless Text is null), starts the config system on the project and
	// reloads the default object.
	void Load(const char* Text)
	{
		if (Text)
		{
			std::ofstream(IniPath(), std::ios::binary) << Text;
		}
		FConfigCacheIni::InitializeConfigSystem(FString(), FString((Root / "config").string().c_str()));
		Settings->ReloadConfig();
	}

	std::filesystem::path IniPath() const { return Root / "config" / IniName; }

	T* Settings = nullptr;
	T* Saved = nullptr;
	std::filesystem::path Root;

private:
	const char* IniName;
};
}
