// The procedural area actor: its declarations and defaults, seeding, the offset draw, and the
// small functions around the generation.
#include "ProceduralAreaTestSupport.h"

#include "UObject/Class.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace ProceduralRoomsTest
{
namespace
{
// Declarations ------------------------------------------------------------------------------------

struct FPropertyDeclaration
{
	// Property name as reflection reports it. The table's position matters too, because the test
	// compares by index.
	const char* Name;
	// Exact type text, so a pointer keeps its star and an array its element type, as in
	// TArray<ECubeParts>.
	const char* CppType;
	// One flag stands for two property flags. When true, both CPF_BlueprintVisible and
	// CPF_BlueprintReadOnly must be set; when false, neither may be.
	bool bBlueprintReadOnly;
};

// Compares the class's own properties with a table, position by position. Adding, removing,
// retyping or moving a reflected property of the actor means changing the row at the same place
// here.
TEST(ProceduralAreaDeclaration, ReflectsThePropertiesInOrder)
{
	const FPropertyDeclaration Expected[] = {
		{"Render", "ERenderType", true},
		{"regenerate", "bool", true},
		{"texture", "UTexture2D*", false},
		{"height", "int32", false},
		{"width", "int32", false},
		{"depth", "int32", false},
		{"seed", "int32", false},
		{"roundParts", "TArray<ECubeParts>", false},
		{"removedParts", "TArray<ECubeParts>", false},
		{"doorParts", "TArray<FCubesDoor>", false},
		{"offcet", "FCubesOffcet", false},
		{"mesh", "UStaticMesh*", false},
		{"cornersMesh", "UStaticMesh*", false},
		{"baseMaterial", "UMaterial*", true},
		{"cornersMaterial", "UMaterial*", false},
	};
	const UClass* Class = AProceduralArea::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
	EXPECT_EQ(Class->GetPackage()->GetName(), FString(TEXT("/Script/ProceduralRooms")));
	EXPECT_EQ(Class->GetConfigName(), FName(TEXT("Engine")));

	const TArray<FProperty*>& Properties = Class->GetOwnProperties();
	// This has to be an assertion that stops the test: the loop below uses the property index to
	// read Expected, so a longer property list would run past the end of the table.
	ASSERT_EQ(Properties.Num(), int32(std::size(Expected)));
	for (int32 Index = 0; Index < Properties.Num(); ++Index)
	{
		const FPropertyDeclaration& Declaration = Expected[Index];
		const FProperty* Property = Properties[Index];
		SCOPED_TRACE(Declaration.Name);
		EXPECT_EQ(Property->GetFName(), FName(Declaration.Name));
		EXPECT_EQ(Property->GetCPPType(), FString(Declaration.CppType));
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit));
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_BlueprintVisible), Declaration.bBlueprintReadOnly);
		EXPECT_EQ(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly), Declaration.bBlueprintReadOnly);
	}
	// The stream and the components are plain members.
	for (const TCHAR* Plain : {TEXT("randomStream"), TEXT("InstancedCubes"), TEXT("CornersInstancedCubes"), TEXT("BullboardScene")})
	{
		EXPECT_EQ(Class->FindPropertyByName(Plain), nullptr) << testing::PrintToString(FString(Plain));
	}
}

