/*
 * Checks how assets are loaded from JSON files and packages and how content roots are mounted. The
 * tests write small assets to the scratch root /AssetTests/ or to a temporary folder, load them by
 * reference, and compare the objects, their root flag and the errors an FErrorWatch has gathered.
 * Loaded assets stay in memory until exit, so the tests keep to folders of their own below the
 * scratch root, such as Forms, Cache and Refs; a reused path would find the earlier object instead
 * of the new file.
 */
#include "AssetsTestSupport.h"

#include "Engine/StaticMesh.h"
#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "PakFile/ContentMounts.h"
#include "Templates/Casts.h"
#include "PakFile/PakWriter.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

using namespace UE::Assets::Test;

namespace
{
// Property values are text even for arrays of structs: this one holds a single parameter, Fade =
// 0.5. The json delimiter is needed because the value contains a closing parenthesis followed by a
// quote, which would end a plain raw string.
const char* const GridMaterialJson = R"json({
	"Class": "/Script/Engine.Material",
	"Properties": {
		"ScalarParameterValues": "((ParameterName=\"Fade\",ParameterValue=0.5))"
	}
})json";

class AssetLoadingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		MountProjectContent();
		FScratchContent::Get();
	}
};

TEST_F(AssetLoadingTest, EveryPathFormLoadsTheSameObject)
{
	FScratchContent::Get().Write("Forms/M_Forms.json", GridMaterialJson);
	const FErrorWatch Errors;

	// The forms vary in the object name after the dot, the class prefix (none, short or a full
	// path) and the surrounding spaces. The MaterialInterface prefix names a base of the asset's
	// class and is accepted too.
	const TCHAR* const Forms[] = {
		TEXT("/AssetTests/Forms/M_Forms.M_Forms"),
		TEXT("/AssetTests/Forms/M_Forms"),
		TEXT("Material'/AssetTests/Forms/M_Forms.M_Forms'"),
		TEXT("Material'/AssetTests/Forms/M_Forms'"),
		TEXT("MaterialInterface'/AssetTests/Forms/M_Forms.M_Forms'"),
		TEXT("/Script/Engine.Material'/AssetTests/Forms/M_Forms.M_Forms'"),
		TEXT("  /AssetTests/Forms/M_Forms.M_Forms  "),
	};
	UMaterial* First = nullptr;
	for (const TCHAR* Form : Forms)
	{
		// The first pass reads the file; the later ones must find that same object in memory,
		// whatever form names it.
		UMaterial* Loaded = LoadObject<UMaterial>(nullptr, Form);
		ASSERT_NE(Loaded, nullptr) << "form " << ToUtf8(Form);
		if (!First)
		{
			First = Loaded;
		}
		EXPECT_EQ(Loaded, First) << "form " << ToUtf8(Form);
	}
	EXPECT_EQ(Errors.Num(), 0) << ToUtf8(Errors.Last());
	EXPECT_EQ(First->GetPathName(), FString(TEXT("/AssetTests/Forms/M_Forms.M_Forms")));
	EXPECT_EQ(FindObject<UMaterial>(nullptr, TEXT("/AssetTests/Forms/M_Forms.M_Forms")), First);
	ASSERT_EQ(First->ScalarParameterValues.Num(), 1);
	EXPECT_EQ(First->ScalarParameterValues[0].ParameterName, FName(TEXT("Fade")));
	EXPECT_FLOAT_EQ(First->ScalarParameterValues[0].ParameterValue, 0.5f);
}

TEST_F(AssetLoadingTest, LoadedAssetsAreCachedRootedAndSurviveCollection)
{
	FScratchContent::Get().Write("Cache/T_Cache.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "64", "SizeY": "32"}})");
	EXPECT_EQ(FindObject<UTexture2D>(nullptr, TEXT("/AssetTests/Cache/T_Cache.T_Cache")), nullptr);

	UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, TEXT("/AssetTests/Cache/T_Cache"));
	ASSERT_NE(Texture, nullptr);
	EXPECT_TRUE(Texture->IsRooted());
	EXPECT_EQ(Texture->GetSizeX(), 64);
	EXPECT_EQ(Texture->GetSizeY(), 32);

	// A changed file is not read again: the object in memory is the asset.
	FScratchContent::Get().Write("Cache/T_Cache.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "1"}})");
	// Only a local pointer refers to the texture here, which the collector does not see, so its
	// root flag is what carries it through.
	CollectGarbage();
	EXPECT_EQ(FindObject<UTexture2D>(nullptr, TEXT("/AssetTests/Cache/T_Cache.T_Cache")), Texture);
	EXPECT_EQ(LoadObject<UTexture2D>(nullptr, TEXT("Texture2D'/AssetTests/Cache/T_Cache.T_Cache'")), Texture);
	EXPECT_EQ(Texture->GetSizeX(), 64);
}

