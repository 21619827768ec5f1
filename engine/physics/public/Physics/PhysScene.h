// FPhysScene: the collision bodies of one world and the queries against them.
//
// The scene knows nothing of objects: the caller gives each body an opaque user handle (for
// example its component), an owner id (its actor) and an opaque physical material, and gets
// them back in hits. Queries ignore bodies by owner id or by user handle. Bodies live in a
// dynamic bounding-volume tree, so adding, moving and removing a body and each query cost about
// log(number of bodies) plus the bodies actually near the query.
//
// Query semantics, for a query on channel C with response parameters P:
// - a body takes part when its collision is enabled for queries, its owner and handle are not
//   ignored, and min(its response to C, P's response to its object type) is not ECR_Ignore;
//   that minimum makes its hit blocking (ECR_Block) or an overlap (ECR_Overlap);
// - object-type queries take every body whose object type is in the mask, each hit blocking;
// - a body that the shape overlaps (or touches) at Start is reported with bStartPenetrating,
//   Time 0 and Distance 0, Normal and ImpactNormal pointing out of the body along the shortest
//   way out;
// - one hit per body and query: the nearest;
// - Start == End reports only what overlaps at Start;
// - bTraceComplex is accepted and changes nothing: bodies have simple shapes only.
// Invalid input (a NaN point, an invalid shape or channel) makes a query find nothing.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Physics/CollisionShape.h"
#include "Physics/CollisionTypes.h"

#include <memory>

struct FCollisionResponseTemplate;

// Names one body of a scene. Handles of removed bodies stay invalid: slots are reused with a new
// serial.
struct FPhysBodyId
{
	uint32 Index = 0;
	uint32 Serial = 0;

	constexpr bool IsValid() const { return Serial != 0; }
	constexpr bool operator==(const FPhysBodyId& Other) const { return Index == Other.Index && Serial == Other.Serial; }
	constexpr bool operator!=(const FPhysBodyId& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FPhysBodyId& Id) { return Id.Index * 2654435761u ^ Id.Serial; }
};

// One shape of a body, placed by LocalTransform (its scale is not used) in the body's frame.
struct FPhysShapeElem
{
	FCollisionShape Shape;
	FTransform LocalTransform;
};

struct FPhysBodyDesc
{
	// Opaque to the scene; reported in hits and matched by FPhysQueryParams::IgnoredHandles.
	uint64 UserHandle = 0;
	// Opaque to the scene; reported in hits and matched by FPhysQueryParams::IgnoredOwners.
	uint64 OwnerId = 0;
	// Reported in hits: the instance index of an instanced mesh, INDEX_NONE otherwise.
	int32 Item = INDEX_NONE;
	// At least one box, sphere or capsule.
	TArray<FPhysShapeElem> Shapes;
	// The body's world transform. Its scale scales the shapes as components scale theirs: box
	// extents per axis, sphere radii by the smallest axis, capsule radii by the smaller of X and
	// Y and half heights by Z, shape offsets per axis.
	FTransform Transform;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer Responses;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	// Opaque; reported in hits that ask for it.
	void* PhysMaterial = nullptr;
};

// Owner id and user handle 0 stand for "none": bodies with 0 are never ignored by them.
struct FPhysQueryParams
{
	TArray<uint64> IgnoredOwners;
	TArray<uint64> IgnoredHandles;
	bool bTraceComplex = false;
	bool bReturnPhysicalMaterial = false;

	void AddIgnoredOwner(uint64 OwnerId) { IgnoredOwners.AddUnique(OwnerId); }
	void AddIgnoredHandle(uint64 UserHandle) { IgnoredHandles.AddUnique(UserHandle); }
};

struct FPhysHit
{
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	// Fraction of the way from TraceStart to TraceEnd at which the shape touches the body.
	float Time = 1.0f;
	// Distance from TraceStart to Location.
	float Distance = 0.0f;
	// Only when bStartPenetrating: how far the shape must move along Normal to get out.
	float PenetrationDepth = 0.0f;
	// The shape's centre at the impact (TraceStart for an initial overlap).
	FVector Location = FVector::ZeroVector;
	// The point of contact on the body.
	FVector ImpactPoint = FVector::ZeroVector;
	// For a line: the body's surface normal. For a sphere or capsule sweep: from the contact
	// point toward the shape's centre line. For a box sweep: the body's surface normal.
	FVector Normal = FVector::ZeroVector;
	// The body's surface normal at the contact.
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;

