// Traces and sweeps: an overlap test at the start, then a ray or convex cast to the end, both
// collecting every body they reach (filtered by response before any narrow-phase work).
#include "Physics/PhysScene.h"

#include "BulletConversion.h"
#include "PhysSceneImpl.h"

#include <algorithm>
#include <vector>

namespace
{
enum class EQueryMode
{
	// Blocking hits only; the cast stops looking beyond the nearest one.
	Single,
	// Overlapping and blocking hits in order, ending with the first block.
	MultiByChannel,
	// Selects bodies by their object type alone; the responses on both sides are not consulted.
	MultiByObjectType,
};

// One query's input, built per call. It points at the caller's parameter objects, so it must not
// outlive that call.
struct FQuery
{
	FVector Start;
	FVector End;
	FQuat Rotation;
	// A line when the caller's shape is nearly zero.
	FCollisionShape Shape;
	EQueryMode Mode = EQueryMode::Single;
	ECollisionChannel Channel = ECC_Visibility;
	// Stays null for object-type queries, which return from ResponseOf before it is read.
	const FCollisionResponseParams* ResponseParams = nullptr;
	FCollisionObjectQueryParams ObjectParams;
	const FPhysQueryParams* Params = nullptr;

	// How this query meets the body: ECR_Ignore leaves it out.
	ECollisionResponse ResponseOf(const FPhysBody& Body) const
	{
		const FPhysBodyDesc& Desc = Body.Desc;
		if (Body.bDegenerate || !CollisionEnabledHasQuery(Desc.CollisionEnabled))
		{
			return ECR_Ignore;
		}
		// An id of 0 means none is set, so a 0 in an ignore list excludes nothing.
		if ((Desc.OwnerId != 0 && Params->IgnoredOwners.Contains(Desc.OwnerId))
			|| (Desc.UserHandle != 0 && Params->IgnoredHandles.Contains(Desc.UserHandle)))
		{
			return ECR_Ignore;
		}
		if (Mode == EQueryMode::MultiByObjectType)
		{
			return ObjectParams.Contains(Desc.ObjectType) ? ECR_Block : ECR_Ignore;
		}
		// The weaker of the two responses wins: a body that blocks the channel, met by a query
		// that only overlaps the body's type, gives an overlap. This needs the enumerators ordered
		// ignore, overlap, block.
		const ECollisionResponse Response = FMath::Min(Desc.Responses.GetResponse(Channel),
			ResponseParams->CollisionResponse.GetResponse(Desc.ObjectType));
		// Dropping overlaps here means that every hit collected in Single mode is a blocking one,
		// which Collect relies on to skip the cast.
		if (Mode == EQueryMode::Single && Response != ECR_Block)
		{
			return ECR_Ignore;
		}
		return Response;
	}
};

// A hit as the callbacks record it; MakePhysHit turns it into the caller's form once the winners
// are known.
struct FRawHit
{
	const FPhysBody* Body = nullptr;
	float Time = 0.0f;
	bool bBlocking = false;
	bool bStartPenetrating = false;
	float PenetrationDepth = 0.0f;
	FVector ImpactPoint;
	FVector ImpactNormal;
};

// Keeps one hit per body: an initial overlap (the deepest) over any later contact, else the nearest.
class FHitCollector
{
public:
	FHitCollector(const FQuery& InQuery, uint64 InStamp) : Query(InQuery), Stamp(InStamp) {}

	const FQuery& Query;
	std::vector<FRawHit> Hits;

	// Whether the broadphase candidate is worth a narrow-phase test.
	bool Accepts(const btBroadphaseProxy* Proxy) const
	{
		// The query's own object has no user pointer, so it would yield null here and be refused.
		const FPhysBody* Body = GetPhysBody(static_cast<const btCollisionObject*>(Proxy->m_clientObject));
		return Body && Query.ResponseOf(*Body) != ECR_Ignore;
	}

	void Add(const FPhysBody& Body, const FRawHit& Hit)
	{
		// The body carries this query's stamp once it has a hit, so its entry is found without a
		// search. The stamp and index live on the shared body, so two queries of one scene must
		// not run at the same time.
		if (Body.QueryStamp == Stamp)
		{
			FRawHit& Existing = Hits[Body.QueryHitIndex];
			// An overlap of depth 2 gives way to one of depth 5 but not to a cast hit, whatever
			// its time. A cast hit at 0.6 gives way to one at 0.3 or to an overlap.
			const bool bBetter = Existing.bStartPenetrating
				? Hit.bStartPenetrating && Hit.PenetrationDepth > Existing.PenetrationDepth
				: Hit.bStartPenetrating || Hit.Time < Existing.Time;
			if (bBetter)
			{
				Existing = Hit;
			}
			return;
		}
		Body.QueryStamp = Stamp;
		Body.QueryHitIndex = static_cast<int32>(Hits.size());
		Hits.push_back(Hit);
	}