struct FFailureCase
{
	// Serves as the test's name, as the file's name and as the asset looked for after the failure.
	// It must therefore be unique and made of letters, digits and underscores.
	const char* Name;
	// Written to Fail/<Name>.json unless null.
	const char* FileText;
	const TCHAR* Reference;
	// Loaded as a UMaterialInterface unless set.
	bool bAsTexture;
	// Fail/M_Good is loaded first, so the reference finds it in memory.
	bool bGoodInMemory;
	// Both must appear in the one message.
	const char* Expected;
};

class AssetLoadingFailureTest : public AssetLoadingTest, public ::testing::WithParamInterface<FFailureCase>
{
};

TEST_P(AssetLoadingFailureTest, ReturnsNullWithOneClearMessage)
{
	const FFailureCase& Case = GetParam();
	// Written for each case, since several refer to M_Good, but loaded up front only on request.
	// Once loaded it stays in memory, so when the table runs in one process, the cases after
	// M_InMemoryWrongClass find it there rather than on disk.
	FScratchContent::Get().Write("Fail/M_Good.json", R"({"Class": "Material"})");
	if (Case.FileText)
	{
		FScratchContent::Get().Write(std::string("Fail/") + Case.Name + ".json", Case.FileText);
	}

	if (Case.bGoodInMemory)
	{
		ASSERT_NE(LoadObject<UMaterial>(nullptr, TEXT("/AssetTests/Fail/M_Good")), nullptr);
	}

	// Created after M_Good is loaded, so the single error expected comes from the failing
	// reference alone.
	const FErrorWatch Errors;
	UObject* Loaded = Case.bAsTexture ? static_cast<UObject*>(LoadObject<UTexture2D>(nullptr, Case.Reference))
									  : static_cast<UObject*>(LoadObject<UMaterialInterface>(nullptr, Case.Reference));
	EXPECT_EQ(Loaded, nullptr);
	ASSERT_EQ(Errors.Num(), 1);
	const std::string Message = ToUtf8(Errors.Last());
	EXPECT_NE(Message.find(ToUtf8(FString(Case.Reference).TrimStartAndEnd())), std::string::npos) << Message;
	EXPECT_NE(Message.find(Case.Expected), std::string::npos) << Message;

	// Nothing of the failed asset is left to find.
	FString Path = FString(TEXT("/AssetTests/Fail/")) + FString(Case.Name);
	Path = Path + TEXT(".") + FString(Case.Name);
	// For M_BadJson the path is /AssetTests/Fail/M_BadJson.M_BadJson. IsValid is used instead of a
	// null check because a discarded object may stay in memory, marked as destroyed, until the
	// next collection.
	EXPECT_FALSE(IsValid(FindObject<UObject>(nullptr, *Path)));
}

