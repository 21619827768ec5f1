// Collision channels, responses and the parameters of collision queries.
//
// A body has one object type (a channel) and a response to every channel. A query runs on a
// trace channel (or looks for a set of object types); the body's response to that channel decides
// whether the query ignores it, overlaps it or is blocked by it.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"

#include <type_traits>

enum ECollisionChannel
{
	ECC_WorldStatic = 0,
	ECC_WorldDynamic = 1,
	ECC_Pawn = 2,
	ECC_Visibility = 3,
	ECC_Camera = 4,
	ECC_PhysicsBody = 5,
	ECC_Vehicle = 6,
	ECC_Destructible = 7,

	// Reserved by the engine; no built-in query or profile uses them.
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,

	// Free for a game's own trace channels and object types.
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,

	// Number of channels; not a channel.
	ECC_MAX,
};

enum ECollisionResponse
{
	ECR_Ignore = 0,
	ECR_Overlap = 1,
	ECR_Block = 2,
	ECR_MAX,
};

namespace ECollisionEnabled
{
enum Type
{
	NoCollision,
	// Traces, sweeps and overlaps only.
	QueryOnly,
	// Simulation only: queries never see the body.
	PhysicsOnly,
	QueryAndPhysics,
};
}

// Trace types as scripts name them. TraceTypeQuery1 is the visibility channel, TraceTypeQuery2 the
// camera channel; the others name no channel.
enum ETraceTypeQuery
{
	TraceTypeQuery1,
	TraceTypeQuery2,
	TraceTypeQuery3,
	TraceTypeQuery4,
	TraceTypeQuery5,
	TraceTypeQuery6,
	TraceTypeQuery7,
	TraceTypeQuery8,
	TraceTypeQuery9,
	TraceTypeQuery10,
	TraceTypeQuery11,
	TraceTypeQuery12,
	TraceTypeQuery13,
	TraceTypeQuery14,
	TraceTypeQuery15,
	TraceTypeQuery16,
	TraceTypeQuery17,
	TraceTypeQuery18,
	TraceTypeQuery19,
	TraceTypeQuery20,
	TraceTypeQuery21,
	TraceTypeQuery22,
	TraceTypeQuery23,
	TraceTypeQuery24,
	TraceTypeQuery25,
	TraceTypeQuery26,
	TraceTypeQuery27,
	TraceTypeQuery28,
	TraceTypeQuery29,
	TraceTypeQuery30,
	TraceTypeQuery31,
	TraceTypeQuery32,
	TraceTypeQuery_MAX,
};

// Object types as scripts name them: ObjectTypeQuery1 WorldStatic, 2 WorldDynamic, 3 Pawn,
// 4 PhysicsBody, 5 Vehicle, 6 Destructible; the others name no channel.
enum EObjectTypeQuery
{
	ObjectTypeQuery1,
	ObjectTypeQuery2,
	ObjectTypeQuery3,
	ObjectTypeQuery4,
	ObjectTypeQuery5,
	ObjectTypeQuery6,
	ObjectTypeQuery7,
	ObjectTypeQuery8,
	ObjectTypeQuery9,
	ObjectTypeQuery10,
	ObjectTypeQuery11,
	ObjectTypeQuery12,
	ObjectTypeQuery13,
	ObjectTypeQuery14,
	ObjectTypeQuery15,
	ObjectTypeQuery16,
	ObjectTypeQuery17,
	ObjectTypeQuery18,
	ObjectTypeQuery19,
	ObjectTypeQuery20,
	ObjectTypeQuery21,
	ObjectTypeQuery22,
	ObjectTypeQuery23,
	ObjectTypeQuery24,
	ObjectTypeQuery25,
	ObjectTypeQuery26,
	ObjectTypeQuery27,
	ObjectTypeQuery28,
	ObjectTypeQuery29,
	ObjectTypeQuery30,
	ObjectTypeQuery31,
	ObjectTypeQuery32,
	ObjectTypeQuery_MAX,
};

// The bit of a channel in an object-type mask.
#define ECC_TO_BITFIELD(x) (1 << (x))