	FRawHit MakeHit(const FPhysBody& Body) const
	{
		FRawHit Hit;
		Hit.Body = &Body;
		Hit.bBlocking = Query.ResponseOf(Body) == ECR_Block;
		return Hit;
	}

	// The cast need not look beyond this fraction.
	float Horizon(float Current, const FRawHit& Hit) const
	{
		// Multi queries keep the full range, because Bullet may report a far body before a near
		// one and overlaps must still be gathered; RunMulti cuts the list afterwards.
		return Query.Mode == EQueryMode::Single && Hit.bBlocking ? FMath::Min(Current, Hit.Time) : Current;
	}

private:
	uint64 Stamp;
};

// Turns each contact at the start pose into a penetrating hit; the collector then keeps the
// deepest per body.
struct FOverlapCallback : btCollisionWorld::ContactResultCallback
{
	FOverlapCallback(FHitCollector& InCollector, const btCollisionObject& InQueryObject) : Collector(InCollector), QueryObject(InQueryObject) {}

	bool needsCollision(btBroadphaseProxy* Proxy) const override { return Collector.Accepts(Proxy); }

	btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int,
		const btCollisionObjectWrapper* Wrap1, int, int) override
	{
		// Bullet orders the pair its own way; the normal points from object 1 to object 0.
		const bool bQueryIsFirst = Wrap0->getCollisionObject() == &QueryObject;
		const FPhysBody* Body = GetPhysBody((bQueryIsFirst ? Wrap1 : Wrap0)->getCollisionObject());
		if (!Body)
		{
			return 0.0f;
		}
		FRawHit Hit = Collector.MakeHit(*Body);
		Hit.bStartPenetrating = true;
		// Bullet reports penetration as a negative distance, so -3 becomes a depth of 3; a contact
		// with a small gap counts as depth 0.
		Hit.PenetrationDepth = FMath::Max(-Point.getDistance(), 0.0f);
		// The point on the body's surface is wanted, which is side B when the query came first.
		Hit.ImpactPoint = FromBullet(bQueryIsFirst ? Point.getPositionWorldOnB() : Point.getPositionWorldOnA());
		// Flipped where needed so that it points from the body toward the query shape in both
		// orders.
		Hit.ImpactNormal = FromBullet(bQueryIsFirst ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB).GetSafeNormal();
		Collector.Add(*Body, Hit);
		return 0.0f;
	}

	FHitCollector& Collector;
	const btCollisionObject& QueryObject;
};

// Records ray hits and steers how far Bullet keeps looking through m_closestHitFraction.
struct FRayCallback : btCollisionWorld::RayResultCallback
{
	explicit FRayCallback(FHitCollector& InCollector) : Collector(InCollector) {}

	bool needsCollision(btBroadphaseProxy* Proxy) const override { return Collector.Accepts(Proxy); }

	btScalar addSingleResult(btCollisionWorld::LocalRayResult& Result, bool bNormalInWorldSpace) override
	{
		const FPhysBody* Body = GetPhysBody(Result.m_collisionObject);
		if (!Body)
		{
			return m_closestHitFraction;
		}
		// Bullet may hand over the normal in the object's own space; only the rotation is applied,
		// as a direction has no position.
		const btVector3 Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal
													 : Result.m_collisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
		const FQuery& Query = Collector.Query;
		FRawHit Hit = Collector.MakeHit(*Body);
		Hit.Time = Result.m_hitFraction;
		// The ray result carries no point, so it is derived from the fraction: start X 0, end X
		// 200 and fraction 0.25 give 50.
		Hit.ImpactPoint = Query.Start + (Query.End - Query.Start) * Hit.Time;
		Hit.ImpactNormal = FromBullet(Normal).GetSafeNormal();
		Collector.Add(*Body, Hit);
		// In Single mode a block at 0.7 and then one at 0.4 bring the limit down to 0.4, and
		// bodies farther away are skipped.
		m_closestHitFraction = Collector.Horizon(m_closestHitFraction, Hit);
		return m_closestHitFraction;
	}

	FHitCollector& Collector;
};

