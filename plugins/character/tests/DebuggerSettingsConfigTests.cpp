// The debugger settings loaded from the game config: the default object over its constructor's values.

#include "Misc/ConfigCacheIni.h"
#include "Tests/ConfigDefaultObjectTest.h"
#include "QRXDebuggerSettings.h"
#include "QRXPROTestPrinters.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Expected state of one binding. Tests fill it by position in the order key, control, alt, shift,
// command, and fields left out stay false: { EKeys::L, false, true } means L with Alt. Reordering
// the members would silently change those expectations.
struct FBindingValue
{
	FKey Key;
	bool bControl = false;
	bool bAlt = false;
	bool bShift = false;
	bool bCommand = false;
};

// The position in this array is the index used throughout the tests: ConstructorDefaults() and the
// Expected arrays follow the same order, so Expected[6] is CategoryState. Change the order here
// and there together.
const TCHAR* const PropertyNames[] = { TEXT("ActivationKey"), TEXT("CategoryAnimState"), TEXT("CategoryAimOffset"),
	TEXT("CategoryRotation"), TEXT("CategoryRuntime"), TEXT("CategoryMovement"), TEXT("CategoryState"), TEXT("CategoryLeans"),
	TEXT("CategorySetup"), TEXT("CategoryCustom") };

// The ten bindings as the constructor sets them.
TArray<FBindingValue> ConstructorDefaults()
{
	// ActivationKey at index 0 starts with an empty key, and indexes 1 to 9 hold One to Nine. The
	// array is returned by value, so a test can overwrite single elements of its copy.
	return { { FKey() }, { EKeys::One }, { EKeys::Two }, { EKeys::Three }, { EKeys::Four }, { EKeys::Five }, { EKeys::Six },
		{ EKeys::Seven }, { EKeys::Eight }, { EKeys::Nine } };
}

// Reaches the binding by property name through reflection, so one loop can cover them. The lookup
// result is dereferenced unchecked: a name in PropertyNames that the class lacks crashes here
// instead of failing an expectation.
const FQRXDebuggerSettingsKey& BindingOf(const UQRXDebuggerSettings* Settings, int32 Index)
{
	const FProperty* Property = UQRXDebuggerSettings::StaticClass()->FindPropertyByName(PropertyNames[Index]);
	return *Property->ContainerPtrToValuePtr<FQRXDebuggerSettingsKey>(Settings);
}

// The length of Expected sets how many bindings are compared; it must not exceed PropertyNames.
// The checks are EXPECT, not ASSERT, so one run lists the differing fields, with the property name
// telling which binding they belong to.
void ExpectBindings(const UQRXDebuggerSettings* Settings, const TArray<FBindingValue>& Expected)
{
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		const FQRXDebuggerSettingsKey& Binding = BindingOf(Settings, Index);
		const FBindingValue& Want = Expected[Index];
		EXPECT_EQ(Binding.InputKey, Want.Key) << ToUtf8(PropertyNames[Index]);
		EXPECT_EQ(Binding.bControl, Want.bControl) << ToUtf8(PropertyNames[Index]);
		EXPECT_EQ(Binding.bAlt, Want.bAlt) << ToUtf8(PropertyNames[Index]);
		EXPECT_EQ(Binding.bShift, Want.bShift) << ToUtf8(PropertyNames[Index]);
		EXPECT_EQ(Binding.bCommand, Want.bCommand) << ToUtf8(PropertyNames[Index]);
	}
}

class DebuggerSettingsConfigTest : public UE::CoreUObject::Test::TConfigDefaultObjectTest<UQRXDebuggerSettings>
{
protected:
	DebuggerSettingsConfigTest()
		: TConfigDefaultObjectTest("DefaultGame.ini")
	{
	}

	fs::path DefaultGameIni() const { return IniPath(); }

	// Flattens the config system's diagnostics to text, the form in which the file and line prefix
	// can be compared.
	TArray<FString> Diagnostics() const
	{
		TArray<FString> Lines;
		for (const FConfigDiagnostic& Diagnostic : GConfig->GetDiagnostics())
		{
			Lines.Add(Diagnostic.ToString());
		}
		return Lines;
	}
};
}

TEST_F(DebuggerSettingsConfigTest, WithoutValuesTheConstructorDefaultsStay)
{
	// A null text stands for no file at all. The last case puts ActivationKey under another
	// section, so a loader that ignored section names would turn binding 0 into F1 and fail.
	const char* Cases[] = {
		nullptr,
		"",
		"[/Script/QRXPRO.QRXDebuggerSettings]\n",
		"[/Script/QRXPRO.QRXDebuggerSettings]\n; only a comment\n\n[/Script/Other.Settings]\nActivationKey=(InputKey=F1)\n",
	};
	for (const char* Text : Cases)
	{
		Load(Text);
		ExpectBindings(Settings, ConstructorDefaults());
		EXPECT_TRUE(GConfig->GetDiagnostics().IsEmpty()) << (Text ? Text : "(no file)");
	}
}

