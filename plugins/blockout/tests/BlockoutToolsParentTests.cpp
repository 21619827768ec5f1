// The blockout actor: its declaration and defaults, the grid instance and its parameters, the
// custom material, the meshes it touches (and those it leaves alone), collision, the construction
// script, and what happens when the plug-in's materials cannot be loaded.
#include "BlockoutToolsParent.h"
#include "BlockoutToolsSettings.h"

#include "Components/BillboardComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "Engine/AssetRegistry.h"
#include "Engine/StaticMesh.h"
#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Tests/EngineTestHelpers.h"
#include "UObject/Class.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <system_error>

// GoogleTest finds a PrintTo through the namespace of the argument's type. The engine types are
// global, so these three overloads stay outside the test namespace; inside it, GoogleTest would
// not find them and failures would print in its fallback form.
static void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

static void PrintTo(const FName& Name, std::ostream* Out)
{
	*Out << ToUtf8(Name.ToString());
}

static void PrintTo(const FLinearColor& Color, std::ostream* Out)
{
	*Out << "(R=" << Color.R << ",G=" << Color.G << ",B=" << Color.B << ",A=" << Color.A << ")";
}

namespace BlockoutTest
{
namespace
{
using UE::Engine::Test::FTestWorld;

// Object paths: the package path, a dot, then the object's name inside the package. The first part
// is the root that the missing-asset cases mount on a folder of their own.
constexpr const TCHAR* GridMaterialPath = TEXT("/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Grid.MI_BlockoutTools_Grid");
constexpr const TCHAR* CustomMaterialPath = TEXT("/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Custom.MI_BlockoutTools_Custom");
// Used to show that constructing an actor leaves the icon unloaded.
constexpr const TCHAR* IconPath = TEXT("/BlockoutToolsPlugin/Textures/T_Blockout_Actor_Icon.T_Blockout_Actor_Icon");

// plugins/blockout/tests/ is three folders below the checkout.
std::filesystem::path GetProjectDir()
{
	// The first parent_path strips the file name and leaves tests; the next three leave blockout,
	// plugins and then the checkout itself. Moving this file to another depth means changing the
	// number of calls.
	return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// Content classes live until the program ends, so every test names its own (and a repeated run
// finds it again).
UClass* MakeContentClass(const TCHAR* Name, const std::function<void(FContentClassBuilder&)>& Fill)
{
	// For the name BP_WideGrid the package is /Game/BlockoutTests/BP_WideGrid and the class is
	// BP_WideGrid_C, so the lookup below asks for /Game/BlockoutTests/BP_WideGrid.BP_WideGrid_C.
	const FString Package = FString(TEXT("/Game/BlockoutTests/")) + Name;
	if (UClass* Existing = FindObject<UClass>(nullptr, *(Package + TEXT(".") + Name + TEXT("_C"))))
	{
		// Fill does not run for a class that already exists. Two tests sharing a name would
		// therefore share whatever the first one filled in.
		return Existing;
	}
	FContentClassBuilder Builder(ABlockoutToolsParent::StaticClass(), Package, FString(Name) + TEXT("_C"));
	Fill(Builder);
	FString Error;
	UClass* Class = Builder.Create(&Error);
	// ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded here
	// and null goes back to the caller.
	EXPECT_NE(Class, nullptr) << ToUtf8(Error);
	return Class;
}

// As content calls it: by name, through the reflection layer (the functions are private).
void CallByName(UObject* Object, const TCHAR* FunctionName)
{
	UFunction* Function = Object->FindFunction(FunctionName);
	// A failed ASSERT_NE returns from this helper and not from the test that called it, so the
	// test goes on with the failure recorded.
	ASSERT_NE(Function, nullptr) << ToUtf8(FString(FunctionName));
	// Null parameters are enough because both functions called this way take none; a function with
	// parameters would need its parameter block here.
	Object->ProcessEvent(Function, nullptr);
}

void BlockoutSetMaterial(ABlockoutToolsParent* Actor)
{
	CallByName(Actor, TEXT("BlockoutSetMaterial"));
}

// A mesh asset with one slot that shows its own material.
UStaticMesh* MakeMesh(UMaterialInterface* OwnMaterial)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	// The material the component falls back to when slot 0 has no override. Giving the asset one
	// of its own lets a test tell a cleared override from an empty slot.
	Mesh->StaticMaterials.Add(FStaticMaterial(OwnMaterial, TEXT("Material")));
	return Mesh;
}

// A component added to the actor at run time, as content adds one.
template <class T = UStaticMeshComponent>
T* AddComponent(AActor* Actor, UStaticMesh* Mesh = nullptr)
{
	// The actor is the new object's outer, which makes it the component's owner.
	// BlockoutSetMaterial picks meshes by owner, so this is what brings the component within its
	// reach.
	T* Component = NewObject<T>(Actor);
	// The branch has to be dropped at compile time: a billboard component has no SetStaticMesh, so
	// an ordinary if would not compile for it.
	if constexpr (std::is_base_of_v<UStaticMeshComponent, T>)
	{
		Component->SetStaticMesh(Mesh);
	}
	// The blockout actor has a root from construction; the check lets the helper serve an actor
	// without one, whose component then stays unattached.
	if (Actor->GetRootComponent() != nullptr)
	{
		Component->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	}
	Component->RegisterComponent();
	return Component;
}

struct FParameter
{
	FName Name;
	float Value;
	// Exact float comparison works here because the expected numbers are stored and read back with
	// no arithmetic in between.
	bool operator==(const FParameter& Other) const { return Name == Other.Name && Value == Other.Value; }
};

void PrintTo(const FParameter& Parameter, std::ostream* Out)
{
	*Out << ToUtf8(Parameter.Name.ToString()) << "=" << Parameter.Value;
}

struct FColorParameter
{
	FName Name;
	FLinearColor Value;
	bool operator==(const FColorParameter& Other) const { return Name == Other.Name && Value == Other.Value; }
};

void PrintTo(const FColorParameter& Parameter, std::ostream* Out)
{
	*Out << ToUtf8(Parameter.Name.ToString()) << "=";
	::PrintTo(Parameter.Value, Out);
}

// What the instance itself holds, in the order the names were first written.
std::vector<FParameter> ScalarsOf(const UMaterialInstanceDynamic* Instance)
{
	std::vector<FParameter> Result;
	// Reading the instance's own array, and not asking through GetScalarParameterValue, keeps the
	// parent material's values out. A parameter that was not written is then missing from the
	// result instead of showing an inherited value.
	for (const FScalarParameterValue& Value : Instance->ScalarParameterValues)
	{
		Result.push_back({Value.ParameterName, Value.ParameterValue});
	}
	return Result;
}

// The colour counterpart of ScalarsOf, with the same rule: own values, in order of first write.
std::vector<FColorParameter> VectorsOf(const UMaterialInstanceDynamic* Instance)
{
	std::vector<FColorParameter> Result;
	for (const FVectorParameterValue& Value : Instance->VectorParameterValues)
	{
		Result.push_back({Value.ParameterName, Value.ParameterValue});
	}
	return Result;
}

// Loads from the plug-in's own content root, mounted once for the program before any blockout
// actor (its class default object included) is constructed.
class BlockoutActorTest : public testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		// A static local is initialised once, so the roots are mounted a single time even though
		// the derived parameter suite inherits this function and runs it again. The stored result
		// lets each suite check the outcome for itself.
		static const bool bMounted = FAssetRegistry::MountContentRoots(FString(GetProjectDir().string()));
		ASSERT_TRUE(bMounted);
	}

