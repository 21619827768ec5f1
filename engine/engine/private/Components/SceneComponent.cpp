/*
 * Places a component in a tree of attached components. The relative location, rotation and scale
 * are the stored truth, and ComponentToWorld is derived from them and the parent. Every transform
 * setter, world or relative, turns its input into relative values and ends in
 * SetRelativeTransformInternal, which updates this component and then all those below it.
 * Attaching and detaching keep AttachParent and the parent's AttachChildren in step, and the two
 * sides must agree for updates and destruction to work. Moves go straight to the target without a
 * sweep.
 */
#include "Components/SceneComponent.h"

#include "GameFramework/Actor.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

namespace
{
// Divides axis by axis and gives 0 where the divisor is nearly zero, so a flattened parent cannot
// bring infinities into a relative scale: (6, 6, 6) by (2, 3, 0) gives (3, 2, 0).
FVector SafeDivide(const FVector& A, const FVector& B)
{
	auto Div = [](float X, float Y) { return FMath::Abs(Y) <= SMALL_NUMBER ? 0.0f : X / Y; };
	return FVector(Div(A.X, B.X), Div(A.Y, B.Y), Div(A.Z, B.Z));
}
}

USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

FTransform USceneComponent::GetParentSocketTransform() const
{
	return AttachParent != nullptr ? AttachParent->GetSocketTransform(AttachSocketName, RTS_World) : FTransform::Identity;
}

void USceneComponent::UpdateComponentToWorld(ETeleportType Teleport)
{
	// The order matters: relative first, then the parent socket. A parent at X 100 and a relative
	// X of 50 give a world X of 150 when the parent is neither turned nor scaled.
	ComponentToWorld = AttachParent != nullptr ? GetRelativeTransform() * GetParentSocketTransform() : GetRelativeTransform();
	// Runs after ComponentToWorld is set and before the children are visited; primitive components
	// move their bodies to the new value here.
	OnUpdateTransform(Teleport);
	// Children read this component's ComponentToWorld, so the parent must be done first; a move
	// costs an update of the whole tree below.
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child != nullptr)
		{
			Child->UpdateComponentToWorld(Teleport);
		}
	}
}