// The cases run from a missing file or root through JSON syntax, class and properties to a broken
// parent, and end with the form of the reference itself. T_Malformed and T_NotText ask for a
// texture so that the class fits and the property is what fails. T_WrongClass is a well-formed
// file asked for as the wrong class. MI_BrokenParent expects the name of its parent's file,
// M_Nowhere.json, since that is where the load fails.
INSTANTIATE_TEST_SUITE_P(Table, AssetLoadingFailureTest,
	::testing::Values(
		FFailureCase{"M_Missing", nullptr, TEXT("/AssetTests/Fail/M_Missing"), false, false, "M_Missing.json"},
		FFailureCase{"M_NoRoot", nullptr, TEXT("/NoSuchRoot/Fail/M_NoRoot"), false, false, "no content is mounted"},
		FFailureCase{"M_BadJson", R"({"Class": "Material",)", TEXT("/AssetTests/Fail/M_BadJson"), false, false, "bad JSON"},
		FFailureCase{"M_Array", R"([1, 2])", TEXT("/AssetTests/Fail/M_Array"), false, false, "must hold a JSON object"},
		FFailureCase{"M_NoClass", R"({"Properties": {}})", TEXT("/AssetTests/Fail/M_NoClass"), false, false, "missing \"Class\""},
		FFailureCase{"M_UnknownKey", R"({"Class": "Material", "Propertys": {}})", TEXT("/AssetTests/Fail/M_UnknownKey"), false, false, "unknown key \"Propertys\""},
		FFailureCase{"M_Twice", R"({"Class": "Material", "Class": "Texture2D"})", TEXT("/AssetTests/Fail/M_Twice"), false, false, "appears twice"},
		FFailureCase{"M_UnknownClass", R"({"Class": "/Script/Engine.NoSuchClass"})", TEXT("/AssetTests/Fail/M_UnknownClass"), false, false, "unknown class \"/Script/Engine.NoSuchClass\""},
		FFailureCase{"M_Abstract", R"({"Class": "/Script/Engine.MaterialInterface"})", TEXT("/AssetTests/Fail/M_Abstract"), false, false, "abstract"},
		FFailureCase{"T_WrongClass", R"({"Class": "Texture2D"})", TEXT("/AssetTests/Fail/T_WrongClass"), false, false, "is a Texture2D, not a MaterialInterface"},
		FFailureCase{"M_WrongPrefix", nullptr, TEXT("Texture2D'/AssetTests/Fail/M_Good.M_Good'"), false, false, "not a Texture2D"},
		FFailureCase{"M_InMemoryWrongClass", nullptr, TEXT("/AssetTests/Fail/M_Good.M_Good"), true, true, "not a Texture2D"},
		FFailureCase{"M_UnknownPrefix", nullptr, TEXT("NoSuchClass'/AssetTests/Fail/M_Good'"), false, false, "unknown class \"NoSuchClass\""},
		FFailureCase{"M_UnknownProperty", R"({"Class": "Material", "Properties": {"NoSuch": "1"}})", TEXT("/AssetTests/Fail/M_UnknownProperty"), false, false, "unknown property \"NoSuch\""},
		FFailureCase{"T_Malformed", R"({"Class": "Texture2D", "Properties": {"SizeX": "wide"}})", TEXT("/AssetTests/Fail/T_Malformed"), true, false, "property \"SizeX\": malformed value \"wide\""},
		FFailureCase{"M_MalformedStruct", R"json({"Class": "Material", "Properties": {"ScalarParameterValues": "((ParameterName=\"A\",ParameterValue=x))"}})json", TEXT("/AssetTests/Fail/M_MalformedStruct"), false, false, "property \"ScalarParameterValues\": malformed value"},
		FFailureCase{"T_NotText", R"({"Class": "Texture2D", "Properties": {"SizeX": 64}})", TEXT("/AssetTests/Fail/T_NotText"), true, false, "must be a string"},
		FFailureCase{"MI_BrokenParent", R"({"Class": "MaterialInstance", "Properties": {"Parent": "Material'/AssetTests/Fail/M_Nowhere.M_Nowhere'"}})", TEXT("/AssetTests/Fail/MI_BrokenParent"), false, false, "M_Nowhere.json"},
		FFailureCase{"M_NoSlash", nullptr, TEXT("AssetTests/Fail/M_NoSlash"), false, false, "must start with"},
		FFailureCase{"M_NoPackage", nullptr, TEXT("/AssetTests/"), false, false, "content root and a package name"},
		FFailureCase{"M_OpenQuote", nullptr, TEXT("Material'/AssetTests/Fail/M_Good"), false, false, "malformed reference"},
		FFailureCase{"M_OtherName", nullptr, TEXT("/AssetTests/Fail/M_Good.M_Other"), false, false, "holds the asset M_Good, not M_Other"}),
	[](const ::testing::TestParamInfo<FFailureCase>& Info) { return std::string(Info.param.Name); });

