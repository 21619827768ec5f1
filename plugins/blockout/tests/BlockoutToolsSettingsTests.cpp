// The blockout settings: declarations, constructor defaults and their config text.

#include "BlockoutToolsSettings.h"
#include "Containers/StringConv.h"
#include "Misc/ConfigCacheIni.h"
#include "Tests/ConfigDefaultObjectTest.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

// Readable failure output; file-local, as other test files of this module may print strings too.
static void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

// Pins the enum's reflected identity. The enumerator names double as the text stored in config
// files, so a renamed enumerator would no longer match values that are already saved.
TEST(BlockoutToolsSettingsDeclaration, EnumerationIsPlainWithPrefixedNames)
{
	UEnum* Enum = StaticEnum<EBlockoutMaterialType>();
	EXPECT_EQ(Enum->GetPathName(), TEXT("/Script/BlockoutToolsPlugin.EBlockoutMaterialType"));
	// Regular means a plain, unscoped enum: its reflected names carry no "EBlockoutMaterialType::"
	// in front, which is why the lookups below compare against the bare enumerator names.
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::Regular);
	// Stops here on a wrong count, because the lookups below need indices 0 and 1. The exact count
	// also rules out an extra end marker entry.
	ASSERT_EQ(Enum->NumEnums(), 2);
	EXPECT_EQ(Enum->GetNameByIndex(0), FName(TEXT("BlockoutMaterialType_Grid")));
	EXPECT_EQ(Enum->GetValueByIndex(0), 0);
	EXPECT_EQ(Enum->GetNameByIndex(1), FName(TEXT("BlockoutMaterialType_CustomMaterial")));
	EXPECT_EQ(Enum->GetValueByIndex(1), 1);
	EXPECT_EQ(static_cast<int32>(BlockoutMaterialType_Grid), 0);
	EXPECT_EQ(static_cast<int32>(BlockoutMaterialType_CustomMaterial), 1);
	// A plain enum may be as wide as an int; the wrapper is what keeps the stored setting at one
	// byte.
	EXPECT_EQ(sizeof(TEnumAsByte<EBlockoutMaterialType>), 1u);
}

TEST(BlockoutToolsSettingsDeclaration, ConfigClassWithNineEditableConfigProperties)
{
	UClass* Class = UBlockoutToolsSettings::StaticClass();
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/BlockoutToolsPlugin.BlockoutToolsSettings"));
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Transient));
	// This name decides which ini file the class reads: "BlockoutTools" leads to
	// DefaultBlockoutTools.ini, the file name the config fixture below passes to its base.
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("BlockoutTools")));
	EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());

	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* CppType;
	};
	// Listed in declaration order and compared by index, so reordering the members in the header
	// fails this test even when names and types stay the same.
	const FCase Cases[] = {
		{ TEXT("BlockoutMaterialType"), TEXT("TEnumAsByte<EBlockoutMaterialType>") },
		{ TEXT("BlockoutMaterialColor"), TEXT("FLinearColor") },
		{ TEXT("bBlockoutMaterialUseGrid"), TEXT("bool") },
		{ TEXT("bBlockoutWorldAligned"), TEXT("bool") },
		{ TEXT("BlockoutMaterialGridSize"), TEXT("float") },
		{ TEXT("BlockoutMaterialCheckerLuminance"), TEXT("float") },
		{ TEXT("BlockoutMaterialRoughness"), TEXT("float") },
		{ TEXT("bBlockoutMaterialUseTopColor"), TEXT("bool") },
		{ TEXT("BlockoutMaterialTopColor"), TEXT("FLinearColor") },
	};
	const TArray<FProperty*>& Own = Class->GetOwnProperties();
	// Must be fatal: the loop runs over the reflected properties and uses the same index into
	// Cases, so an added property would otherwise read past the table.
	ASSERT_EQ(Own.Num(), static_cast<int32>(std::size(Cases)));
	for (int32 Index = 0; Index < Own.Num(); ++Index)
	{
		const FProperty* Property = Own[Index];
		EXPECT_EQ(Property->GetName(), FString(Cases[Index].Name));
		EXPECT_EQ(Property->GetCPPType(), FString(Cases[Index].CppType));
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_Config | CPF_NativeAccessSpecifierPublic)) << ToUtf8(Cases[Index].Name);
		EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_EditConst | CPF_DisableEditOnInstance))
			<< ToUtf8(Cases[Index].Name);
	}
	// The type check above compares text only. This one proves that the byte property is bound to
	// the very enum object, through which its values get their names.
	EXPECT_EQ(CastField<FByteProperty>(Own[0])->Enum, StaticEnum<EBlockoutMaterialType>());
}