// The transform setters, attaching and detaching all write through here, so that a new relative
// value and the world transform change together.
void USceneComponent::SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale, ETeleportType Teleport)
{
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	RelativeScale3D = NewScale;
	UpdateComponentToWorld(Teleport);
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool, FHitResult*, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewLocation, RelativeRotation, RelativeScale3D, Teleport);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool, FHitResult*, ETeleportType Teleport)
{
	SetRelativeTransformInternal(RelativeLocation, NewRotation, RelativeScale3D, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool, FHitResult*, ETeleportType Teleport)
{
	SetRelativeTransformInternal(RelativeLocation, NewRotation.Rotator(), RelativeScale3D, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool, FHitResult*, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewLocation, NewRotation, RelativeScale3D, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool, FHitResult*, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewLocation, NewRotation.Rotator(), RelativeScale3D, Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	SetRelativeTransformInternal(RelativeLocation, RelativeRotation, NewScale3D, ETeleportType::None);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType Teleport)
{
	SetRelativeTransformInternal(NewTransform.GetTranslation(), NewTransform.Rotator(), NewTransform.GetScale3D(), Teleport);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool, FHitResult*, ETeleportType Teleport)
{
	// A world position is taken back through the parent: with the parent at X 100, unturned and
	// unscaled, world X 150 becomes relative X 50.
	const FVector NewRelative = AttachParent != nullptr ? GetParentSocketTransform().InverseTransformPosition(NewLocation) : NewLocation;
	SetRelativeTransformInternal(NewRelative, RelativeRotation, RelativeScale3D, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldRotation(FQuat(NewRotation), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool, FHitResult*, ETeleportType Teleport)
{
	// Undoing the parent's rotation from the left leaves the part this component must add: parent
	// yaw 90 and a wanted yaw of 120 give 30.
	const FRotator NewRelative = AttachParent != nullptr ? (GetParentSocketTransform().GetRotation().Inverse() * NewRotation).Rotator() : NewRotation.Rotator();
	SetRelativeTransformInternal(RelativeLocation, NewRelative, RelativeScale3D, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldLocationAndRotation(NewLocation, FQuat(NewRotation), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool, FHitResult*, ETeleportType Teleport)
{
	if (AttachParent != nullptr)
	{
		const FTransform Parent = GetParentSocketTransform();
		SetRelativeTransformInternal(Parent.InverseTransformPosition(NewLocation), (Parent.GetRotation().Inverse() * NewRotation).Rotator(), RelativeScale3D, Teleport);
	}
	else
	{
		SetRelativeTransformInternal(NewLocation, NewRotation.Rotator(), RelativeScale3D, Teleport);
	}
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	// A parent axis with no scale cannot be undone, so SafeDivide leaves 0 on it.
	const FVector NewRelative = AttachParent != nullptr ? SafeDivide(NewScale, GetParentSocketTransform().GetScale3D()) : NewScale;
	SetRelativeTransformInternal(RelativeLocation, RelativeRotation, NewRelative, ETeleportType::None);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType Teleport)
{
	SetWorldTransformInternal(NewTransform, Teleport);
}

void USceneComponent::SetWorldTransformInternal(const FTransform& NewWorld, ETeleportType Teleport)
{
	const FTransform NewRelative = AttachParent != nullptr ? NewWorld.GetRelativeTransform(GetParentSocketTransform()) : NewWorld;
	SetRelativeTransformInternal(NewRelative.GetTranslation(), NewRelative.Rotator(), NewRelative.GetScale3D(), Teleport);
}

// Moves the component under a new parent, with a rule for each of location, rotation and scale.
// Refusals are logged and return false before anything has changed.
bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (Parent == nullptr)
	{
		LogWarning(FString::Printf(TEXT("AttachToComponent: %s cannot attach to a null parent"), *GetName()));
		return false;
	}
	if (Parent == this)
	{
		LogWarning(FString::Printf(TEXT("AttachToComponent: %s cannot attach to itself"), *GetName()));
		return false;
	}
	// Would close a loop, and UpdateComponentToWorld and IsAttachedTo would then never end.
	if (Parent->IsAttachedTo(this))
	{
		LogWarning(FString::Printf(TEXT("AttachToComponent: %s cannot attach to %s, which is attached below it"), *GetName(), *Parent->GetName()));
		return false;
	}
	if (!IsValid(this) || !IsValid(Parent))
	{
		LogWarning(FString::Printf(TEXT("AttachToComponent: %s cannot attach to %s: one of them is being destroyed"), *GetName(), *Parent->GetName()));
		return false;
	}
	// Already in place: the rules are not applied again, so the relative transform stays as it is,
	// even with a snap rule.
	if (Parent == AttachParent && SocketName == AttachSocketName)
	{
		return true;
	}

	// Copied before the parent changes, because the KeepWorld rules need the place the component
	// had until now.
	const FTransform OldWorld = ComponentToWorld;
	if (AttachParent != nullptr)
	{
		AttachParent->AttachChildren.RemoveSingle(this);
	}
	AttachParent = Parent;
	AttachSocketName = SocketName;
	Parent->AttachChildren.Add(this);

	const FTransform ParentSocket = GetParentSocketTransform();
	FVector NewLocation = RelativeLocation;
	FRotator NewRotation = RelativeRotation;
	FVector NewScale = RelativeScale3D;
	// The three switches work alike: KeepRelative keeps the numbers and lets the component move
	// with its new parent, KeepWorld works out the numbers that hold it in place, and SnapToTarget
	// puts it on the parent socket.
	switch (AttachmentRules.LocationRule)
	{
	case EAttachmentRule::KeepRelative: break;
	case EAttachmentRule::KeepWorld: NewLocation = ParentSocket.InverseTransformPosition(OldWorld.GetLocation()); break;
	case EAttachmentRule::SnapToTarget: NewLocation = FVector::ZeroVector; break;
	}
	switch (AttachmentRules.RotationRule)
	{
	case EAttachmentRule::KeepRelative: break;
	case EAttachmentRule::KeepWorld: NewRotation = (ParentSocket.GetRotation().Inverse() * OldWorld.GetRotation()).Rotator(); break;
	case EAttachmentRule::SnapToTarget: NewRotation = FRotator::ZeroRotator; break;
	}
	switch (AttachmentRules.ScaleRule)
	{
	case EAttachmentRule::KeepRelative: break;
	case EAttachmentRule::KeepWorld: NewScale = SafeDivide(OldWorld.GetScale3D(), ParentSocket.GetScale3D()); break;
	case EAttachmentRule::SnapToTarget: NewScale = FVector::OneVector; break;
	}
	SetRelativeTransformInternal(NewLocation, NewRotation, NewScale, ETeleportType::None);
	return true;
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// The component keeps its relative values, so they now count from the parent; the result is
	// not returned, and a refusal shows only in the log.
	AttachToComponent(InParent, FAttachmentTransformRules::KeepRelativeTransform, InSocketName);
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (AttachParent == nullptr)
	{
		return;
	}
	const FTransform OldWorld = ComponentToWorld;
	AttachParent->AttachChildren.RemoveSingle(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;

	// Without a parent the relative transform is the world transform.
	FVector NewLocation = RelativeLocation;
	FRotator NewRotation = RelativeRotation;
	FVector NewScale = RelativeScale3D;
	// Under KeepRelative the old numbers now count as world values: a child at relative X 50 under
	// a parent at X 100 goes from 150 to 50, while KeepWorld leaves it at 150.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		NewLocation = OldWorld.GetLocation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		NewRotation = OldWorld.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		NewScale = OldWorld.GetScale3D();
	}
	SetRelativeTransformInternal(NewLocation, NewRotation, NewScale, ETeleportType::None);
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child == nullptr)
		{
			continue;
		}
		Children.Add(Child);
		if (bIncludeAllDescendants)
		{
			// A separate array is needed because the nested call empties the one it is given. Each
			// child is followed by everything below it.
			TArray<USceneComponent*> Descendants;
			Child->GetChildrenComponents(true, Descendants);
			Children.Append(Descendants);
		}
	}
}

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	if (TestComp == nullptr)
	{
		return false;
	}
	// Starts at the parent, so a component is not attached to itself.
	for (const USceneComponent* Parent = AttachParent; Parent != nullptr; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

AActor* USceneComponent::GetAttachmentRootActor() const
{
	return AttachParent != nullptr ? AttachParent->GetOwner() : nullptr;
}

// This class has no sockets; the name is ignored in GetSocketTransform as well, and the
// component's own transform is used for whatever socket is asked for.
bool USceneComponent::DoesSocketExist(FName) const
{
	return false;
}

bool USceneComponent::HasAnySockets() const
{
	return false;
}

FTransform USceneComponent::GetSocketTransform(FName, ERelativeTransformSpace TransformSpace) const
{
	switch (TransformSpace)
	{
	case RTS_Actor:
		return GetOwner() != nullptr ? ComponentToWorld.GetRelativeTransform(GetOwner()->GetActorTransform()) : ComponentToWorld;
	case RTS_Component:
	case RTS_ParentBoneSpace:
		return FTransform::Identity;
	default:
		return ComponentToWorld;
	}
}

FVector USceneComponent::GetSocketLocation(FName InSocketName) const
{
	return GetSocketTransform(InSocketName, RTS_World).GetLocation();
}

FRotator USceneComponent::GetSocketRotation(FName InSocketName) const
{
	return GetSocketTransform(InSocketName, RTS_World).Rotator();
}

FQuat USceneComponent::GetSocketQuaternion(FName InSocketName) const
{
	return GetSocketTransform(InSocketName, RTS_World).GetRotation();
}

void USceneComponent::SetHiddenInGame(bool NewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = NewHidden;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child != nullptr)
			{
				Child->SetHiddenInGame(NewHidden, true);
			}
		}
	}
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// Values set by reflection (class defaults, level data) count from here on.
	UpdateComponentToWorld();
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	// Nothing may keep pointing at a component that the collector will free.
	while (AttachChildren.Num() > 0)
	{
		// Taken from the end until the list is empty; each detach removes the child from this
		// list, which holds because a child's AttachParent is this component.
		USceneComponent* Child = AttachChildren.Last();
		if (Child == nullptr)
		{
			AttachChildren.Pop();
			continue;
		}
		Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
}