	ABlockoutToolsParent* Spawn(UClass* Class = ABlockoutToolsParent::StaticClass())
	{
		ABlockoutToolsParent* Actor = World.Spawn<ABlockoutToolsParent>(Class);
		// Records a failure but does not stop the test, so callers check the result for null
		// before they use it.
		EXPECT_NE(Actor, nullptr);
		return Actor;
	}

	// GoogleTest builds a new fixture for each test, so each one gets its own world. Class default
	// objects and content classes live outside it and carry over from test to test.
	FTestWorld World;
};

// Declaration -------------------------------------------------------------------------------------

struct FPropertyDeclaration
{
	const char* Name;
	const char* CppType;
	bool bEditable;
	bool bReadOnly;
	// A component reference: an instanced reference, or an array of them.
	bool bComponent = false;
};

// Pins the reflected declaration that content depends on. The rows stand in the header's order and
// are matched by position, so a new property needs its row at the same place, not just at the end.
TEST_F(BlockoutActorTest, DeclaresItsPropertiesInOrder)
{
	const FPropertyDeclaration Expected[] = {
		{"Root", "USceneComponent*", false, true, true},
		{"Billboard", "UBillboardComponent*", false, true, true},
		{"BlockoutGridParent", "UMaterialInterface*", false, true},
		{"BlockoutGridMID", "UMaterialInstanceDynamic*", false, true},
		{"BlockoutCurrentMaterial", "UMaterialInterface*", false, true},
		{"BlockoutMeshComponents", "TArray<UStaticMeshComponent*>", false, true, true},
		{"BlockoutMaterialType", "TEnumAsByte<EBlockoutMaterialType>", true, false},
		{"BlockoutMaterialColor", "FLinearColor", true, false},
		{"bBlockoutMaterialUseGrid", "bool", true, false},
		{"bBlockoutWorldAligned", "bool", true, false},
		{"BlockoutMaterialGridSize", "float", true, false},
		{"BlockoutMaterialCheckerLuminance", "float", true, false},
		{"BlockoutMaterialRoughness", "float", true, false},
		{"bBlockoutMaterialUseTopColor", "bool", true, false},
		{"BlockoutMaterialTopColor", "FLinearColor", true, false},
		{"bUseCustomMaterial", "bool", false, true},
		{"CustomMaterial", "UMaterialInterface*", false, true},
		{"BlockoutCustomMaterial", "UMaterialInterface*", true, false},
		{"bBlockoutEnableCollisions", "bool", true, false},
		{"bBlockoutEnableCustomCollision", "bool", true, false},
		{"BlockoutCustomCollisionProfileName", "FName", true, false},
		{"bBlockoutCastShadows", "bool", true, false},
	};
	const UClass* Class = ABlockoutToolsParent::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	EXPECT_EQ(Class->GetPackage()->GetName(), FString(TEXT("/Script/BlockoutToolsPlugin")));
	// No specifiers of its own: placeable, not abstract, the actor's config.
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(Class->GetConfigName(), FName(TEXT("Engine")));

	const TArray<FProperty*>& Properties = Class->GetOwnProperties();
	// Must stop the test on a mismatch: the loop uses one index for both lists, and a property
	// beyond the last row would read past the end of Expected.
	ASSERT_EQ(Properties.Num(), int32(std::size(Expected)));
	for (int32 Index = 0; Index < Properties.Num(); ++Index)
	{
		const FPropertyDeclaration& Declaration = Expected[Index];
		const FProperty* Property = Properties[Index];
		SCOPED_TRACE(Declaration.Name);
		EXPECT_EQ(Property->GetFName(), FName(Declaration.Name));
		EXPECT_EQ(Property->GetCPPType(), FString(Declaration.CppType));
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_Edit), Declaration.bEditable);
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintVisible));
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly), Declaration.bReadOnly);
		// With neither flag set, a property can be saved with a placed actor, and none is read
		// from an ini file under the actor's own class. Project defaults reach the actor through
		// the copy from UBlockoutToolsSettings.
		EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Transient | CPF_Config));
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_NativeAccessSpecifierPublic));
		// Either flag counts, which lets one column cover both the single component pointers and
		// the array of mesh components.
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_InstancedReference | CPF_ContainsInstancedReference), Declaration.bComponent);
	}
}

TEST_F(BlockoutActorTest, DeclaresTwoPrivateCallableFunctions)
{
	const UClass* Class = ABlockoutToolsParent::StaticClass();
	TArray<FName> Names;
	for (const UFunction* Function : Class->GetOwnFunctions())
	{
		Names.Add(Function->GetFName());
		SCOPED_TRACE(ToUtf8(Function->GetName()));
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Private));
		// None of these may appear: a pure function would have no execution pin in content, a net
		// or authority-only one would not simply run where it is called, and an event could be
		// overridden.
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Net | FUNC_BlueprintAuthorityOnly | FUNC_Event));
		EXPECT_EQ(Function->NumParms, 0);
	}
	// Compares order as well as names, so a third function or a swap of the two fails here.
	EXPECT_EQ(Names, (TArray<FName>{TEXT("BlockoutSetMaterial"), TEXT("RerunConstructionScript")}));
}

// Construction -------------------------------------------------------------------------------------

