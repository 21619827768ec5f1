// World collision queries over a row of boxes: which objects each query reports, in which order,
// and how the component settings change that.

#include "CollisionTestSupport.h"
#include "Containers/StringConv.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "VectorAssertions.h"

#include <functional>
#include <limits>

using namespace UE::Collision::Test;

namespace
{
// Boxes of half size 20 on the X axis, crossed by traces from the origin to (1000, 0, 0):
//   Glass at 200 (overlaps everything), Trigger at 300 (overlaps all but visibility, which
//   ignores it), Wall at 400 and Far at 600 (both block everything, world static).
struct FRow
{
	// The fixture's SetUp fills these four, and a case's Setup function uses them to change one
	// box or to name its owner in the query parameters.
	UStaticMeshComponent* Glass = nullptr;
	UStaticMeshComponent* Trigger = nullptr;
	UStaticMeshComponent* Wall = nullptr;
	UStaticMeshComponent* Far = nullptr;
};

// Both points lie on the line through the box centres and are 1000 apart, so a hit's Time is its X
// divided by 1000: the near face of Wall, at 400 - 20 = 380, gives 0.38.
const FVector Start(0.0f, 0.0f, 0.0f);
const FVector End(1000.0f, 0.0f, 0.0f);

// One row of the table below. Setup runs first and may change the boxes or the parameters, Run
// then makes the query, and the last two fields are compared with what Run returned and with the
// text DescribeHits makes of the hits.
struct FQueryCase
{
	const char* Name;
	std::function<void(FRow&, FCollisionQueryParams&)> Setup;
	// Returns the query's own result apart from the hits, because a multi query can report
	// overlaps and still return false.
	std::function<bool(UWorld*, const FCollisionQueryParams&, TArray<FHitResult>&)> Run;
	bool bExpectedResult;
	// Written exactly as DescribeHits prints it, since the whole text is compared.
	const TCHAR* ExpectedHits;
};

// The test calls Setup without checking it, and calling an empty std::function throws, so cases
// with nothing to prepare need a function that does nothing.
void NoSetup(FRow&, FCollisionQueryParams&) {}

// Uses the channel that Trigger ignores, so Trigger is missing from the expected hits of the cases
// that run this.
bool LineMulti(UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
{
	return World->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility, Params);
}

// The same trace on a channel that Trigger overlaps, which makes Trigger show up between Glass and
// Wall.
bool LineMultiCamera(UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
{
	return World->LineTraceMultiByChannel(Hits, Start, End, ECC_Camera, Params);
}

// A single query's hit as a list: empty when nothing was hit.
bool AsList(bool bHit, const FHitResult& Hit, TArray<FHitResult>& Hits)
{
	// Clears what the caller's array held, so the list has one entry at most.
	Hits.Reset();
	// The component decides, not bHit: a query that returned false but still filled in a component
	// would show up in the text and fail the case.
	if (Hit.GetComponent() != nullptr)
	{
		Hits.Add(Hit);
	}
	return bHit;
}

// Selects boxes by their own object type instead of by their response to a channel. That is why
// Glass, which only overlaps in the channel traces, is expected here without the "(overlap)" mark.
bool ObjectSweep(UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits, ECollisionChannel ObjectType)
{
	return World->SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, FCollisionObjectQueryParams(ObjectType), FCollisionShape::MakeSphere(5.0f), Params);
}

// Each entry becomes a test with a row of its own, so a Setup that changes Wall does not reach the
// next entry. Tests are named by position in this table, so an entry put in the middle renames
// those after it.
const FQueryCase QueryCases[] = {
	{"a single trace stops at the first blocking object", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			// The single query passes over Glass, which only overlaps, and gives one hit; AsList
			// turns it into the array form that the test compares.
			FHitResult Hit;
			return AsList(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params), Hit, Hits);
		},
		true, TEXT("Wall")},
	{"a multi trace reports the overlaps before the block, then the block", NoSetup, LineMulti, true, TEXT("Glass(overlap) Wall")},
	{"an object that ignores the channel is passed through", NoSetup, LineMultiCamera, true, TEXT("Glass(overlap) Trigger(overlap) Wall")},
	{"ignored actors are never hit", [](FRow& Row, FCollisionQueryParams& Params) { Params.AddIgnoredActor(Row.Wall->GetOwner()); }, LineMulti, true,
		TEXT("Glass(overlap) Far")},
	{"ignored components are never hit", [](FRow& Row, FCollisionQueryParams& Params) { Params.AddIgnoredComponent(Row.Glass); }, LineMulti, true,
		TEXT("Wall")},
	{"nothing blocking gives false with the overlaps", [](FRow& Row, FCollisionQueryParams& Params) { Params.AddIgnoredActors({Row.Wall->GetOwner(), Row.Far->GetOwner()}); },
		LineMulti, false, TEXT("Glass(overlap)")},
	{"object types: world static", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits) { return ObjectSweep(World, Params, Hits, ECC_WorldStatic); },
		true, TEXT("Wall Far")},
	{"object types: world dynamic, every hit blocking", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits) { return ObjectSweep(World, Params, Hits, ECC_WorldDynamic); },
		true, TEXT("Glass Trigger")},
	{"object types: none of that type", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits) { return ObjectSweep(World, Params, Hits, ECC_Pawn); },
		false, TEXT("")},
	{"a changed object type counts", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionObjectType(ECC_WorldDynamic); },
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits) { return ObjectSweep(World, Params, Hits, ECC_WorldStatic); },
		true, TEXT("Far")},
	{"a preset's responses count (InvisibleWall ignores visibility)",
		[](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionProfileName(FName(TEXT("InvisibleWall"))); }, LineMulti, true, TEXT("Glass(overlap) Far")},
	{"a changed response counts", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionResponseToChannel(ECC_Visibility, ECR_Overlap); },
		LineMulti, true, TEXT("Glass(overlap) Wall(overlap) Far")},
	{"a changed preset counts", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionProfileName(FName(TEXT("NoCollision"))); },
		LineMulti, true, TEXT("Glass(overlap) Far")},
	{"an unknown preset keeps the settings", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionProfileName(FName(TEXT("NoSuchPreset"))); },
		LineMulti, true, TEXT("Glass(overlap) Wall")},
	{"disabled collision drops out", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionEnabled(ECollisionEnabled::NoCollision); },
		LineMulti, true, TEXT("Glass(overlap) Far")},
	{"physics-only collision drops out of queries", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly); },
		LineMulti, true, TEXT("Glass(overlap) Far")},
	{"the actor's collision switch", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->GetOwner()->SetActorEnableCollision(false); },
		LineMulti, true, TEXT("Glass(overlap) Far")},
	{"the actor's collision switched back on",
		[](FRow& Row, FCollisionQueryParams&)
		{
			// Both calls come before the query, so the case passes only if switching back on
			// brings Wall's earlier blocking back.
			Row.Wall->GetOwner()->SetActorEnableCollision(false);
			Row.Wall->GetOwner()->SetActorEnableCollision(true);
		},
		LineMulti, true, TEXT("Glass(overlap) Wall")},
	{"a hidden actor still collides", [](FRow& Row, FCollisionQueryParams&) { Row.Wall->GetOwner()->SetActorHiddenInGame(true); },
		LineMulti, true, TEXT("Glass(overlap) Wall")},
	{"the query's own responses (world static ignored)", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			// These responses are combined with those of each box. Wall and Far are world static
			// and drop out, while Glass keeps its own overlap, so nothing blocks and the result is
			// false.
			FCollisionResponseParams Responses;
			Responses.CollisionResponse.SetResponse(ECC_WorldStatic, ECR_Ignore);
			return World->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility, Params, Responses);
		},
		false, TEXT("Glass(overlap)")},
	{"a trace that starts inside an object reports it first", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			// X = 200 is the centre of Glass, which spans 180 to 220, so the trace begins inside
			// it. Glass only overlaps, so the trace goes on to Wall.
			return World->LineTraceMultiByChannel(Hits, FVector(200.0f, 0.0f, 0.0f), End, ECC_Visibility, Params);
		},
		true, TEXT("Glass(overlap)(start) Wall")},
	{"a sphere sweep", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			return World->SweepMultiByChannel(Hits, Start, End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.0f), Params);
		},
		true, TEXT("Glass(overlap) Wall")},
	{"a box sweep", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			// On the camera channel both Glass and Trigger overlap, so a single sweep has to pass
			// two boxes before it reports Wall.
			FHitResult Hit;
			return AsList(World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Camera, FCollisionShape::MakeBox(FVector(10.0f)), Params), Hit, Hits);
		},
		true, TEXT("Wall")},
	{"a capsule sweep that passes beside the row", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			// The capsule's half height is 50, so its lowest point runs at 80 - 50 = 30, which is
			// 10 above the top of the boxes at 20.
			const FVector Offset(0.0f, 0.0f, 80.0f);
			return World->SweepMultiByChannel(Hits, Start + Offset, End + Offset, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeCapsule(10.0f, 50.0f), Params);
		},
		false, TEXT("")},
	{"a capsule sweep that grazes the row", NoSetup,
		[](UWorld* World, const FCollisionQueryParams& Params, TArray<FHitResult>& Hits)
		{
			// Now the lowest point is at 60 - 50 = 10, which is below the top of the boxes at 20,
			// so the sweep meets the same boxes as a trace along the axis.
			const FVector Offset(0.0f, 0.0f, 60.0f);
			return World->SweepMultiByChannel(Hits, Start + Offset, End + Offset, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeCapsule(10.0f, 50.0f), Params);
		},
		true, TEXT("Glass(overlap) Wall")},
};
}