// Walks the functions that the class itself declares. Callable functions must be public, not pure
// and without a return value, and the collected names must match in content and order.
TEST(ProceduralAreaDeclaration, ReflectsTheCallableFunctions)
{
	const UClass* Class = AProceduralArea::StaticClass();
	TArray<FName> Names;
	for (const UFunction* Function : Class->GetOwnFunctions())
	{
		Names.Add(Function->GetFName());
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Public)) << testing::PrintToString(Function->GetName());
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure));
		EXPECT_EQ(Function->GetReturnProperty(), nullptr);
	}
	EXPECT_EQ(Names, (TArray<FName>{TEXT("GenerateArea"), TEXT("GenerateCubes"), TEXT("GenerateTexture"), TEXT("SetMeshMaterial")}));
	const UFunction* SetMeshMaterial = Class->FindFunctionByName(TEXT("SetMeshMaterial"));
	ASSERT_NE(SetMeshMaterial, nullptr);
	// The count covers parameters and any return value, so one entry means a single parameter and
	// nothing returned.
	ASSERT_EQ(SetMeshMaterial->GetOwnProperties().Num(), 1);
	EXPECT_EQ(SetMeshMaterial->GetOwnProperties()[0]->GetFName(), FName(TEXT("material")));
	// GetRandomOffcet is virtual, and the counting test class overrides it in C++, but it must
	// stay out of reflection.
	EXPECT_EQ(Class->FindFunctionByName(TEXT("GetRandomOffcet")), nullptr);
}

// Pins the numeric value of each listed enumerator, not just its name: the position in the list is
// the value looked up, so top must be 0 and backward 5. Reordering the enumeration breaks this.
TEST(ProceduralAreaDeclaration, ReflectsTheEnumerations)
{
	struct FEnumCase
	{
		UEnum* Enum;
		TArray<const TCHAR*> Names;
	};
	const FEnumCase Cases[] = {
		{StaticEnum<ECubeParts>(),
			{TEXT("ECubeParts::top"), TEXT("ECubeParts::bottom"), TEXT("ECubeParts::left"), TEXT("ECubeParts::right"), TEXT("ECubeParts::forward"),
				TEXT("ECubeParts::backward")}},
		{StaticEnum<ERenderType>(), {TEXT("ERenderType::cube"), TEXT("ERenderType::texture")}},
	};
	// Both enumerations must keep a one-byte underlying type; a wider one stops the compilation
	// here.
	static_assert(sizeof(ECubeParts) == 1 && sizeof(ERenderType) == 1);
	for (const FEnumCase& Case : Cases)
	{
		ASSERT_NE(Case.Enum, nullptr);
		EXPECT_EQ(Case.Enum->GetPackage()->GetName(), FString(TEXT("/Script/ProceduralRooms")));
		for (int32 Value = 0; Value < Case.Names.Num(); ++Value)
		{
			EXPECT_EQ(Case.Enum->GetNameByValue(Value), FName(Case.Names[Value]));
		}
	}
}

// Checks names, field order and edit flags through reflection, then the C++ defaults on
// constructed values. The reflected names leave out the F prefix of the C++ types.
TEST(ProceduralAreaDeclaration, ReflectsTheStructuresWithTheirDefaults)
{
	const UScriptStruct* DoorStruct = FCubesDoor::StaticStruct();
	const UScriptStruct* OffcetStruct = FCubesOffcet::StaticStruct();
	EXPECT_EQ(DoorStruct->GetName(), FString(TEXT("CubesDoor")));
	EXPECT_EQ(OffcetStruct->GetName(), FString(TEXT("CubesOffcet")));

	struct FFieldCase
	{
		const UScriptStruct* Struct;
		TArray<FName> Fields;
	};
	const FFieldCase Cases[] = {
		{DoorStruct, {TEXT("part"), TEXT("doorSize")}},
		{OffcetStruct, {TEXT("minOffcet"), TEXT("maxOffcet")}},
	};
	for (const FFieldCase& Case : Cases)
	{
		TArray<FName> Fields;
		for (const FProperty* Property : Case.Struct->GetOwnProperties())
		{
			Fields.Add(Property->GetFName());
			EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit));
			// Structure fields are editable but hidden from Blueprint, unlike the few actor
			// properties marked read-only in the table above.
			EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_BlueprintVisible));
		}
		EXPECT_EQ(Fields, Case.Fields);
	}

	const FCubesDoor Door;
	EXPECT_EQ(Door.part, ECubeParts::left);
	EXPECT_EQ(Door.doorSize, FVector2D(2.0f, 3.0f));
	const FCubesOffcet Offcet;
	EXPECT_EQ(Offcet.minOffcet, 0.0f);
	// This is the default of the structure alone. The actor overrides it with 20, which
	// NewActorHasTheDefaults checks, so the two values differ on purpose of the test and must be
	// changed separately.
	EXPECT_EQ(Offcet.maxOffcet, 10.0f);
}

