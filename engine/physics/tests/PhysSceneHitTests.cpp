// What a hit reports, and how bodies with several shapes, instances, offsets and scales are hit.
#include "PhysTestUtil.h"

namespace
{
// Half extents: the near face lies 10 before the centre, and the wall reaches 50 to each side.
const FCollisionShape Wall = FCollisionShape::MakeBox(FVector(10.0f, 50.0f, 50.0f));
const FVector TraceEnd(500.0f, 0.0f, 0.0f);

TEST(PhysSceneHit, LineHitReportsItsFields)
{
	FPhysScene Scene;
	FPhysBodyDesc Desc = MakeBodyDesc(7, FVector(300.0f, 0.0f, 0.0f), Wall);
	Desc.Item = 4;
	const FPhysBodyId Id = AddBodyOrFail(Scene, Desc);

	FPhysHit Hit;
	// Runs at Y = 10 so that the hit's Y differs from the body's centre. The face at 290 on a
	// trace of 500 gives a time of 290 / 500 = 0.58.
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector(0.0f, 10.0f, 0.0f), FVector(500.0f, 10.0f, 0.0f), ECC_Visibility));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_NEAR(Hit.Time, 0.58f, 1e-4f);
	EXPECT_NEAR(Hit.Distance, 290.0f, 1e-2f);
	EXPECT_TRUE(Hit.Location.Equals(FVector(290.0f, 10.0f, 0.0f), 1e-2f));
	// A line has no size, so the query's position at the hit and the point of contact are the
	// same.
	EXPECT_TRUE(Hit.ImpactPoint.Equals(Hit.Location, 1e-2f));
	EXPECT_TRUE(Hit.Normal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-4f));
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-4f));
	EXPECT_EQ(Hit.TraceStart, FVector(0.0f, 10.0f, 0.0f));
	EXPECT_EQ(Hit.TraceEnd, FVector(500.0f, 10.0f, 0.0f));
	EXPECT_EQ(Hit.Body, Id);
	EXPECT_EQ(Hit.UserHandle, 7u);
	// MakeBodyDesc gave this body the owner 107 beside the handle 7, so a mix-up of the two fields
	// would show.
	EXPECT_EQ(Hit.OwnerId, 107u);
	EXPECT_EQ(Hit.Item, 4);
}

TEST(PhysSceneHit, NoHitLeavesAFreshHitWithTheTrace)
{
	FPhysScene Scene;
	FPhysHit Hit;
	// Dirtied on purpose: a trace that finds nothing must reset the caller's hit and not just
	// return false. Time 1 then means that the whole trace was clear.
	Hit.bBlockingHit = true;
	Hit.UserHandle = 99;
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility));
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.UserHandle, 0u);
	EXPECT_FALSE(Hit.Body.IsValid());
	EXPECT_EQ(Hit.Time, 1.0f);
	EXPECT_EQ(Hit.TraceEnd, TraceEnd);
}

TEST(PhysSceneHit, SphereSweepAgainstASphereReportsCentreContactAndNormal)
{
	FPhysScene Scene;
	// Set 30 off the sweep's line, so that the contact lies aside from it and the normal is not
	// simply -X.
	const FVector BodyCentre(300.0f, 30.0f, 0.0f);
	AddBodyOrFail(Scene, MakeBodyDesc(1, BodyCentre, FCollisionShape::MakeSphere(50.0f)));

	FPhysHit Hit;
	ASSERT_TRUE(Scene.SweepSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(20.0f)));
	// The centres are 70 apart at the contact.
	const FVector ExpectedLocation(300.0f - FMath::Sqrt(70.0f * 70.0f - 30.0f * 30.0f), 0.0f, 0.0f);
	// Points from the body to the sweeping sphere. The location is at X = 300 - sqrt(4900 - 900),
	// about 236.75, which gives a normal of about (-0.90, -0.43, 0).
	const FVector ExpectedNormal = (ExpectedLocation - BodyCentre).GetSafeNormal();
	EXPECT_TRUE(Hit.Location.Equals(ExpectedLocation, 0.05f)) << *Hit.Location.ToString();
	// Location is the centre of the sweeping sphere, 70 from the body's centre; the impact point
	// lies on the body's surface, 50 from it.
	EXPECT_TRUE(Hit.ImpactPoint.Equals(BodyCentre + ExpectedNormal * 50.0f, 0.05f)) << *Hit.ImpactPoint.ToString();
	EXPECT_TRUE(Hit.Normal.Equals(ExpectedNormal, 1e-3f)) << *Hit.Normal.ToString();
	EXPECT_TRUE(Hit.ImpactNormal.Equals(ExpectedNormal, 1e-3f)) << *Hit.ImpactNormal.ToString();
}