// Adds the row of boxes to the collision fixture and takes one table entry as its parameter.
// GoogleTest makes a new fixture object for every test, so the world and the row are built anew
// each time.
class WorldQueryTest : public FCollisionTest, public testing::WithParamInterface<FQueryCase>
{
protected:
	void SetUp() override
	{
		// The base must run first: it loads the collision presets that AddBox then sets by name.
		FCollisionTest::SetUp();
		Row.Glass = AddBox(TEXT("Glass"), FVector(200.0f, 0.0f, 0.0f), FVector(20.0f), TEXT("OverlapAllDynamic"));
		Row.Trigger = AddBox(TEXT("Trigger"), FVector(300.0f, 0.0f, 0.0f), FVector(20.0f), TEXT("Trigger"));
		// Wall and Far take AddBox's default preset, BlockAll. The boxes span 180 to 220, 280 to
		// 320, 380 to 420 and 580 to 620, so none touch and the order of the hits along X is
		// clear.
		Row.Wall = AddBox(TEXT("Wall"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
		Row.Far = AddBox(TEXT("Far"), FVector(600.0f, 0.0f, 0.0f), FVector(20.0f));
	}

	FRow Row;
};

TEST_P(WorldQueryTest, ReportsTheExpectedHits)
{
	const FQueryCase& Case = GetParam();
	// The test's name holds just an index, so this puts the case's sentence into any failure
	// message.
	SCOPED_TRACE(Case.Name);
	FCollisionQueryParams Params(FName(TEXT("WorldQueryTest")));
	// Has to come before Run, because the query reads both the components' settings and Params.
	Case.Setup(Row, Params);
	TArray<FHitResult> Hits;
	EXPECT_EQ(Case.Run(World, Params, Hits), Case.bExpectedResult);
	// Comparing one text checks names, order, count and marks together: a missing "(overlap)"
	// fails just as an extra hit does.
	EXPECT_EQ(ToUtf8(DescribeHits(Hits)), ToUtf8(FString(Case.ExpectedHits)));
	for (const FHitResult& Hit : Hits)
	{
		// With no hits the loop body does not run, so Hits[0] is read only when it exists.
		EXPECT_EQ(Hit.TraceEnd.X, Hits[0].TraceEnd.X);
		// Time is a fraction of the trace's length, from 0 at its start to 1 at its end.
		EXPECT_GE(Hit.Time, 0.0f);
		EXPECT_LE(Hit.Time, 1.0f);
	}
}

// GoogleTest allows only letters, digits and underscores in these names, so the sentences in Name
// cannot be used and the index stands in for them.
INSTANTIATE_TEST_SUITE_P(Collision, WorldQueryTest, testing::ValuesIn(QueryCases),
	[](const testing::TestParamInfo<FQueryCase>& Info) { return "Case" + std::to_string(Info.index); });

using WorldQueryHitTest = FCollisionTest;

TEST_F(WorldQueryHitTest, HitCarriesTheGeometryOfTheContact)
{
	UStaticMeshComponent* Wall = AddBox(TEXT("Wall"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
	FHitResult Hit;
	// An assertion that ends the test, since the checks below would mean little without a hit.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.GetComponent(), Wall);
	EXPECT_EQ(Hit.GetActor(), Wall->GetOwner());
	EXPECT_EQ(Hit.Item, INDEX_NONE);
	// The near face is at 400 - 20 = 380, and 380 of 1000 gives the time 0.38.
	EXPECT_NEAR(Hit.Distance, 380.0f, 1e-2f);
	EXPECT_NEAR(Hit.Time, 0.38f, 1e-4f);
	ExpectNear(Hit.Location, FVector(380.0f, 0.0f, 0.0f), 1e-2f);
	ExpectNear(Hit.ImpactPoint, FVector(380.0f, 0.0f, 0.0f), 1e-2f);
	// The face that was hit looks back towards the start, so both normals point along -X, against
	// the trace.
	ExpectNear(Hit.ImpactNormal, FVector(-1.0f, 0.0f, 0.0f));
	ExpectNear(Hit.Normal, FVector(-1.0f, 0.0f, 0.0f));
	ExpectNear(Hit.TraceStart, Start);
	ExpectNear(Hit.TraceEnd, End);

	// A sphere stops with its centre one radius before the face.
	ASSERT_TRUE(World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.0f)));
	// Location is the centre of the swept shape and ImpactPoint the place touched, so they now
	// differ by the radius: 380 - 10 = 370 against 380. For the line above they were equal.
	ExpectNear(Hit.Location, FVector(370.0f, 0.0f, 0.0f), 1e-1f);
	ExpectNear(Hit.ImpactPoint, FVector(380.0f, 0.0f, 0.0f), 1e-1f);

	// A box turned by 45 degrees reaches out by half its diagonal.
	ASSERT_TRUE(World->SweepSingleByChannel(Hit, Start, End, FRotator(0.0f, 45.0f, 0.0f).Quaternion(), ECC_Visibility, FCollisionShape::MakeBox(FVector(10.0f))));
	// 10 times the square root of 2 is about 14.14, so the centre stops near X = 365.86 instead of
	// the 370 of an unturned box.
	EXPECT_NEAR(Hit.Location.X, 380.0f - 10.0f * FMath::Sqrt(2.0f), 0.1f);

	// Nothing hit: false, a fresh hit with the trace's ends.
	ASSERT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0.0f, 500.0f, 0.0f), FVector(1000.0f, 500.0f, 0.0f), ECC_Visibility));
	// Hit still held the values of the sweep above, so these checks also show that a miss
	// overwrites an old result.
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.GetComponent(), nullptr);
	EXPECT_EQ(Hit.Time, 1.0f);
	ExpectNear(Hit.TraceEnd, FVector(1000.0f, 500.0f, 0.0f));
}