// The counterpart of FRayCallback for a moving shape, with the same limit handling.
struct FSweepCallback : btCollisionWorld::ConvexResultCallback
{
	explicit FSweepCallback(FHitCollector& InCollector) : Collector(InCollector) {}

	bool needsCollision(btBroadphaseProxy* Proxy) const override { return Collector.Accepts(Proxy); }

	btScalar addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace) override
	{
		const FPhysBody* Body = GetPhysBody(Result.m_hitCollisionObject);
		if (!Body)
		{
			return m_closestHitFraction;
		}
		const btVector3 Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal
													 : Result.m_hitCollisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
		FRawHit Hit = Collector.MakeHit(*Body);
		Hit.Time = Result.m_hitFraction;
		// Despite its name, a world-space point for convex casts.
		Hit.ImpactPoint = FromBullet(Result.m_hitPointLocal);
		Hit.ImpactNormal = FromBullet(Normal).GetSafeNormal();
		Collector.Add(*Body, Hit);
		m_closestHitFraction = Collector.Horizon(m_closestHitFraction, Hit);
		return m_closestHitFraction;
	}

	FHitCollector& Collector;
};

bool IsFinite(const FVector& V) { return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z); }

// The query's shape for Bullet; a line is a point for the overlap test at the start.
std::unique_ptr<btConvexShape> MakeQueryShape(const FCollisionShape& Shape)
{
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
	{
		auto Box = std::make_unique<btBoxShape>(ToBullet(Shape.GetBox()));
		// A zero margin keeps the box at its exact size with sharp corners, as for the bodies'
		// boxes.
		Box->setMargin(0.0f);
		return Box;
	}
	case ECollisionShape::Sphere:
		return std::make_unique<btSphereShape>(Shape.GetSphereRadius());
	case ECollisionShape::Capsule:
	{
		const float Radius = Shape.GetCapsuleRadius();
		const float AxisHalfLength = Shape.GetCapsuleAxisHalfLength();
		// Without a straight part the capsule is just a sphere.
		if (AxisHalfLength <= 0.0f)
		{
			return std::make_unique<btSphereShape>(Radius);
		}
		return std::make_unique<btCapsuleShapeZ>(Radius, 2.0f * AxisHalfLength);
	}
	default:
		return std::make_unique<btSphereShape>(0.0f);
	}
}

// Hits of the query, unsorted. False when the query's input is unusable.
bool Collect(FPhysScene::FImpl& Impl, FQuery& Query, std::vector<FRawHit>& OutHits)
{
	if (!IsFinite(Query.Start) || !IsFinite(Query.End) || !Query.Shape.IsValidShape())
	{
		return false;
	}
	const FQuat& Rot = Query.Rotation;
	// Such a quaternion could not be normalized below.
	if (!FMath::IsFinite(Rot.X) || !FMath::IsFinite(Rot.Y) || !FMath::IsFinite(Rot.Z) || !FMath::IsFinite(Rot.W) || Rot.SizeSquared() <= SMALL_NUMBER)
	{
		return false;
	}
	// Object-type queries never set a channel, so there is none to check.
	if (Query.Mode != EQueryMode::MultiByObjectType && !CollisionChannels::IsValidChannel(Query.Channel))
	{
		return false;
	}
	Query.Rotation = Rot.GetNormalized();
	if (Query.Shape.IsNearlyZero())
	{
		// Lets a shape without size take the ray path below instead of a convex sweep.
		Query.Shape = FCollisionShape::LineShape;
	}

	// Incremented before use, so the first stamp is 1 and cannot match the 0 that new bodies
	// carry.
	FHitCollector Collector(Query, ++Impl.QueryStamp);
	btCollisionWorld& World = Impl.World;
	std::unique_ptr<btConvexShape> Shape = MakeQueryShape(Query.Shape);

	btCollisionObject QueryObject;
	QueryObject.setCollisionShape(Shape.get());
	QueryObject.setWorldTransform(ToBullet(Query.Rotation, Query.Start));
	FOverlapCallback OverlapCallback(Collector, QueryObject);
	// Runs before the cast so that a body already touched at the start is recorded as penetrating,
	// which Add then prefers to whatever the cast reports for it.
	World.contactTest(&QueryObject, OverlapCallback);

	// In Single mode a hit at the start is blocking and at time 0, so no cast could find a nearer
	// one.
	const bool bBlockedAtStart = Query.Mode == EQueryMode::Single && !Collector.Hits.empty();
	// A query that does not move ends with the overlap test.
	if (!bBlockedAtStart && FVector::DistSquared(Query.Start, Query.End) > SMALL_NUMBER)
	{
		if (Query.Shape.IsLine())
		{
			FRayCallback RayCallback(Collector);
			World.rayTest(ToBullet(Query.Start), ToBullet(Query.End), RayCallback);
		}
		else
		{
			FSweepCallback SweepCallback(Collector);
			// Start and end share one rotation, so the shape slides without turning.
			World.convexSweepTest(Shape.get(), ToBullet(Query.Rotation, Query.Start), ToBullet(Query.Rotation, Query.End), SweepCallback);
		}
	}
	OutHits = MoveTemp(Collector.Hits);
	return true;
}

