// Adding, changing, moving and removing bodies; refused input; the broadphase kept in step.
#include "PhysTestUtil.h"

#include <algorithm>
#include <limits>
#include <random>

namespace
{
// The box is given by half extents, so its near face lies 10 before its centre: a wall at X = 300
// is hit at 290. The expected positions below follow from this.
const FCollisionShape Wall = FCollisionShape::MakeBox(FVector(10.0f, 50.0f, 50.0f));
const FVector TraceEnd(500.0f, 0.0f, 0.0f);

// Traces from the origin along X and asks for a blocking hit within 0.01 of X. False means either
// no hit or a hit elsewhere, so tests that need to know that nothing was hit call the trace
// themselves.
bool HitsAt(const FPhysScene& Scene, float X)
{
	FPhysHit Hit;
	return Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility) && FMath::Abs(Hit.Location.X - X) < 1e-2f;
}

// Each case takes a description that would be accepted and spoils one thing, so the refusal can
// come from that alone. A refused body must give an invalid id and an error text, and leave the
// scene empty.
TEST(PhysSceneBody, RefusesBadBodies)
{
	struct FCase
	{
		const char* Name;
		// The lambdas capture nothing, which is what lets them convert to a plain function
		// pointer.
		void (*Edit)(FPhysBodyDesc&);
	};
	// The last case writes into EnumArray directly, because SetResponse refuses a value out of
	// range and the bad response would never reach the scene.
	const FCase Cases[] = {
		{"NoShapes", [](FPhysBodyDesc& D) { D.Shapes.Reset(); }},
		{"LineShape", [](FPhysBodyDesc& D) { D.Shapes[0].Shape = FCollisionShape::LineShape; }},
		{"NegativeBox", [](FPhysBodyDesc& D) { D.Shapes[0].Shape = FCollisionShape::MakeBox(FVector(10.0f, -1.0f, 10.0f)); }},
		{"ZeroSphere", [](FPhysBodyDesc& D) { D.Shapes[0].Shape = FCollisionShape::MakeSphere(0.0f); }},
		{"CapsuleWithoutRadius", [](FPhysBodyDesc& D) { D.Shapes[0].Shape = FCollisionShape::MakeCapsule(0.0f, 50.0f); }},
		{"NaNLocation", [](FPhysBodyDesc& D) { D.Transform.SetLocation(FVector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f)); }},
		{"ZeroRotation", [](FPhysBodyDesc& D) { D.Transform.SetRotation(FQuat(0.0f, 0.0f, 0.0f, 0.0f)); }},
		{"NaNShapeOffset", [](FPhysBodyDesc& D) { D.Shapes[0].LocalTransform.SetLocation(FVector(0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f)); }},
		{"NoChannel", [](FPhysBodyDesc& D) { D.ObjectType = ECC_MAX; }},
		{"ResponseOutOfRange", [](FPhysBodyDesc& D) { D.Responses.EnumArray[3] = 7; }},
	};
	FPhysScene Scene;
	for (const FCase& Case : Cases)
	{
		FPhysBodyDesc Desc = MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall);
		Case.Edit(Desc);
		FString Error;
		EXPECT_FALSE(Scene.AddBody(Desc, &Error).IsValid()) << Case.Name;
		EXPECT_FALSE(Error.IsEmpty()) << Case.Name;
	}
	EXPECT_EQ(Scene.GetNumBodies(), 0);
	// 290 is where the wall would be hit, had one of the refused bodies reached the queries.
	EXPECT_FALSE(HitsAt(Scene, 290.0f));
}

// A box may have no thickness along an axis, unlike a sphere or capsule without radius. With a
// half extent of 0 its face lies at the centre, X = 300.
TEST(PhysSceneBody, FlatBoxIsAValidBody)
{
	FPhysScene Scene;
	AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), FCollisionShape::MakeBox(FVector(0.0f, 50.0f, 50.0f))));
	EXPECT_TRUE(HitsAt(Scene, 300.0f));
}

