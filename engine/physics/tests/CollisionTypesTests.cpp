// Channels, trace and object types, responses and shapes.
#include "Physics/CollisionShape.h"
#include "Physics/CollisionTypes.h"

#include "Containers/EnumAsByte.h"

#include <gtest/gtest.h>

namespace
{
// The conversions work in constant expressions, so property defaults can use them.
static_assert(CollisionChannels::ConvertToTraceType(ECC_Visibility) == TraceTypeQuery1);
static_assert(CollisionChannels::ConvertToObjectType(ECC_WorldStatic) == ObjectTypeQuery1);
// Pins the numbers as well as the names. Eighteen game channels from 14 end at 31, so the 32
// channels run from 0 to 31 and each can have its own bit in a 32-bit mask.
static_assert(ECC_GameTraceChannel1 == 14 && ECC_GameTraceChannel18 == 31 && ECC_MAX == 32);

// One table drives both directions, so the two conversions have to stay inverse to each other for
// the six object channels.
TEST(CollisionTypes, ObjectTypesMapToTheirChannelsBothWays)
{
	const std::pair<EObjectTypeQuery, ECollisionChannel> Mapping[] = {
		{ObjectTypeQuery1, ECC_WorldStatic},
		{ObjectTypeQuery2, ECC_WorldDynamic},
		{ObjectTypeQuery3, ECC_Pawn},
		{ObjectTypeQuery4, ECC_PhysicsBody},
		{ObjectTypeQuery5, ECC_Vehicle},
		{ObjectTypeQuery6, ECC_Destructible},
	};
	for (const auto& [ObjectType, Channel] : Mapping)
	{
		EXPECT_EQ(CollisionChannels::ConvertToCollisionChannel(ObjectType), Channel);
		EXPECT_EQ(CollisionChannels::ConvertToObjectType(Channel), ObjectType);
	}
	// An object type with no channel behind it gives ECC_MAX, which stands for "no channel".
	EXPECT_EQ(CollisionChannels::ConvertToCollisionChannel(ObjectTypeQuery7), ECC_MAX);
	// Visibility is a trace channel and so has no object type. ECC_MAX gives the same answer, so a
	// failed conversion stays a failure when it is converted back.
	EXPECT_EQ(CollisionChannels::ConvertToObjectType(ECC_Visibility), ObjectTypeQuery_MAX);
	EXPECT_EQ(CollisionChannels::ConvertToObjectType(ECC_MAX), ObjectTypeQuery_MAX);
}

// Visibility and Camera are the trace channels here. Type 3 has none behind it and gives ECC_MAX,
// while an object channel such as WorldStatic gives TraceTypeQuery_MAX.
TEST(CollisionTypes, TraceTypesMapToTheirChannelsBothWays)
{
	EXPECT_EQ(CollisionChannels::ConvertToCollisionChannel(TraceTypeQuery1), ECC_Visibility);
	EXPECT_EQ(CollisionChannels::ConvertToCollisionChannel(TraceTypeQuery2), ECC_Camera);
	EXPECT_EQ(CollisionChannels::ConvertToTraceType(ECC_Camera), TraceTypeQuery2);
	EXPECT_EQ(CollisionChannels::ConvertToCollisionChannel(TraceTypeQuery3), ECC_MAX);
	EXPECT_EQ(CollisionChannels::ConvertToTraceType(ECC_WorldStatic), TraceTypeQuery_MAX);
}

// The lookups take the short name or the enum spelling, ignore case, and write their output only
// when they succeed.
TEST(CollisionTypes, NamesReadBackInEitherSpelling)
{
	for (int32 Index = 0; Index < ECC_MAX; ++Index)
	{
		const ECollisionChannel Channel = static_cast<ECollisionChannel>(Index);
		ECollisionChannel Found = ECC_MAX;
		EXPECT_TRUE(CollisionChannels::FindChannelByName(CollisionChannels::GetChannelName(Channel), Found));
		EXPECT_EQ(Found, Channel);
		// Reset, so that the first lookup's result cannot pass for the second's.
		Found = ECC_MAX;
		EXPECT_TRUE(CollisionChannels::FindChannelByName(CollisionChannels::GetChannelEnumName(Channel), Found));
		EXPECT_EQ(Found, Channel);
	}
	ECollisionChannel Channel = ECC_Pawn;
	EXPECT_TRUE(CollisionChannels::FindChannelByName(TEXT("visibility"), Channel));
	EXPECT_EQ(Channel, ECC_Visibility);
	// Names must match whole; a near miss finds nothing.
	EXPECT_FALSE(CollisionChannels::FindChannelByName(TEXT("Visible"), Channel));
	// ECC_MAX is the limit and not a channel, so its enum spelling is refused too.
	EXPECT_FALSE(CollisionChannels::FindChannelByName(TEXT("ECC_MAX"), Channel));
	EXPECT_FALSE(CollisionChannels::FindChannelByName(nullptr, Channel));
	// Still the value of the last success, after three failed lookups.
	EXPECT_EQ(Channel, ECC_Visibility);
	// A value out of range gives an empty string and not null, which EXPECT_STREQ would tell
	// apart.
	EXPECT_STREQ(CollisionChannels::GetChannelName(ECC_MAX), TEXT(""));

	ECollisionResponse Response = ECR_MAX;
	EXPECT_TRUE(CollisionChannels::FindResponseByName(TEXT("ECR_Overlap"), Response));
	EXPECT_EQ(Response, ECR_Overlap);
	EXPECT_TRUE(CollisionChannels::FindResponseByName(TEXT("ignore"), Response));
	EXPECT_EQ(Response, ECR_Ignore);
	EXPECT_FALSE(CollisionChannels::FindResponseByName(TEXT("ECR_MAX"), Response));

	ECollisionEnabled::Type Enabled = ECollisionEnabled::NoCollision;
	EXPECT_TRUE(CollisionChannels::FindCollisionEnabledByName(TEXT("ECollisionEnabled::QueryOnly"), Enabled));
	EXPECT_EQ(Enabled, ECollisionEnabled::QueryOnly);
	EXPECT_TRUE(CollisionChannels::FindCollisionEnabledByName(CollisionChannels::GetCollisionEnabledName(ECollisionEnabled::QueryAndPhysics), Enabled));
	EXPECT_EQ(Enabled, ECollisionEnabled::QueryAndPhysics);
	// Query begins both QueryOnly and QueryAndPhysics but names neither.
	EXPECT_FALSE(CollisionChannels::FindCollisionEnabledByName(TEXT("Query"), Enabled));
}

// The steps share one container, so each check rests on the changes before it. The setters return
// whether anything changed, not whether the call was allowed.
TEST(CollisionTypes, ResponseContainerSetsAndCombines)
{
	FCollisionResponseContainer Responses;
	// A default container blocks, up to the last channel.
	EXPECT_EQ(Responses.GetResponse(ECC_GameTraceChannel18), ECR_Block);
	EXPECT_TRUE(Responses.SetResponse(ECC_Camera, ECR_Ignore));
	// Camera already has this response, so nothing changes and the answer is false.
	EXPECT_FALSE(Responses.SetResponse(ECC_Camera, ECR_Ignore));
	EXPECT_FALSE(Responses.SetResponse(ECC_MAX, ECR_Ignore));
	EXPECT_FALSE(Responses.SetResponse(ECC_Pawn, ECR_MAX));
	EXPECT_EQ(Responses.GetResponse(ECC_Camera), ECR_Ignore);
	// Reading a channel out of range gives Ignore, although the container blocks by default.
	EXPECT_EQ(Responses.GetResponse(ECC_MAX), ECR_Ignore);

	// Touches only the channels that now hold Block: Pawn turns to Overlap, while Camera keeps its
	// Ignore.
	EXPECT_TRUE(Responses.ReplaceChannels(ECR_Block, ECR_Overlap));
	EXPECT_EQ(Responses.GetResponse(ECC_Pawn), ECR_Overlap);
	EXPECT_EQ(Responses.GetResponse(ECC_Camera), ECR_Ignore);

	FCollisionResponseContainer Other(ECR_Block);
	Other.SetResponse(ECC_Pawn, ECR_Ignore);
	// The weaker response wins in each channel. Pawn has Overlap and Ignore and gives Ignore,
	// Camera has Ignore and Block and gives Ignore, Visibility has Overlap and Block and gives
	// Overlap.
	const FCollisionResponseContainer Min = FCollisionResponseContainer::CreateMinContainer(Responses, Other);
	EXPECT_EQ(Min.GetResponse(ECC_Pawn), ECR_Ignore);
	EXPECT_EQ(Min.GetResponse(ECC_Camera), ECR_Ignore);
	EXPECT_EQ(Min.GetResponse(ECC_Visibility), ECR_Overlap);

	EXPECT_TRUE(Responses.SetAllChannels(ECR_Block));
	EXPECT_EQ(Responses, FCollisionResponseContainer::GetDefaultResponseContainer());
}

TEST(CollisionTypes, ObjectQueryParamsFromObjectTypes)
{
	// ObjectTypeQuery9 has no channel, so it must add no bit. The mask holds Pawn and WorldStatic,
	// whatever the order of the list.
	const TArray<TEnumAsByte<EObjectTypeQuery>> ObjectTypes = {ObjectTypeQuery3, ObjectTypeQuery1, ObjectTypeQuery9};
	const FCollisionObjectQueryParams Params(ObjectTypes);
	EXPECT_EQ(Params.GetQueryBitfield(), ECC_TO_BITFIELD(ECC_Pawn) | ECC_TO_BITFIELD(ECC_WorldStatic));

	// AllObjects means the object channels; the trace channel Visibility stays out of it.
	const FCollisionObjectQueryParams All(FCollisionObjectQueryParams::AllObjects);
	for (const ECollisionChannel Channel : {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible})
	{
		EXPECT_TRUE(All.Contains(Channel)) << Channel;
	}
	EXPECT_FALSE(All.Contains(ECC_Visibility));
	EXPECT_FALSE(All.Contains(ECC_MAX));
	// The static and dynamic masks joined must give exactly AllObjects, so an object channel left
	// out of both would show here.
	EXPECT_EQ(FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllStaticObjects).GetQueryBitfield()
			| FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllDynamicObjects).GetQueryBitfield(),
		All.GetQueryBitfield());

	FCollisionObjectQueryParams Built;
	EXPECT_FALSE(Built.IsValid());
	Built.AddObjectTypesToQuery(ECC_GameTraceChannel18);
	// Must leave the mask alone. If it set a bit, the query would still be valid after channel 18
	// is removed below.
	Built.AddObjectTypesToQuery(ECC_MAX);
	EXPECT_TRUE(Built.Contains(ECC_GameTraceChannel18));
	Built.RemoveObjectTypesToQuery(ECC_GameTraceChannel18);
	EXPECT_FALSE(Built.IsValid());

	EXPECT_TRUE(FCollisionObjectQueryParams::IsValidObjectQuery(ECC_Destructible));
	// Camera is a trace channel, and no body can be looked up by it as an object type.
	EXPECT_FALSE(FCollisionObjectQueryParams::IsValidObjectQuery(ECC_Camera));
}