TEST(BlockoutToolsSettingsDefaults, ConstructorDefaultsAndTheirText)
{
	// Without a BlockoutTools config the default object holds the constructor's values.
	const UBlockoutToolsSettings* Settings = GetDefault<UBlockoutToolsSettings>();
	EXPECT_EQ(Settings->BlockoutMaterialType, BlockoutMaterialType_Grid);
	EXPECT_EQ(Settings->BlockoutMaterialColor, FLinearColor(1.0f, 0.3f, 0.05f, 1.0f));
	EXPECT_TRUE(Settings->bBlockoutMaterialUseGrid);
	EXPECT_FALSE(Settings->bBlockoutWorldAligned);
	EXPECT_EQ(Settings->BlockoutMaterialGridSize, 100.0f);
	// EXPECT_EQ compares floats exactly, without tolerance, so the stored value has to be the same
	// float that the literal 0.3f yields.
	EXPECT_EQ(Settings->BlockoutMaterialCheckerLuminance, 0.3f);
	EXPECT_EQ(Settings->BlockoutMaterialRoughness, 0.3f);
	EXPECT_TRUE(Settings->bBlockoutMaterialUseTopColor);
	EXPECT_EQ(Settings->BlockoutMaterialTopColor, FLinearColor(0.25f, 0.25f, 0.25f, 1.0f));

	// The text a save writes for them.
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Text;
	};
	// Floats are written with six decimals, which hides their binary rounding: 0.3f is stored as
	// roughly 0.30000001 but appears as 0.300000.
	const FCase Cases[] = {
		{ TEXT("BlockoutMaterialType"), TEXT("BlockoutMaterialType_Grid") },
		{ TEXT("BlockoutMaterialColor"), TEXT("(R=1.000000,G=0.300000,B=0.050000,A=1.000000)") },
		{ TEXT("bBlockoutMaterialUseGrid"), TEXT("True") },
		{ TEXT("bBlockoutWorldAligned"), TEXT("False") },
		{ TEXT("BlockoutMaterialGridSize"), TEXT("100.000000") },
		{ TEXT("BlockoutMaterialCheckerLuminance"), TEXT("0.300000") },
		{ TEXT("BlockoutMaterialRoughness"), TEXT("0.300000") },
		{ TEXT("bBlockoutMaterialUseTopColor"), TEXT("True") },
		{ TEXT("BlockoutMaterialTopColor"), TEXT("(R=0.250000,G=0.250000,B=0.250000,A=1.000000)") },
	};
	// Properties are looked up by name here, so this table does not depend on declaration order.
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = UBlockoutToolsSettings::StaticClass()->FindPropertyByName(Case.Name);
		ASSERT_NE(Property, nullptr) << ToUtf8(Case.Name);
		// ContainerPtrToValuePtr turns the object's address into the address of this one member,
		// and the property then formats what it finds there according to its own type.
		EXPECT_EQ(Property->ExportValueToText(Property->ContainerPtrToValuePtr<void>(Settings)), FString(Case.Text));
	}
}

