/*
 * Owns the bodies of a Bullet collision world and keeps each body's descriptor, shapes and world
 * entry in step. A new body is validated, given a slot, built into Bullet shapes and inserted; its
 * id pairs the slot index with a serial, so an id kept after removal no longer matches. A change
 * of shapes or scale takes the object out of the world, rebuilds it and puts it back, while a
 * plain move only refreshes its bounds. Filtering settings change the descriptor alone, because
 * queries read it as they run.
 */
#include "Physics/PhysScene.h"

#include "BulletConversion.h"
#include "PhysSceneImpl.h"
#include "Physics/CollisionProfile.h"

namespace
{
bool SetError(FString* OutError, const TCHAR* Message)
{
	if (OutError)
	{
		*OutError = Message;
	}
	return false;
}

bool IsFinite(const FVector& V) { return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z); }

// A quaternion of near-zero length cannot be normalized. Any other finite length passes, since the
// rotation is normalized before Bullet gets it.
bool IsUsableRotation(const FQuat& Q)
{
	return FMath::IsFinite(Q.X) && FMath::IsFinite(Q.Y) && FMath::IsFinite(Q.Z) && FMath::IsFinite(Q.W) && Q.SizeSquared() > SMALL_NUMBER;
}

// Zero and negative scales pass: BuildShapes takes sizes from the absolute scale and marks a body
// with a sizeless shape as degenerate.
bool IsUsableTransform(const FTransform& Transform)
{
	return IsFinite(Transform.GetTranslation()) && IsFinite(Transform.GetScale3D()) && IsUsableRotation(Transform.GetRotation());
}

bool AreValidResponses(const FCollisionResponseContainer& Responses)
{
	for (const uint8 Response : Responses.EnumArray)
	{
		if (!CollisionChannels::IsValidResponse(Response))
		{
			return false;
		}
	}
	return true;
}

// Relies on NoCollision and QueryAndPhysics being the lowest and highest enumerators.
bool IsValidEnabled(ECollisionEnabled::Type Enabled)
{
	return Enabled >= ECollisionEnabled::NoCollision && Enabled <= ECollisionEnabled::QueryAndPhysics;
}

bool ValidateShapes(const TArray<FPhysShapeElem>& Shapes, FString* OutError)
{
	if (Shapes.IsEmpty())
	{
		return SetError(OutError, TEXT("a body needs at least one shape"));
	}
	for (const FPhysShapeElem& Elem : Shapes)
	{
		if (Elem.Shape.IsLine())
		{
			return SetError(OutError, TEXT("a line has no volume and cannot be a body's shape"));
		}
		if (!Elem.Shape.IsValidShape())
		{
			return SetError(OutError, TEXT("a shape size is negative or not finite"));
		}
		if (Elem.Shape.IsNearlyZero())
		{
			return SetError(OutError, TEXT("a shape has no size"));
		}
		// The element's own scale is not checked because BuildShapes reads only its translation
		// and rotation.
		if (!IsFinite(Elem.LocalTransform.GetTranslation()) || !IsUsableRotation(Elem.LocalTransform.GetRotation()))
		{
			return SetError(OutError, TEXT("a shape's local transform is not finite"));
		}
	}
	return true;
}

// Smallest size Bullet is given for a shape that has none at the current scale; such a body is
// kept out of queries anyway.
constexpr float DegenerateSize = 0.01f;

// One convex shape at the given (absolute) scale. Sets bOutDegenerate when it has no size there.
std::unique_ptr<btConvexShape> MakeConvexShape(const FCollisionShape& Shape, const FVector& AbsScale, bool& bOutDegenerate)
{
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
	{
		const FVector HalfExtent = Shape.GetBox() * AbsScale;
		// Only a box without extent on all three axes is degenerate; half extents of (50, 50, 0)
		// stay a flat box.
		if (HalfExtent.GetMax() <= KINDA_SMALL_NUMBER)
		{
			bOutDegenerate = true;
		}
		auto Box = std::make_unique<btBoxShape>(ToBullet(HalfExtent.GetMax() <= KINDA_SMALL_NUMBER ? FVector(DegenerateSize) : HalfExtent));
		// Bullet's default margin would round the corners and cannot exceed a flat box's extent.
		Box->setMargin(0.0f);
		return Box;
	}
	case ECollisionShape::Sphere:
	{
		// A Bullet sphere has one radius, so the smallest axis scale decides: radius 50 at scale
		// (2, 3, 0.5) becomes 25.
		const float Radius = Shape.GetSphereRadius() * AbsScale.GetMin();
		if (Radius <= KINDA_SMALL_NUMBER)
		{
			bOutDegenerate = true;
			return std::make_unique<btSphereShape>(DegenerateSize);
		}
		return std::make_unique<btSphereShape>(Radius);
	}
	case ECollisionShape::Capsule:
	{
		const float Radius = Shape.GetCapsuleRadius() * FMath::Min(AbsScale.X, AbsScale.Y);
		const float HalfHeight = Shape.GetCapsuleHalfHeight() * AbsScale.Z;
		if (Radius <= KINDA_SMALL_NUMBER)
		{
			bOutDegenerate = true;
			return std::make_unique<btSphereShape>(DegenerateSize);
		}
		// Uneven scaling can leave no straight part. Radius 40 and half height 90 at scale (1, 1,
		// 0.4) give a half height of 36, so a sphere of radius 40 is used.
		if (HalfHeight <= Radius)
		{
			return std::make_unique<btSphereShape>(Radius);
		}
		// Bullet takes the distance between the cap centres, not the full height: radius 30 and
		// half height 90 give 120.
		return std::make_unique<btCapsuleShapeZ>(Radius, 2.0f * (HalfHeight - Radius));
	}
	default:
		bOutDegenerate = true;
		return std::make_unique<btSphereShape>(DegenerateSize);
	}
}