// UpdateTransform must change both the stored transform and the place where queries look. Moved to
// X = 100, the wall is hit at 100 - 10 = 90.
TEST(PhysSceneBody, MovedBodyIsFoundWhereItIsNow)
{
	FPhysScene Scene;
	const FPhysBodyId Id = AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall));
	ASSERT_TRUE(HitsAt(Scene, 290.0f));

	ASSERT_TRUE(Scene.UpdateTransform(Id, FTransform(FVector(100.0f, 0.0f, 0.0f))));
	EXPECT_TRUE(HitsAt(Scene, 90.0f));
	EXPECT_EQ(Scene.FindBody(Id)->Transform.GetLocation(), FVector(100.0f, 0.0f, 0.0f));

	// Out of the trace's way.
	ASSERT_TRUE(Scene.UpdateTransform(Id, FTransform(FVector(100.0f, 1000.0f, 0.0f))));
	FPhysHit Hit;
	// At Y = 1000 the wall spans 950 to 1050, while the trace runs at Y = 0.
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility));

	// A transform that is not finite is refused and the body stays.
	EXPECT_FALSE(Scene.UpdateTransform(Id, FTransform(FVector(std::numeric_limits<float>::infinity(), 0.0f, 0.0f))));
	EXPECT_EQ(Scene.FindBody(Id)->Transform.GetLocation(), FVector(100.0f, 1000.0f, 0.0f));
}

// An id joins a slot index with a serial, so an id kept after the removal cannot reach the body
// that later takes the slot.
TEST(PhysSceneBody, RemovedBodyIsGoneAndItsIdStaysInvalid)
{
	FPhysScene Scene;
	const FPhysBodyId Old = AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall));
	ASSERT_TRUE(Scene.RemoveBody(Old));
	EXPECT_FALSE(Scene.IsValidBody(Old));
	EXPECT_FALSE(HitsAt(Scene, 290.0f));
	// Removing twice is allowed and answers false.
	EXPECT_FALSE(Scene.RemoveBody(Old));

	// The slot is reused under a new serial; the old id names nothing.
	const FPhysBodyId New = AddBodyOrFail(Scene, MakeBodyDesc(2, FVector(200.0f, 0.0f, 0.0f), Wall));
	// Equal indices with unequal ids: code that compares Index alone would take the new body for
	// the old one.
	EXPECT_EQ(New.Index, Old.Index);
	EXPECT_NE(New, Old);
	EXPECT_FALSE(Scene.IsValidBody(Old));
	EXPECT_EQ(Scene.FindBody(Old), nullptr);
	// These calls must fail without touching the new body in the same slot. Had one of them
	// reached it, the trace below would no longer find it at 200 - 10 = 190.
	EXPECT_FALSE(Scene.UpdateTransform(Old, FTransform()));
	EXPECT_FALSE(Scene.SetCollisionEnabled(Old, ECollisionEnabled::NoCollision));
	EXPECT_FALSE(Scene.SetResponseToChannel(Old, ECC_Visibility, ECR_Ignore));
	EXPECT_TRUE(HitsAt(Scene, 190.0f));
	EXPECT_EQ(Scene.GetNumBodies(), 1);
}

TEST(PhysSceneBody, SetShapesReplacesTheShapesOrRefusesAndKeepsThem)
{
	FPhysScene Scene;
	const FPhysBodyId Id = AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall));

	TArray<FPhysShapeElem> Shapes;
	Shapes.Add(FPhysShapeElem{FCollisionShape::MakeSphere(40.0f), FTransform()});
	ASSERT_TRUE(Scene.SetShapes(Id, Shapes));
	// The sphere replaces the wall, so the hit moves from 290 to 300 - 40 = 260.
	EXPECT_TRUE(HitsAt(Scene, 260.0f));

	Shapes[0].Shape = FCollisionShape::MakeSphere(-1.0f);
	FString Error;
	EXPECT_FALSE(Scene.SetShapes(Id, Shapes, &Error));
	EXPECT_FALSE(Error.IsEmpty());
	// The refused shapes changed nothing; the sphere from the first call is still hit.
	EXPECT_TRUE(HitsAt(Scene, 260.0f));
}