TEST_F(AssetLoadingTest, AFailedLoadIsTriedAgainOnceTheFileIsFixed)
{
	// The text "wide" is not a number, so the first load fails. Unlike a loaded asset, a failure
	// is not remembered: the second load reads the file afresh and finds SizeX 8.
	FScratchContent::Get().Write("Retry/T_Retry.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "wide"}})");
	const FErrorWatch Errors;
	EXPECT_EQ(LoadObject<UTexture2D>(nullptr, TEXT("/AssetTests/Retry/T_Retry")), nullptr);
	EXPECT_EQ(Errors.Num(), 1);

	FScratchContent::Get().Write("Retry/T_Retry.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "8"}})");
	// Clears away whatever the failed attempt may have left in memory before the path is used
	// again.
	CollectGarbage();
	UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, TEXT("/AssetTests/Retry/T_Retry"));
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 8);
	EXPECT_EQ(Errors.Num(), 1);
}

TEST_F(AssetLoadingTest, ReferencesLoadTheirAssetsAndMayFormCycles)
{
	FScratchContent::Get().Write("Refs/M_Base.json", GridMaterialJson);
	// MI_A names MI_B as its parent and MI_B names MI_A, so loading MI_A meets MI_A again before
	// it is finished. The inner reference must resolve to the object already being made, or the
	// load would never end.
	FScratchContent::Get().Write("Refs/MI_A.json", R"({"Class": "MaterialInstance", "Properties": {"Parent": "MaterialInstance'/AssetTests/Refs/MI_B.MI_B'"}})");
	FScratchContent::Get().Write("Refs/MI_B.json", R"({"Class": "MaterialInstance", "Properties": {"Parent": "/AssetTests/Refs/MI_A.MI_A"}})");
	FScratchContent::Get().Write("Refs/MI_OnBase.json", R"({"Class": "MaterialInstance", "Properties": {"Parent": "Material'/AssetTests/Refs/M_Base.M_Base'"}})");
	const FErrorWatch Errors;

	UMaterialInstance* OnBase = LoadObject<UMaterialInstance>(nullptr, TEXT("/AssetTests/Refs/MI_OnBase"));
	ASSERT_NE(OnBase, nullptr);
	// FindObject loads nothing, so finding M_Base shows that it came in as the parent of
	// MI_OnBase. It is rooted like an asset loaded directly.
	UMaterial* Base = FindObject<UMaterial>(nullptr, TEXT("/AssetTests/Refs/M_Base.M_Base"));
	ASSERT_NE(Base, nullptr);
	EXPECT_EQ(OnBase->Parent, Base);
	EXPECT_TRUE(Base->IsRooted());

	UMaterialInstance* A = LoadObject<UMaterialInstance>(nullptr, TEXT("/AssetTests/Refs/MI_A"));
	ASSERT_NE(A, nullptr);
	UMaterialInstance* B = Cast<UMaterialInstance>(A->Parent);
	ASSERT_NE(B, nullptr);
	EXPECT_EQ(B->GetPathName(), FString(TEXT("/AssetTests/Refs/MI_B.MI_B")));
	EXPECT_EQ(B->Parent, A);
	// Neither instance in the cycle leads to a UMaterial, so the search along Parent must give up
	// with null rather than go round forever. The parameter lookup fails too: Fade is set only on
	// M_Base, outside the cycle.
	EXPECT_EQ(A->GetMaterial(), nullptr);
	float Value = 0.0f;
	EXPECT_FALSE(A->GetScalarParameterValue(TEXT("Fade"), Value));
	EXPECT_EQ(Errors.Num(), 0) << ToUtf8(Errors.Last());

	CollectGarbage();
	EXPECT_EQ(FindObject<UMaterialInstance>(nullptr, TEXT("/AssetTests/Refs/MI_B.MI_B")), B);
}