TEST(CollisionTypes, ShapeExtentsAndSizes)
{
	struct FCase
	{
		FCollisionShape Shape;
		FVector Extent;
		bool bNearlyZero;
	};
	// A box counts as nearly zero only when no axis has size, so (0, 0, 2) does not. A capsule
	// without radius does, even with a half height of 20. A capsule made from a vector takes its
	// radius from X and drops Y, so (5, 9, 20) has the extent (5, 5, 20).
	const FCase Cases[] = {
		{FCollisionShape(), FVector::ZeroVector, true},
		{FCollisionShape::MakeBox(FVector(1.0f, 2.0f, 3.0f)), FVector(1.0f, 2.0f, 3.0f), false},
		{FCollisionShape::MakeBox(FVector(0.0f, 0.0f, 2.0f)), FVector(0.0f, 0.0f, 2.0f), false},
		{FCollisionShape::MakeBox(FVector(0.0f)), FVector(0.0f), true},
		{FCollisionShape::MakeSphere(4.0f), FVector(4.0f), false},
		{FCollisionShape::MakeCapsule(34.0f, 88.0f), FVector(34.0f, 34.0f, 88.0f), false},
		{FCollisionShape::MakeCapsule(FVector(5.0f, 9.0f, 20.0f)), FVector(5.0f, 5.0f, 20.0f), false},
		{FCollisionShape::MakeCapsule(0.0f, 20.0f), FVector(0.0f, 0.0f, 20.0f), true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Shape.GetExtent(), Case.Extent) << *Case.Extent.ToString();
		EXPECT_EQ(Case.Shape.IsNearlyZero(), Case.bNearlyZero) << *Case.Extent.ToString();
	}
	EXPECT_EQ(FCollisionShape::MakeCapsule(34.0f, 88.0f).GetCapsuleAxisHalfLength(), 54.0f);
	EXPECT_EQ(FCollisionShape::MakeCapsule(34.0f, 20.0f).GetCapsuleAxisHalfLength(), 0.0f);
	EXPECT_FALSE(FCollisionShape::MakeSphere(-1.0f).IsValidShape());
	EXPECT_TRUE(FCollisionShape::LineShape.IsLine());
}
}