TEST(ProceduralArea, NewActorHasTheDefaults)
{
	FTestWorld World;
	// Three different non-zero coordinates let the location checks below tell the actor's place
	// from the world origin and notice swapped axes.
	AProceduralArea* Area = World.Spawn<AProceduralArea>(FTransform(FVector(300.0f, 200.0f, 100.0f)));
	ASSERT_NE(Area, nullptr);

	EXPECT_EQ(Area->Render, ERenderType::cube);
	EXPECT_TRUE(Area->regenerate);
	EXPECT_EQ(Area->texture, nullptr);
	EXPECT_EQ(Area->height, 5);
	EXPECT_EQ(Area->width, 5);
	EXPECT_EQ(Area->depth, 5);
	EXPECT_EQ(Area->seed, 0);
	EXPECT_EQ(Area->roundParts.Num(), 0);
	EXPECT_EQ(Area->removedParts.Num(), 0);
	EXPECT_EQ(Area->doorParts.Num(), 0);
	EXPECT_EQ(Area->offcet.minOffcet, 0.0f);
	EXPECT_EQ(Area->offcet.maxOffcet, 20.0f);
	EXPECT_EQ(Area->mesh, nullptr);
	EXPECT_EQ(Area->cornersMesh, nullptr);
	EXPECT_EQ(Area->baseMaterial, nullptr);
	EXPECT_EQ(Area->cornersMaterial, nullptr);
	EXPECT_FALSE(Area->PrimaryActorTick.bCanEverTick);

	// The billboard is the root and carries the actor's location; the instanced components hang
	// on nothing and stay at the world origin.
	ASSERT_EQ(Area->GetComponents().Num(), 3);
	EXPECT_EQ(Area->GetComponents()[0], Area->BullboardScene);
	EXPECT_EQ(Area->GetComponents()[1], Area->InstancedCubes);
	EXPECT_EQ(Area->GetComponents()[2], Area->CornersInstancedCubes);
	EXPECT_EQ(Area->BullboardScene->GetName(), FString(TEXT("BullboardScene")));
	EXPECT_EQ(Area->InstancedCubes->GetName(), FString(TEXT("InstancedCubes")));
	EXPECT_EQ(Area->CornersInstancedCubes->GetName(), FString(TEXT("CornersInstancedCubes")));
	EXPECT_EQ(Area->GetRootComponent(), Area->BullboardScene);
	EXPECT_EQ(Area->GetActorLocation(), FVector(300.0f, 200.0f, 100.0f));
	for (const UInstancedStaticMeshComponent* Component : {Area->InstancedCubes, Area->CornersInstancedCubes})
	{
		EXPECT_EQ(Component->GetAttachParent(), nullptr);
		// Generation relies on this: instance translations already contain the actor's location,
		// as in the reference walk. A component that also moved with the actor would apply the
		// location twice.
		EXPECT_EQ(Component->GetComponentLocation(), FVector::ZeroVector);
		// Spawning alone builds nothing; instances appear only once a generation is called.
		EXPECT_EQ(Component->GetInstanceCount(), 0);
	}
}