TEST_F(AssetLoadingTest, AFailedReferenceDiscardsEveryAssetOfTheLoad)
{
	// MI_Top needs MI_Middle, which needs M_Broken, which has a property its class does not know.
	// The failure at the bottom travels up and fails the load of MI_Top, with one message for the
	// whole chain instead of one for each asset.
	FScratchContent::Get().Write("Chain/MI_Top.json", R"({"Class": "MaterialInstance", "Properties": {"Parent": "/AssetTests/Chain/MI_Middle"}})");
	FScratchContent::Get().Write("Chain/MI_Middle.json", R"({"Class": "MaterialInstance", "Properties": {"Parent": "/AssetTests/Chain/M_Broken"}})");
	FScratchContent::Get().Write("Chain/M_Broken.json", R"({"Class": "Material", "Properties": {"Bogus": "1"}})");
	const FErrorWatch Errors;

	EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, TEXT("/AssetTests/Chain/MI_Top")), nullptr);
	ASSERT_EQ(Errors.Num(), 1);
	const std::string Message = ToUtf8(Errors.Last());
	for (const char* Part : {"/AssetTests/Chain/MI_Top", "/AssetTests/Chain/MI_Middle", "/AssetTests/Chain/M_Broken", "unknown property \"Bogus\""})
	{
		EXPECT_NE(Message.find(Part), std::string::npos) << Part << " in " << Message;
	}
	// The two instances are well formed on their own, but they are discarded with the broken
	// material, so neither can be found with an incomplete Parent.
	for (const TCHAR* Path : {TEXT("/AssetTests/Chain/MI_Top.MI_Top"), TEXT("/AssetTests/Chain/MI_Middle.MI_Middle"), TEXT("/AssetTests/Chain/M_Broken.M_Broken")})
	{
		EXPECT_FALSE(IsValid(FindObject<UObject>(nullptr, Path))) << ToUtf8(Path);
	}
	CollectGarbage();
}

TEST_F(AssetLoadingTest, TheEngineCubeIsAHundredUnitCube)
{
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("StaticMesh'/Engine/BasicShapes/Cube.Cube'"));
	ASSERT_NE(Cube, nullptr);
	const FBoxSphereBounds Bounds = Cube->GetBounds();
	EXPECT_EQ(Bounds.Origin, FVector(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(Bounds.BoxExtent, FVector(50.0f, 50.0f, 50.0f));
	// The sphere reaches the corners of the box: 50 * sqrt(3) = 86.6025.
	EXPECT_NEAR(Bounds.SphereRadius, 86.6025f, 1e-3f);

	ASSERT_EQ(Cube->GetStaticMaterials().Num(), 1);
	UMaterialInterface* Material = Cube->GetMaterial(0);
	ASSERT_NE(Material, nullptr);
	EXPECT_EQ(Material->GetPathName(), FString(TEXT("/Engine/EngineMaterials/DefaultMaterial.DefaultMaterial")));
	EXPECT_TRUE(Material->IsA<UMaterial>());

	// The simple collision is one box that matches the bounds. Its X, Y and Z are full lengths,
	// hence 100 where BoxExtent, a half size, says 50.
	ASSERT_EQ(Cube->AggGeom.BoxElems.Num(), 1);
	EXPECT_EQ(Cube->AggGeom.GetElementCount(), 1);
	const FKBoxElem& Box = Cube->AggGeom.BoxElems[0];
	EXPECT_EQ(Box.Center, FVector(0.0f, 0.0f, 0.0f));
	EXPECT_FLOAT_EQ(Box.X, 100.0f);
	EXPECT_FLOAT_EQ(Box.Y, 100.0f);
	EXPECT_FLOAT_EQ(Box.Z, 100.0f);
}

TEST_F(AssetLoadingTest, AMountedPackageServesItsRootInsteadOfTheFolder)
{
	const std::filesystem::path Folder = MakeTempFolder("velmor-pak-");
	// The same asset exists twice, with SizeX 1 in the loose folder and SizeX 2 in the package, so
	// the loaded size tells which one was read.
	WriteTextFile(Folder / "loose" / "Textures" / "T_Where.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "1"}})");
	ASSERT_TRUE(FAssetRegistry::MountContentFolder(TEXT("/PakTests/"), FString((Folder / "loose").string())));

	FPakWriter Writer(TEXT("/PakTests/"));
	const std::string Packed = R"({"Class": "Texture2D", "Properties": {"SizeX": "2"}})";
	FString Error;
	ASSERT_TRUE(Writer.AddFile(TEXT("Textures/T_Where.json"), reinterpret_cast<const uint8*>(Packed.data()), Packed.size(), Error)) << ToUtf8(Error);
	const FString PackagePath((Folder / "PakTests.pak").string());
	ASSERT_TRUE(Writer.WriteToFile(PackagePath, nullptr, Error)) << ToUtf8(Error);
	ASSERT_TRUE(FAssetRegistry::GetContentMounts().MountPackage(PackagePath, Error)) << ToUtf8(Error);

	UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, TEXT("/PakTests/Textures/T_Where"));
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 2);
	std::error_code Ignored;
	// With an error_code, remove_all reports failure without throwing, so a file that cannot be
	// deleted does not fail the test.
	std::filesystem::remove_all(Folder, Ignored);
}

