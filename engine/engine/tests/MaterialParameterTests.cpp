/*
 * Checks how material parameters resolve along a chain of parents, how a static mesh derives its
 * extended bounds and how it answers for its material slots. Lookups start at the instance asked
 * and move to its parent until a value is found. The fixture keeps its objects in raw pointers
 * that the garbage collector cannot see, so they are put in the root set and released together in
 * TearDown. The mesh tests leave theirs unrooted and collect only as their last step. The grid
 * material test reads a real asset and therefore mounts the project content first.
 */
#include "AssetsTestSupport.h"

#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"

using namespace UE::Assets::Test;

namespace
{
// Builds an entry that goes straight into a material's parameter array, as stored data would,
// without passing through the setters under test.
FScalarParameterValue Scalar(const TCHAR* Name, float Value)
{
	FScalarParameterValue Parameter;
	Parameter.ParameterName = Name;
	Parameter.ParameterValue = Value;
	return Parameter;
}

FVectorParameterValue Vector(const TCHAR* Name, const FLinearColor& Value)
{
	FVectorParameterValue Parameter;
	Parameter.ParameterName = Name;
	Parameter.ParameterValue = Value;
	return Parameter;
}

// A base material with two parameters, and instances made on it; everything is rooted while the
// test runs and released at its end.
class MaterialParameterTest : public ::testing::Test
{
protected:
	// The values differ from what a failed lookup returns (0 and opaque black), so a read that
	// misses the parent cannot pass by accident.
	void SetUp() override
	{
		Base = NewObject<UMaterial>();
		Base->ScalarParameterValues.Add(Scalar(TEXT("Roughness"), 0.3f));
		Base->VectorParameterValues.Add(Vector(TEXT("Color"), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)));
		Base->AddToRoot();
	}

	void TearDown() override
	{
		// Everything has to leave the root set before the collection, or it would live on into
		// later tests. Base is not in Rooted and is released on its own.
		for (UObject* Object : Rooted)
		{
			Object->RemoveFromRoot();
		}
		Base->RemoveFromRoot();
		CollectGarbage();
	}

	// Creates an instance that survives collections inside a test. Use it instead of calling
	// Create directly whenever CollectGarbage may run before the test ends.
	UMaterialInstanceDynamic* MakeDynamic(UMaterialInterface* Parent)
	{
		UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, nullptr);
		Instance->AddToRoot();
		Rooted.Add(Instance);
		return Instance;
	}

	UMaterial* Base = nullptr;
	// Objects that TearDown takes out of the root set; whoever adds one must have called AddToRoot
	// on it first.
	TArray<UObject*> Rooted;
};

TEST_F(MaterialParameterTest, DynamicInstanceFallsBackToItsParent)
{
	UMaterialInstanceDynamic* Instance = MakeDynamic(Base);
	EXPECT_EQ(Instance->Parent, Base);
	EXPECT_EQ(Instance->GetMaterial(), Base);
	EXPECT_FLOAT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Roughness")), 0.3f);
	EXPECT_EQ(Instance->K2_GetVectorParameterValue(TEXT("Color")), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));

	Instance->SetScalarParameterValue(TEXT("Roughness"), 0.8f);
	// The lower-case name is deliberate: FName compares without regard to case, so this sets the
	// same parameter that is read as "Color" below.
	Instance->SetVectorParameterValue(TEXT("color"), FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
	EXPECT_FLOAT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Roughness")), 0.8f);
	EXPECT_EQ(Instance->K2_GetVectorParameterValue(TEXT("Color")), FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));

	// The parent keeps its own values.
	float Value = 0.0f;
	ASSERT_TRUE(Base->GetScalarParameterValue(TEXT("Roughness"), Value));
	EXPECT_FLOAT_EQ(Value, 0.3f);

	// Setting again rewrites the one entry.
	Instance->SetScalarParameterValue(TEXT("Roughness"), 0.9f);
	// Roughness was set twice, to 0.8 and then 0.9. A second entry would leave a stale value in
	// the array, and the result would depend on which one a lookup met first.
	ASSERT_EQ(Instance->ScalarParameterValues.Num(), 1);
	EXPECT_FLOAT_EQ(Instance->ScalarParameterValues[0].ParameterValue, 0.9f);
}

