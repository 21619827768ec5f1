// Query semantics over one corridor of walls along +X. Every wall is 20 thick and 100 wide and
// high; a line from the origin to X = 500 meets their near faces at these times:
//
//   handle  centre X  object type    Visibility   near face  time
//   1       100       WorldDynamic   Overlap      90         0.18
//   2       200       WorldDynamic   Overlap      190        0.38
//   5       250       Pawn           Ignore       240        0.48
//   3       300       WorldStatic    Block        290        0.58
//   4       400       WorldStatic    Block        390        0.78
//
// Every wall blocks every other channel; owner ids are handle + 100.
#include "Misc/ConfigCacheIni.h"
#include "PhysTestUtil.h"
#include "Physics/CollisionProfile.h"

#include "Containers/EnumAsByte.h"

#include <functional>
#include <map>

namespace
{
// Picks the FPhysScene call that the test body makes. The Single kinds yield at most one hit, the
// Multi kinds a list by channel, and the Objects kinds a list by object type, for which a case's
// Channel and Response are not passed on.
enum class EQueryKind
{
	LineSingle,
	LineMulti,
	LineObjects,
	SweepSingle,
	SweepMulti,
	SweepObjects,
};

// One hit a case expects. Expected hits are matched to real ones by position, so they must be
// listed in the order the query returns them, which in this table is by rising time. Owner and
// body are not listed because the test derives both from Handle.
struct FExpectedHit
{
	uint64 Handle;
	bool bBlocking;
	bool bStartPenetrating;
	// Fraction of the way from Start to End, not a distance: 0.58 on a line of 500 is 290 units.
	// On a shorter line the same wall gets another time, as with 90/280 for wall 1 when End is at
	// X = 280.
	float Time;
};

// The scene with its five walls, the ids of their bodies and the loaded collision profiles. Each
// test builds its own, so a Setup callback can change walls without affecting other cases.
class FCorridor
{
public:
	FCorridor()
	{
		// Walls go in by rising X, but handle 5 stands between 2 and 3. A hit list sorted by
		// handle would therefore differ from one sorted by time, as the ObjectTypeAllObjects case
		// shows with 1, 2, 5, 3, 4.
		AddWall(1, 100.0f, ECC_WorldDynamic, ECR_Overlap);
		AddWall(2, 200.0f, ECC_WorldDynamic, ECR_Overlap);
		AddWall(5, 250.0f, ECC_Pawn, ECR_Ignore);
		AddWall(3, 300.0f, ECC_WorldStatic, ECR_Block);
		AddWall(4, 400.0f, ECC_WorldStatic, ECR_Block);

		// The profiles are read from the engine's config directory through a relative path, for
		// every case, including those that apply no profile. A load error thus fails each test in
		// the table. The check is an EXPECT because googletest's ASSERT macros contain a return
		// and cannot be used in a constructor.
		FConfigCacheIni Config(TEXT("engine/config"), FString());
		TArray<FString> Errors;
		Profiles.LoadFromConfig(Config, TEXT("Engine"), &Errors);
		EXPECT_TRUE(Errors.IsEmpty());
	}

	FPhysScene Scene;
	// Maps a wall's handle to the id the scene gave its body. Readers use at(), which throws for a
	// handle that was not added instead of quietly inserting an empty id.
	std::map<uint64, FPhysBodyId> Bodies;
	FCollisionProfileRegistry Profiles;