TEST_F(BlockoutActorTest, ConstructsAStaticRootAndLoadsThePluginMaterials)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);

	ASSERT_NE(Actor->Root, nullptr);
	EXPECT_EQ(Actor->Root->GetFName(), FName(TEXT("Root")));
	EXPECT_TRUE(Actor->Root->IsDefaultSubobject());
	EXPECT_EQ(Actor->Root->GetMobility(), EComponentMobility::Static);
	EXPECT_EQ(Actor->GetRootComponent(), Actor->Root);
	// The one component is the root, so nothing else, a billboard included, is created by the
	// constructor.
	EXPECT_EQ(Actor->GetComponents().Num(), 1);
	EXPECT_EQ(Actor->Billboard, nullptr);

	// FindObject looks among objects already in memory and loads nothing. Finding both materials
	// here therefore shows that construction loaded them, and the same call returning null for the
	// icon below shows that it was not loaded.
	UMaterialInterface* Grid = FindObject<UMaterialInterface>(nullptr, GridMaterialPath);
	UMaterialInterface* Custom = FindObject<UMaterialInterface>(nullptr, CustomMaterialPath);
	ASSERT_NE(Grid, nullptr);
	ASSERT_NE(Custom, nullptr);
	EXPECT_EQ(Actor->BlockoutGridParent, Grid);
	EXPECT_EQ(Actor->BlockoutCustomMaterial, Custom);
	// The icon's finder is never asked for its object.
	EXPECT_EQ(FindObject<UTexture2D>(nullptr, IconPath), nullptr);

	EXPECT_EQ(Actor->BlockoutGridMID, nullptr);
	EXPECT_EQ(Actor->BlockoutCurrentMaterial, nullptr);
	EXPECT_TRUE(Actor->BlockoutMeshComponents.IsEmpty());
	EXPECT_FALSE(Actor->bUseCustomMaterial);
	EXPECT_EQ(Actor->CustomMaterial, nullptr);
	EXPECT_TRUE(Actor->bBlockoutEnableCollisions);
	EXPECT_FALSE(Actor->bBlockoutEnableCustomCollision);
	EXPECT_TRUE(Actor->BlockoutCustomCollisionProfileName.IsNone());
	EXPECT_TRUE(Actor->bBlockoutCastShadows);

	// With bCanEverTick off the engine does not register the actor's tick at all; the other two
	// flags are checked so that turning it on later does not bring unexpected ticking with it.
	EXPECT_FALSE(Actor->PrimaryActorTick.bCanEverTick);
	EXPECT_FALSE(Actor->PrimaryActorTick.bStartWithTickEnabled);
	EXPECT_FALSE(Actor->PrimaryActorTick.bAllowTickOnDedicatedServer);
}

// Covers all nine settings. A new one has to be added here, and also to the saved values and the
// changed values in EveryConstructionCopiesTheCurrentSettings.
void ExpectSettingsCopied(const ABlockoutToolsParent& Actor, const UBlockoutToolsSettings& Settings)
{
	EXPECT_EQ(Actor.BlockoutMaterialType, Settings.BlockoutMaterialType);
	EXPECT_EQ(Actor.BlockoutMaterialColor, Settings.BlockoutMaterialColor);
	EXPECT_EQ(Actor.bBlockoutMaterialUseGrid, Settings.bBlockoutMaterialUseGrid);
	EXPECT_EQ(Actor.bBlockoutWorldAligned, Settings.bBlockoutWorldAligned);
	EXPECT_EQ(Actor.BlockoutMaterialGridSize, Settings.BlockoutMaterialGridSize);
	EXPECT_EQ(Actor.BlockoutMaterialCheckerLuminance, Settings.BlockoutMaterialCheckerLuminance);
	EXPECT_EQ(Actor.BlockoutMaterialRoughness, Settings.BlockoutMaterialRoughness);
	EXPECT_EQ(Actor.bBlockoutMaterialUseTopColor, Settings.bBlockoutMaterialUseTopColor);
	EXPECT_EQ(Actor.BlockoutMaterialTopColor, Settings.BlockoutMaterialTopColor);
}

TEST_F(BlockoutActorTest, StartsFromTheProjectSettings)
{
	const UBlockoutToolsSettings* Settings = GetDefault<UBlockoutToolsSettings>();
	ASSERT_NE(Settings, nullptr);
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	ExpectSettingsCopied(*Actor, *Settings);
	// The class default object goes through the same constructor, so it holds a copy too.
	ExpectSettingsCopied(*GetDefault<ABlockoutToolsParent>(), *Settings);
}