namespace
{
namespace fs = std::filesystem;

// The nine values, compared as one.
struct FBlockoutValues
{
	// The initializers repeat the constructor defaults, so a test sets only the members its config
	// text changes. A changed default has to be changed here too.
	EBlockoutMaterialType Type = BlockoutMaterialType_Grid;
	FLinearColor Color = FLinearColor(1.0f, 0.3f, 0.05f, 1.0f);
	bool bUseGrid = true;
	bool bWorldAligned = false;
	float GridSize = 100.0f;
	float CheckerLuminance = 0.3f;
	float Roughness = 0.3f;
	bool bUseTopColor = true;
	FLinearColor TopColor = FLinearColor(0.25f, 0.25f, 0.25f, 1.0f);
};

// Compares every value, including those a test did not touch, so a config line that spills over
// into another setting is noticed. Nothing here is fatal, so one run lists all differences.
void ExpectValues(const UBlockoutToolsSettings* Settings, const FBlockoutValues& Expected)
{
	EXPECT_EQ(Settings->BlockoutMaterialType, Expected.Type);
	EXPECT_EQ(Settings->BlockoutMaterialColor, Expected.Color);
	EXPECT_EQ(Settings->bBlockoutMaterialUseGrid, Expected.bUseGrid);
	EXPECT_EQ(Settings->bBlockoutWorldAligned, Expected.bWorldAligned);
	EXPECT_EQ(Settings->BlockoutMaterialGridSize, Expected.GridSize);
	EXPECT_EQ(Settings->BlockoutMaterialCheckerLuminance, Expected.CheckerLuminance);
	EXPECT_EQ(Settings->BlockoutMaterialRoughness, Expected.Roughness);
	EXPECT_EQ(Settings->bBlockoutMaterialUseTopColor, Expected.bUseTopColor);
	EXPECT_EQ(Settings->BlockoutMaterialTopColor, Expected.TopColor);
}

// Fixture for the tests that feed config text to the settings: they pass the text to Load, then
// check Settings and the diagnostics collected in GConfig.
class BlockoutToolsSettingsConfigTest : public UE::CoreUObject::Test::TConfigDefaultObjectTest<UBlockoutToolsSettings>
{
protected:
	BlockoutToolsSettingsConfigTest()
		: TConfigDefaultObjectTest("DefaultBlockoutTools.ini")
	{
	}
};
}

TEST_F(BlockoutToolsSettingsConfigTest, WithoutValuesTheConstructorDefaultsStay)
{
	// From no file at all to a section that holds only a comment. The last case also sets a value
	// for a class of the same name in another package; sections are matched by full path, so that
	// True must not reach these settings.
	const char* Cases[] = {
		nullptr,
		"",
		"[/Script/BlockoutToolsPlugin.BlockoutToolsSettings]\n",
		"[/Script/BlockoutToolsPlugin.BlockoutToolsSettings]\n; nothing set\n[/Script/Other.BlockoutToolsSettings]\nbBlockoutWorldAligned=True\n",
	};
	for (const char* Text : Cases)
	{
		Load(Text);
		ExpectValues(Settings, FBlockoutValues());
		EXPECT_TRUE(GConfig->GetDiagnostics().IsEmpty()) << (Text ? Text : "(no file)");
	}
}

TEST_F(BlockoutToolsSettingsConfigTest, APartialSectionChangesOnlyItsKeys)
{
	Load("[/Script/BlockoutToolsPlugin.BlockoutToolsSettings]\n"
		 "bBlockoutWorldAligned=True\n"
		 "BlockoutMaterialGridSize=50.5\n"
		 "BlockoutMaterialTopColor=(R=0.5,G=0.6,B=0.7,A=0.8)\n");
	// Starts from the defaults and overrides three members; the other six must come through the
	// partial section unchanged.
	FBlockoutValues Expected;
	Expected.bWorldAligned = true;
	Expected.GridSize = 50.5f;
	Expected.TopColor = FLinearColor(0.5f, 0.6f, 0.7f, 0.8f);
	ExpectValues(Settings, Expected);
	EXPECT_TRUE(GConfig->GetDiagnostics().IsEmpty());
}