TEST_F(WorldQueryHitTest, InitialOverlapHasTimeAndDistanceZero)
{
	AddBox(TEXT("Wall"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
	FHitResult Hit;
	// The sphere covers X from 385 to 405 and the box begins at 380, so the two overlap before any
	// movement.
	ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(395.0f, 0.0f, 0.0f), End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.0f)));
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.Time, 0.0f);
	EXPECT_EQ(Hit.Distance, 0.0f);
	EXPECT_GT(Hit.PenetrationDepth, 0.0f);
}

TEST_F(WorldQueryHitTest, PhysicalMaterialOnlyWhenAskedFor)
{
	// The centre is at Z = -20 with a half height of 20, so the top lies at Z = 0 and the trace
	// from 100 down to -100 crosses it.
	UStaticMeshComponent* Ground = AddBox(TEXT("Ground"), FVector(0.0f, 0.0f, -20.0f), FVector(500.0f, 500.0f, 20.0f));
	UPhysicalMaterial* Grass = NewObject<UPhysicalMaterial>();
	Grass->SurfaceType = SurfaceType3;
	Ground->SetPhysMaterialOverride(Grass);

	const FVector Above(0.0f, 0.0f, 100.0f);
	const FVector Below(0.0f, 0.0f, -100.0f);
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Above, Below, ECC_Visibility));
	// Ground does have Grass as its override here; the hit leaves it out because the query did not
	// ask, and the surface type falls back to the default.
	EXPECT_EQ(Hit.PhysMaterial.Get(), nullptr);
	EXPECT_EQ(UGameplayStatics::GetSurfaceType(Hit), SurfaceType_Default);

	FCollisionQueryParams Params;
	Params.bReturnPhysicalMaterial = true;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Above, Below, ECC_Visibility, Params));
	EXPECT_EQ(Hit.PhysMaterial.Get(), Grass);
	EXPECT_EQ(UGameplayStatics::GetSurfaceType(Hit), SurfaceType3);

	// A material that is destroyed is no longer reported once the collector has run.
	Grass->MarkPendingKill();
	// Grass may be freed by this call, so the pointer must not be used after it.
	CollectGarbage();
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Above, Below, ECC_Visibility, Params));
	EXPECT_EQ(Hit.PhysMaterial.Get(), nullptr);

	// A body without a physical material, and a fresh hit, give the default surface.
	Ground->SetPhysMaterialOverride(nullptr);
	// Params still asks for the material, so the null below comes from the body and not from the
	// flag.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Above, Below, ECC_Visibility, Params));
	EXPECT_EQ(Hit.PhysMaterial.Get(), nullptr);
	EXPECT_EQ(UGameplayStatics::GetSurfaceType(Hit), SurfaceType_Default);
	EXPECT_EQ(UGameplayStatics::GetSurfaceType(FHitResult()), SurfaceType_Default);
}

