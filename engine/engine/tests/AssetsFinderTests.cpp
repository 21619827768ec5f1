/*
 * Checks both asset finders against JSON assets written to a scratch content root and against the
 * references of the blockout actor. The scratch files appear below /AssetTests/, so
 * Finder/T_Lazy.json is reached as /AssetTests/Finder/T_Lazy. An FErrorWatch counts the errors
 * reported after its creation, which is why its place among the statements matters.
 */
#include "AssetsTestSupport.h"

#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "UObject/ConstructorHelpers.h"

using namespace UE::Assets::Test;

namespace
{
class AssetFinderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		MountProjectContent();
		FScratchContent::Get();
	}
};

TEST_F(AssetFinderTest, OptionalFinderLoadsOnFirstGetAndKeepsTheObject)
{
	FScratchContent::Get().Write("Finder/T_Lazy.json", R"({"Class": "Texture2D", "Properties": {"SizeX": "16"}})");
	ConstructorHelpers::FObjectFinderOptional<UTexture2D> Finder(TEXT("Texture2D'/AssetTests/Finder/T_Lazy'"));
	// FindObject only looks in memory, so null here shows that constructing the finder has loaded
	// nothing yet.
	EXPECT_EQ(FindObject<UTexture2D>(nullptr, TEXT("/AssetTests/Finder/T_Lazy.T_Lazy")), nullptr);

	UTexture2D* Texture = Finder.Get();
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 16);
	EXPECT_EQ(Finder.Get(), Texture);
	EXPECT_TRUE(Finder.Succeeded());
	EXPECT_TRUE(Texture->IsRooted());
}

TEST_F(AssetFinderTest, OptionalFinderRemembersAFailureAndReportsItOnce)
{
	// The file does not exist yet. It is written only after the first failure, to tell a
	// remembered result from a fresh attempt.
	const TCHAR* const Reference = TEXT("MaterialInterface'/AssetTests/Finder/MI_Later.MI_Later'");
	ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> Finder(Reference);
	const FErrorWatch Errors;

	EXPECT_EQ(Finder.Get(), nullptr);
	EXPECT_EQ(Finder.Get(), nullptr);
	EXPECT_FALSE(Finder.Succeeded());
	ASSERT_EQ(Errors.Num(), 1);
	EXPECT_NE(ToUtf8(Errors.Last()).find(ToUtf8(Reference)), std::string::npos) << ToUtf8(Errors.Last());

	// Never tried again, even once the asset exists.
	FScratchContent::Get().Write("Finder/MI_Later.json", R"({"Class": "Material"})");
	EXPECT_EQ(Finder.Get(), nullptr);
	EXPECT_EQ(Errors.Num(), 1);
	// The direct load succeeds, so the asset is now there and in memory; the finder still gives
	// null because it kept its first result.
	EXPECT_NE(LoadObject<UMaterialInterface>(nullptr, TEXT("/AssetTests/Finder/MI_Later")), nullptr);
	EXPECT_EQ(Finder.Get(), nullptr);
}

TEST_F(AssetFinderTest, FinderLoadsInItsConstructor)
{
	FScratchContent::Get().Write("Finder/M_Eager.json", R"({"Class": "Material"})");
	const ConstructorHelpers::FObjectFinder<UMaterial> Found(TEXT("/AssetTests/Finder/M_Eager.M_Eager"));
	EXPECT_TRUE(Found.Succeeded());
	ASSERT_NE(Found.Object, nullptr);
	EXPECT_EQ(Found.Object->GetPathName(), FString(TEXT("/AssetTests/Finder/M_Eager.M_Eager")));

	// Created after the load that succeeds, so the one error counted comes from the missing asset.
	const FErrorWatch Errors;
	const ConstructorHelpers::FObjectFinder<UMaterial> Missing(TEXT("/AssetTests/Finder/M_Absent"));
	EXPECT_FALSE(Missing.Succeeded());
	EXPECT_EQ(Errors.Num(), 1);
}

// The blockout actor's three references, exactly as it writes them.
TEST_F(AssetFinderTest, TheBlockoutReferencesResolve)
{
	const FErrorWatch Errors;
	ConstructorHelpers::FObjectFinderOptional<UTexture2D> Icon(TEXT("Texture2D'/BlockoutToolsPlugin/Textures/T_Blockout_Actor_Icon'"));
	ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> Grid(
		TEXT("MaterialInterface'/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Grid.MI_BlockoutTools_Grid'"));
	ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> Custom(
		TEXT("MaterialInterface'/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Custom.MI_BlockoutTools_Custom'"));

	// Nothing loads until these Get calls, so the watch created above covers all three loads.
	ASSERT_NE(Icon.Get(), nullptr);
	EXPECT_GT(Icon.Get()->GetSizeX(), 0);
	ASSERT_NE(Grid.Get(), nullptr);
	EXPECT_NE(Grid.Get()->GetMaterial(), nullptr);
	ASSERT_NE(Custom.Get(), nullptr);
	EXPECT_NE(Custom.Get()->GetMaterial(), nullptr);
	EXPECT_NE(Grid.Get(), Custom.Get());
	EXPECT_EQ(Errors.Num(), 0) << ToUtf8(Errors.Last());
}
}