	FPhysBodyId Body;
	uint64 UserHandle = 0;
	uint64 OwnerId = 0;
	int32 Item = INDEX_NONE;
	// Only when the query asked for it (bReturnPhysicalMaterial).
	void* PhysMaterial = nullptr;
};

class FPhysScene
{
public:
	FPhysScene();
	~FPhysScene();
	FPhysScene(const FPhysScene&) = delete;
	FPhysScene& operator=(const FPhysScene&) = delete;

	// Bodies. A call with an invalid handle or invalid data returns false (or an invalid id) and
	// changes nothing; where an OutError is taken, it receives the reason.

	// Fails for no shapes, a line shape, a shape that is not valid or has no size, a non-finite
	// transform, or an invalid object type.
	FPhysBodyId AddBody(const FPhysBodyDesc& Desc, FString* OutError = nullptr);
	bool RemoveBody(FPhysBodyId Id);
	bool IsValidBody(FPhysBodyId Id) const;
	int32 GetNumBodies() const;
	// The body's current settings; null for an invalid id.
	const FPhysBodyDesc* FindBody(FPhysBodyId Id) const;

	// Moves the body; a new scale rebuilds its shapes. A scale that leaves a shape without size
	// keeps the body out of every query until a usable scale comes back.
	bool UpdateTransform(FPhysBodyId Id, const FTransform& NewTransform);
	bool SetShapes(FPhysBodyId Id, const TArray<FPhysShapeElem>& Shapes, FString* OutError = nullptr);
	bool SetObjectType(FPhysBodyId Id, ECollisionChannel ObjectType);
	bool SetResponseToChannel(FPhysBodyId Id, ECollisionChannel Channel, ECollisionResponse Response);
	bool SetResponses(FPhysBodyId Id, const FCollisionResponseContainer& Responses);
	bool SetCollisionEnabled(FPhysBodyId Id, ECollisionEnabled::Type CollisionEnabled);
	bool SetPhysicalMaterial(FPhysBodyId Id, void* PhysMaterial);
	// Takes the enabled state, object type and responses of a profile.
	bool ApplyCollisionTemplate(FPhysBodyId Id, const FCollisionResponseTemplate& Template);

	// Queries. Single queries return the first blocking hit (OutHit is reset first and holds only
	// TraceStart and TraceEnd when nothing blocks). Multi queries by channel fill OutHits, sorted
	// by Time, with the overlaps before the first blocking hit and then that hit, and return
	// whether a blocking hit was found; overlaps come first among hits at the same Time. Multi
	// queries by object type fill OutHits with every hit, sorted by Time, all blocking, and
	// return whether there was any. OutHits is emptied first.

	bool LineTraceSingleByChannel(FPhysHit& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FPhysQueryParams& Params = FPhysQueryParams(),
		const FCollisionResponseParams& ResponseParams = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceMultiByChannel(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FPhysQueryParams& Params = FPhysQueryParams(),
		const FCollisionResponseParams& ResponseParams = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceMultiByObjectType(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End,
		const FCollisionObjectQueryParams& ObjectQueryParams, const FPhysQueryParams& Params = FPhysQueryParams()) const;

	// A shape that is nearly zero (FCollisionShape::IsNearlyZero) sweeps as a line.
	bool SweepSingleByChannel(FPhysHit& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FPhysQueryParams& Params = FPhysQueryParams(),
		const FCollisionResponseParams& ResponseParams = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByChannel(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FPhysQueryParams& Params = FPhysQueryParams(),
		const FCollisionResponseParams& ResponseParams = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByObjectType(TArray<FPhysHit>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
		const FPhysQueryParams& Params = FPhysQueryParams()) const;

	struct FImpl;

private:
	std::unique_ptr<FImpl> Impl;
};