TEST(ProceduralArea, GenerateAreaOnANewActorBuildsTheCubesWithoutMesh)
{
	FTestWorld World;
	const FVector Location(300.0f, 200.0f, 100.0f);
	AProceduralArea* Area = World.Spawn<AProceduralArea>(FTransform(Location));
	ASSERT_NE(Area, nullptr);
	// The copy must be taken before GenerateArea, which advances the actor's stream. Starting the
	// reference from the same state makes it draw the same offsets.
	FRandomStream ReferenceStream = Area->randomStream;

	Area->GenerateArea();

	const FRoomInstances Room = ReadInstances(*Area);
	// The default room is 5 by 5 by 5. Each of the 6 sides has 3 * 3 = 9 cells away from its
	// edges, giving 54.
	EXPECT_EQ(Room.Face.Num(), 54);
	// Edges and corners go to the other component: 12 edges with 3 inner cells each make 36, plus
	// 8 corners is 44. With the 54 face cells that is 98, or 125 cells less the 27 interior ones.
	EXPECT_EQ(Room.Corners.Num(), 44);
	const FRoomInstances Expected = ReferenceGeneration(*Area, ReferenceStream);
	// Without a mesh the cell size is 0, so the cells collapse onto the actor's location and only
	// the drawn offsets separate face instances. The comparison still checks count, order and
	// exact values.
	EXPECT_TRUE(SameInstances(Expected.Face, Room.Face));
	EXPECT_TRUE(SameInstances(Expected.Corners, Room.Corners));
	EXPECT_EQ(Area->InstancedCubes->GetStaticMesh(), nullptr);
}

TEST(ProceduralArea, GenerateAreaWithTextureRenderLeavesTheInstances)
{
	FTestWorld World;
	AProceduralArea* Area = World.Spawn<AProceduralArea>();
	ASSERT_NE(Area, nullptr);
	Area->mesh = MakeMesh(50.0f);
	Area->GenerateCubes();
	const FRoomInstances Before = ReadInstances(*Area);
	// A copy, not a reference, so it keeps the state before the calls below.
	const FRandomStream StreamBefore = Area->randomStream;

	// Switches the render type only after a cube generation has filled the components. The new
	// width and mesh then act as markers: if either call rebuilt the cubes, the instance count,
	// the spacing or the component's mesh would change.
	Area->Render = ERenderType::texture;
	Area->width = 9;
	Area->mesh = MakeMesh(10.0f);
	Area->GenerateArea();
	Area->GenerateTexture();

	const FRoomInstances After = ReadInstances(*Area);
	EXPECT_TRUE(SameInstances(Before.Face, After.Face));
	EXPECT_TRUE(SameInstances(Before.Corners, After.Corners));
	// An unchanged stream state shows that no offset was drawn, so a later cube generation
	// continues where the first one stopped.
	EXPECT_EQ(Area->randomStream.GetCurrentSeed(), StreamBefore.GetCurrentSeed());
	// The component still holds the mesh of the first generation, not the one assigned since.
	EXPECT_NE(Area->InstancedCubes->GetStaticMesh(), Area->mesh);
}

// Seeding -----------------------------------------------------------------------------------------