TEST(PhysSceneBody, SettersRefuseValuesOutOfRange)
{
	FPhysScene Scene;
	const FPhysBodyId Id = AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall));
	EXPECT_FALSE(Scene.SetObjectType(Id, ECC_MAX));
	EXPECT_FALSE(Scene.SetResponseToChannel(Id, ECC_MAX, ECR_Ignore));
	EXPECT_FALSE(Scene.SetResponseToChannel(Id, ECC_Visibility, ECR_MAX));
	FCollisionResponseContainer Broken;
	// Written straight into the array, since SetResponse would refuse the value.
	Broken.EnumArray[0] = 3;
	EXPECT_FALSE(Scene.SetResponses(Id, Broken));
	// The earlier refused calls must not have altered a channel either.
	EXPECT_EQ(Scene.FindBody(Id)->Responses, FCollisionResponseContainer());
	EXPECT_TRUE(HitsAt(Scene, 290.0f));
}

// The wall stands where a usable trace would hit it, so a false answer comes from the input and
// not from an empty scene.
TEST(PhysSceneBody, QueriesWithUnusableInputFindNothing)
{
	FPhysScene Scene;
	AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall));
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	FPhysHit Hit;
	TArray<FPhysHit> Hits;
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector(NaN, 0.0f, 0.0f), TraceEnd, ECC_Visibility));
	EXPECT_FALSE(Scene.LineTraceMultiByChannel(Hits, FVector::ZeroVector, FVector(NaN, 0.0f, 0.0f), ECC_Visibility));
	EXPECT_TRUE(Hits.IsEmpty());
	EXPECT_FALSE(Scene.SweepSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, FQuat(NaN, 0.0f, 0.0f, 1.0f), ECC_Visibility,
		FCollisionShape::MakeSphere(10.0f)));
	// A rotation of all zeros has no direction and cannot be normalised, unlike (0, 0, 0, 3)
	// below, which becomes the identity.
	EXPECT_FALSE(Scene.SweepMultiByObjectType(Hits, FVector::ZeroVector, TraceEnd, FQuat(0.0f, 0.0f, 0.0f, 0.0f),
		FCollisionObjectQueryParams(ECC_WorldStatic), FCollisionShape::MakeSphere(10.0f)));
	EXPECT_FALSE(Scene.SweepMultiByChannel(Hits, FVector::ZeroVector, TraceEnd, FQuat::Identity, ECC_Visibility,
		FCollisionShape::MakeBox(FVector(NaN))));
	// An unnormalised rotation is normalised rather than refused.
	EXPECT_TRUE(Scene.SweepSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, FQuat(0.0f, 0.0f, 0.0f, 3.0f), ECC_Visibility,
		FCollisionShape::MakeSphere(10.0f)));
}

// Zero means that no owner or handle was set. If it could be ignored, one such entry would hide
// every body that has none.
TEST(PhysSceneBody, ZeroOwnerAndHandleAreNeverIgnored)
{
	FPhysScene Scene;
	FPhysBodyDesc Desc = MakeBodyDesc(0, FVector(300.0f, 0.0f, 0.0f), Wall);
	Desc.OwnerId = 0;
	AddBodyOrFail(Scene, Desc);
	FPhysQueryParams Params;
	Params.AddIgnoredOwner(0);
	Params.AddIgnoredHandle(0);
	FPhysHit Hit;
	EXPECT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility, Params));
}