// (Re)builds the body's Bullet shapes for its current scale; the object must not be in the world.
void BuildShapes(FPhysBody& Body)
{
	const FVector Scale = Body.Desc.Transform.GetScale3D();
	const FVector AbsScale = Scale.GetAbs();
	Body.Shapes.clear();
	Body.Compound.reset();
	// MakeConvexShape only ever raises this flag, so it is cleared first; one sizeless element is
	// enough to keep the whole body out of queries.
	Body.bDegenerate = false;
	Body.BuiltScale = Scale;

	const TArray<FPhysShapeElem>& Elems = Body.Desc.Shapes;
	const bool bSingleAtOrigin = Elems.Num() == 1 && Elems[0].LocalTransform.GetTranslation().IsZero()
		&& Elems[0].LocalTransform.GetRotation().IsIdentity();
	if (!bSingleAtOrigin)
	{
		Body.Compound = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree*/ Elems.Num() > 4, Elems.Num());
	}
	for (const FPhysShapeElem& Elem : Elems)
	{
		std::unique_ptr<btConvexShape> Shape = MakeConvexShape(Elem.Shape, AbsScale, Body.bDegenerate);
		if (Body.Compound)
		{
			// The signed scale mirrors the offset while the sizes use its absolute value: an X
			// offset of 10 at scale -2 lands at -20.
			const FVector Offset = Elem.LocalTransform.GetTranslation() * Scale;
			Body.Compound->addChildShape(ToBullet(Elem.LocalTransform.GetRotation().GetNormalized(), Offset), Shape.get());
		}
		// The compound holds only raw pointers to its children, so Body.Shapes has to own them for
		// as long as it is in use.
		Body.Shapes.push_back(std::move(Shape));
	}
	Body.Object.setCollisionShape(Body.Compound ? static_cast<btCollisionShape*>(Body.Compound.get()) : Body.Shapes[0].get());
}

void SetObjectTransform(FPhysBody& Body)
{
	const FTransform& Transform = Body.Desc.Transform;
	Body.Object.setWorldTransform(ToBullet(Transform.GetRotation().GetNormalized(), Transform.GetTranslation()));
}
}

FPhysScene::FPhysScene() : Impl(std::make_unique<FImpl>()) {}

FPhysScene::~FPhysScene() = default;

// Every check runs before a slot is taken, so a rejected descriptor leaves the scene unchanged and
// yields a default id.
FPhysBodyId FPhysScene::AddBody(const FPhysBodyDesc& Desc, FString* OutError)
{
	if (!ValidateShapes(Desc.Shapes, OutError))
	{
		return FPhysBodyId();
	}
	if (!IsUsableTransform(Desc.Transform))
	{
		SetError(OutError, TEXT("the body's transform is not finite"));
		return FPhysBodyId();
	}
	if (!CollisionChannels::IsValidChannel(Desc.ObjectType))
	{
		SetError(OutError, TEXT("the object type is not a collision channel"));
		return FPhysBodyId();
	}
	if (!AreValidResponses(Desc.Responses) || !IsValidEnabled(Desc.CollisionEnabled))
	{
		SetError(OutError, TEXT("a response or the collision-enabled state is out of range"));
		return FPhysBodyId();
	}

	uint32 Index;
	if (!Impl->FreeSlots.empty())
	{
		Index = Impl->FreeSlots.back();
		Impl->FreeSlots.pop_back();
	}
	else
	{
		Index = static_cast<uint32>(Impl->Slots.size());
		Impl->Slots.emplace_back();
	}
	FImpl::FSlot& Slot = Impl->Slots[Index];
	// A fresh serial keeps ids of the slot's earlier bodies from finding the new one.
	Slot.Serial = Impl->NextSerial++;
	// The body lives on the heap because Bullet keeps pointers to its object, which must stay
	// valid when Slots grows.
	Slot.Body = std::make_unique<FPhysBody>();

	FPhysBody& Body = *Slot.Body;
	Body.Desc = Desc;
	Body.Id = FPhysBodyId{Index, Slot.Serial};
	Body.Object.setUserPointer(&Body);
	// Nothing is simulated; static objects also keep Bullet from dropping very large bodies.
	Body.Object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
	// The world computes the object's bounds on insertion, so shape and transform must be set
	// first.
	BuildShapes(Body);
	SetObjectTransform(Body);
	Impl->AddToWorld(Body);
	++Impl->NumBodies;
	return Body.Id;
}