TEST(PhysSceneHit, InitialOverlapReportsDepthAndWayOut)
{
	FPhysScene Scene;
	AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(100.0f, 0.0f, 0.0f), Wall));

	TArray<FPhysHit> Hits;
	// The wall's face is at 90 and the sphere of radius 20 reaches from 85 to 105, so it is 105 -
	// 90 = 15 deep. The shortest way out is back along -X, which is the normal reported.
	const FVector Start(85.0f, 0.0f, 0.0f);
	EXPECT_TRUE(Scene.SweepMultiByChannel(Hits, Start, TraceEnd, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(20.0f)));
	ASSERT_EQ(Hits.Num(), 1);
	const FPhysHit& Hit = Hits[0];
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.0f);
	EXPECT_EQ(Hit.Distance, 0.0f);
	// The hit keeps the start and does not move the sphere out; a caller has to apply the normal
	// and depth itself.
	EXPECT_EQ(Hit.Location, Start);
	EXPECT_NEAR(Hit.PenetrationDepth, 15.0f, 1e-2f);
	EXPECT_TRUE(Hit.Normal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-4f));
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-4f));
	EXPECT_NEAR(Hit.ImpactPoint.X, 90.0f, 1e-2f);
}

TEST(PhysSceneHit, PhysicalMaterialOnlyWhenAsked)
{
	// Only its address matters, as a value to recognise in the hits.
	int32 Material = 0;
	FPhysScene Scene;
	FPhysBodyDesc WithMaterial = MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall);
	WithMaterial.PhysMaterial = &Material;
	AddBodyOrFail(Scene, WithMaterial);
	// The nearer body has no material and merely overlaps, so the trace goes on to the blocking
	// wall behind it and returns both.
	const FPhysBodyId Plain = AddBodyOrFail(Scene, MakeBodyDesc(2, FVector(100.0f, 0.0f, 0.0f), Wall, ECC_WorldStatic, ResponsesWith(ECC_Visibility, ECR_Overlap)));

	FPhysQueryParams Asking;
	Asking.bReturnPhysicalMaterial = true;
	struct FCase
	{
		const FPhysQueryParams Params;
		void* Expected;
	};
	// The first case shows that the material stays null without the flag, even for the body that
	// has one.
	const FCase Cases[] = {{FPhysQueryParams(), nullptr}, {Asking, &Material}};
	for (const FCase& Case : Cases)
	{
		TArray<FPhysHit> Hits;
		ASSERT_TRUE(Scene.LineTraceMultiByChannel(Hits, FVector::ZeroVector, TraceEnd, ECC_Visibility, Case.Params));
		ASSERT_EQ(Hits.Num(), 2);
		EXPECT_EQ(Hits[0].PhysMaterial, nullptr);
		EXPECT_EQ(Hits[1].PhysMaterial, Case.Expected);
	}

	// A material set later is reported by the next query.
	Scene.SetPhysicalMaterial(Plain, &Material);
	FPhysHit Hit;
	// Uses the Camera channel because this body only overlaps Visibility, and a single trace there
	// would pass it and report the wall at 300.
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Camera, Asking));
	EXPECT_EQ(Hit.UserHandle, 2u);
	EXPECT_EQ(Hit.PhysMaterial, &Material);
}

// The shapes stand at X = 300, 100 and 200, in that order, so the nearest is neither first nor
// last in the list. The answer must come from the smallest time, not from the order of the shapes.
TEST(PhysSceneHit, SeveralShapesOfOneBodyGiveOneHitAtTheNearest)
{
	FPhysScene Scene;
	FPhysBodyDesc Desc = MakeBodyDesc(1, FVector(200.0f, 0.0f, 0.0f), Wall, ECC_WorldStatic, ResponsesWith(ECC_Visibility, ECR_Overlap));
	Desc.Shapes.Reset();
	for (const float X : {100.0f, -100.0f, 0.0f})
	{
		Desc.Shapes.Add(FPhysShapeElem{Wall, FTransform(FVector(X, 0.0f, 0.0f))});
	}
	AddBodyOrFail(Scene, Desc);

	TArray<FPhysHit> Hits;
	Scene.LineTraceMultiByChannel(Hits, FVector::ZeroVector, TraceEnd, ECC_Visibility);
	ASSERT_EQ(Hits.Num(), 1);
	// The nearest shape is centred at 200 - 100 = 100 and has its face at 90. The sphere below
	// touches it 20 earlier, at 70.
	EXPECT_NEAR(Hits[0].Time, 90.0f / 500.0f, 1e-4f);

	Scene.SweepMultiByChannel(Hits, FVector::ZeroVector, TraceEnd, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(20.0f));
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_NEAR(Hits[0].Time, 70.0f / 500.0f, 1e-3f);

	// Starting inside the middle shape: the initial overlap wins over the later shape.
	Scene.LineTraceMultiByChannel(Hits, FVector(200.0f, 0.0f, 0.0f), TraceEnd, ECC_Visibility);
	ASSERT_EQ(Hits.Num(), 1);
	// The line starts at the centre of the middle shape; the next one would be hit only at 290.
	EXPECT_TRUE(Hits[0].bStartPenetrating);
}