// Random boxes moved and removed at random, checked against a slab test of every box.
TEST(PhysSceneBody, BroadphaseStaysInStepWithChanges)
{
	// The test's own record of a body, kept in step by hand with each change to the scene. The
	// body's handle is its index in Boxes plus 1, which keeps 0 out of use.
	struct FBox
	{
		FPhysBodyId Id;
		FVector Centre;
		FVector HalfExtent;
		bool bAlive = true;
	};
	// The fixed seed brings a failing ray back on the next run. The order in which a constructor's
	// arguments are evaluated is up to the compiler, so another one may lay out other boxes; the
	// test still holds, because it compares against its own record.
	std::mt19937 Random(1234);
	std::uniform_real_distribution<float> Coord(-1000.0f, 1000.0f);
	std::uniform_real_distribution<float> Size(5.0f, 60.0f);
	FPhysScene Scene;
	std::vector<FBox> Boxes;
	for (int32 Index = 0; Index < 400; ++Index)
	{
		FBox Box{FPhysBodyId(), FVector(Coord(Random), Coord(Random), Coord(Random)), FVector(Size(Random), Size(Random), Size(Random))};
		Box.Id = AddBodyOrFail(Scene, MakeBodyDesc(static_cast<uint64>(Index + 1), Box.Centre, FCollisionShape::MakeBox(Box.HalfExtent)));
		Boxes.push_back(Box);
	}
	for (int32 Index = 0; Index < 400; Index += 3)
	{
		Boxes[Index].Centre = FVector(Coord(Random), Coord(Random), Coord(Random));
		ASSERT_TRUE(Scene.UpdateTransform(Boxes[Index].Id, FTransform(Boxes[Index].Centre)));
	}
	// Starts at 1 and steps by 7, so some of the removed boxes, such as 15, were moved just before
	// and others never were.
	for (int32 Index = 1; Index < 400; Index += 7)
	{
		ASSERT_TRUE(Scene.RemoveBody(Boxes[Index].Id));
		Boxes[Index].bAlive = false;
	}

	for (int32 Ray = 0; Ray < 200; ++Ray)
	{
		const FVector Start(Coord(Random), Coord(Random), Coord(Random));
		const FVector End(Coord(Random), Coord(Random), Coord(Random));
		// Entry time first and handle second, so the plain sort below orders by time and settles
		// ties by handle.
		std::vector<std::pair<float, uint64>> Expected;
		for (size_t Index = 0; Index < Boxes.size(); ++Index)
		{
			const FBox& Box = Boxes[Index];
			if (!Box.bAlive)
			{
				continue;
			}
			// Starting from 0 and 1 limits the result to the segment. A ray that starts inside a
			// box keeps an entry time of 0.
			float Enter = 0.0f;
			float Exit = 1.0f;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				const float Delta = End[Axis] - Start[Axis];
				const float Low = Box.Centre[Axis] - Box.HalfExtent[Axis];
				const float High = Box.Centre[Axis] + Box.HalfExtent[Axis];
				// Nearly parallel to this pair of faces, where the division below would blow up.
				// Outside them the ray can never enter: Exit becomes -1, and as Enter never falls
				// below 0 the final test fails.
				if (FMath::Abs(Delta) < 1e-6f)
				{
					if (Start[Axis] < Low || Start[Axis] > High)
					{
						Exit = -1.0f;
					}
					continue;
				}
				const float T0 = (Low - Start[Axis]) / Delta;
				const float T1 = (High - Start[Axis]) / Delta;
				// T0 is the later time when the ray runs down the axis, hence Min and Max. From
				// 100 to 0 with faces at 20 and 40, T0 is 0.8 and T1 is 0.6, so the ray enters at
				// 0.6.
				Enter = FMath::Max(Enter, FMath::Min(T0, T1));
				Exit = FMath::Min(Exit, FMath::Max(T0, T1));
			}
			if (Enter <= Exit)
			{
				Expected.emplace_back(Enter, static_cast<uint64>(Index + 1));
			}
		}
		std::sort(Expected.begin(), Expected.end());

		TArray<FPhysHit> Hits;
		// Asked by object type, the trace returns every box it crosses and does not end at the
		// first blocker, which is what the expected list holds.
		Scene.LineTraceMultiByObjectType(Hits, Start, End, FCollisionObjectQueryParams(ECC_WorldStatic));
		// Fatal, because the loop below indexes Expected by the number of hits.
		ASSERT_EQ(Hits.Num(), static_cast<int32>(Expected.size())) << "ray " << Ray;
		for (int32 Index = 0; Index < Hits.Num(); ++Index)
		{
			// Compared place by place, so the order of the hits is checked along with their
			// number.
			EXPECT_EQ(Hits[Index].UserHandle, Expected[Index].second) << "ray " << Ray;
			EXPECT_NEAR(Hits[Index].Time, Expected[Index].first, 1e-3f) << "ray " << Ray;
		}
	}
}
}
