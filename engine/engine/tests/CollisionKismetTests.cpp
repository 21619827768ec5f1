// The script-side collision helpers: the Kismet multi traces and their recorded debug drawing,
// trace and object type conversions, the reflected collision enums, physical material assets.

#include "AssetsTestSupport.h"
#include "CollisionTestSupport.h"
#include "Containers/StringConv.h"
#include "DrawDebugHelpers.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "UObject/UObjectGlobals.h"
#include "VectorAssertions.h"

using namespace UE::Collision::Test;

namespace
{
// The line shared by the traces below. It meets the fixture's boxes at X = 180, 380 and 580, each
// centre less the half size of 20.
const FVector Start(0.0f, 0.0f, 0.0f);
const FVector End(1000.0f, 0.0f, 0.0f);

int32 CountShapes(const TArray<FDebugDrawRecord>& Records, EDebugDrawShape Shape)
{
	int32 Count = 0;
	for (const FDebugDrawRecord& Record : Records)
	{
		Count += Record.Shape == Shape ? 1 : 0;
	}
	return Count;
}

// Three boxes in a row along the trace line. Glass only overlaps, so a multi trace reports it and
// goes on; Wall blocks and ends the trace; Far is reached only when Wall is ignored. Which names
// turn up therefore tells which actors a trace skipped.
class KismetTraceTest : public FCollisionTest
{
protected:
	// Runs before each test on a new fixture object, so changes to a box, such as a material
	// override, don't carry over to the next test.
	void SetUp() override
	{
		FCollisionTest::SetUp();
		Glass = AddBox(TEXT("Glass"), FVector(200.0f, 0.0f, 0.0f), FVector(20.0f), TEXT("OverlapAllDynamic"));
		Wall = AddBox(TEXT("Wall"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
		Far = AddBox(TEXT("Far"), FVector(600.0f, 0.0f, 0.0f), FVector(20.0f));
	}

	UStaticMeshComponent* Glass = nullptr;
	UStaticMeshComponent* Wall = nullptr;
	UStaticMeshComponent* Far = nullptr;
};
}

TEST_F(KismetTraceTest, EachShapeTracesTheChannel)
{
	struct FCase
	{
		const char* Name;
		// The four functions take different shape arguments, so each is wrapped in a lambda with
		// one common signature. The lambdas capture by reference and must not outlive the locals
		// declared below.
		std::function<bool(TArray<FHitResult>&)> Trace;
	};
	// The context supplies the world, and as these calls ignore self, its actor is skipped too.
	// Far stands behind the wall, so leaving it out can't change the result.
	const UObject* Context = Far;
	const TArray<AActor*> NoActors;
	const ETraceTypeQuery Visibility = UEngineTypes::ConvertToTraceType(ECC_Visibility);
	const FCase Cases[] = {
		{"line", [&](TArray<FHitResult>& Hits) { return UKismetSystemLibrary::LineTraceMulti(Context, Start, End, Visibility, false, NoActors, EDrawDebugTrace::None, Hits, true); }},
		{"box", [&](TArray<FHitResult>& Hits)
			{
				return UKismetSystemLibrary::BoxTraceMulti(Context, Start, End, FVector(10.0f), FRotator::ZeroRotator, Visibility, false, NoActors, EDrawDebugTrace::None, Hits, true);
			}},
		{"sphere", [&](TArray<FHitResult>& Hits) { return UKismetSystemLibrary::SphereTraceMulti(Context, Start, End, 10.0f, Visibility, false, NoActors, EDrawDebugTrace::None, Hits, true); }},
		{"capsule", [&](TArray<FHitResult>& Hits)
			{
				return UKismetSystemLibrary::CapsuleTraceMulti(Context, Start, End, 10.0f, 40.0f, Visibility, false, NoActors, EDrawDebugTrace::None, Hits, true);
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A new array per case, so hits from the previous shape can't make this one pass.
		TArray<FHitResult> Hits;
		EXPECT_TRUE(Case.Trace(Hits));
		// A multi trace lists the overlaps up to the first block, then that block, and stops. Far
		// is missing for that reason.
		EXPECT_EQ(ToUtf8(DescribeHits(Hits)), "Glass(overlap) Wall");
	}
}

TEST_F(KismetTraceTest, IgnoresSelfAndTheGivenActors)
{
	// Trace type 1 stands for the visibility channel, as the conversion test below checks.
	const ETraceTypeQuery Visibility = TraceTypeQuery1;
	TArray<FHitResult> Hits;

	// The context is the wall's component: with bIgnoreSelf its actor is passed through.
	EXPECT_TRUE(UKismetSystemLibrary::LineTraceMulti(Wall, Start, End, Visibility, false, {}, EDrawDebugTrace::None, Hits, true));
	// With the wall out of the way the trace runs on to the next block, so Far takes its place in
	// the list.
	EXPECT_EQ(ToUtf8(DescribeHits(Hits)), "Glass(overlap) Far");
	EXPECT_TRUE(UKismetSystemLibrary::LineTraceMulti(Wall, Start, End, Visibility, false, {}, EDrawDebugTrace::None, Hits, false));
	EXPECT_EQ(ToUtf8(DescribeHits(Hits)), "Glass(overlap) Wall");
	// The actor itself as context.
	EXPECT_TRUE(UKismetSystemLibrary::LineTraceMulti(Wall->GetOwner(), Start, End, Visibility, false, {}, EDrawDebugTrace::None, Hits, true));
	EXPECT_EQ(ToUtf8(DescribeHits(Hits)), "Glass(overlap) Far");

	// Both blocking boxes are ignored, so the call returns false while Hits still holds the glass.
	// The return value reports a block, not whether the array has entries.
	const TArray<AActor*> Ignored = {Wall->GetOwner(), Far->GetOwner()};
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceMulti(Glass, Start, End, Visibility, false, Ignored, EDrawDebugTrace::None, Hits, false));
	EXPECT_EQ(ToUtf8(DescribeHits(Hits)), "Glass(overlap)");

	// A trace type that names no channel finds nothing; so does a context without a world.
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceMulti(Glass, Start, End, TraceTypeQuery7, false, {}, EDrawDebugTrace::None, Hits, false));
	// Hits still held the glass from the call before, so this also checks that a trace which can't
	// run clears the array.
	EXPECT_TRUE(Hits.IsEmpty());
	// An object created without an outer in any world, so there is no scene to trace in. The null
	// context must likewise return false, not crash.
	UObject* Stray = NewObject<UPhysicalMaterial>();
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceMulti(Stray, Start, End, Visibility, false, {}, EDrawDebugTrace::None, Hits, true));
	EXPECT_FALSE(UKismetSystemLibrary::LineTraceMulti(nullptr, Start, End, Visibility, false, {}, EDrawDebugTrace::None, Hits, true));
}

TEST_F(KismetTraceTest, HitsReportTheirPhysicalMaterial)
{
	UPhysicalMaterial* Stone = NewObject<UPhysicalMaterial>();
	Stone->SurfaceType = SurfaceType7;
	Wall->SetPhysMaterialOverride(Stone);
	// The body's reference keeps the material alive.
	CollectGarbage();
	TArray<FHitResult> Hits;
	ASSERT_TRUE(UKismetSystemLibrary::LineTraceMulti(Glass, Start, End, TraceTypeQuery1, false, {}, EDrawDebugTrace::None, Hits, true));
	// One hit, not two: the glass is the context and self is ignored, so Hits[0] is the wall.
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(UGameplayStatics::GetSurfaceType(Hits[0]), SurfaceType7);
}

TEST_F(KismetTraceTest, DebugDrawingIsRecordedWithColourAndDuration)
{
	const FLinearColor TraceColor(0.0f, 0.0f, 1.0f);
	const FLinearColor HitColor(1.0f, 1.0f, 0.0f);
	FWorldDebugDraw& Draw = World->GetDebugDraw();
	TArray<FHitResult> Hits;

	UKismetSystemLibrary::LineTraceMulti(Far, Start, End, TraceTypeQuery1, false, {}, EDrawDebugTrace::None, Hits, true, TraceColor, HitColor, 2.0f);
	// Looks at all stored records, not just the active ones, so drawing type None must record
	// nothing at all.
	EXPECT_TRUE(Draw.GetRecords().IsEmpty());

	// Up to the block in the trace colour, beyond it in the hit colour, a point per hit.
	UKismetSystemLibrary::LineTraceMulti(Far, Start, End, TraceTypeQuery1, false, {}, EDrawDebugTrace::ForDuration, Hits, true, TraceColor, HitColor, 2.0f);
	TArray<FDebugDrawRecord> Active = Draw.GetActive(*World.Get());
	// An assertion, because the references below index the first two entries. They also rely on
	// the lines being recorded ahead of the points.
	ASSERT_EQ(CountShapes(Active, EDebugDrawShape::Line), 2);
	EXPECT_EQ(CountShapes(Active, EDebugDrawShape::Point), 2);
	// Both refer into Active, so they are good only until it is assigned again further down.
	const FDebugDrawRecord& Before = Active[0];
	const FDebugDrawRecord& After = Active[1];
	ExpectNear(Before.Start, Start);
	// The first line ends at the wall's near face, 400 - 20 = 380. The glass at 180 doesn't split
	// it, as an overlap doesn't stop the trace.
	ExpectNear(Before.End, FVector(380.0f, 0.0f, 0.0f), 0.01f);
	EXPECT_EQ(Before.Color, TraceColor.ToFColor(true));
	ExpectNear(After.End, End);
	EXPECT_EQ(After.Color, HitColor.ToFColor(true));
	for (const FDebugDrawRecord& Record : Active)
	{
		EXPECT_EQ(Record.LifeTime, 2.0f);
		EXPECT_FALSE(Record.bPersistent);
	}

	// Shown for two seconds of world time.
	World.Tick(1.5f);
	// All four records, two lines and two points, are still there at 1.5 of their 2 seconds. The
	// next tick brings the total to 2.5 and they are gone.
	EXPECT_EQ(Draw.GetActive(*World.Get()).Num(), 4);
	World.Tick(1.0f);
	EXPECT_TRUE(Draw.GetActive(*World.Get()).IsEmpty());

	// One frame only, or until flushed.
	UKismetSystemLibrary::SphereTraceMulti(Far, Start, End, 10.0f, TraceTypeQuery1, false, {}, EDrawDebugTrace::ForOneFrame, Hits, true);
	Active = Draw.GetActive(*World.Get());
	EXPECT_EQ(CountShapes(Active, EDebugDrawShape::Sphere), 3) << "at the start, at the block and at the end";
	// No colours were passed this time, so this is the default trace colour.
	EXPECT_EQ(Active[0].Color, FLinearColor::Red.ToFColor(true));
	// However short, one tick ends a single-frame record.
	World.Tick(0.01f);
	EXPECT_TRUE(Draw.GetActive(*World.Get()).IsEmpty());

	UKismetSystemLibrary::BoxTraceMulti(Far, Start, End, FVector(5.0f), FRotator(0.0f, 30.0f, 0.0f), TraceTypeQuery1, false, {}, EDrawDebugTrace::Persistent, Hits, true);
	// Far longer than any duration used above, to show that persistent records don't age. Only the
	// flush removes them.
	World.Tick(100.0f);
	Active = Draw.GetActive(*World.Get());
	ASSERT_EQ(CountShapes(Active, EDebugDrawShape::Box), 3);
	EXPECT_TRUE(Active[0].bPersistent);
	// The shape's rotation must reach the record, or a turned box would be drawn along the axes.
	EXPECT_TRUE(Active[0].Rotation.Equals(FRotator(0.0f, 30.0f, 0.0f).Quaternion()));
	FlushPersistentDebugLines(World);
	EXPECT_TRUE(Draw.GetActive(*World.Get()).IsEmpty());
}

TEST(DebugDraw, ExpiredRecordsAreDropped)
{
	FTestWorld World;
	// Adds 2000 records in all. The line uses the default lifetime, and the capsule's 0.05 seconds
	// span only a few ticks of 0.02, so few are alive at once.
	for (int32 Frame = 0; Frame < 1000; ++Frame)
	{
		DrawDebugLine(World, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), FColor::Red);
		DrawDebugCapsule(World, FVector::ZeroVector, 50.0f, 10.0f, FQuat::Identity, FColor::Red, false, 0.05f);
		World.Tick(0.02f);
	}
	// Counts stored records, expired ones included. The bound is well above the number alive,
	// leaving room for some to linger, but far below the 2000 added.
	EXPECT_LT(World->GetDebugDraw().GetRecords().Num(), 200);
	// A null world must be accepted by both calls. There is nothing to compare, so returning
	// normally is the check.
	DrawDebugPoint(nullptr, FVector::ZeroVector, 4.0f, FColor::Red);
	FlushPersistentDebugLines(nullptr);
}