TEST_F(BlockoutActorTest, EveryConstructionCopiesTheCurrentSettings)
{
	// This is the one settings object that every later construction reads, so changes made here
	// would leak into other tests unless they are undone.
	UBlockoutToolsSettings* Settings = GetMutableDefault<UBlockoutToolsSettings>();
	ASSERT_NE(Settings, nullptr);
	struct FRestore
	{
		// Has to stay the first member. Members are initialised in declaration order, and the
		// initialisers below read the current values through this pointer.
		UBlockoutToolsSettings* Settings;
		TEnumAsByte<EBlockoutMaterialType> Type = Settings->BlockoutMaterialType;
		FLinearColor Color = Settings->BlockoutMaterialColor;
		bool bUseGrid = Settings->bBlockoutMaterialUseGrid;
		bool bWorldAligned = Settings->bBlockoutWorldAligned;
		float GridSize = Settings->BlockoutMaterialGridSize;
		float Luminance = Settings->BlockoutMaterialCheckerLuminance;
		float Roughness = Settings->BlockoutMaterialRoughness;
		bool bTopColor = Settings->bBlockoutMaterialUseTopColor;
		FLinearColor TopColor = Settings->BlockoutMaterialTopColor;
		// Runs on each way out of the test, including the early return of a failed ASSERT_NE, so
		// the settings are put back even then.
		~FRestore()
		{
			Settings->BlockoutMaterialType = Type;
			Settings->BlockoutMaterialColor = Color;
			Settings->bBlockoutMaterialUseGrid = bUseGrid;
			Settings->bBlockoutWorldAligned = bWorldAligned;
			Settings->BlockoutMaterialGridSize = GridSize;
			Settings->BlockoutMaterialCheckerLuminance = Luminance;
			Settings->BlockoutMaterialRoughness = Roughness;
			Settings->bBlockoutMaterialUseTopColor = bTopColor;
			Settings->BlockoutMaterialTopColor = TopColor;
		}
	} Restore{Settings};

	// Each value differs from the one in the settings constructor and from the actor's own
	// initialiser. A field the actor fails to copy would keep its old value and show up as a
	// mismatch.
	Settings->BlockoutMaterialType = BlockoutMaterialType_CustomMaterial;
	Settings->BlockoutMaterialColor = FLinearColor(0.1f, 0.2f, 0.3f, 0.4f);
	Settings->bBlockoutMaterialUseGrid = false;
	Settings->bBlockoutWorldAligned = true;
	Settings->BlockoutMaterialGridSize = 25.0f;
	Settings->BlockoutMaterialCheckerLuminance = 0.75f;
	Settings->BlockoutMaterialRoughness = 0.9f;
	Settings->bBlockoutMaterialUseTopColor = false;
	Settings->BlockoutMaterialTopColor = FLinearColor(0.5f, 0.6f, 0.7f, 0.8f);

	// A content class's own defaults are applied over the copy.
	UClass* Class = MakeContentClass(TEXT("BP_WideGrid"), [](FContentClassBuilder& Builder) { Builder.SetDefault(TEXT("BlockoutMaterialGridSize"), TEXT("400.0")); });
	// Spawned after the change. The materials are looked up once per program, but the settings
	// must be read again for each actor, or this one would still hold the earlier values.
	ABlockoutToolsParent* Actor = Spawn();
	ABlockoutToolsParent* FromContent = Spawn(Class);
	ASSERT_NE(Actor, nullptr);
	ASSERT_NE(FromContent, nullptr);
	ExpectSettingsCopied(*Actor, *Settings);
	EXPECT_EQ(FromContent->BlockoutMaterialType, BlockoutMaterialType_CustomMaterial);
	EXPECT_EQ(FromContent->BlockoutMaterialTopColor, Settings->BlockoutMaterialTopColor);
	// Three values compete: the actor's initialiser says 100, the settings copy makes it 25, and
	// the content class's default of 400 is applied last and wins. The type and top colour above
	// have no class default and keep the copy.
	EXPECT_EQ(FromContent->BlockoutMaterialGridSize, 400.0f);
}

// The grid instance ------------------------------------------------------------------------------

struct FGridCase
{
	const char* Name;
	bool bUseGrid;
	bool bWorldAligned;
	bool bUseTopColor;
	// The complete list expected on the instance, in the order of first write. Comparing whole
	// lists also catches a parameter that should have been left out.
	std::vector<FParameter> Scalars;
};

void PrintTo(const FGridCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// Joins the mounted content and the world of the base fixture to a case parameter. It adds no
// setup of its own.
class BlockoutGridParametersTest : public BlockoutActorTest, public testing::WithParamInterface<FGridCase>
{
};

TEST_P(BlockoutGridParametersTest, WritesTheParametersOfTheSwitches)
{
	const FGridCase& Case = GetParam();
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* Mesh = AddComponent(Actor);
	Actor->BlockoutMaterialType = BlockoutMaterialType_Grid;
	Actor->BlockoutMaterialColor = FLinearColor(0.9f, 0.1f, 0.2f, 1.0f);
	Actor->bBlockoutMaterialUseGrid = Case.bUseGrid;
	Actor->bBlockoutWorldAligned = Case.bWorldAligned;
	// The 50, 0.6 and 0.8 set here are the numbers repeated in the cases' expected lists, so a
	// change to one side needs the same change on the other.
	Actor->BlockoutMaterialGridSize = 50.0f;
	Actor->BlockoutMaterialCheckerLuminance = 0.6f;
	Actor->BlockoutMaterialRoughness = 0.8f;
	Actor->bBlockoutMaterialUseTopColor = Case.bUseTopColor;
	Actor->BlockoutMaterialTopColor = FLinearColor(0.0f, 0.5f, 1.0f, 1.0f);

	BlockoutSetMaterial(Actor);

	UMaterialInstanceDynamic* Instance = Actor->BlockoutGridMID;
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->Parent, Actor->BlockoutGridParent);
	// The actor is the instance's outer, so each actor owns its own instance and one actor's
	// colours cannot show on another's meshes.
	EXPECT_EQ(Instance->GetOuter(), Actor);
	EXPECT_EQ(ScalarsOf(Instance), Case.Scalars);
	// Both colours are expected in each case, even with the top colour switched off. That switch
	// is expressed through TopColorAlpha alone.
	const std::vector<FColorParameter> Vectors = {{TEXT("Color"), FLinearColor(0.9f, 0.1f, 0.2f, 1.0f)}, {TEXT("TopColor"), FLinearColor(0.0f, 0.5f, 1.0f, 1.0f)}};
	EXPECT_EQ(VectorsOf(Instance), Vectors);
	EXPECT_EQ(Actor->BlockoutCurrentMaterial, Instance);
	EXPECT_EQ(Mesh->GetMaterial(0), Instance);
}

// In GridOff the world-aligned switch is on, yet WorldAligned, GridSize and CheckerLuminance are
// absent: with the grid off, GridAlpha becomes 0 and those three are skipped. In TopColorOff the
// list has its full six entries and ends with TopColorAlpha at 0. The lambda turns the case name
// into the end of the test's name, so names must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(Switches, BlockoutGridParametersTest,
	testing::Values(
		FGridCase{"GridOn", true, false, true,
			{{TEXT("GridAlpha"), 1.0f}, {TEXT("WorldAligned"), 0.0f}, {TEXT("GridSize"), 50.0f}, {TEXT("CheckerLuminance"), 0.6f}, {TEXT("Roughness"), 0.8f}, {TEXT("TopColorAlpha"), 1.0f}}},
		FGridCase{"GridOnWorldAligned", true, true, true,
			{{TEXT("GridAlpha"), 1.0f}, {TEXT("WorldAligned"), 1.0f}, {TEXT("GridSize"), 50.0f}, {TEXT("CheckerLuminance"), 0.6f}, {TEXT("Roughness"), 0.8f}, {TEXT("TopColorAlpha"), 1.0f}}},
		FGridCase{"GridOff", false, true, true, {{TEXT("GridAlpha"), 0.0f}, {TEXT("Roughness"), 0.8f}, {TEXT("TopColorAlpha"), 1.0f}}},
		FGridCase{"TopColorOff", true, false, false,
			{{TEXT("GridAlpha"), 1.0f}, {TEXT("WorldAligned"), 0.0f}, {TEXT("GridSize"), 50.0f}, {TEXT("CheckerLuminance"), 0.6f}, {TEXT("Roughness"), 0.8f}, {TEXT("TopColorAlpha"), 0.0f}}}),
	[](const testing::TestParamInfo<FGridCase>& Info) { return std::string(Info.param.Name); });