namespace CollisionChannels
{
// Trace type -> channel; ECC_MAX for a trace type that names no channel.
constexpr ECollisionChannel ConvertToCollisionChannel(ETraceTypeQuery TraceType)
{
	switch (TraceType)
	{
	case TraceTypeQuery1: return ECC_Visibility;
	case TraceTypeQuery2: return ECC_Camera;
	default: return ECC_MAX;
	}
}

// Object type -> channel; ECC_MAX for an object type that names no channel.
constexpr ECollisionChannel ConvertToCollisionChannel(EObjectTypeQuery ObjectType)
{
	switch (ObjectType)
	{
	case ObjectTypeQuery1: return ECC_WorldStatic;
	case ObjectTypeQuery2: return ECC_WorldDynamic;
	case ObjectTypeQuery3: return ECC_Pawn;
	case ObjectTypeQuery4: return ECC_PhysicsBody;
	case ObjectTypeQuery5: return ECC_Vehicle;
	case ObjectTypeQuery6: return ECC_Destructible;
	default: return ECC_MAX;
	}
}

// Channel -> object type; ObjectTypeQuery_MAX for a channel that is no object type.
constexpr EObjectTypeQuery ConvertToObjectType(ECollisionChannel Channel)
{
	switch (Channel)
	{
	case ECC_WorldStatic: return ObjectTypeQuery1;
	case ECC_WorldDynamic: return ObjectTypeQuery2;
	case ECC_Pawn: return ObjectTypeQuery3;
	case ECC_PhysicsBody: return ObjectTypeQuery4;
	case ECC_Vehicle: return ObjectTypeQuery5;
	case ECC_Destructible: return ObjectTypeQuery6;
	default: return ObjectTypeQuery_MAX;
	}
}

// Channel -> trace type; TraceTypeQuery_MAX for a channel that is no trace type.
constexpr ETraceTypeQuery ConvertToTraceType(ECollisionChannel Channel)
{
	switch (Channel)
	{
	case ECC_Visibility: return TraceTypeQuery1;
	case ECC_Camera: return TraceTypeQuery2;
	default: return TraceTypeQuery_MAX;
	}
}

constexpr bool IsValidChannel(int32 Channel) { return Channel >= 0 && Channel < ECC_MAX; }
constexpr bool IsValidResponse(int32 Response) { return Response >= 0 && Response < ECR_MAX; }

// "WorldStatic", "Visibility", "GameTraceChannel3", ...; the empty string for ECC_MAX and beyond.
const TCHAR* GetChannelName(ECollisionChannel Channel);
// "ECC_WorldStatic", ...: the enumerator's own name; the empty string beyond the channels.
const TCHAR* GetChannelEnumName(ECollisionChannel Channel);
// "ECR_Ignore", "ECR_Overlap", "ECR_Block"; the empty string for anything else.
const TCHAR* GetResponseEnumName(ECollisionResponse Response);
// "NoCollision", "QueryOnly", "PhysicsOnly", "QueryAndPhysics"; the empty string for anything else.
const TCHAR* GetCollisionEnabledName(ECollisionEnabled::Type Enabled);

// Each takes either spelling above ("Pawn" or "ECC_Pawn"; "Block" or "ECR_Block";
// "QueryOnly" or "ECollisionEnabled::QueryOnly"), ignoring case. False (Out untouched) otherwise.
bool FindChannelByName(const TCHAR* Name, ECollisionChannel& OutChannel);
bool FindResponseByName(const TCHAR* Name, ECollisionResponse& OutResponse);
bool FindCollisionEnabledByName(const TCHAR* Name, ECollisionEnabled::Type& OutEnabled);
}

constexpr bool CollisionEnabledHasQuery(ECollisionEnabled::Type Enabled)
{
	return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

constexpr bool CollisionEnabledHasPhysics(ECollisionEnabled::Type Enabled)
{
	return Enabled == ECollisionEnabled::PhysicsOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

// A response per channel. A default container blocks every channel.
struct FCollisionResponseContainer
{
	uint8 EnumArray[32];

	constexpr FCollisionResponseContainer() : FCollisionResponseContainer(ECR_Block) {}
	constexpr explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) : EnumArray{}
	{
		const uint8 Value = CollisionChannels::IsValidResponse(DefaultResponse) ? static_cast<uint8>(DefaultResponse) : static_cast<uint8>(ECR_Block);
		for (uint8& Entry : EnumArray)
		{
			Entry = Value;
		}
	}

	// Each setter returns whether anything changed. An invalid channel or response changes nothing.
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	bool SetAllChannels(ECollisionResponse NewResponse);
	// Every channel that answers OldResponse answers NewResponse afterwards.
	bool ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse);

	// ECR_Ignore for an invalid channel.
	constexpr ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		return CollisionChannels::IsValidChannel(Channel) ? static_cast<ECollisionResponse>(EnumArray[Channel]) : ECR_Ignore;
	}

	// Per channel the weaker of the two responses (Ignore < Overlap < Block).
	static FCollisionResponseContainer CreateMinContainer(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B);

	// Blocks every channel.
	static const FCollisionResponseContainer& GetDefaultResponseContainer();

	constexpr bool operator==(const FCollisionResponseContainer& Other) const
	{
		for (int32 Index = 0; Index < 32; ++Index)
		{
			if (EnumArray[Index] != Other.EnumArray[Index])
			{
				return false;
			}
		}
		return true;
	}
	constexpr bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }
};