TEST(CollisionConversions, TraceAndObjectTypes)
{
	struct FCase
	{
		ECollisionChannel Channel;
		ETraceTypeQuery TraceType;
		EObjectTypeQuery ObjectType;
	};
	// Each channel listed is either a trace channel or an object channel, and the other column
	// holds the _MAX value for "no such type". The two kinds are numbered separately:
	// ECC_PhysicsBody is object type 4 because Visibility and Camera, which come before it, are
	// not counted.
	const FCase Cases[] = {
		{ECC_WorldStatic, TraceTypeQuery_MAX, ObjectTypeQuery1},
		{ECC_WorldDynamic, TraceTypeQuery_MAX, ObjectTypeQuery2},
		{ECC_Pawn, TraceTypeQuery_MAX, ObjectTypeQuery3},
		{ECC_Visibility, TraceTypeQuery1, ObjectTypeQuery_MAX},
		{ECC_Camera, TraceTypeQuery2, ObjectTypeQuery_MAX},
		{ECC_PhysicsBody, TraceTypeQuery_MAX, ObjectTypeQuery4},
		{ECC_Vehicle, TraceTypeQuery_MAX, ObjectTypeQuery5},
		{ECC_Destructible, TraceTypeQuery_MAX, ObjectTypeQuery6},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int32>(Case.Channel));
		EXPECT_EQ(UEngineTypes::ConvertToTraceType(Case.Channel), Case.TraceType);
		EXPECT_EQ(UEngineTypes::ConvertToObjectType(Case.Channel), Case.ObjectType);
		// Converts back only from a real type. Several channels share the _MAX value, so it can't
		// lead back to one of them.
		if (Case.TraceType != TraceTypeQuery_MAX)
		{
			EXPECT_EQ(UEngineTypes::ConvertToCollisionChannel(Case.TraceType), Case.Channel);
		}
		if (Case.ObjectType != ObjectTypeQuery_MAX)
		{
			EXPECT_EQ(UEngineTypes::ConvertToCollisionChannel(Case.ObjectType), Case.Channel);
		}
	}
}