TEST_F(BlockoutActorTest, KeepsOneGridInstanceOverCallsAndTypes)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* Mesh = AddComponent(Actor);
	Actor->BlockoutMaterialGridSize = 50.0f;
	// The type is not set in this test, so it relies on the project settings naming the grid type.
	BlockoutSetMaterial(Actor);
	UMaterialInstanceDynamic* Instance = Actor->BlockoutGridMID;
	ASSERT_NE(Instance, nullptr);

	// Turning the grid off leaves the grid-only parameters as they were.
	Actor->bBlockoutMaterialUseGrid = false;
	Actor->BlockoutMaterialGridSize = 200.0f;
	Actor->BlockoutMaterialRoughness = 0.1f;
	BlockoutSetMaterial(Actor);
	EXPECT_EQ(Actor->BlockoutGridMID, Instance);
	// Starts at a value none of the parameters has, so a getter that wrote nothing could not pass
	// for a correct answer.
	float Value = -1.0f;
	EXPECT_TRUE(Instance->GetScalarParameterValue(TEXT("GridSize"), Value));
	// GridSize went in as 50 on the first call. The 200 set since then was skipped because the
	// grid was off by the second call, while Roughness, which does not depend on the grid, moved
	// to 0.1.
	EXPECT_EQ(Value, 50.0f);
	EXPECT_TRUE(Instance->GetScalarParameterValue(TEXT("GridAlpha"), Value));
	EXPECT_EQ(Value, 0.0f);
	EXPECT_TRUE(Instance->GetScalarParameterValue(TEXT("Roughness"), Value));
	EXPECT_EQ(Value, 0.1f);

	Actor->BlockoutMaterialType = BlockoutMaterialType_CustomMaterial;
	BlockoutSetMaterial(Actor);
	EXPECT_EQ(Mesh->GetMaterial(0), Actor->BlockoutCustomMaterial);
	Actor->BlockoutMaterialType = BlockoutMaterialType_Grid;
	BlockoutSetMaterial(Actor);
	// Going to the custom type and back must return to the very same object, not to a new instance
	// with equal parameters.
	EXPECT_EQ(Mesh->GetMaterial(0), Instance);

	TArray<UObject*> Inner;
	// Counts the instances created inside the actor. An extra one that was made and then not
	// stored would leave BlockoutGridMID unchanged and be noticed only here.
	GetObjectsWithOuter(Actor, Inner);
	int32 Instances = 0;
	for (const UObject* Object : Inner)
	{
		Instances += Object->IsA<UMaterialInstanceDynamic>() ? 1 : 0;
	}
	EXPECT_EQ(Instances, 1);

	// The actor's reference keeps the instance through a collection.
	CollectGarbage();
	EXPECT_TRUE(IsValid(Actor->BlockoutGridMID));
	EXPECT_EQ(Mesh->GetMaterial(0), Instance);
}

// The custom material --------------------------------------------------------------------------

TEST_F(BlockoutActorTest, CustomTypeShowsTheCustomMaterialAndWritesNoParameter)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UMaterial* MeshOwn = NewObject<UMaterial>();
	UStaticMeshComponent* Mesh = AddComponent(Actor, MakeMesh(MeshOwn));
	Actor->BlockoutMaterialType = BlockoutMaterialType_CustomMaterial;

	BlockoutSetMaterial(Actor);
	// The instance is made before the type matters, so it exists under the custom type as well; it
	// just has nothing written to it.
	ASSERT_NE(Actor->BlockoutGridMID, nullptr);
	EXPECT_TRUE(Actor->BlockoutGridMID->ScalarParameterValues.IsEmpty());
	EXPECT_TRUE(Actor->BlockoutGridMID->VectorParameterValues.IsEmpty());
	EXPECT_EQ(Actor->BlockoutCurrentMaterial, Actor->BlockoutCustomMaterial);
	EXPECT_EQ(Mesh->GetMaterial(0), Actor->BlockoutCustomMaterial);

	// Content's own choice, then none: a null material clears the slot's override.
	UMaterial* Chosen = NewObject<UMaterial>();
	Actor->BlockoutCustomMaterial = Chosen;
	BlockoutSetMaterial(Actor);
	EXPECT_EQ(Mesh->GetMaterial(0), Chosen);
	Actor->BlockoutCustomMaterial = nullptr;
	BlockoutSetMaterial(Actor);
	EXPECT_EQ(Actor->BlockoutCurrentMaterial, nullptr);
	// With the override cleared, the component answers with the material of its mesh asset. The
	// current material is null, but what is shown is not.
	EXPECT_EQ(Mesh->GetMaterial(0), MeshOwn);
}

TEST_F(BlockoutActorTest, AnUnknownTypeKeepsTheLastMaterial)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* Mesh = AddComponent(Actor);
	BlockoutSetMaterial(Actor);
	UMaterialInstanceDynamic* Instance = Actor->BlockoutGridMID;
	ASSERT_NE(Instance, nullptr);
	// Taken after the grid call, so it counts the parameters that call wrote.
	const int32 Written = Instance->ScalarParameterValues.Num();

	// Puts something else in the slot first. Otherwise a call that did nothing to the mesh would
	// look the same as one that applied the last material again.
	Mesh->SetMaterial(0, NewObject<UMaterial>());
	// The property is stored as a byte, so it can hold 7 although the enum defines just 0 and 1. A
	// stale or hand-edited asset could carry such a value.
	Actor->BlockoutMaterialType = TEnumAsByte<EBlockoutMaterialType>(uint8(7));
	Actor->BlockoutMaterialRoughness = 0.99f;
	BlockoutSetMaterial(Actor);
	EXPECT_EQ(Actor->BlockoutCurrentMaterial, Instance);
	EXPECT_EQ(Mesh->GetMaterial(0), Instance);
	// Writing an existing parameter again would leave the count as it was, so Roughness is checked
	// separately below to show that the 0.99 did not get through.
	EXPECT_EQ(Instance->ScalarParameterValues.Num(), Written);
	float Roughness = 0.0f;
	ASSERT_TRUE(Instance->GetScalarParameterValue(TEXT("Roughness"), Roughness));
	EXPECT_NE(Roughness, 0.99f);
}