struct FSeedCase
{
	ESpawnKind Kind;
	// Seed written between the deferred spawn and its finish, before clamping.
	int32 Configured;
	// Seed after clamping to the range 0 to 10000; the stream has to start from this value, not
	// from the configured one.
	int32 Expected;
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure messages
// instead of dumping the raw bytes.
void PrintTo(const FSeedCase& Case, std::ostream* Out)
{
	*Out << ToString(Case.Kind) << " seed " << Case.Configured;
}

class ProceduralAreaSeedTest : public testing::TestWithParam<FSeedCase>
{
protected:
	// GoogleTest builds a new fixture for each parameter, so actors of one case are not present in
	// the world of another.
	FTestWorld World;
};

// Follows a configured seed through both ways an actor can come to life. For example, 20000
// becomes 10000 in the property, and the stream's initial and current seeds are both 10000, since
// nothing has been drawn yet.
TEST_P(ProceduralAreaSeedTest, ClampsTheConfiguredSeedAndInitialisesTheStream)
{
	const FSeedCase& Case = GetParam();
	AProceduralArea* Area = SpawnArea(World, [&Case](AProceduralArea& A) { A.seed = Case.Configured; }, FVector::ZeroVector, Case.Kind);
	ASSERT_NE(Area, nullptr);

	EXPECT_EQ(Area->seed, Case.Expected);
	EXPECT_EQ(Area->randomStream.GetInitialSeed(), Case.Expected);
	EXPECT_EQ(Area->randomStream.GetCurrentSeed(), Case.Expected);

	// The generation draws from that stream and never reseeds it, whatever seed says later.
	Area->seed = 7;
	// Built from the clamped seed, not from the 7 just assigned. A generation that read the
	// property again would give other offsets and fail the comparison.
	FRandomStream ReferenceStream(Case.Expected);
	Area->GenerateCubes();
	const FRoomInstances Expected = ReferenceGeneration(*Area, ReferenceStream);
	EXPECT_TRUE(SameInstances(Expected.Face, ReadInstances(*Area).Face));
	// The reference takes its stream by reference and advances it, one draw per face cell. Equal
	// states therefore mean that the actor made the same number of draws, 54 for the default room.
	EXPECT_EQ(Area->randomStream.GetCurrentSeed(), ReferenceStream.GetCurrentSeed());
}

const FSeedCase SeedCases[] = {
	{ESpawnKind::Spawned, -5, 0},
	{ESpawnKind::Spawned, 20000, 10000},
	{ESpawnKind::Spawned, 0, 0},
	{ESpawnKind::Spawned, 10000, 10000},
	{ESpawnKind::Spawned, 4321, 4321},
	{ESpawnKind::Loaded, -5, 0},
	{ESpawnKind::Loaded, 20000, 10000},
	{ESpawnKind::Loaded, 10001, 10000},
	{ESpawnKind::Loaded, 4321, 4321},
};

INSTANTIATE_TEST_SUITE_P(Seeds, ProceduralAreaSeedTest, testing::ValuesIn(SeedCases),
	[](const testing::TestParamInfo<FSeedCase>& Info)
	{
		const FSeedCase& Case = Info.param;
		// GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
		// sign is spelled out: a spawned actor with seed -5 gives SpawnedMinus5.
		return std::string(ToString(Case.Kind)) + (Case.Configured < 0 ? "Minus" : "") + std::to_string(Case.Configured < 0 ? -Case.Configured : Case.Configured);
	});

// A content class with a seed default beyond the range: its construction script already sees the
// clamped seed and the stream it initialised.
TEST(ProceduralAreaSeeding, ContentConstructionSeesTheSeededStream)
{
	FTestWorld World;
	// -1 lies outside the clamped range, so a construction script that never ran cannot pass for
	// one that saw a valid seed. The script captures these variables by reference.
	int32 SeedSeen = -1;
	int32 StreamSeen = -1;
	FString Error;
	UClass* RoomClass = FContentClassBuilder(AProceduralArea::StaticClass(), TEXT("/Game/Rooms/BP_Room"), TEXT("BP_Room_C"))
							.SetDefault(TEXT("seed"), TEXT("20000"))
							.Implement(TEXT("UserConstructionScript"),
								[&](FContentCall& Call)
								{
									AProceduralArea* Self = static_cast<AProceduralArea*>(Call.Self);
									SeedSeen = Self->seed;
									StreamSeen = Self->randomStream.GetCurrentSeed();
								})
							.Create(&Error);
	ASSERT_NE(RoomClass, nullptr) << testing::PrintToString(Error);

	for (const ESpawnKind Kind : {ESpawnKind::Spawned, ESpawnKind::Loaded})
	{
		SCOPED_TRACE(ToString(Kind));
		// Reset for each kind; otherwise the values left by the spawned actor would satisfy the
		// checks for the loaded one.
		SeedSeen = StreamSeen = -1;
		// No configure function is passed, so the out-of-range seed comes from the class default
		// alone.
		AProceduralArea* Area = SpawnArea(World, nullptr, FVector::ZeroVector, Kind, RoomClass);
		ASSERT_NE(Area, nullptr);
		EXPECT_EQ(SeedSeen, 10000);
		EXPECT_EQ(StreamSeen, 10000);
	}
}

// Offsets -----------------------------------------------------------------------------------------

struct FOffcetCase
{
	const char* Name;
	float Min;
	float Max;
};

void PrintTo(const FOffcetCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class ProceduralAreaOffcetTest : public testing::TestWithParam<FOffcetCase>
{
protected:
	FTestWorld World;
};

// Replays the actor's draws with a second stream of the same seed, taking one fraction per call.
// With the range 15 to 5 and a fraction of 0.25, the expected value is 15 + (5 - 15) * 0.25 =
// 12.5.
TEST_P(ProceduralAreaOffcetTest, DrawsOneValueIntoEveryAxis)
{
	const FOffcetCase& Case = GetParam();
	AProceduralArea* Area = SpawnArea(World, [](AProceduralArea& A) { A.seed = 99; });
	ASSERT_NE(Area, nullptr);
	// Set after spawning, which shows that the range is read when the offset is drawn and not
	// fixed at construction.
	Area->offcet.minOffcet = Case.Min;
	Area->offcet.maxOffcet = Case.Max;
	// The range may be given in descending order, so the bounds are sorted for the checks only;
	// the formula itself uses Min and Max as configured.
	const float Low = FMath::Min(Case.Min, Case.Max);
	const float High = FMath::Max(Case.Min, Case.Max);

	FRandomStream Reference(99);
	for (int32 Draw = 0; Draw < 200; ++Draw)
	{
		const float Fraction = Reference.GetFraction();
		const FVector Offcet = Area->GetRandomOffcet();
		EXPECT_EQ(Offcet.X, Case.Min + (Case.Max - Case.Min) * Fraction);
		EXPECT_EQ(Offcet.Y, Offcet.X);
		EXPECT_EQ(Offcet.Z, Offcet.X);
		// An empty range needs its own branch: at 7 to 7 each draw gives 7, which the check
		// against Max below would reject.
		if (Case.Min == Case.Max)
		{
			EXPECT_EQ(Offcet.X, Case.Min);
		}
		else
		{
			// Min is included, Max excluded, whichever is larger.
			EXPECT_GE(Offcet.X, Low);
			// High has to be allowed here because it is the included end when Min is the larger
			// value. The next check excludes Max, whichever side it lies on.
			EXPECT_LE(Offcet.X, High);
			EXPECT_NE(Offcet.X, Case.Max);
		}
	}
	// One step of the stream per call, even for the equal range, where the fraction has no effect
	// on the result. Skipping that draw would shift the offsets that follow.
	EXPECT_EQ(Area->randomStream.GetCurrentSeed(), Reference.GetCurrentSeed());
}

const FOffcetCase OffcetCases[] = {
	{"Default", 0.0f, 20.0f},
	{"Negative", -15.0f, -5.0f},
	{"Equal", 7.0f, 7.0f},
	{"MinAboveMax", 15.0f, 5.0f},
};

INSTANTIATE_TEST_SUITE_P(Ranges, ProceduralAreaOffcetTest, testing::ValuesIn(OffcetCases),
	[](const testing::TestParamInfo<FOffcetCase>& Info) { return Info.param.Name; });

// Gives two actors the same seed, one through the spawn path and one through the load path. Both
// sit at the origin with the same settings, so their absolute instance translations can be
// compared directly.
TEST(ProceduralArea, SameSeedGivesTheSameFirstGenerationAndThenContinues)
{
	FTestWorld World;
	auto Configure = [](AProceduralArea& A) { A.seed = 1234; };
	AProceduralArea* First = SpawnArea(World, Configure);
	AProceduralArea* Second = SpawnArea(World, Configure, FVector::ZeroVector, ESpawnKind::Loaded);
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	for (AProceduralArea* Area : {First, Second})
	{
		Area->mesh = MakeMesh(50.0f);
	}

	First->GenerateCubes();
	const FRoomInstances FirstRun = ReadInstances(*First);
	First->GenerateCubes();
	const FRoomInstances FirstRerun = ReadInstances(*First);
	Second->GenerateCubes();
	const FRoomInstances SecondRun = ReadInstances(*Second);

	EXPECT_TRUE(SameInstances(FirstRun.Face, SecondRun.Face));
	EXPECT_TRUE(SameInstances(FirstRun.Corners, SecondRun.Corners));
	// The rerun continues the sequence: the same cells with other offsets.
	ASSERT_EQ(FirstRerun.Face.Num(), FirstRun.Face.Num());
	EXPECT_FALSE(SameInstances(FirstRun.Face, FirstRerun.Face));
	// Corner cubes take no random offset, so they repeat exactly although the stream has moved on.
	EXPECT_TRUE(SameInstances(FirstRun.Corners, FirstRerun.Corners));

	FRandomStream ReferenceStream(1234);
	// The result is dropped on purpose: this pass only advances the stream past the first
	// generation, so that the next one yields the offsets of the rerun. The actor's settings must
	// not change in between.
	ReferenceGeneration(*First, ReferenceStream);
	const FRoomInstances ExpectedRerun = ReferenceGeneration(*First, ReferenceStream);
	EXPECT_TRUE(SameInstances(ExpectedRerun.Face, FirstRerun.Face));
}

// Materials ---------------------------------------------------------------------------------------

enum class EMaterialArg
{
	Valid,
	Null,
	// A pointer that is not null but whose object is marked for destruction, which a plain null
	// check would let through.
	PendingKill,
};

UMaterial* MakeMaterial(EMaterialArg Kind)
{
	if (Kind == EMaterialArg::Null)
	{
		return nullptr;
	}
	UMaterial* Material = NewObject<UMaterial>();
	if (Kind == EMaterialArg::PendingKill)
	{
		Material->MarkPendingKill();
	}
	return Material;
}

struct FSetMaterialCase
{
	const char* Name;
	EMaterialArg Argument;
	// When false, the call must leave the earlier material in place rather than clear it.
	bool bApplied;
};

void PrintTo(const FSetMaterialCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class ProceduralAreaSetMeshMaterialTest : public testing::TestWithParam<FSetMaterialCase>
{
protected:
	FTestWorld World;
};

// Both components get a different material first, so an ignored argument, a cleared slot and a
// write to the wrong component each give a distinct result.
TEST_P(ProceduralAreaSetMeshMaterialTest, SetsMaterialZeroOfTheFaceCubesOnly)
{
	const FSetMaterialCase& Case = GetParam();
	AProceduralArea* Area = World.Spawn<AProceduralArea>();
	ASSERT_NE(Area, nullptr);
	UMaterial* Earlier = NewObject<UMaterial>();
	UMaterial* CornerMaterial = NewObject<UMaterial>();
	Area->InstancedCubes->SetMaterial(0, Earlier);
	Area->CornersInstancedCubes->SetMaterial(0, CornerMaterial);
	UMaterial* Material = MakeMaterial(Case.Argument);

	Area->SetMeshMaterial(Material);

	EXPECT_EQ(Area->InstancedCubes->GetMaterial(0), Case.bApplied ? Material : Earlier);
	EXPECT_EQ(Area->CornersInstancedCubes->GetMaterial(0), CornerMaterial);
}

const FSetMaterialCase SetMaterialCases[] = {
	{"Valid", EMaterialArg::Valid, true},
	{"Null", EMaterialArg::Null, false},
	{"PendingKill", EMaterialArg::PendingKill, false},
};

INSTANTIATE_TEST_SUITE_P(Materials, ProceduralAreaSetMeshMaterialTest, testing::ValuesIn(SetMaterialCases),
	[](const testing::TestParamInfo<FSetMaterialCase>& Info) { return Info.param.Name; });

// What the next generation makes of a material set by SetMeshMaterial, on the face cubes and
// (with the same rules) on the corner cubes.
struct FGenerationMaterialCase
{
	const char* Name;
	bool bValidMesh;
	// Used for the face and the corner material alike, through separate objects.
	EMaterialArg Chosen;
	// Else the mesh's own first material, or (without a valid mesh) the one set before.
	bool bExpectChosen;
	// Looked at only when bExpectChosen is false. With both false, the material set before the
	// generation must remain.
	bool bExpectMeshOwn;
};

void PrintTo(const FGenerationMaterialCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class ProceduralAreaGenerationMaterialTest : public testing::TestWithParam<FGenerationMaterialCase>
{
protected:
	FTestWorld World;
};

// Checks how generation picks material zero: the chosen material if valid, else the mesh's own.
// Without a valid mesh it leaves the component's mesh and material alone, even if the chosen
// material is valid.
TEST_P(ProceduralAreaGenerationMaterialTest, GenerationSetsTheMeshAndMaterialZero)
{
	const FGenerationMaterialCase& Case = GetParam();
	AProceduralArea* Area = World.Spawn<AProceduralArea>();
	ASSERT_NE(Area, nullptr);
	UMaterial* MeshOwn = NewObject<UMaterial>();
	UMaterial* SetBefore = NewObject<UMaterial>();
	// This mesh has no material of its own, so MeshOwn can only show up through the meshes
	// assigned further down.
	UStaticMesh* EarlierMesh = MakeMesh(50.0f);
	Area->InstancedCubes->SetStaticMesh(EarlierMesh);
	Area->CornersInstancedCubes->SetStaticMesh(EarlierMesh);
	Area->SetMeshMaterial(SetBefore);
	// SetMeshMaterial reaches only the face cubes, so the corner cubes are given the same starting
	// material directly.
	Area->CornersInstancedCubes->SetMaterial(0, SetBefore);

	UStaticMesh* FaceMesh = Case.bValidMesh ? MakeMesh(50.0f, MeshOwn) : nullptr;
	// A second mesh object, not the face mesh again, so that swapping the two on their components
	// would be noticed.
	UStaticMesh* CornerMesh = Case.bValidMesh ? MakeMesh(50.0f, MeshOwn) : nullptr;
	Area->mesh = FaceMesh;
	Area->cornersMesh = CornerMesh;
	Area->baseMaterial = MakeMaterial(Case.Chosen);
	Area->cornersMaterial = MakeMaterial(Case.Chosen);

	Area->GenerateCubes();

	struct FSide
	{
		const UInstancedStaticMeshComponent* Component;
		UStaticMesh* Mesh;
		UMaterial* Chosen;
	};
	// Runs the same checks on both components, pairing each with its own mesh and chosen material.
	for (const FSide& Side : {FSide{Area->InstancedCubes, FaceMesh, Area->baseMaterial}, FSide{Area->CornersInstancedCubes, CornerMesh, Area->cornersMaterial}})
	{
		SCOPED_TRACE(ToUtf8(Side.Component->GetName()));
		EXPECT_EQ(Side.Component->GetStaticMesh(), Case.bValidMesh ? Side.Mesh : EarlierMesh);
		// The order matters: the chosen material wins over the mesh's own, and SetBefore is the
		// last resort. MeshOwn must appear even though SetBefore was set explicitly, so generation
		// replaces an earlier material once the mesh is valid.
		UMaterialInterface* Expected = Case.bExpectChosen ? Side.Chosen : Case.bExpectMeshOwn ? MeshOwn : SetBefore;
		EXPECT_EQ(Side.Component->GetMaterial(0), Expected);
	}
}

const FGenerationMaterialCase GenerationMaterialCases[] = {
	{"ChosenMaterial", true, EMaterialArg::Valid, true, false},
	{"NoChosenMaterialTakesTheMeshOwn", true, EMaterialArg::Null, false, true},
	{"PendingKillMaterialTakesTheMeshOwn", true, EMaterialArg::PendingKill, false, true},
	{"NoMeshKeepsMeshAndMaterial", false, EMaterialArg::Valid, false, false},
};

INSTANTIATE_TEST_SUITE_P(Materials, ProceduralAreaGenerationMaterialTest, testing::ValuesIn(GenerationMaterialCases),
	[](const testing::TestParamInfo<FGenerationMaterialCase>& Info) { return Info.param.Name; });
}
}