TEST_F(BlockoutToolsSettingsConfigTest, TheCustomMaterialType)
{
	// Enum settings are given by enumerator name, not by number.
	Load("[/Script/BlockoutToolsPlugin.BlockoutToolsSettings]\nBlockoutMaterialType=BlockoutMaterialType_CustomMaterial\n");
	FBlockoutValues Expected;
	Expected.Type = BlockoutMaterialType_CustomMaterial;
	ExpectValues(Settings, Expected);
	// What every blockout actor constructed from now on reads.
	EXPECT_EQ(GetDefault<UBlockoutToolsSettings>()->BlockoutMaterialType, BlockoutMaterialType_CustomMaterial);
}

TEST_F(BlockoutToolsSettingsConfigTest, BadLinesAreReportedWithFileAndLineAndChangeNothing)
{
	Load("[/Script/BlockoutToolsPlugin.BlockoutToolsSettings]\n"
		 "BlockoutMaterialType=BlockoutMaterialType_Wood\n"
		 "BlockoutMaterialColor=(R=0.5,G=oops)\n"
		 "BlockoutMaterialRoughness=rough\n"
		 "bBlockoutMaterialUseGrid=Sometimes\n"
		 "BlockoutMaterialShininess=1.0\n"
		 "BlockoutMaterialCheckerLuminance=0.75\n");
	FBlockoutValues Expected;
	// The only accepted change. The colour line has a readable R=0.5 before its bad G, yet the
	// whole default colour is expected, so a value must never be applied in part.
	Expected.CheckerLuminance = 0.75f;
	ExpectValues(Settings, Expected);

	const FString File = GConfig->GetDefaultConfigFilename(TEXT("BlockoutTools"));
	struct FCase
	{
		int32 Line;
		const TCHAR* Mentions;
	};
	// In file order, since reports are compared by index. Only the key name is looked for in each
	// message; the rest of the wording is free to change.
	const FCase Cases[] = {
		{ 2, TEXT("BlockoutMaterialType") },
		{ 3, TEXT("BlockoutMaterialColor") },
		{ 4, TEXT("BlockoutMaterialRoughness") },
		{ 5, TEXT("bBlockoutMaterialUseGrid") },
		{ 6, TEXT("BlockoutMaterialShininess") },
	};
	const TArray<FConfigDiagnostic>& Reported = GConfig->GetDiagnostics();
	// Joined only for failure output, so a wrong count or line shows every report at once.
	std::string All;
	for (const FConfigDiagnostic& Diagnostic : Reported)
	{
		All += ToUtf8(Diagnostic.ToString()) + "\n";
	}
	ASSERT_EQ(Reported.Num(), static_cast<int32>(std::size(Cases))) << All;
	for (int32 Index = 0; Index < Reported.Num(); ++Index)
	{
		EXPECT_EQ(Reported[Index].Filename, File);
		EXPECT_EQ(Reported[Index].Line, Cases[Index].Line) << All;
		EXPECT_NE(Reported[Index].Message.Find(Cases[Index].Mentions), INDEX_NONE) << All;
	}

	// Reported once: loading the same config again adds nothing.
	Settings->ReloadConfig();
	EXPECT_EQ(GConfig->GetDiagnostics().Num(), Reported.Num());
	ExpectValues(Settings, Expected);
}

TEST_F(BlockoutToolsSettingsConfigTest, TheProjectDefaultsAreTheConstructorDefaults)
{
	// Read only: the project's own files, with no user layer that anything could be written to.
	const fs::path Project(VELMOR_PROJECT_DIR);
	FConfigCacheIni::InitializeConfigSystem(FString((Project / "engine" / "config").string()), FString((Project / "config").string()));
	// Has to follow the initialization: the settings object keeps the values it read earlier until
	// it is told to load again.
	Settings->ReloadConfig();
	ExpectValues(Settings, FBlockoutValues());
	EXPECT_TRUE(GConfig->GetDiagnostics().IsEmpty());
	// Guards against an empty success: with a missing file or section the constructor defaults
	// would stay and the checks above would pass as well. Finding the section proves that the
	// project's file was read.
	EXPECT_NE(GConfig->Find(TEXT("BlockoutTools"))->Find(TEXT("/Script/BlockoutToolsPlugin.BlockoutToolsSettings")), nullptr);
}