// The meshes ----------------------------------------------------------------------------------------

TEST_F(BlockoutActorTest, AppliesShadowAndNetSettingsToEveryOwnedStaticMesh)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* First = AddComponent(Actor);
	// Added between the meshes, so the expected list shows both that the sprite is skipped and
	// that the meshes keep the order in which they were added.
	UBillboardComponent* Sprite = AddComponent<UBillboardComponent>(Actor);
	UInstancedStaticMeshComponent* Instanced = AddComponent<UInstancedStaticMeshComponent>(Actor);
	UStaticMeshComponent* Last = AddComponent(Actor);
	// The opposite of the default, so a mesh that is not updated still casts a shadow and fails.
	Actor->bBlockoutCastShadows = false;

	BlockoutSetMaterial(Actor);

	// The instanced component belongs in the list because its class derives from
	// UStaticMeshComponent.
	EXPECT_EQ(Actor->BlockoutMeshComponents, (TArray<UStaticMeshComponent*>{First, Instanced, Last}));
	for (UStaticMeshComponent* Mesh : Actor->BlockoutMeshComponents)
	{
		SCOPED_TRACE(ToUtf8(Mesh->GetName()));
		EXPECT_EQ(Mesh->GetMaterial(0), Actor->BlockoutGridMID);
		EXPECT_FALSE(Mesh->CastShadow);
		EXPECT_TRUE(Mesh->IsNetAddressable());
	}
	// A primitive that is no static mesh is left alone.
	EXPECT_EQ(Sprite->GetNumMaterials(), 0);
	EXPECT_TRUE(Sprite->CastShadow);
	// The sprite was added at run time in the same way as the meshes. Its false shows that a
	// component is not net addressable by itself here, and that BlockoutSetMaterial is what makes
	// the meshes so.
	EXPECT_FALSE(Sprite->IsNetAddressable());

	// Refilled in its own allocation.
	const UStaticMeshComponent* const* Storage = Actor->BlockoutMeshComponents.GetData();
	Actor->bBlockoutCastShadows = true;
	BlockoutSetMaterial(Actor);
	// An unchanged address means the array was emptied without giving up its memory. The count of
	// 3 shows that the old entries were dropped first; appending would have given 6.
	EXPECT_EQ(Actor->BlockoutMeshComponents.GetData(), Storage);
	EXPECT_EQ(Actor->BlockoutMeshComponents.Num(), 3);
	EXPECT_TRUE(First->CastShadow);
	EXPECT_TRUE(Last->CastShadow);
}

TEST_F(BlockoutActorTest, WithoutMeshesOnlyTheInstanceAndTheCollisionSwitchChange)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	Actor->bBlockoutEnableCollisions = false;

	BlockoutSetMaterial(Actor);

	EXPECT_TRUE(Actor->BlockoutMeshComponents.IsEmpty());
	EXPECT_NE(Actor->BlockoutGridMID, nullptr);
	EXPECT_FALSE(Actor->GetActorEnableCollision());
	// Still just the root: the call works on the meshes that are there and adds none.
	EXPECT_EQ(Actor->GetComponents().Num(), 1);
}

TEST_F(BlockoutActorTest, LeavesTheMeshesOfChildActorsUntouched)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* Own = AddComponent(Actor);

	// A child blockout actor with a mesh of its own, attached below the parent's root.
	ABlockoutToolsParent* Child = Spawn();
	ASSERT_NE(Child, nullptr);
	UMaterial* ChildMaterial = NewObject<UMaterial>();
	UStaticMeshComponent* ChildMesh = AddComponent(Child);
	ChildMesh->SetMaterial(0, ChildMaterial);
	// Attachment puts the child's components below the parent's root in the scene, but they are
	// still owned by the child. A search through the attachment tree, unlike one by owner, would
	// pick up ChildMesh.
	ASSERT_TRUE(Child->AttachToActor(Actor, FAttachmentTransformRules::KeepRelativeTransform));
	// Read before the parent is updated, to compare with afterwards.
	const FName ChildProfile = ChildMesh->GetCollisionProfileName();

	// All four settings are moved away from their defaults, so whichever of them reached the child
	// would be visible in the checks below.
	Actor->bBlockoutCastShadows = false;
	Actor->bBlockoutEnableCustomCollision = true;
	Actor->BlockoutCustomCollisionProfileName = TEXT("OverlapAll");
	Actor->bBlockoutEnableCollisions = false;
	BlockoutSetMaterial(Actor);

	EXPECT_EQ(Actor->BlockoutMeshComponents, (TArray<UStaticMeshComponent*>{Own}));
	EXPECT_EQ(ChildMesh->GetMaterial(0), ChildMaterial);
	EXPECT_TRUE(ChildMesh->CastShadow);
	EXPECT_FALSE(ChildMesh->IsNetAddressable());
	EXPECT_EQ(ChildMesh->GetCollisionProfileName(), ChildProfile);
	EXPECT_TRUE(Child->GetActorEnableCollision());
	// Null because nothing called BlockoutSetMaterial on the child; the parent's call must not
	// pass on to it.
	EXPECT_EQ(Child->BlockoutGridMID, nullptr);
}

// Collision ----------------------------------------------------------------------------------------

TEST_F(BlockoutActorTest, SetsTheCustomProfileOnlyWhileCustomCollisionIsOn)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* Mesh = AddComponent(Actor);
	const FName Original = Mesh->GetCollisionProfileName();
	// If the mesh started out with OverlapAll, the first two steps would expect the same profile
	// and could not tell a skipped change from an applied one.
	ASSERT_NE(Original, FName(TEXT("OverlapAll")));

	struct FStep
	{
		bool bCustom;
		const TCHAR* Profile;
		FName Expected;
	};
	// The steps share one mesh and build on each other, so their order matters. The third expects
	// OverlapAll because the second set it; on a fresh mesh the same switch would leave the
	// original profile.
	const FStep Steps[] = {
		{false, TEXT("OverlapAll"), Original},
		{true, TEXT("OverlapAll"), TEXT("OverlapAll")},
		// Switched off again: the profile an earlier call set stays.
		{false, TEXT("BlockAll"), TEXT("OverlapAll")},
		{true, TEXT("BlockAll"), TEXT("BlockAll")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(ToUtf8(FString(Step.Profile)) + (Step.bCustom ? " on" : " off"));
		Actor->bBlockoutEnableCustomCollision = Step.bCustom;
		Actor->BlockoutCustomCollisionProfileName = Step.Profile;
		BlockoutSetMaterial(Actor);
		EXPECT_EQ(Mesh->GetCollisionProfileName(), Step.Expected);
	}
}