TEST(CollisionReflection, EnumsAreRegisteredUnderTheirEngineNames)
{
	EXPECT_EQ(StaticEnum<ECollisionChannel>()->GetNameByValue(ECC_Camera), FName(TEXT("ECC_Camera")));
	EXPECT_EQ(StaticEnum<ECollisionChannel>()->GetValueByName(FName(TEXT("ECC_GameTraceChannel18"))), ECC_GameTraceChannel18);
	EXPECT_EQ(StaticEnum<ECollisionResponse>()->GetNameByValue(ECR_Overlap), FName(TEXT("ECR_Overlap")));
	// Enums declared inside a namespace carry it in their value names, as here and for
	// EDrawDebugTrace; the plain enums above use the bare name.
	EXPECT_EQ(StaticEnum<ECollisionEnabled::Type>()->GetNameByValue(ECollisionEnabled::QueryOnly), FName(TEXT("ECollisionEnabled::QueryOnly")));
	EXPECT_EQ(StaticEnum<ETraceTypeQuery>()->GetNameByValue(TraceTypeQuery2), FName(TEXT("TraceTypeQuery2")));
	EXPECT_EQ(StaticEnum<EObjectTypeQuery>()->GetNameByValue(ObjectTypeQuery32), FName(TEXT("ObjectTypeQuery32")));
	EXPECT_EQ(StaticEnum<EPhysicalSurface>()->GetNameByValue(SurfaceType62), FName(TEXT("SurfaceType62")));
	EXPECT_EQ(StaticEnum<EDrawDebugTrace::Type>()->GetNameByValue(EDrawDebugTrace::ForDuration), FName(TEXT("EDrawDebugTrace::ForDuration")));
}

TEST(PhysicalMaterialAsset, LoadsWithItsSurfaceType)
{
	using namespace UE::Assets::Test;
	// The file must exist before the load. Get() mounts the root on first use, and the relative
	// file path then gives the asset path: Collision/PM_Gravel.json becomes
	// /AssetTests/Collision/PM_Gravel, followed by a dot and the object's name.
	FScratchContent::Get().Write("Collision/PM_Gravel.json", R"({"Class": "/Script/Engine.PhysicalMaterial", "Properties": {"SurfaceType": "SurfaceType5"}})");
	UPhysicalMaterial* Gravel = LoadObject<UPhysicalMaterial>(nullptr, TEXT("/AssetTests/Collision/PM_Gravel.PM_Gravel"));
	ASSERT_NE(Gravel, nullptr);
	EXPECT_EQ(Gravel->SurfaceType, SurfaceType5);
	EXPECT_EQ(UPhysicalMaterial::DetermineSurfaceType(Gravel), SurfaceType5);
	// With no material the lookup falls back to the default surface, so callers may pass null.
	EXPECT_EQ(UPhysicalMaterial::DetermineSurfaceType(nullptr), SurfaceType_Default);
}