TEST(AssetMountTest, PluginsWithContentMountTheirRoots)
{
	const std::filesystem::path Project = MakeTempFolder("velmor-project-");
	// The root takes its name from the descriptor, not the folder: MountAlpha.uplugin in alpha
	// gives /MountAlpha/.
	WriteTextFile(Project / "plugins" / "alpha" / "MountAlpha.uplugin", R"({"CanContainContent": true, "Modules": [{"Name": "MountAlpha"}]})");
	WriteTextFile(Project / "plugins" / "alpha" / "content" / "T_Alpha.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "3"}})");
	WriteTextFile(Project / "plugins" / "beta" / "MountBeta.uplugin", R"({"CanContainContent": false})");
	WriteTextFile(Project / "plugins" / "beta" / "content" / "T_Beta.json", R"({"Class": "Texture2D"})");
	WriteTextFile(Project / "plugins" / "gamma" / "MountGamma.uplugin", R"({"CanContainContent": tru)");
	WriteTextFile(Project / "plugins" / "gamma" / "content" / "T_Gamma.json", R"({"Class": "Texture2D"})");
	const FString ProjectDir(Project.string());

	const FErrorWatch Errors;
	// One unreadable descriptor makes the result false but does not stop the rest: /MountAlpha/ is
	// mounted all the same. MountBeta adds no error, since a plugin that declares no content is
	// simply left out.
	EXPECT_FALSE(FAssetRegistry::MountContentRoots(ProjectDir));
	ASSERT_EQ(Errors.Num(), 1);
	EXPECT_NE(ToUtf8(Errors.Last()).find("MountGamma.uplugin"), std::string::npos) << ToUtf8(Errors.Last());

	FContentMounts& Mounts = FAssetRegistry::GetContentMounts();
	EXPECT_TRUE(Mounts.IsMounted(TEXT("/MountAlpha/")));
	EXPECT_FALSE(Mounts.IsMounted(TEXT("/MountBeta/")));
	EXPECT_FALSE(Mounts.IsMounted(TEXT("/MountGamma/")));
	UTexture2D* Alpha = LoadObject<UTexture2D>(nullptr, TEXT("/MountAlpha/T_Alpha"));
	ASSERT_NE(Alpha, nullptr);
	EXPECT_EQ(Alpha->GetSizeX(), 3);

	// Mounting the same folders again changes nothing and reports nothing new but the descriptor.
	EXPECT_FALSE(FAssetRegistry::MountContentRoots(ProjectDir));
	// One error from each of the two calls, both for MountGamma.uplugin.
	EXPECT_EQ(Errors.Num(), 2);
	std::error_code Ignored;
	std::filesystem::remove_all(Project, Ignored);
}

TEST(AssetMountTest, TheProjectMountsTheEngineGameAndBlockoutRoots)
{
	MountProjectContent();
	const FErrorWatch Errors;
	EXPECT_TRUE(FAssetRegistry::MountContentRoots(FString(GetProjectDir().string())));
	EXPECT_EQ(Errors.Num(), 0) << ToUtf8(Errors.Last());
	FContentMounts& Mounts = FAssetRegistry::GetContentMounts();
	EXPECT_TRUE(Mounts.IsMounted(TEXT("/Engine/")));
	EXPECT_TRUE(Mounts.IsMounted(TEXT("/BlockoutToolsPlugin/")));
	// A project may have no content folder, so /Game/ is expected exactly when that folder exists.
	EXPECT_EQ(Mounts.IsMounted(TEXT("/Game/")), std::filesystem::is_directory(GetProjectDir() / "content"));
}
}