TEST_F(BlockoutActorTest, SwitchesTheActorsCollision)
{
	ABlockoutToolsParent* Actor = Spawn();
	ASSERT_NE(Actor, nullptr);
	UStaticMeshComponent* Mesh = AddComponent(Actor);
	// Establishes that the mesh collides to begin with, so the false further down can come from
	// the actor's switch.
	ASSERT_TRUE(Mesh->IsCollisionEnabled());

	Actor->bBlockoutEnableCollisions = false;
	BlockoutSetMaterial(Actor);
	EXPECT_FALSE(Actor->GetActorEnableCollision());
	// A component reports no collision while its owner's collision is off, although its own
	// setting is unchanged. That is why switching the actor back on is enough to make the last
	// check of this test true again.
	EXPECT_FALSE(Mesh->IsCollisionEnabled());
	// The meshes were updated all the same.
	EXPECT_EQ(Mesh->GetMaterial(0), Actor->BlockoutGridMID);
	EXPECT_TRUE(Mesh->IsNetAddressable());

	Actor->bBlockoutEnableCollisions = true;
	BlockoutSetMaterial(Actor);
	EXPECT_TRUE(Actor->GetActorEnableCollision());
	EXPECT_TRUE(Mesh->IsCollisionEnabled());
}

// Content ---------------------------------------------------------------------------------------

TEST_F(BlockoutActorTest, ContentsConstructionScriptAppliesTheBlockoutAndCanRunAgain)
{
	// Static because the content class, and with it the script that increments this counter,
	// outlives the test. A plain local could not be used by the lambda without a capture, and a
	// captured reference would dangle.
	static int32 Runs = 0;
	// Needed when the test is repeated in one process: the class is then found again and the
	// counter still holds the last run's total.
	Runs = 0;
	UClass* Class = MakeContentClass(TEXT("BP_BlockoutWall"), [](FContentClassBuilder& Builder)
		{
			Builder.SetDefault(TEXT("BlockoutMaterialRoughness"), TEXT("0.65"))
				.Implement(TEXT("UserConstructionScript"), [](FContentCall& Call)
					{
						++Runs;
						// The cast holds because MakeContentClass derives its classes from
						// ABlockoutToolsParent.
						ABlockoutToolsParent* Self = static_cast<ABlockoutToolsParent*>(Call.Self);
						for (int32 Piece = 0; Piece < 2; ++Piece)
						{
							UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Self);
							Mesh->SetupAttachment(Self->Root);
						}
						// Comes after the loop because the call gathers the meshes that exist at
						// that moment. A piece added later would keep its own material until the
						// next call.
						CallByName(Self, TEXT("BlockoutSetMaterial"));
					});
		});
	ABlockoutToolsParent* Actor = Spawn(Class);
	ASSERT_NE(Actor, nullptr);
	// Spawning runs the construction script by itself, so the count is 1 before anything asks for
	// a rerun.
	EXPECT_EQ(Runs, 1);
	ASSERT_EQ(Actor->BlockoutMeshComponents.Num(), 2);
	UMaterialInstanceDynamic* Instance = Actor->BlockoutGridMID;
	ASSERT_NE(Instance, nullptr);
	float Roughness = 0.0f;
	ASSERT_TRUE(Instance->GetScalarParameterValue(TEXT("Roughness"), Roughness));
	// The class default of 0.65 is in place before the construction script runs, so the first
	// write to the instance already uses it.
	EXPECT_EQ(Roughness, 0.65f);
	// A copy, because the rerun refills the actor's own array with the new components.
	const TArray<UStaticMeshComponent*> FirstMeshes = Actor->BlockoutMeshComponents;

	// Changing the property does not touch the instance. The colour reaches it when the rerun
	// script calls BlockoutSetMaterial.
	Actor->BlockoutMaterialColor = FLinearColor(0.0f, 1.0f, 0.0f, 1.0f);
	CallByName(Actor, TEXT("RerunConstructionScript"));

	EXPECT_EQ(Runs, 2);
	// Each run adds two pieces, so a rerun that kept the earlier ones would give 4.
	ASSERT_EQ(Actor->BlockoutMeshComponents.Num(), 2);
	for (int32 Index = 0; Index < 2; ++Index)
	{
		UStaticMeshComponent* Mesh = Actor->BlockoutMeshComponents[Index];
		// The old pieces must be gone and not merely detached, which is why they are checked for
		// validity.
		EXPECT_FALSE(IsValid(FirstMeshes[Index]));
		EXPECT_TRUE(IsValid(Mesh));
		EXPECT_EQ(Mesh->GetMaterial(0), Instance);
	}
	// The instance hangs on the actor and not on a component the script made, so it lives through
	// the rerun and takes the new colour.
	EXPECT_EQ(Actor->BlockoutGridMID, Instance);
	FLinearColor Color;
	ASSERT_TRUE(Instance->GetVectorParameterValue(TEXT("Color"), Color));
	EXPECT_EQ(Color, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
}

// Missing assets -----------------------------------------------------------------------------------
//
// The materials are resolved once per program, on the first construction, so each case runs in a
// fresh process of this program (a "threadsafe" death test re-executes it for this test alone)
// whose plug-in root is mounted on a folder that lacks them. The child prints what went wrong and
// exits with 1, or exits with 0.

struct FMissingCase
{
	const char* Name;
	// Files copied from the plug-in's content into the child's root.
	std::vector<const char*> Present;
	// Whether the custom material is expected to load from the files in Present.
	bool bCustomLoads;
};