	// Gives a wall the settings of a named profile, replacing the responses set by AddWall. The
	// function must return void for ASSERT_NE to compile. If the profile is missing, the assertion
	// leaves only this function: the test is marked failed but still runs its query on the
	// unchanged wall.
	void ApplyProfile(uint64 Handle, const TCHAR* ProfileName)
	{
		const FCollisionResponseTemplate* Template = Profiles.FindProfile(FName(ProfileName));
		ASSERT_NE(Template, nullptr) << ProfileName;
		EXPECT_TRUE(Scene.ApplyCollisionTemplate(Bodies.at(Handle), *Template));
	}

private:
	// Adds a box centred on the X axis. The box is given by half extents, so 10 in X makes it 20
	// thick and puts the near face at X - 10: wall 3 at 300 is met at 290, and 290 / 500 = 0.58.
	// Only the Visibility response varies; the other channels keep the container's default.
	void AddWall(uint64 Handle, float X, ECollisionChannel ObjectType, ECollisionResponse VisibilityResponse)
	{
		const FPhysBodyDesc Desc = MakeBodyDesc(Handle, FVector(X, 0.0f, 0.0f), FCollisionShape::MakeBox(FVector(10.0f, 50.0f, 50.0f)),
			ObjectType, ResponsesWith(ECC_Visibility, VisibilityResponse));
		Bodies[Handle] = AddBodyOrFail(Scene, Desc);
	}
};

// One row of the table. The defaults describe an unrotated line along the whole corridor on
// Visibility that finds nothing, so a row names only what differs. Rows use designated
// initializers, which must follow the order of declaration, so moving a field here means
// reordering the rows that set it.
struct FQueryCase
{
	// Also becomes part of the googletest test name, so it must be unique in the table and hold
	// only letters, digits and underscores.
	const char* Name;
	EQueryKind Kind;
	FVector Start = FVector::ZeroVector;
	// With Start at the origin the length is 500, so a time is simply the X of the contact divided
	// by 500. Rows that move Start or End have to work out their times with the new length.
	FVector End = FVector(500.0f, 0.0f, 0.0f);
	FCollisionShape Shape = FCollisionShape::LineShape;
	FQuat Rotation = FQuat::Identity;
	ECollisionChannel Channel = ECC_Visibility;
	// Read only by the Objects kinds. The default selects no object type, which the
	// ObjectTypeEmptyMaskFindsNothing row relies on. In the rows that pass a list,
	// ObjectTypeQuery1 stands for WorldStatic and ObjectTypeQuery3 for Pawn.
	FCollisionObjectQueryParams Objects = FCollisionObjectQueryParams();
	// The query's own response per object type, combined with the wall's response to the channel.
	// Read only by the channel kinds.
	FCollisionResponseParams Response = FCollisionResponseParams::DefaultResponseParam;
	// Adjusts the fresh query parameters just before the query, for instance to ignore an owner or
	// a handle.
	std::function<void(FPhysQueryParams&)> EditParams = nullptr;
	// Changes the corridor before the query, through a non-const reference to the scene.
	std::function<void(FCorridor&)> Setup = nullptr;
	// The query's return value, which means that something blocked, not that something was found.
	// LineMultiOverlapsOnlyIsNoResult lists two overlap hits and still expects false.
	bool bExpectedResult = false;
	std::vector<FExpectedHit> Expected = {};
};

// Makes googletest print the case name in failures instead of a dump of the object's bytes. It is
// found by argument-dependent lookup, so it must stay in the namespace of FQueryCase.
void PrintTo(const FQueryCase& Case, std::ostream* Os) { *Os << Case.Name; }

// Touches a wall 20 before its centre gets there: wall 3 at (290 - 20) / 500 = 0.54. In
// SweepPassingBeside it travels at Y = 75 and reaches down to 55, which clears the walls' side at
// 50. These shapes are defined above QueryCases because namespace-scope objects in one source file
// are initialized in order of definition.
const FCollisionShape Sphere20 = FCollisionShape::MakeSphere(20.0f);
// A cube with half extents of 20. Turned 45 degrees about the up axis it leads with an edge, 20 *
// sqrt(2) or about 28.28 ahead of its centre, so wall 3 is met at about 261.72 / 500 = 0.523.
const FCollisionShape Box20 = FCollisionShape::MakeBox(FVector(20.0f));
// Radius 20 and half height 60, the caps included. Upright it leads by its radius, as the sphere
// does. Laid along X it leads by 60 and meets wall 3 at (290 - 60) / 500 = 0.46.
const FCollisionShape Capsule20x60 = FCollisionShape::MakeCapsule(20.0f, 60.0f);

// Changes the response for a single object type and leaves the others at their default. That
// default does not weaken the walls: in ResponseParamsIgnoreDynamic the WorldStatic wall 3 still
// blocks.
FCollisionResponseParams ResponseToObjectType(ECollisionChannel ObjectType, ECollisionResponse Response)
{
	FCollisionResponseParams Params;
	Params.CollisionResponse.SetResponse(ObjectType, Response);
	return Params;
}

// Expected entries read handle, blocking, start penetrating, time. A channel query lists overlaps
// up to and including the first block, while an object query goes on to the end. Times use the
// near face less the shape's reach, over the query length: the upright capsule meets wall 5 at
// (240 - 20) / 500 = 0.44, and a line from X = 100 meets wall 2 at (190 - 100) / 400. A query that
// starts inside a wall reports it at time 0, and if that wall blocks, a channel query ends there.
// The sphere resting at X = 85 reaches 105 and so overlaps wall 1.
const std::vector<FQueryCase> QueryCases = {
	// Channels, single and multi.
	{.Name = "LineMultiOverlapsThenFirstBlock", .Kind = EQueryKind::LineMulti, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, true, false, 0.58f}}},
	{.Name = "LineSingleFirstBlockOnly", .Kind = EQueryKind::LineSingle, .bExpectedResult = true, .Expected = {{3, true, false, 0.58f}}},
	{.Name = "LineMultiOtherChannelBlocksAtFirstWall", .Kind = EQueryKind::LineMulti, .Channel = ECC_Camera, .bExpectedResult = true,
		.Expected = {{1, true, false, 0.18f}}},
	{.Name = "LineMultiOverlapsOnlyIsNoResult", .Kind = EQueryKind::LineMulti, .End = FVector(280.0f, 0.0f, 0.0f),
		.Expected = {{1, false, false, 90.0f / 280.0f}, {2, false, false, 190.0f / 280.0f}}},
	{.Name = "LineSingleOverlapsOnlyFindsNothing", .Kind = EQueryKind::LineSingle, .End = FVector(280.0f, 0.0f, 0.0f)},
	{.Name = "InvalidChannelFindsNothing", .Kind = EQueryKind::LineMulti, .Channel = ECC_MAX},

	// Ignored owners and bodies.
	{.Name = "IgnoredOwnerIsPassedThrough", .Kind = EQueryKind::LineMulti,
		.EditParams = [](FPhysQueryParams& Params) { Params.AddIgnoredOwner(103); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {4, true, false, 0.78f}}},
	{.Name = "IgnoredHandleIsPassedThrough", .Kind = EQueryKind::LineMulti,
		.EditParams = [](FPhysQueryParams& Params) { Params.AddIgnoredHandle(3); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {4, true, false, 0.78f}}},
	{.Name = "IgnoredOwnerAndHandleLeaveNoBlock", .Kind = EQueryKind::SweepSingle, .Shape = Sphere20,
		.EditParams = [](FPhysQueryParams& Params) { Params.AddIgnoredOwner(103); Params.AddIgnoredHandle(4); }},

	// Object types: every hit blocks and none ends the list.
	{.Name = "ObjectTypeWorldStatic", .Kind = EQueryKind::LineObjects, .Objects = FCollisionObjectQueryParams(ECC_WorldStatic),
		.bExpectedResult = true, .Expected = {{3, true, false, 0.58f}, {4, true, false, 0.78f}}},
	{.Name = "ObjectTypeAllObjects", .Kind = EQueryKind::LineObjects, .Objects = FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
		.bExpectedResult = true,
		.Expected = {{1, true, false, 0.18f}, {2, true, false, 0.38f}, {5, true, false, 0.48f}, {3, true, false, 0.58f}, {4, true, false, 0.78f}}},
	{.Name = "ObjectTypeFromList", .Kind = EQueryKind::LineObjects,
		.Objects = FCollisionObjectQueryParams(TArray<TEnumAsByte<EObjectTypeQuery>>{ObjectTypeQuery3}), .bExpectedResult = true,
		.Expected = {{5, true, false, 0.48f}}},
	{.Name = "ObjectTypeEmptyMaskFindsNothing", .Kind = EQueryKind::LineObjects},
	{.Name = "ObjectTypeSweep", .Kind = EQueryKind::SweepObjects, .Shape = Capsule20x60,
		.Objects = FCollisionObjectQueryParams(TArray<EObjectTypeQuery>{ObjectTypeQuery1, ObjectTypeQuery3}), .bExpectedResult = true,
		.Expected = {{5, true, false, 0.44f}, {3, true, false, 0.54f}, {4, true, false, 0.74f}}},
	{.Name = "ObjectTypeIgnoresResponses", .Kind = EQueryKind::LineObjects, .Objects = FCollisionObjectQueryParams(ECC_WorldStatic),
		.Setup = [](FCorridor& C) { C.Scene.SetResponses(C.Bodies.at(3), FCollisionResponseContainer(ECR_Ignore)); },
		.bExpectedResult = true, .Expected = {{3, true, false, 0.58f}, {4, true, false, 0.78f}}},

	// The query's own response to object types: the weaker response wins.
	{.Name = "ResponseParamsTurnStaticIntoOverlap", .Kind = EQueryKind::LineMulti, .Response = ResponseToObjectType(ECC_WorldStatic, ECR_Overlap),
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, false, false, 0.58f}, {4, false, false, 0.78f}}},
	{.Name = "ResponseParamsIgnoreDynamic", .Kind = EQueryKind::LineMulti, .Response = ResponseToObjectType(ECC_WorldDynamic, ECR_Ignore),
		.bExpectedResult = true, .Expected = {{3, true, false, 0.58f}}},
	{.Name = "ResponseParamsCannotStrengthenAnIgnore", .Kind = EQueryKind::LineMulti, .Response = FCollisionResponseParams(ECR_Overlap),
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, false, false, 0.58f}, {4, false, false, 0.78f}}},

	// Collision enabled and changed settings take effect on the next query.
	{.Name = "NoCollisionBodyDropsOut", .Kind = EQueryKind::LineMulti,
		.Setup = [](FCorridor& C) { C.Scene.SetCollisionEnabled(C.Bodies.at(3), ECollisionEnabled::NoCollision); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {4, true, false, 0.78f}}},
	{.Name = "PhysicsOnlyBodyDropsOut", .Kind = EQueryKind::LineMulti,
		.Setup = [](FCorridor& C) { C.Scene.SetCollisionEnabled(C.Bodies.at(3), ECollisionEnabled::PhysicsOnly); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {4, true, false, 0.78f}}},
	{.Name = "QueryOnlyBodyStays", .Kind = EQueryKind::LineMulti,
		.Setup = [](FCorridor& C) { C.Scene.SetCollisionEnabled(C.Bodies.at(3), ECollisionEnabled::QueryOnly); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, true, false, 0.58f}}},
	{.Name = "NoCollisionBodyDropsOutOfObjectQueries", .Kind = EQueryKind::LineObjects, .Objects = FCollisionObjectQueryParams(ECC_WorldStatic),
		.Setup = [](FCorridor& C) { C.Scene.SetCollisionEnabled(C.Bodies.at(3), ECollisionEnabled::NoCollision); }, .bExpectedResult = true,
		.Expected = {{4, true, false, 0.78f}}},
	{.Name = "ChangedResponseToChannel", .Kind = EQueryKind::LineMulti,
		.Setup = [](FCorridor& C) { C.Scene.SetResponseToChannel(C.Bodies.at(3), ECC_Visibility, ECR_Overlap); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, false, false, 0.58f}, {4, true, false, 0.78f}}},
	{.Name = "ChangedObjectType", .Kind = EQueryKind::LineObjects, .Objects = FCollisionObjectQueryParams(ECC_Pawn),
		.Setup = [](FCorridor& C) { C.Scene.SetObjectType(C.Bodies.at(4), ECC_Pawn); }, .bExpectedResult = true,
		.Expected = {{5, true, false, 0.48f}, {4, true, false, 0.78f}}},
	{.Name = "ProfileOverlapAll", .Kind = EQueryKind::LineMulti, .Setup = [](FCorridor& C) { C.ApplyProfile(3, TEXT("OverlapAll")); },
		.bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, false, false, 0.58f}, {4, true, false, 0.78f}}},
	{.Name = "ProfileNoCollision", .Kind = EQueryKind::LineMulti, .Setup = [](FCorridor& C) { C.ApplyProfile(3, TEXT("NoCollision")); },
		.bExpectedResult = true, .Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {4, true, false, 0.78f}}},
	{.Name = "ProfilePawnIgnoresVisibility", .Kind = EQueryKind::LineMulti, .Setup = [](FCorridor& C) { C.ApplyProfile(3, TEXT("Pawn")); },
		.bExpectedResult = true, .Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {4, true, false, 0.78f}}},
	{.Name = "ProfileBlockAllOnAnOverlapWall", .Kind = EQueryKind::LineMulti, .Setup = [](FCorridor& C) { C.ApplyProfile(2, TEXT("BlockAll")); },
		.bExpectedResult = true, .Expected = {{1, false, false, 0.18f}, {2, true, false, 0.38f}}},
	{.Name = "ProfileTriggerOverlapsCamera", .Kind = EQueryKind::LineMulti, .Channel = ECC_Camera,
		.Setup = [](FCorridor& C) { C.ApplyProfile(1, TEXT("Trigger")); }, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, true, false, 0.38f}}},

	// Initial overlaps and zero-length queries.
	{.Name = "LineStartingInsideABlock", .Kind = EQueryKind::LineMulti, .Start = FVector(300.0f, 0.0f, 0.0f), .bExpectedResult = true,
		.Expected = {{3, true, true, 0.0f}}},
	{.Name = "LineStartingInsideAnOverlap", .Kind = EQueryKind::LineMulti, .Start = FVector(100.0f, 0.0f, 0.0f), .bExpectedResult = true,
		.Expected = {{1, false, true, 0.0f}, {2, false, false, 90.0f / 400.0f}, {3, true, false, 190.0f / 400.0f}}},
	{.Name = "LineSingleStartingInsideABlock", .Kind = EQueryKind::LineSingle, .Start = FVector(300.0f, 0.0f, 0.0f), .bExpectedResult = true,
		.Expected = {{3, true, true, 0.0f}}},
	{.Name = "ZeroLengthLineInsideABlock", .Kind = EQueryKind::LineMulti, .Start = FVector(300.0f, 0.0f, 0.0f),
		.End = FVector(300.0f, 0.0f, 0.0f), .bExpectedResult = true, .Expected = {{3, true, true, 0.0f}}},
	{.Name = "ZeroLengthLineInEmptySpace", .Kind = EQueryKind::LineMulti, .Start = FVector(50.0f, 0.0f, 0.0f), .End = FVector(50.0f, 0.0f, 0.0f)},
	{.Name = "ZeroLengthSweepOverlapping", .Kind = EQueryKind::SweepMulti, .Start = FVector(85.0f, 0.0f, 0.0f),
		.End = FVector(85.0f, 0.0f, 0.0f), .Shape = Sphere20, .Expected = {{1, false, true, 0.0f}}},
	{.Name = "ZeroLengthObjectSweepOverlapping", .Kind = EQueryKind::SweepObjects, .Start = FVector(295.0f, 0.0f, 0.0f),
		.End = FVector(295.0f, 0.0f, 0.0f), .Shape = Box20, .Objects = FCollisionObjectQueryParams(ECC_WorldStatic), .bExpectedResult = true,
		.Expected = {{3, true, true, 0.0f}}},
	{.Name = "SweepStartingInsideABlock", .Kind = EQueryKind::SweepMulti, .Start = FVector(295.0f, 0.0f, 0.0f), .Shape = Box20,
		.bExpectedResult = true, .Expected = {{3, true, true, 0.0f}}},

	// Shapes.
	{.Name = "SphereSweep", .Kind = EQueryKind::SweepMulti, .Shape = Sphere20, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.14f}, {2, false, false, 0.34f}, {3, true, false, 0.54f}}},
	{.Name = "BoxSweep", .Kind = EQueryKind::SweepMulti, .Shape = Box20, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.14f}, {2, false, false, 0.34f}, {3, true, false, 0.54f}}},
	{.Name = "CapsuleSweep", .Kind = EQueryKind::SweepMulti, .Shape = Capsule20x60, .bExpectedResult = true,
		.Expected = {{1, false, false, 0.14f}, {2, false, false, 0.34f}, {3, true, false, 0.54f}}},
	{.Name = "RotatedBoxSweepLeadsWithItsEdge", .Kind = EQueryKind::SweepSingle, .Shape = Box20,
		.Rotation = FQuat(FVector::UpVector, PI / 4.0f), .bExpectedResult = true, .Expected = {{3, true, false, (290.0f - 20.0f * FMath::Sqrt(2.0f)) / 500.0f}}},
	{.Name = "LyingCapsuleLeadsWithItsTip", .Kind = EQueryKind::SweepSingle, .Shape = Capsule20x60,
		.Rotation = FQuat(FVector::RightVector, PI / 2.0f), .bExpectedResult = true, .Expected = {{3, true, false, 0.46f}}},
	{.Name = "SweepPassingBeside", .Kind = EQueryKind::SweepMulti, .Start = FVector(0.0f, 75.0f, 0.0f), .End = FVector(500.0f, 75.0f, 0.0f),
		.Shape = Sphere20},
	{.Name = "NearlyZeroSphereSweepsAsALine", .Kind = EQueryKind::SweepMulti, .Shape = FCollisionShape::MakeSphere(0.0f), .bExpectedResult = true,
		.Expected = {{1, false, false, 0.18f}, {2, false, false, 0.38f}, {3, true, false, 0.58f}}},
	{.Name = "NegativeShapeFindsNothing", .Kind = EQueryKind::SweepMulti, .Shape = FCollisionShape::MakeSphere(-5.0f)},
};

