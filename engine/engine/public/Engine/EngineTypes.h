// Types shared by worlds, actors and components: end-play reasons, teleport and attachment
// rules, mobility, spawn collision handling, network roles, timer handles. The collision enums
// (channels, responses, enabled states, response containers) come from the physics core.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Physics/CollisionTypes.h"
#include "UObject/Object.h"

#include "EngineTypes.generated.h"

UENUM(BlueprintType)
namespace EEndPlayReason
{
enum Type
{
	// Destroy was called on the actor.
	Destroyed,
	LevelTransition,
	EndPlayInEditor,
	RemovedFromWorld,
	// The world is being torn down.
	Quit,
};
}

// How a move treats simulated physics. The stand-in simulates nothing, so both move the same.
UENUM()
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

UENUM()
enum class EAttachmentRule : uint8
{
	// The relative transform stays as it is; the world transform follows the new parent.
	KeepRelative,
	// The world transform stays as it is; the relative transform is computed from it.
	KeepWorld,
	// The relative transform becomes the identity (for scale: one).
	SnapToTarget,
};

struct FAttachmentTransformRules
{
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	// Location and rotation snap to the parent; the world scale is kept.
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	// Stored only: there are no simulated bodies to weld.
	bool bWeldSimulatedBodies;

	constexpr FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	constexpr FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
};

inline constexpr FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
	EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
inline constexpr FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

UENUM()
enum class EDetachmentRule : uint8
{
	// The relative transform stays and becomes the world transform.
	KeepRelative,
	// The world transform stays.
	KeepWorld,
};

struct FDetachmentTransformRules
{
	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;

	constexpr FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}
	constexpr FDetachmentTransformRules(EDetachmentRule InLocationRule, EDetachmentRule InRotationRule, EDetachmentRule InScaleRule, bool bInCallModify)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bCallModify(bInCallModify)
	{
	}
};

inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

// Stored only: a static component moves like any other in the stand-in.
UENUM(BlueprintType)
namespace EComponentMobility
{
enum Type
{
	Static,
	Stationary,
	Movable,
};
}

// Stored only: spawning never tests for collision, so every method spawns.
UENUM(BlueprintType)
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	// The actor class's own setting.
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

// An actor's role on this machine. Standalone and on the server: ROLE_Authority.
UENUM(BlueprintType)
enum ENetRole
{
	ROLE_None = 0,
	ROLE_SimulatedProxy = 1,
	ROLE_AutonomousProxy = 2,
	ROLE_Authority = 3,
	ROLE_MAX UMETA(Hidden),
};

// The space a socket transform is given in.
UENUM()
enum ERelativeTransformSpace
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
	RTS_ParentBoneSpace,
};

// Names one timer of a timer manager. Empty (invalid) by default and after ClearTimer; handles
// of cleared or finished timers never name another timer.
struct FTimerHandle
{
	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }

	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	friend uint32 GetTypeHash(const FTimerHandle& InHandle) { return static_cast<uint32>(InHandle.Handle ^ (InHandle.Handle >> 32)); }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};

// Conversions between collision channels and the trace and object types that scripts name
// (TraceTypeQuery1 is Visibility, ObjectTypeQuery1 WorldStatic, ...). A value without a
// counterpart converts to ECC_MAX, TraceTypeQuery_MAX or ObjectTypeQuery_MAX.
UCLASS(abstract)
class ENGINE_API UEngineTypes : public UObject
{
	GENERATED_BODY()

public:
	static ECollisionChannel ConvertToCollisionChannel(ETraceTypeQuery TraceType) { return CollisionChannels::ConvertToCollisionChannel(TraceType); }
	static ECollisionChannel ConvertToCollisionChannel(EObjectTypeQuery ObjectType) { return CollisionChannels::ConvertToCollisionChannel(ObjectType); }
	static EObjectTypeQuery ConvertToObjectType(ECollisionChannel CollisionChannel) { return CollisionChannels::ConvertToObjectType(CollisionChannel); }
	static ETraceTypeQuery ConvertToTraceType(ECollisionChannel CollisionChannel) { return CollisionChannels::ConvertToTraceType(CollisionChannel); }
};