TEST_F(MaterialParameterTest, ParameterThatTheParentLacksIsKeptOnTheInstance)
{
	UMaterialInstanceDynamic* Instance = MakeDynamic(Base);
	float Value = -1.0f;
	// A failed lookup returns false and leaves the output untouched, which the starting value of
	// -1 makes visible. The K2 getters have no success flag and fall back to 0 and opaque black.
	EXPECT_FALSE(Instance->GetScalarParameterValue(TEXT("Fade"), Value));
	EXPECT_FLOAT_EQ(Value, -1.0f);
	EXPECT_FLOAT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Fade")), 0.0f);
	EXPECT_EQ(Instance->K2_GetVectorParameterValue(TEXT("TopColor")), FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));

	Instance->SetScalarParameterValue(TEXT("Fade"), 0.5f);
	Instance->SetVectorParameterValue(TEXT("TopColor"), FLinearColor(0.25f, 0.25f, 0.25f, 1.0f));
	ASSERT_TRUE(Instance->GetScalarParameterValue(TEXT("Fade"), Value));
	EXPECT_FLOAT_EQ(Value, 0.5f);
	EXPECT_EQ(Instance->K2_GetVectorParameterValue(TEXT("TopColor")), FLinearColor(0.25f, 0.25f, 0.25f, 1.0f));
	// Setting on the instance must not create the parameter on the shared parent, where other
	// instances would pick it up.
	EXPECT_FALSE(Base->GetScalarParameterValue(TEXT("Fade"), Value));
}

TEST_F(MaterialParameterTest, DynamicInstanceWithoutParentKeepsWhatIsSet)
{
	// This material serves only as an outer object and is never the parent, so the lookups below
	// cannot fall back to it.
	UObject* Outer = NewObject<UMaterial>();
	Outer->AddToRoot();
	Rooted.Add(Outer);
	// Not rooted, unlike the results of MakeDynamic: the test calls no collection while it uses
	// this instance or the unnamed one.
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(nullptr, Outer, TEXT("FadeMID"));
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetOuter(), Outer);
	EXPECT_EQ(Instance->GetFName(), FName(TEXT("FadeMID")));
	EXPECT_EQ(Instance->Parent, nullptr);
	EXPECT_EQ(Instance->GetMaterial(), nullptr);

	float Value = 0.0f;
	EXPECT_FALSE(Instance->GetScalarParameterValue(TEXT("Fade"), Value));
	Instance->SetScalarParameterValue(TEXT("Fade"), 0.1f);
	EXPECT_FLOAT_EQ(Instance->K2_GetScalarParameterValue(TEXT("Fade")), 0.1f);

	UMaterialInstanceDynamic* Unnamed = UMaterialInstanceDynamic::Create(nullptr, nullptr);
	ASSERT_NE(Unnamed, nullptr);
	// With neither a parent nor an outer given, the instance is placed in the transient package.
	EXPECT_EQ(Unnamed->GetOuter(), GetTransientPackage());
}

TEST_F(MaterialParameterTest, ChainReadsTheNearestValue)
{
	// A plain instance between the base and the dynamic one. Its parent and value are written
	// directly into its fields, as a loaded asset would have them.
	UMaterialInstance* Middle = NewObject<UMaterialInstance>();
	Middle->AddToRoot();
	Rooted.Add(Middle);
	Middle->Parent = Base;
	Middle->ScalarParameterValues.Add(Scalar(TEXT("Roughness"), 0.6f));
	UMaterialInstanceDynamic* Top = MakeDynamic(Middle);

	// Top has no value of its own yet, so Roughness comes from Middle (0.6) before Base (0.3) is
	// reached. Color is missing on both instances and comes from Base.
	EXPECT_FLOAT_EQ(Top->K2_GetScalarParameterValue(TEXT("Roughness")), 0.6f);
	EXPECT_EQ(Top->K2_GetVectorParameterValue(TEXT("Color")), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Top->GetMaterial(), Base);
	Top->SetScalarParameterValue(TEXT("Roughness"), 0.7f);
	EXPECT_FLOAT_EQ(Top->K2_GetScalarParameterValue(TEXT("Roughness")), 0.7f);

	// A parent loop ends the walk instead of running forever.
	Middle->Parent = Top;
	float Value = 0.0f;
	// Top and Middle now point at each other and Base is out of the chain. A name that neither
	// holds is reported as missing and no base material is found, while Roughness still resolves
	// because Top itself holds it.
	EXPECT_FALSE(Top->GetScalarParameterValue(TEXT("Missing"), Value));
	EXPECT_EQ(Top->GetMaterial(), nullptr);
	EXPECT_FLOAT_EQ(Top->K2_GetScalarParameterValue(TEXT("Roughness")), 0.7f);
}