// Instances are separate bodies that share a handle and differ in Item, so they give a hit each,
// unlike several shapes within one body.
TEST(PhysSceneHit, InstancesAreBodiesOfOneHandle)
{
	FPhysScene Scene;
	for (int32 Item = 0; Item < 3; ++Item)
	{
		FPhysBodyDesc Desc = MakeBodyDesc(9, FVector(100.0f + 100.0f * Item, 0.0f, 0.0f), Wall, ECC_WorldStatic, ResponsesWith(ECC_Visibility, ECR_Overlap));
		Desc.Item = Item;
		AddBodyOrFail(Scene, Desc);
	}
	// The blocker behind the instances, hit at 440. It makes the multi trace return true and is
	// the fourth hit.
	AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(450.0f, 0.0f, 0.0f), Wall));

	TArray<FPhysHit> Hits;
	EXPECT_TRUE(Scene.LineTraceMultiByChannel(Hits, FVector::ZeroVector, TraceEnd, ECC_Visibility));
	ASSERT_EQ(Hits.Num(), 4);
	for (int32 Item = 0; Item < 3; ++Item)
	{
		EXPECT_EQ(Hits[Item].UserHandle, 9u);
		EXPECT_EQ(Hits[Item].Item, Item);
	}

	FPhysQueryParams Params;
	// One entry drops all three instances, since they share the handle; the blocker alone is left.
	Params.AddIgnoredHandle(9);
	Scene.LineTraceMultiByChannel(Hits, FVector::ZeroVector, TraceEnd, ECC_Visibility, Params);
	EXPECT_EQ(HandlesOf(Hits), std::vector<uint64>{1});
}

// The offset turns with the body: local (0, 100, 0) becomes world (-100, 0, 0), which puts the
// wall's centre at X = 200. Its half extent of 50 now lies along X, so the hit is at 150.
TEST(PhysSceneHit, ShapeOffsetAndBodyRotationPlaceTheShape)
{
	FPhysScene Scene;
	FPhysBodyDesc Desc = MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall);
	Desc.Shapes[0].LocalTransform = FTransform(FVector(0.0f, 100.0f, 0.0f));
	// A quarter turn about Z takes local +Y to world -X, and the wall's 50 wide side onto X.
	Desc.Transform = FTransform(FQuat(FVector::UpVector, PI / 2.0f), FVector(300.0f, 0.0f, 0.0f));
	AddBodyOrFail(Scene, Desc);

	FPhysHit Hit;
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility));
	EXPECT_NEAR(Hit.Location.X, 150.0f, 1e-2f);
	// After the turn the thin side lies along Y and reaches only 10, so a line at Y = 20 passes.
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, FVector(0.0f, 20.0f, 0.0f), FVector(500.0f, 20.0f, 0.0f), ECC_Visibility));
}

// The scales run one after another on the same body. The last one, 1, must give 290 again, even
// after the zero scale, so a scale has to act on the original shapes and not on the result of the
// one before.
TEST(PhysSceneHit, BodyScaleScalesItsShapes)
{
	FPhysScene Scene;
	const FPhysBodyId Id = AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), Wall));
	struct FCase
	{
		FVector Scale;
		bool bHit;
		float HitX;
	};
	// A negative scale counts by its size: -3 makes the half extent 30 and the hit 270. A zero
	// scale is accepted by UpdateTransform, but the body cannot be hit.
	const FCase Cases[] = {
		{FVector(2.0f, 1.0f, 1.0f), true, 280.0f},
		{FVector(-3.0f, 1.0f, 1.0f), true, 270.0f},
		{FVector(0.0f), false, 0.0f},
		{FVector(1.0f), true, 290.0f},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Scene.UpdateTransform(Id, FTransform(FQuat::Identity, FVector(300.0f, 0.0f, 0.0f), Case.Scale)));
		FPhysHit Hit;
		EXPECT_EQ(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility), Case.bHit) << *Case.Scale.ToString();
		if (Case.bHit)
		{
			EXPECT_NEAR(Hit.Location.X, Case.HitX, 1e-2f) << *Case.Scale.ToString();
		}
	}
}

