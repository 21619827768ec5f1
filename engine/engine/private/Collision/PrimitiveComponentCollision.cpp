// The bodies of a primitive component in its world's collision scene, and the collision setters
// that need the presets.

#include "Collision/CollisionHandles.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

namespace
{
// Shape components give their shape in world size (their own rule for scale); meshes give their
// simple collision in mesh space and the scene scales it with the body.
bool ShapesCarryScale(const UPrimitiveComponent& Component)
{
	return Component.IsA<UShapeComponent>();
}

int32 GetNumBodyItems(const UPrimitiveComponent& Component)
{
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component))
	{
		return Instanced->GetInstanceCount();
	}
	return 1;
}

// Gives the world transform of one item's body; false only when an instance index is out of range.
bool GetItemBodyTransform(const UPrimitiveComponent& Component, int32 Item, FTransform& OutTransform)
{
	const FTransform& ComponentToWorld = Component.GetComponentTransform();
	if (ShapesCarryScale(Component))
	{
		// Scale is left at one, because the shape is already in world size and would otherwise be
		// scaled twice.
		OutTransform = FTransform(ComponentToWorld.GetRotation(), ComponentToWorld.GetLocation());
		return true;
	}
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component))
	{
		return Instanced->GetInstanceTransform(Item, OutTransform, true);
	}
	OutTransform = ComponentToWorld;
	return true;
}

void AppendSimpleCollision(const FKAggregateGeom& Geometry, TArray<FPhysShapeElem>& OutShapes)
{
	for (const FKSphereElem& Sphere : Geometry.SphereElems)
	{
		OutShapes.Add(FPhysShapeElem{FCollisionShape::MakeSphere(Sphere.Radius), FTransform(Sphere.Center)});
	}
	for (const FKBoxElem& Box : Geometry.BoxElems)
	{
		// The mesh stores full sizes.
		OutShapes.Add(FPhysShapeElem{FCollisionShape::MakeBox(FVector(Box.X, Box.Y, Box.Z) * 0.5f), FTransform(Box.Rotation, Box.Center)});
	}
	for (const FKSphylElem& Sphyl : Geometry.SphylElems)
	{
		// Length covers only the straight part, while MakeCapsule takes a half height that
		// includes the caps: radius 10 and length 40 give 20 + 10 = 30.
		OutShapes.Add(FPhysShapeElem{FCollisionShape::MakeCapsule(Sphyl.Radius, Sphyl.Length * 0.5f + Sphyl.Radius), FTransform(Sphyl.Rotation, Sphyl.Center)});
	}
}

// The shapes of one item in its body's frame; false when the item has no collision geometry.
bool GetItemShapes(const UPrimitiveComponent& Component, TArray<FPhysShapeElem>& OutShapes)
{
	OutShapes.Reset();
	if (const UShapeComponent* Shape = Cast<UShapeComponent>(&Component))
	{
		const FCollisionShape CollisionShape = Shape->GetCollisionShape();
		if (CollisionShape.IsLine())
		{
			return false;
		}
		OutShapes.Add(FPhysShapeElem{CollisionShape, FTransform::Identity});
		return true;
	}
	if (const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(&Component))
	{
		if (const UStaticMesh* StaticMesh = Mesh->GetStaticMesh())
		{
			AppendSimpleCollision(StaticMesh->AggGeom, OutShapes);
		}
		// A component without a mesh, or a mesh without spheres, boxes or capsules, gives no
		// shapes and so no body.
		return OutShapes.Num() > 0;
	}
	return false;
}

// The same for every instance: whether instances get bodies at all. Without collision they would
// only sit in the scene, ignored by every query, so they are not made.
bool InstancesHaveBodies(const UInstancedStaticMeshComponent& Component)
{
	TArray<FPhysShapeElem> Shapes;
	return Component.IsCollisionEnabled() && GetItemShapes(Component, Shapes);
}
}

void UPrimitiveComponent::OnRegister()
{
	// The transform must be current before bodies are made from it, so the base class registers
	// first.
	Super::OnRegister();
	CreatePhysicsState();
}

void UPrimitiveComponent::OnUnregister()
{
	DestroyPhysicsState();
	Super::OnUnregister();
}