// Only the instance is rooted, so the parent survives the collection solely through the instance's
// Parent reference. The collector has to see that reference, or the pointer would be left
// dangling.
TEST_F(MaterialParameterTest, TheParentStaysAliveThroughTheInstance)
{
	UMaterial* Parent = NewObject<UMaterial>();
	UMaterialInstanceDynamic* Instance = MakeDynamic(Parent);
	CollectGarbage();
	EXPECT_EQ(Instance->Parent, Parent);
	EXPECT_EQ(Instance->GetMaterial(), Parent);
}

// The grid material of the blockout plug-in, through its asset and through a dynamic instance
// of it (as the blockout actor makes one): every parameter starts at the settings' default.
TEST(BlockoutMaterialTest, GridParametersDefaultToTheBlockoutSettings)
{
	// Has to run before the load, because the asset path begins with the plug-in's mount point.
	MountProjectContent();
	UMaterialInterface* Grid = LoadObject<UMaterialInterface>(nullptr,
		TEXT("MaterialInterface'/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Grid.MI_BlockoutTools_Grid'"));
	ASSERT_NE(Grid, nullptr);
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Grid, nullptr);
	ASSERT_NE(Instance, nullptr);

	const struct
	{
		const TCHAR* Name;
		float Value;
	} Scalars[] = {
		{TEXT("GridAlpha"), 1.0f},
		{TEXT("WorldAligned"), 0.0f},
		{TEXT("GridSize"), 100.0f},
		{TEXT("CheckerLuminance"), 0.3f},
		{TEXT("Roughness"), 0.3f},
		{TEXT("TopColorAlpha"), 1.0f},
	};
	// Each default is read twice, from the asset and through the instance, which has no values of
	// its own and so has to fall back to the asset. The start value of -1 matches no row, so a
	// failed read also shows in the comparison.
	for (const auto& Case : Scalars)
	{
		float Value = -1.0f;
		EXPECT_TRUE(Grid->GetScalarParameterValue(Case.Name, Value)) << ToUtf8(Case.Name);
		EXPECT_EQ(Value, Case.Value) << ToUtf8(Case.Name);
		EXPECT_EQ(Instance->K2_GetScalarParameterValue(Case.Name), Case.Value) << ToUtf8(Case.Name);
	}

	const struct
	{
		const TCHAR* Name;
		FLinearColor Value;
	} Vectors[] = {
		{TEXT("Color"), FLinearColor(1.0f, 0.3f, 0.05f, 1.0f)},
		{TEXT("TopColor"), FLinearColor(0.25f, 0.25f, 0.25f, 1.0f)},
	};
	for (const auto& Case : Vectors)
	{
		FLinearColor Value;
		EXPECT_TRUE(Grid->GetVectorParameterValue(Case.Name, Value)) << ToUtf8(Case.Name);
		EXPECT_EQ(Value, Case.Value) << ToUtf8(Case.Name);
		EXPECT_EQ(Instance->K2_GetVectorParameterValue(Case.Name), Case.Value) << ToUtf8(Case.Name);
	}

	UMaterial* Base = Grid->GetMaterial();
	ASSERT_NE(Base, nullptr);
	// The counts equal the rows of the two tables above, so a parameter added to the material
	// fails here until it gets a row too.
	EXPECT_EQ(Base->ScalarParameterValues.Num(), 6);
	EXPECT_EQ(Base->VectorParameterValues.Num(), 2);
}

// One row of the bounds table. Positive and Negative are the distances by which the box grows
// towards the plus and the minus side of each axis, both given as positive numbers.
struct FBoundsCase
{
	const char* Name;
	FVector Positive;
	FVector Negative;
	FBoxSphereBounds Expected;
};