TEST_F(DebuggerSettingsConfigTest, ConfiguredBindingsReplaceOnlyTheirProperties)
{
	// Covers the accepted spellings of a key: bare (F1), nested (KeyName=S) and quoted ("L").
	// Fields may come in a different order or be left out, as CategoryLeans shows.
	Load("[/Script/QRXPRO.QRXDebuggerSettings]\n"
		 "ActivationKey=(InputKey=F1,bControl=True,bAlt=False,bShift=True,bCommand=False)\n"
		 "CategoryState=(InputKey=(KeyName=S))\n"
		 "CategoryLeans=(bAlt=True,InputKey=\"L\")\n"
		 "CategoryCustom=(InputKey=Zero,bCommand=True)\n");
	TArray<FBindingValue> Expected = ConstructorDefaults();
	Expected[0] = { EKeys::F1, true, false, true, false };
	Expected[6] = { EKeys::S };
	Expected[7] = { EKeys::L, false, true };
	Expected[9] = { EKeys::Zero, false, false, false, true };
	ExpectBindings(Settings, Expected);
	EXPECT_TRUE(GConfig->GetDiagnostics().IsEmpty());
}

TEST_F(DebuggerSettingsConfigTest, AStructValueSetsOnlyTheFieldsItNames)
{
	// CategoryAnimState names no key and so keeps One from the constructor, while None is a real
	// value that clears CategoryRuntime's Four.
	Load("[/Script/QRXPRO.QRXDebuggerSettings]\nCategoryAnimState=(bShift=True)\nCategoryRuntime=(InputKey=None)\n");
	TArray<FBindingValue> Expected = ConstructorDefaults();
	Expected[1] = { EKeys::One, false, false, true };
	Expected[4] = { FKey() };
	ExpectBindings(Settings, Expected);
}

TEST_F(DebuggerSettingsConfigTest, BadLinesAreReportedWithFileAndLineAndChangeNothing)
{
	Load("[/Script/QRXPRO.QRXDebuggerSettings]\n"
		 "ActivationKey=(InputKey=F1,bControl=Maybe)\n"
		 "CategoryRotation=Three\n"
		 "CategoryHelp=(InputKey=H)\n"
		 "CategoryMovement=(InputKey=M,Shift=True)\n"
		 "CategorySetup=(InputKey=E,bAlt=True)\n");
	TArray<FBindingValue> Expected = ConstructorDefaults();
	// The good line after the bad ones still takes effect.
	Expected[8] = { EKeys::E, false, true };
	ExpectBindings(Settings, Expected);

	const FString File = GConfig->GetDefaultConfigFilename(TEXT("Game"));
	struct FCase
	{
		int32 Line;
		const TCHAR* Mentions;
	};
	const FCase Cases[] = {
		{ 2, TEXT("ActivationKey") },
		{ 3, TEXT("CategoryRotation") },
		{ 4, TEXT("CategoryHelp") },
		{ 5, TEXT("CategoryMovement") },
	};
	const TArray<FString> Reported = Diagnostics();
	std::string All;
	for (const FString& Line : Reported)
	{
		All += ToUtf8(Line) + "\n";
	}
	// Stops here on a mismatch, because the loop below indexes Cases by the number of reported
	// lines. It also pairs them by position, so diagnostics must arrive in line order.
	ASSERT_EQ(Reported.Num(), static_cast<int32>(std::size(Cases))) << All;
	for (int32 Index = 0; Index < Reported.Num(); ++Index)
	{
		const FString Prefix = FString::Printf(TEXT("%s:%d: "), *File, Cases[Index].Line);
		EXPECT_TRUE(Reported[Index].StartsWith(Prefix)) << ToUtf8(Reported[Index]);
		EXPECT_NE(Reported[Index].Find(Cases[Index].Mentions), INDEX_NONE) << ToUtf8(Reported[Index]);
	}

	// Reported once: loading the same config again adds nothing.
	Settings->ReloadConfig();
	EXPECT_EQ(GConfig->GetDiagnostics().Num(), Reported.Num());
	ExpectBindings(Settings, Expected);
}

TEST_F(DebuggerSettingsConfigTest, TheProjectDefaultsAreTheConstructorDefaults)
{
	// Read only: the project's own files, with no user layer that anything could be written to.
	const fs::path Project(VELMOR_PROJECT_DIR);
	FConfigCacheIni::InitializeConfigSystem(FString((Project / "engine" / "config").string()), FString((Project / "config").string()));
	// Has to follow the initialisation above, since the reload reads from the config set up there.
	Settings->ReloadConfig();
	ExpectBindings(Settings, ConstructorDefaults());
	EXPECT_TRUE(GConfig->GetDiagnostics().IsEmpty());
	// Without this check a missing project file or section would pass too, because the constructor
	// defaults would simply stay.
	EXPECT_NE(GConfig->Find(TEXT("Game"))->Find(TEXT("/Script/QRXPRO.QRXDebuggerSettings")), nullptr);
}