// Overlaps before blocking hits at the same time; then the order in which bodies were added.
bool HitLess(const FRawHit& A, const FRawHit& B)
{
	if (A.Time != B.Time)
	{
		return A.Time < B.Time;
	}
	if (A.bBlocking != B.bBlocking)
	{
		return !A.bBlocking;
	}
	// Serials grow with each added body, which makes the order of ties independent of how Bullet
	// reports them.
	return A.Body->Id.Serial < B.Body->Id.Serial;
}

FPhysHit MakePhysHit(const FRawHit& Raw, const FQuery& Query)
{
	const FVector Delta = Query.End - Query.Start;
	FPhysHit Hit;
	Hit.bBlockingHit = Raw.bBlocking;
	Hit.bStartPenetrating = Raw.bStartPenetrating;
	Hit.Time = Raw.bStartPenetrating ? 0.0f : Raw.Time;
	Hit.Distance = Delta.Size() * Hit.Time;
	Hit.PenetrationDepth = Raw.PenetrationDepth;
	// Where the shape's origin is at the moment of contact, as opposed to ImpactPoint on the
	// body's surface.
	Hit.Location = Query.Start + Delta * Hit.Time;
	Hit.ImpactPoint = Raw.ImpactPoint;
	Hit.ImpactNormal = Raw.ImpactNormal;
	// Contacts without a usable normal face back along the movement; a query that does not move
	// leaves it zero.
	if (Hit.ImpactNormal.IsZero())
	{
		Hit.ImpactNormal = -Delta.GetSafeNormal();
	}
	Hit.Normal = Hit.ImpactNormal;
	// ImpactNormal belongs to the body's surface; for round shapes Normal is taken from the query
	// shape instead. Boxes and lines keep the two equal.
	if (!Raw.bStartPenetrating && (Query.Shape.IsSphere() || Query.Shape.IsCapsule()))
	{
		// From the contact toward the nearest point of the shape's centre line.
		const FVector Axis = Query.Rotation.GetAxisZ();
		const float HalfLength = Query.Shape.GetCapsuleAxisHalfLength();
		// With an axis half length of 60, a contact 80 along the axis is clamped to 60, so the
		// normal points at the centre of that end cap.
		const float Along = FMath::Clamp((Hit.ImpactPoint - Hit.Location) | Axis, -HalfLength, HalfLength);
		const FVector ShapeNormal = (Hit.Location + Axis * Along - Hit.ImpactPoint).GetSafeNormal();
		// A contact lying on the centre line gives no direction, so the impact normal stays.
		if (!ShapeNormal.IsZero())
		{
			Hit.Normal = ShapeNormal;
		}
	}
	Hit.TraceStart = Query.Start;
	Hit.TraceEnd = Query.End;
	Hit.Body = Raw.Body->Id;
	Hit.UserHandle = Raw.Body->Desc.UserHandle;
	Hit.OwnerId = Raw.Body->Desc.OwnerId;
	Hit.Item = Raw.Body->Desc.Item;
	Hit.PhysMaterial = Query.Params->bReturnPhysicalMaterial ? Raw.Body->Desc.PhysMaterial : nullptr;
	return Hit;
}

bool RunSingle(FPhysScene::FImpl& Impl, FQuery& Query, FPhysHit& OutHit)
{
	// Resets what the caller passed in, so a miss still returns the trace's ends and no stale hit.
	OutHit = FPhysHit();
	OutHit.TraceStart = Query.Start;
	OutHit.TraceEnd = Query.End;
	std::vector<FRawHit> Hits;
	if (!Collect(Impl, Query, Hits) || Hits.empty())
	{
		return false;
	}
	// A block found early may be followed by a nearer one, so several hits can remain. A scan is
	// enough to pick one; no sort is needed.
	const FRawHit* Best = &Hits[0];
	for (const FRawHit& Hit : Hits)
	{
		if (HitLess(Hit, *Best))
		{
			Best = &Hit;
		}
	}
	OutHit = MakePhysHit(*Best, Query);
	return true;
}