// The query's own response to each object type: a query on channel C reaches a body of object
// type T with the weaker of (the body's response to C, this container's response to T).
struct FCollisionResponseParams
{
	FCollisionResponseContainer CollisionResponse;

	constexpr FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block) : CollisionResponse(DefaultResponse) {}
	constexpr FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer) : CollisionResponse(ResponseContainer) {}

	// Blocks everything: only the bodies' responses count.
	static const FCollisionResponseParams DefaultResponseParam;
};

inline constexpr FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam{};

// The object types an object-type query looks for, as a mask of ECC_TO_BITFIELD(channel).
struct FCollisionObjectQueryParams
{
	enum InitType
	{
		// WorldStatic, WorldDynamic, Pawn, PhysicsBody, Vehicle and Destructible.
		AllObjects,
		AllStaticObjects,
		AllDynamicObjects,
	};

	int32 ObjectTypesToQuery = 0;

	// Finds nothing until types are added.
	constexpr FCollisionObjectQueryParams() = default;
	constexpr explicit FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
	constexpr explicit FCollisionObjectQueryParams(int32 InObjectTypesToQuery) : ObjectTypesToQuery(InObjectTypesToQuery) {}
	constexpr explicit FCollisionObjectQueryParams(InitType QueryType)
	{
		switch (QueryType)
		{
		case AllObjects:
			ObjectTypesToQuery = AllStaticObjectsMask() | AllDynamicObjectsMask();
			break;
		case AllStaticObjects:
			ObjectTypesToQuery = AllStaticObjectsMask();
			break;
		case AllDynamicObjects:
			ObjectTypesToQuery = AllDynamicObjectsMask();
			break;
		}
	}
	// From a list of object types (EObjectTypeQuery or TEnumAsByte of it), in any order; object
	// types that name no channel are skipped.
	template <typename ElementType>
		requires std::is_convertible_v<const ElementType&, EObjectTypeQuery>
	explicit FCollisionObjectQueryParams(const TArray<ElementType>& ObjectTypes)
	{
		for (const ElementType& ObjectType : ObjectTypes)
		{
			AddObjectTypesToQuery(CollisionChannels::ConvertToCollisionChannel(static_cast<EObjectTypeQuery>(ObjectType)));
		}
	}

	// An invalid channel (ECC_MAX and beyond) is ignored.
	constexpr void AddObjectTypesToQuery(ECollisionChannel QueryChannel)
	{
		if (CollisionChannels::IsValidChannel(QueryChannel))
		{
			ObjectTypesToQuery |= ECC_TO_BITFIELD(QueryChannel);
		}
	}
	constexpr void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel)
	{
		if (CollisionChannels::IsValidChannel(QueryChannel))
		{
			ObjectTypesToQuery &= ~ECC_TO_BITFIELD(QueryChannel);
		}
	}
	constexpr int32 GetQueryBitfield() const { return ObjectTypesToQuery; }
	constexpr bool IsValid() const { return ObjectTypesToQuery != 0; }
	constexpr bool Contains(ECollisionChannel Channel) const
	{
		return CollisionChannels::IsValidChannel(Channel) && (ObjectTypesToQuery & ECC_TO_BITFIELD(Channel)) != 0;
	}

	// The built-in object types and the game channels; the trace channels (Visibility, Camera)
	// and the engine's reserved channels are no object types.
	static constexpr bool IsValidObjectQuery(ECollisionChannel QueryChannel)
	{
		return QueryChannel == ECC_WorldStatic || QueryChannel == ECC_WorldDynamic || QueryChannel == ECC_Pawn
			|| QueryChannel == ECC_PhysicsBody || QueryChannel == ECC_Vehicle || QueryChannel == ECC_Destructible
			|| (QueryChannel >= ECC_GameTraceChannel1 && QueryChannel <= ECC_GameTraceChannel18);
	}

	static const FCollisionObjectQueryParams DefaultObjectQueryParam;

private:
	static constexpr int32 AllStaticObjectsMask() { return ECC_TO_BITFIELD(ECC_WorldStatic); }
	static constexpr int32 AllDynamicObjectsMask()
	{
		return ECC_TO_BITFIELD(ECC_WorldDynamic) | ECC_TO_BITFIELD(ECC_Pawn) | ECC_TO_BITFIELD(ECC_PhysicsBody)
			| ECC_TO_BITFIELD(ECC_Vehicle) | ECC_TO_BITFIELD(ECC_Destructible);
	}
};

inline constexpr FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam{};