class StaticMeshBoundsTest : public ::testing::TestWithParam<FBoundsCase>
{
};

// Growing one side moves the centre by half the difference of the two extensions and adds half
// their sum to the extent. With 20 on positive X, the origin goes from 10 to 20 and the extent
// from 50 to 60. With 100 on negative Z, the origin goes from 0 to -50 and the extent from 50 to
// 100.
TEST_P(StaticMeshBoundsTest, ExtendedBoundsComeFromTheMeshBoundsAndExtensions)
{
	const FBoundsCase& Case = GetParam();
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	// The radius of 80 is deliberately not the box's half diagonal (about 86.6). The row without
	// extensions expects 80 back, which shows that the radius is recomputed only when the box
	// grows.
	Mesh->MeshBounds = FBoxSphereBounds(FVector(10.0f, 0.0f, 0.0f), FVector(50.0f, 50.0f, 50.0f), 80.0f);
	Mesh->PositiveBoundsExtension = Case.Positive;
	Mesh->NegativeBoundsExtension = Case.Negative;
	// GetBounds returns a stored result that stays zero until CalculateExtendedBounds has run;
	// setting the fields alone does not update it.
	EXPECT_EQ(Mesh->GetBounds().BoxExtent, FVector(0.0f, 0.0f, 0.0f));

	Mesh->CalculateExtendedBounds();
	const FBoxSphereBounds Bounds = Mesh->GetBounds();
	EXPECT_EQ(Bounds.Origin, Case.Expected.Origin);
	EXPECT_EQ(Bounds.BoxExtent, Case.Expected.BoxExtent);
	EXPECT_FLOAT_EQ(Bounds.SphereRadius, Case.Expected.SphereRadius);
	// The asset's own bounds stay as they were.
	EXPECT_EQ(Mesh->MeshBounds.BoxExtent, FVector(50.0f, 50.0f, 50.0f));
	CollectGarbage();
}

INSTANTIATE_TEST_SUITE_P(Table, StaticMeshBoundsTest,
	::testing::Values(
		FBoundsCase{"NoExtension", FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f),
			FBoxSphereBounds(FVector(10.0f, 0.0f, 0.0f), FVector(50.0f, 50.0f, 50.0f), 80.0f)},
		FBoundsCase{"Positive", FVector(20.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f),
			FBoxSphereBounds(FVector(20.0f, 0.0f, 0.0f), FVector(60.0f, 50.0f, 50.0f), FVector(60.0f, 50.0f, 50.0f).Size())},
		FBoundsCase{"Negative", FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 100.0f),
			FBoxSphereBounds(FVector(10.0f, 0.0f, -50.0f), FVector(50.0f, 50.0f, 100.0f), FVector(50.0f, 50.0f, 100.0f).Size())},
		FBoundsCase{"Both", FVector(10.0f, 10.0f, 10.0f), FVector(10.0f, 10.0f, 10.0f),
			FBoxSphereBounds(FVector(10.0f, 0.0f, 0.0f), FVector(60.0f, 60.0f, 60.0f), FVector(60.0f, 60.0f, 60.0f).Size())}),
	[](const ::testing::TestParamInfo<FBoundsCase>& Info) { return std::string(Info.param.Name); });

// Slot 1 exists but holds no material, while 2 and -1 lie outside the array. All three give null,
// so a caller cannot tell an empty slot from a bad index.
TEST(StaticMeshTest, GetMaterialReadsTheSlotsAndNullOutsideThem)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	UMaterial* Material = NewObject<UMaterial>(Mesh);
	Mesh->StaticMaterials.Add(FStaticMaterial(Material, TEXT("First")));
	Mesh->StaticMaterials.Add(FStaticMaterial(nullptr, TEXT("Empty")));

	const struct
	{
		int32 Index;
		UMaterialInterface* Expected;
	} Cases[] = {{0, Material}, {1, nullptr}, {2, nullptr}, {-1, nullptr}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Mesh->GetMaterial(Case.Index), Case.Expected) << "slot " << Case.Index;
	}
	CollectGarbage();
}
}