void PrintTo(const FMissingCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

// Does not build on BlockoutActorTest, whose suite setup mounts the plug-in's full content; with
// that mounted, no asset would be missing.
class BlockoutMissingAssetsTest : public testing::TestWithParam<FMissingCase>
{
};

std::filesystem::path MakeTempFolder()
{
	// Two random numbers in the name keep test processes running side by side out of each other's
	// folders.
	std::random_device Random;
	const std::filesystem::path Folder = std::filesystem::temp_directory_path()
		/ ("velmor-blockout-" + std::to_string(Random()) + std::to_string(Random()));
	// Creates the parent folder as well. The Materials folder is there even when no file is
	// copied, so the empty case mounts a root that exists but holds no assets.
	std::filesystem::create_directories(Folder / "Materials");
	return Folder;
}

// Matches on part of the message, so the checks depend on the asset's name appearing in it and not
// on the engine's wording.
bool ContainsError(const TCHAR* Fragment)
{
	for (const FString& Error : FAssetRegistry::GetErrors())
	{
		if (Error.Contains(Fragment))
		{
			return true;
		}
	}
	return false;
}

// Runs in the child; returns what did not hold.
std::string CheckMissingAssets(const FMissingCase& Case, const std::filesystem::path& Folder)
{
	std::string Problems;
	// Failures are collected as text instead of asserted: the child can hand its parent an exit
	// code and its error output, and collecting them reports all broken expectations in one run.
	auto Require = [&Problems](bool bHolds, const char* What)
	{
		if (!bHolds)
		{
			Problems += std::string(What) + "\n";
		}
	};

	for (const char* File : Case.Present)
	{
		std::error_code Error;
		// The overload with an error code does not throw, so a file that cannot be copied ends up
		// in the report like any other failure.
		std::filesystem::copy_file(GetProjectDir() / "plugins/blockout/content/Materials" / File, Folder / "Materials" / File, Error);
		Require(!Error, "copying the present assets");
	}
	// Has to come before the first spawn. The materials are looked up during the first
	// construction, and mounting the root afterwards would change nothing.
	Require(FAssetRegistry::MountContentFolder(TEXT("/BlockoutToolsPlugin/"), FString(Folder.string())), "mounting the root");

	FTestWorld World;
	ABlockoutToolsParent* Actor = World.Spawn<ABlockoutToolsParent>();
	// Has no checks of its own. It makes a second construction happen, so that the count of
	// reports below can show that a failed load is not tried and reported again.
	ABlockoutToolsParent* Second = World.Spawn<ABlockoutToolsParent>();
	// Everything below dereferences Actor, so this is the one failure that ends the checks early.
	if (Actor == nullptr || Second == nullptr)
	{
		return Problems + "no actor was spawned\n";
	}
	Require(Actor->BlockoutGridParent == nullptr, "the grid parent is null");
	// Comparing two truth values checks both directions: the material must be there when its files
	// are, and must be null when they are not.
	Require((Actor->BlockoutCustomMaterial != nullptr) == Case.bCustomLoads, "the custom material is loaded only when present");
	Require(ContainsError(TEXT("MI_BlockoutTools_Grid")), "the engine reports the failed grid load");
	// Not-equal reads as exactly one of the two: either the custom material loads or an error
	// names it. In the Empty case the error is found and bCustomLoads is false, so the check
	// holds.
	Require(ContainsError(TEXT("MI_BlockoutTools_Custom")) != Case.bCustomLoads, "the engine reports a failed custom load");
	Require(!ContainsError(TEXT("T_Blockout_Actor_Icon")), "the icon is never loaded");
	// Reported once, on the first construction, whatever the number of actors.
	int32 GridReports = 0;
	for (const FString& Error : FAssetRegistry::GetErrors())
	{
		GridReports += Error.Contains(TEXT("MI_BlockoutTools_Grid")) ? 1 : 0;
	}
	Require(GridReports == 1, "the failed grid load is reported once");

	// Gives the slot an override first, so that clearing it can be seen.
	UMaterial* Earlier = NewObject<UMaterial>();
	UStaticMeshComponent* Mesh = AddComponent(Actor);
	Mesh->SetMaterial(0, Earlier);
	CallByName(Actor, TEXT("BlockoutSetMaterial"));
	Require(Actor->BlockoutGridMID == nullptr, "no grid instance is made");
	Require(Actor->BlockoutCurrentMaterial == nullptr, "the current material stays null");
	// The component has no mesh asset, so once the override is cleared there is nothing to fall
	// back to and the slot reads null.
	Require(Mesh->GetMaterial(0) == nullptr, "the grid type clears slot 0");
	// A null material does not end the call early; the mesh is still collected and still gets its
	// net setting.
	Require(Actor->BlockoutMeshComponents.Num() == 1 && Mesh->IsNetAddressable(), "the mesh is still updated");

	Actor->BlockoutMaterialType = BlockoutMaterialType_CustomMaterial;
	CallByName(Actor, TEXT("BlockoutSetMaterial"));
	// One check serves both cases: in Empty both sides are null, in OnlyCustom both are the loaded
	// material.
	Require(Mesh->GetMaterial(0) == Actor->BlockoutCustomMaterial, "the custom type shows the custom material, null included");
	Require(Actor->BlockoutGridMID == nullptr, "still no grid instance");
	return Problems;
}

TEST_P(BlockoutMissingAssetsTest, LeavesTheMaterialsNullAndMakesNoGridInstance)
{
	// Must be set before EXPECT_EXIT. The child starts the program afresh and runs this test from
	// its top, so nothing that constructs a blockout actor may be placed above that statement.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const FMissingCase& Case = GetParam();
	// The child removes its folder itself before it exits, because std::exit does not run the
	// destructors of local objects and the parent does not know the random name. By then
	// CheckMissingAssets has returned and its world is gone. The empty pattern accepts any error
	// output, so the exit code decides the result.
	EXPECT_EXIT(
		{
			const std::filesystem::path Folder = MakeTempFolder();
			const std::string Problems = CheckMissingAssets(Case, Folder);
			std::error_code Error;
			std::filesystem::remove_all(Folder, Error);
			std::fputs(Problems.c_str(), stderr);
			std::exit(Problems.empty() ? 0 : 1);
		},
		testing::ExitedWithCode(0), "");
}

// Empty has neither material. OnlyCustom supplies the custom one alone, which shows that a failed
// grid load does not keep the other from loading.
INSTANTIATE_TEST_SUITE_P(Roots, BlockoutMissingAssetsTest,
	testing::Values(FMissingCase{"Empty", {}, false},
		FMissingCase{"OnlyCustom", {"M_BlockoutTools_Custom.json", "MI_BlockoutTools_Custom.json"}, true}),
	[](const testing::TestParamInfo<FMissingCase>& Info) { return std::string(Info.param.Name); });
}
}