void UPrimitiveComponent::BeginDestroy()
{
	// Unregistering removed the bodies already; this covers a component freed while registered.
	DestroyPhysicsState();
	Super::BeginDestroy();
}

void UPrimitiveComponent::CreatePhysicsState()
{
	// Does nothing when the state already exists, so a repeated call cannot add a second set of
	// bodies; templates never get any.
	if (PhysicsScene != nullptr || !IsRegistered() || HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		return;
	}
	const UWorld* World = GetWorld();
	PhysicsScene = World != nullptr ? World->GetPhysicsScene() : nullptr;
	if (PhysicsScene == nullptr)
	{
		return;
	}
	// Remembered so that OnUpdateTransform can tell a change of scale from a plain move.
	PhysicsShapeScale = GetComponentScale();
	if (UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(this))
	{
		// PhysicsScene stays set even when no bodies are made here, so a later change of collision
		// settings still passes the null check in OnComponentCollisionSettingsChanged and can
		// build them.
		Instanced->bInstancesHaveBodies = InstancesHaveBodies(*Instanced);
		if (!Instanced->bInstancesHaveBodies)
		{
			return;
		}
	}
	const int32 NumItems = GetNumBodyItems(*this);
	for (int32 Item = 0; Item < NumItems; ++Item)
	{
		UpdatePhysicsStateForItem(Item);
	}
}

void UPrimitiveComponent::DestroyPhysicsState()
{
	if (PhysicsScene != nullptr)
	{
		for (const FPhysBodyId& Body : PhysicsBodies)
		{
			if (Body.IsValid())
			{
				PhysicsScene->RemoveBody(Body);
			}
		}
	}
	// Cleared together with the scene pointer: a null PhysicsScene is how the other methods know
	// there is no state.
	PhysicsBodies.Empty();
	PhysicsScene = nullptr;
	if (UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(this))
	{
		Instanced->bInstancesHaveBodies = false;
	}
}

void UPrimitiveComponent::RecreatePhysicsState()
{
	DestroyPhysicsState();
	CreatePhysicsState();
}

// Brings the body of one item in line with its current shapes and transform: it adds, updates or
// removes the body as needed. PhysicsBodies is indexed by item, so an item without a body still
// holds a slot with an invalid id.
void UPrimitiveComponent::UpdatePhysicsStateForItem(int32 Item)
{
	if (PhysicsScene == nullptr || Item < 0)
	{
		return;
	}
	// Items come in index order; a gap (which the callers never leave) is filled first.
	while (PhysicsBodies.Num() < Item)
	{
		UpdatePhysicsStateForItem(PhysicsBodies.Num());
	}

	TArray<FPhysShapeElem> Shapes;
	FTransform Transform;
	const bool bHasBody = GetItemShapes(*this, Shapes) && GetItemBodyTransform(*this, Item, Transform);
	if (Item == PhysicsBodies.Num())
	{
		PhysicsBodies.AddDefaulted();
	}
	// Taken after the array has grown, since growing may move the elements and leave the reference
	// dangling.
	FPhysBodyId& Body = PhysicsBodies[Item];
	if (!bHasBody)
	{
		if (Body.IsValid())
		{
			PhysicsScene->RemoveBody(Body);
		}
		Body = FPhysBodyId();
		return;
	}
	if (Body.IsValid())
	{
		// The body keeps its id here, and its collision settings are left to
		// OnComponentCollisionSettingsChanged.
		PhysicsScene->SetShapes(Body, Shapes);
		PhysicsScene->UpdateTransform(Body, Transform);
		return;
	}

	FPhysBodyDesc Desc;
	// The handle leads a hit back to this component in ToHitResult; the owner's handle is the form
	// in which ToPhysQueryParams passes ignored actors.
	Desc.UserHandle = ToCollisionHandle(this);
	Desc.OwnerId = ToCollisionHandle(GetOwner());
	Desc.Item = IsA<UInstancedStaticMeshComponent>() ? Item : INDEX_NONE;
	Desc.Shapes = MoveTemp(Shapes);
	Desc.Transform = Transform;
	Desc.ObjectType = GetCollisionObjectType();
	Desc.Responses = GetCollisionResponseToChannels();
	Desc.CollisionEnabled = GetCollisionEnabled();
	// Hits read the physical material from the component (see WorldCollision.cpp).
	FString Error;
	Body = PhysicsScene->AddBody(Desc, &Error);
	// On failure the slot stays with an invalid id, which the other loops skip; the component
	// works on without that body.
	if (!Body.IsValid())
	{
		LogWarning(FString::Printf(TEXT("%s.%s: no collision body for item %d: %s"), *NameOf(GetOwner()), *GetName(), Item, *Error));
	}
}