bool RunMulti(FPhysScene::FImpl& Impl, FQuery& Query, TArray<FPhysHit>& OutHits)
{
	OutHits.Reset();
	std::vector<FRawHit> Hits;
	if (!Collect(Impl, Query, Hits))
	{
		// Unusable input looks like a miss: an empty list and false.
		return false;
	}
	std::sort(Hits.begin(), Hits.end(), HitLess);
	bool bFoundBlock = false;
	for (const FRawHit& Hit : Hits)
	{
		// Added before the check, so the block itself is the last entry. An overlap at 0.2, a
		// block at 0.5 and an overlap at 0.7 give the first two by channel.
		OutHits.Add(MakePhysHit(Hit, Query));
		if (Hit.bBlocking)
		{
			bFoundBlock = true;
			// By channel the first block ends the list; by object type every hit blocks.
			if (Query.Mode == EQueryMode::MultiByChannel)
			{
				break;
			}
		}
	}
	// Overlaps alone fill the list but still return false.
	return bFoundBlock;
}

FQuery MakeChannelQuery(EQueryMode Mode, const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionShape& Shape,
	ECollisionChannel Channel, const FPhysQueryParams& Params, const FCollisionResponseParams& ResponseParams)
{
	FQuery Query;
	Query.Start = Start;
	Query.End = End;
	Query.Rotation = Rot;
	Query.Shape = Shape;
	Query.Mode = Mode;
	Query.Channel = Channel;
	Query.Params = &Params;
	Query.ResponseParams = &ResponseParams;
	return Query;
}

// Leaves Channel and ResponseParams at their defaults, since selection goes by ObjectParams.
FQuery MakeObjectQuery(const FVector& Start, const FVector& End, const FQuat& Rot, const FCollisionShape& Shape,
	const FCollisionObjectQueryParams& ObjectParams, const FPhysQueryParams& Params)
{
	FQuery Query;
	Query.Start = Start;
	Query.End = End;
	Query.Rotation = Rot;
	Query.Shape = Shape;
	Query.Mode = EQueryMode::MultiByObjectType;
	Query.ObjectParams = ObjectParams;
	Query.Params = &Params;
	return Query;
}
}

bool FPhysScene::LineTraceSingleByChannel(FPhysHit& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FPhysQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
	FQuery Query = MakeChannelQuery(EQueryMode::Single, Start, End, FQuat::Identity, FCollisionShape::LineShape, TraceChannel, Params, ResponseParams);
	// The method is const, yet the query advances the scene's stamp through Impl and marks the
	// bodies it hits.
	return RunSingle(*Impl, Query, OutHit);
}

bool FPhysScene::LineTraceMultiByChannel(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FPhysQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
	FQuery Query = MakeChannelQuery(EQueryMode::MultiByChannel, Start, End, FQuat::Identity, FCollisionShape::LineShape, TraceChannel, Params, ResponseParams);
	return RunMulti(*Impl, Query, OutHits);
}

bool FPhysScene::LineTraceMultiByObjectType(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End,
	const FCollisionObjectQueryParams& ObjectQueryParams, const FPhysQueryParams& Params) const
{
	// A line has no orientation, so the identity rotation serves.
	FQuery Query = MakeObjectQuery(Start, End, FQuat::Identity, FCollisionShape::LineShape, ObjectQueryParams, Params);
	return RunMulti(*Impl, Query, OutHits);
}

bool FPhysScene::SweepSingleByChannel(FPhysHit& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FPhysQueryParams& Params, const FCollisionResponseParams& ResponseParams) const
{
	FQuery Query = MakeChannelQuery(EQueryMode::Single, Start, End, Rot, CollisionShape, TraceChannel, Params, ResponseParams);
	return RunSingle(*Impl, Query, OutHit);
}

bool FPhysScene::SweepMultiByChannel(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FPhysQueryParams& Params,
	const FCollisionResponseParams& ResponseParams) const
{
	FQuery Query = MakeChannelQuery(EQueryMode::MultiByChannel, Start, End, Rot, CollisionShape, TraceChannel, Params, ResponseParams);
	return RunMulti(*Impl, Query, OutHits);
}

bool FPhysScene::SweepMultiByObjectType(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape, const FPhysQueryParams& Params) const
{
	// Every collected hit blocks here, so the result is true whenever the list is not empty.
	FQuery Query = MakeObjectQuery(Start, End, Rot, CollisionShape, ObjectQueryParams, Params);
	return RunMulti(*Impl, Query, OutHits);
}