// Holds no state of its own; the class only ties the case type to the test, and the corridor is
// built in the test body.
class PhysSceneQueryTable : public ::testing::TestWithParam<FQueryCase>
{
};

// Builds a corridor, lets the case change it, runs the one query its Kind selects, then compares
// the return value and each hit. Single queries are turned into a list of zero or one hit, so one
// comparison serves all kinds.
TEST_P(PhysSceneQueryTable, FindsTheExpectedHits)
{
	const FQueryCase& Case = GetParam();
	FCorridor Corridor;
	// Most rows leave the callback empty, and calling an empty std::function throws, hence the
	// test here and on EditParams.
	if (Case.Setup)
	{
		// No scene update runs between this change and the query, so the rows with a Setup also
		// check that changes count at once.
		Case.Setup(Corridor);
	}
	FPhysQueryParams Params;
	if (Case.EditParams)
	{
		Case.EditParams(Params);
	}

	// From here on the scene is reached through a const reference, so a query that needed to
	// modify it would not compile.
	const FPhysScene& Scene = Corridor.Scene;
	TArray<FPhysHit> Hits;
	bool bResult = false;
	switch (Case.Kind)
	{
	case EQueryKind::LineSingle:
	case EQueryKind::SweepSingle:
	{
		FPhysHit Hit;
		bResult = Case.Kind == EQueryKind::LineSingle
			? Scene.LineTraceSingleByChannel(Hit, Case.Start, Case.End, Case.Channel, Params, Case.Response)
			: Scene.SweepSingleByChannel(Hit, Case.Start, Case.End, Case.Rotation, Case.Channel, Case.Shape, Params, Case.Response);
		// For a single query the return value and the hit's own flag must agree. On a miss this
		// also checks that the hit is left as non-blocking.
		EXPECT_EQ(bResult, Hit.bBlockingHit);
		// A miss leaves Hits empty, to match a row without expected hits.
		if (bResult)
		{
			Hits.Add(Hit);
		}
		break;
	}
	// The multi calls may fill Hits and still return false, so the list is compared whatever the
	// result.
	case EQueryKind::LineMulti:
		bResult = Scene.LineTraceMultiByChannel(Hits, Case.Start, Case.End, Case.Channel, Params, Case.Response);
		break;
	case EQueryKind::SweepMulti:
		bResult = Scene.SweepMultiByChannel(Hits, Case.Start, Case.End, Case.Rotation, Case.Channel, Case.Shape, Params, Case.Response);
		break;
	// Object queries take neither a channel nor responses, so a wall set to ignore everything is
	// still found, as in ObjectTypeIgnoresResponses.
	case EQueryKind::LineObjects:
		bResult = Scene.LineTraceMultiByObjectType(Hits, Case.Start, Case.End, Case.Objects, Params);
		break;
	case EQueryKind::SweepObjects:
		bResult = Scene.SweepMultiByObjectType(Hits, Case.Start, Case.End, Case.Rotation, Case.Objects, Case.Shape, Params);
		break;
	}

	EXPECT_EQ(bResult, Case.bExpectedResult);
	// Has to be an ASSERT: the loop below indexes Expected by the position in Hits, and with more
	// hits than expected it would read past the end.
	ASSERT_EQ(Hits.Num(), static_cast<int32>(Case.Expected.size()));
	for (int32 Index = 0; Index < Hits.Num(); ++Index)
	{
		const FPhysHit& Hit = Hits[Index];
		const FExpectedHit& Expected = Case.Expected[Index];
		// Adds the hit's index to each failure message from this pass of the loop, since the
		// checks themselves do not show it.
		SCOPED_TRACE(::testing::Message() << "hit " << Index);
		EXPECT_EQ(Hit.UserHandle, Expected.Handle);
		// Matches the owner id that MakeBodyDesc derives, 103 for wall 3, which is also the id the
		// ignored-owner rows use.
		EXPECT_EQ(Hit.OwnerId, Expected.Handle + 100);
		EXPECT_EQ(Hit.Body, Corridor.Bodies.at(Expected.Handle));
		EXPECT_EQ(Hit.bBlockingHit, Expected.bBlocking);
		EXPECT_EQ(Hit.bStartPenetrating, Expected.bStartPenetrating);
		EXPECT_NEAR(Hit.Time, Expected.Time, 1e-3f);
		// Distance is checked against time multiplied by the query length: 0.58 * 500 = 290, and 0
		// for a zero-length query. On a length of 500 this tolerance equals 0.0002 in time,
		// tighter than the check on Time itself.
		EXPECT_NEAR(Hit.Distance, Expected.Time * FVector::Dist(Case.Start, Case.End), 0.1f);
	}
}

// Registers one test per row and names it after the row rather than by index, so a single row can
// be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, PhysSceneQueryTable, ::testing::ValuesIn(QueryCases),
	[](const ::testing::TestParamInfo<FQueryCase>& Info) { return std::string(Info.param.Name); });
}