void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport)
{
	Super::OnUpdateTransform(Teleport);
	if (PhysicsScene == nullptr)
	{
		return;
	}
	// World-size shapes have the scale built in, so a new scale needs new shapes; the rebuild also
	// picks up the new transform, which makes the loop below needless.
	if (ShapesCarryScale(*this) && GetComponentScale() != PhysicsShapeScale)
	{
		RecreatePhysicsState();
		return;
	}
	for (int32 Item = 0; Item < PhysicsBodies.Num(); ++Item)
	{
		FTransform Transform;
		if (PhysicsBodies[Item].IsValid() && GetItemBodyTransform(*this, Item, Transform))
		{
			PhysicsScene->UpdateTransform(PhysicsBodies[Item], Transform);
		}
	}
}

void UPrimitiveComponent::OnComponentCollisionSettingsChanged()
{
	if (PhysicsScene == nullptr)
	{
		return;
	}
	// Instances have no bodies while collision is off: switching it makes or drops them all.
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(this))
	{
		// A rebuild reads the current settings for each new body, so nothing is left to push
		// afterwards.
		if (InstancesHaveBodies(*Instanced) != Instanced->bInstancesHaveBodies)
		{
			RecreatePhysicsState();
			return;
		}
	}
	const ECollisionEnabled::Type Enabled = GetCollisionEnabled();
	for (const FPhysBodyId& Body : PhysicsBodies)
	{
		if (Body.IsValid())
		{
			PhysicsScene->SetCollisionEnabled(Body, Enabled);
			PhysicsScene->SetObjectType(Body, GetCollisionObjectType());
			PhysicsScene->SetResponses(Body, GetCollisionResponseToChannels());
		}
	}
}

void UPrimitiveComponent::OnActorEnableCollisionChanged()
{
	// The owner's switch is part of GetCollisionEnabled, so pushing the settings again is enough
	// to apply it.
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetPhysMaterialOverride(UPhysicalMaterial* NewPhysMaterial)
{
	// The scene is not told, because ToHitResult reads the override from the component for each
	// hit.
	BodyInstance.SetPhysMaterialOverride(NewPhysMaterial);
}

// Copies a preset's enabled state, object type and responses into the body settings and pushes
// them to the scene. A custom or unknown name changes only the stored name.
void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool)
{
	if (FCollisionProfileRegistry::IsCustomProfileName(InCollisionProfileName))
	{
		BodyInstance.SetCollisionProfileName(FBodyInstance::CustomCollisionProfileName);
		return;
	}
	const UCollisionProfile* Profiles = UCollisionProfile::Get();
	FCollisionResponseTemplate Template;
	if (Profiles != nullptr && Profiles->GetProfileTemplate(InCollisionProfileName, Template))
	{
		BodyInstance.SetCollisionEnabled(Template.CollisionEnabled);
		BodyInstance.SetObjectType(Template.ObjectType);
		BodyInstance.SetResponseToChannels(Template.ResponseToChannels);
		// The name goes last, because SetResponseToChannels sets it back to Custom.
		BodyInstance.SetCollisionProfileName(InCollisionProfileName);
		OnComponentCollisionSettingsChanged();
		return;
	}
	// Before the profiles have loaded a missing name is no error yet, so it is stored without a
	// warning.
	if (Profiles != nullptr && Profiles->HasLoadedProfiles())
	{
		LogWarning(FString::Printf(TEXT("%s.%s: there is no collision profile named '%s'; the collision settings are kept"), *NameOf(GetOwner()), *GetName(),
			*InCollisionProfileName.ToString()));
	}
	BodyInstance.SetCollisionProfileName(InCollisionProfileName);
}