// The two bodies stand on different axes, so each trace meets one of them.
TEST(PhysSceneHit, ScaledSphereAndCapsuleUseTheEngineAxes)
{
	FPhysScene Scene;
	FPhysBodyDesc SphereDesc = MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), FCollisionShape::MakeSphere(10.0f));
	// The smallest axis scales a sphere.
	SphereDesc.Transform.SetScale3D(FVector(3.0f, 2.0f, 5.0f));
	AddBodyOrFail(Scene, SphereDesc);
	FPhysBodyDesc CapsuleDesc = MakeBodyDesc(2, FVector(0.0f, 300.0f, 0.0f), FCollisionShape::MakeCapsule(10.0f, 30.0f));
	// Radius by the smaller of X and Y, half height by Z.
	CapsuleDesc.Transform.SetScale3D(FVector(4.0f, 2.0f, 3.0f));
	AddBodyOrFail(Scene, CapsuleDesc);

	FPhysHit Hit;
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, ECC_Visibility));
	// The scales 3, 2 and 5 give 2, so the radius is 20 and the hit 300 - 20 = 280.
	EXPECT_NEAR(Hit.Location.X, 280.0f, 1e-2f);
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 500.0f, 0.0f), ECC_Visibility));
	// The smaller of 4 and 2 doubles the radius to 20, which again gives 280, here along Y.
	EXPECT_NEAR(Hit.Location.Y, 280.0f, 1e-2f);
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, FVector(0.0f, 300.0f, 200.0f), FVector(0.0f, 300.0f, 0.0f), ECC_Visibility));
	// Traced down onto the capsule's top: the half height of 30 times 3 is 90.
	EXPECT_NEAR(Hit.Location.Z, 90.0f, 1e-2f);
}

// Every query shape against every body shape, along X toward a body centred at X = 300: the
// shapes meet when the query's front reaches the body's near side; a query that starts at the
// body's centre overlaps it.
TEST(PhysSceneHit, EveryQueryShapeMeetsEveryBodyShape)
{
	// A shape with the one number its expected contact needs, so each pairing of body and query is
	// checked by the same formula.
	struct FShapeCase
	{
		const char* Name;
		FCollisionShape Shape;
		// How far the shape reaches along X from its centre.
		float Reach;
	};
	const FShapeCase BodyShapes[] = {
		{"Box", FCollisionShape::MakeBox(FVector(15.0f, 40.0f, 40.0f)), 15.0f},
		{"Sphere", FCollisionShape::MakeSphere(25.0f), 25.0f},
		{"Capsule", FCollisionShape::MakeCapsule(30.0f, 80.0f), 30.0f},
	};
	const FShapeCase QueryShapes[] = {
		{"Line", FCollisionShape::LineShape, 0.0f},
		{"Box", FCollisionShape::MakeBox(FVector(10.0f, 5.0f, 5.0f)), 10.0f},
		{"Sphere", FCollisionShape::MakeSphere(12.0f), 12.0f},
		{"Capsule", FCollisionShape::MakeCapsule(8.0f, 40.0f), 8.0f},
	};
	for (const FShapeCase& BodyShape : BodyShapes)
	{
		// A new scene for each body shape, so that one body at a time stands at X = 300.
		FPhysScene Scene;
		AddBodyOrFail(Scene, MakeBodyDesc(1, FVector(300.0f, 0.0f, 0.0f), BodyShape.Shape));
		for (const FShapeCase& QueryShape : QueryShapes)
		{
			// Names the pair in a failure message, which the values alone would not show.
			SCOPED_TRACE(::testing::Message() << QueryShape.Name << " against " << BodyShape.Name);
			FPhysHit Hit;
			ASSERT_TRUE(Scene.SweepSingleByChannel(Hit, FVector::ZeroVector, TraceEnd, FQuat::Identity, ECC_Visibility, QueryShape.Shape));
			EXPECT_FALSE(Hit.bStartPenetrating);
			// The query's centre stops short by both reaches, the contact by the body's alone. A
			// sphere of 12 against the capsule of 30 stops at 258 and touches at 270.
			EXPECT_NEAR(Hit.Location.X, 300.0f - BodyShape.Reach - QueryShape.Reach, 0.05f);
			EXPECT_NEAR(Hit.ImpactPoint.X, 300.0f - BodyShape.Reach, 0.05f);
			EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-3f)) << *Hit.ImpactNormal.ToString();

			TArray<FPhysHit> Hits;
			const FVector Centre(300.0f, 0.0f, 0.0f);
			// Start and end are the same, so the sweep has no length and works as an overlap test;
			// the line shrinks to a point and is still found inside the body.
			EXPECT_TRUE(Scene.SweepMultiByChannel(Hits, Centre, Centre, FQuat::Identity, ECC_Visibility, QueryShape.Shape));
			ASSERT_EQ(Hits.Num(), 1);
			EXPECT_TRUE(Hits[0].bStartPenetrating);
			EXPECT_EQ(Hits[0].Location, Centre);
		}
	}
}
}