TEST_F(WorldQueryHitTest, HitDoesNotKeepItsObjectsAlive)
{
	UStaticMeshComponent* Wall = AddBox(TEXT("Wall"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
	UPhysicalMaterial* Stone = NewObject<UPhysicalMaterial>();
	Wall->SetPhysMaterialOverride(Stone);
	FCollisionQueryParams Params;
	Params.bReturnPhysicalMaterial = true;
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params));

	// The actor and component read as null straight after Destroy, while the material is checked
	// only after a collection, because Stone itself was not destroyed and merely lost its user.
	Wall->GetOwner()->Destroy();
	EXPECT_EQ(Hit.GetActor(), nullptr);
	EXPECT_EQ(Hit.GetComponent(), nullptr);
	CollectGarbage();
	EXPECT_EQ(Hit.PhysMaterial.Get(), nullptr);
	// The destroyed wall has also left the world's queries, so the same trace now finds nothing.
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
}

TEST_F(WorldQueryHitTest, InvalidInputFindsNothing)
{
	// Wall stands in the path of every query below, so each false result is due to the one bad
	// argument: a start that is not a number, a channel past the last, a negative radius, or an
	// empty set of object types.
	AddBox(TEXT("Wall"), FVector(400.0f, 0.0f, 0.0f), FVector(20.0f));
	TArray<FHitResult> Hits;
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	EXPECT_FALSE(World->LineTraceMultiByChannel(Hits, FVector(NaN, 0.0f, 0.0f), End, ECC_Visibility));
	EXPECT_EQ(Hits.Num(), 0);
	EXPECT_FALSE(World->LineTraceMultiByChannel(Hits, Start, End, ECC_MAX));
	EXPECT_FALSE(World->SweepMultiByChannel(Hits, Start, End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(-5.0f)));
	EXPECT_FALSE(World->SweepMultiByObjectType(Hits, Start, End, FQuat::Identity, FCollisionObjectQueryParams(), FCollisionShape::MakeSphere(5.0f)));
	EXPECT_EQ(Hits.Num(), 0);
}