bool FPhysScene::RemoveBody(FPhysBodyId Id)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body)
	{
		return false;
	}
	// The object must leave before its body is destroyed, or the world would keep a dangling
	// pointer.
	Impl->World.removeCollisionObject(&Body->Object);
	FImpl::FSlot& Slot = Impl->Slots[Id.Index];
	Slot.Body.reset();
	Slot.Serial = 0;
	Impl->FreeSlots.push_back(Id.Index);
	--Impl->NumBodies;
	return true;
}

bool FPhysScene::IsValidBody(FPhysBodyId Id) const
{
	return Impl->Find(Id) != nullptr;
}

int32 FPhysScene::GetNumBodies() const
{
	return Impl->NumBodies;
}

const FPhysBodyDesc* FPhysScene::FindBody(FPhysBodyId Id) const
{
	const FPhysBody* Body = Impl->Find(Id);
	return Body ? &Body->Desc : nullptr;
}

bool FPhysScene::UpdateTransform(FPhysBodyId Id, const FTransform& NewTransform)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body || !IsUsableTransform(NewTransform))
	{
		return false;
	}
	Body->Desc.Transform = NewTransform;
	// The comparison is exact: any change of scale rebuilds the shapes, while a move or turn
	// reuses them.
	if (NewTransform.GetScale3D() != Body->BuiltScale)
	{
		Impl->World.removeCollisionObject(&Body->Object);
		BuildShapes(*Body);
		SetObjectTransform(*Body);
		Impl->AddToWorld(*Body);
		return true;
	}
	SetObjectTransform(*Body);
	Impl->UpdateInWorld(*Body);
	return true;
}

bool FPhysScene::SetShapes(FPhysBodyId Id, const TArray<FPhysShapeElem>& Shapes, FString* OutError)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body)
	{
		return SetError(OutError, TEXT("no such body"));
	}
	// Checked before the object leaves the world, so a rejected list keeps the old shapes in
	// place.
	if (!ValidateShapes(Shapes, OutError))
	{
		return false;
	}
	Impl->World.removeCollisionObject(&Body->Object);
	Body->Desc.Shapes = Shapes;
	BuildShapes(*Body);
	Impl->AddToWorld(*Body);
	return true;
}

bool FPhysScene::SetObjectType(FPhysBodyId Id, ECollisionChannel ObjectType)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body || !CollisionChannels::IsValidChannel(ObjectType))
	{
		return false;
	}
	// No world update is needed: the type plays no part in the object's bounds.
	Body->Desc.ObjectType = ObjectType;
	return true;
}

bool FPhysScene::SetResponseToChannel(FPhysBodyId Id, ECollisionChannel Channel, ECollisionResponse Response)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body || !CollisionChannels::IsValidChannel(Channel) || !CollisionChannels::IsValidResponse(Response))
	{
		return false;
	}
	Body->Desc.Responses.SetResponse(Channel, Response);
	return true;
}

bool FPhysScene::SetResponses(FPhysBodyId Id, const FCollisionResponseContainer& Responses)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body || !AreValidResponses(Responses))
	{
		return false;
	}
	Body->Desc.Responses = Responses;
	return true;
}

bool FPhysScene::SetCollisionEnabled(FPhysBodyId Id, ECollisionEnabled::Type CollisionEnabled)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body || !IsValidEnabled(CollisionEnabled))
	{
		return false;
	}
	Body->Desc.CollisionEnabled = CollisionEnabled;
	return true;
}

bool FPhysScene::SetPhysicalMaterial(FPhysBodyId Id, void* PhysMaterial)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body)
	{
		return false;
	}
	Body->Desc.PhysMaterial = PhysMaterial;
	return true;
}

// All three parts are checked before the first is written, so a template applies whole or not at
// all.
bool FPhysScene::ApplyCollisionTemplate(FPhysBodyId Id, const FCollisionResponseTemplate& Template)
{
	FPhysBody* Body = Impl->Find(Id);
	if (!Body || !CollisionChannels::IsValidChannel(Template.ObjectType) || !IsValidEnabled(Template.CollisionEnabled)
		|| !AreValidResponses(Template.ResponseToChannels))
	{
		return false;
	}
	Body->Desc.CollisionEnabled = Template.CollisionEnabled;
	Body->Desc.ObjectType = Template.ObjectType;
	Body->Desc.Responses = Template.ResponseToChannels;
	return true;
}
