// The multi traces of UKismetSystemLibrary: world queries with script-style parameters and
// recorded debug drawing.

#include "Components/ActorComponent.h"
#include "DrawDebugHelpers.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Kismet/KismetSystemLibrary.h"

namespace
{
// Size of the points that mark hits.
constexpr float ImpactPointSize = 16.0f;

// The actor a context object belongs to: itself, its owner (for a component), or the first actor
// among its outers.
const AActor* FindContextActor(const UObject* WorldContextObject)
{
	// Each object is tested before its outer, so the nearest match wins. A component without an
	// owner does not end the search, which goes on through its outers.
	for (const UObject* Object = WorldContextObject; Object != nullptr; Object = Object->GetOuter())
	{
		if (const AActor* Actor = Cast<AActor>(Object))
		{
			return Actor;
		}
		if (const UActorComponent* Component = Cast<UActorComponent>(Object); Component != nullptr && Component->GetOwner() != nullptr)
		{
			return Component->GetOwner();
		}
	}
	return nullptr;
}

// Turns the script-style arguments into query parameters. Null entries in ActorsToIgnore do no
// harm, as AddIgnoredActors skips them.
FCollisionQueryParams MakeTraceParams(const UObject* WorldContextObject, const TCHAR* TraceTag, bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore, bool bIgnoreSelf)
{
	FCollisionQueryParams Params(FName(TraceTag), TStatId(), bTraceComplex);
	// Asks the query to report the physical material too, whichever trace is used.
	Params.bReturnPhysicalMaterial = true;
	Params.AddIgnoredActors(ActorsToIgnore);
	if (bIgnoreSelf)
	{
		// A context outside any actor yields null here, which AddIgnoredActor drops, so
		// bIgnoreSelf then has no effect.
		Params.AddIgnoredActor(FindContextActor(WorldContextObject));
	}
	return Params;
}

// The drawing choices of one trace, worked out once and shared by all its shapes, lines and
// points. The defaults draw nothing.
struct FDebugTraceStyle
{
	bool bDraw = false;
	bool bPersistent = false;
	float LifeTime = 0.0f;
	FColor TraceColor;
	FColor HitColor;
};

FDebugTraceStyle MakeStyle(EDrawDebugTrace::Type DrawDebugType, const FLinearColor& TraceColor, const FLinearColor& TraceHitColor, float DrawTime)
{
	FDebugTraceStyle Style;
	Style.bDraw = DrawDebugType != EDrawDebugTrace::None;
	Style.bPersistent = DrawDebugType == EDrawDebugTrace::Persistent;
	// Only ForDuration uses DrawTime: a DrawTime of 5 then keeps the shapes for five seconds. The
	// other types get zero, which the debug recorder treats as a single frame unless the record is
	// persistent.
	Style.LifeTime = DrawDebugType == EDrawDebugTrace::ForDuration ? DrawTime : 0.0f;
	// The argument true asks for sRGB encoding of the linear colour.
	Style.TraceColor = TraceColor.ToFColor(true);
	Style.HitColor = TraceHitColor.ToFColor(true);
	return Style;
}

// The swept shape where it is at Location; nothing for a line.
void DrawShapeAt(const UWorld* World, const FVector& Location, const FCollisionShape& Shape, const FQuat& Rotation, const FColor& Color, const FDebugTraceStyle& Style)
{
	// Color is passed apart from Style because the same shape is drawn in the trace colour before
	// a block and in the hit colour past it.
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
		DrawDebugBox(World, Location, Shape.GetBox(), Rotation, Color, Style.bPersistent, Style.LifeTime);
		break;
	case ECollisionShape::Sphere:
		// The 12 is a segment count, which DrawDebugSphere accepts but does not record. A sphere
		// needs no rotation, so none is passed.
		DrawDebugSphere(World, Location, Shape.GetSphereRadius(), 12, Color, Style.bPersistent, Style.LifeTime);
		break;
	case ECollisionShape::Capsule:
		DrawDebugCapsule(World, Location, Shape.GetCapsuleHalfHeight(), Shape.GetCapsuleRadius(), Rotation, Color, Style.bPersistent, Style.LifeTime);
		break;
	case ECollisionShape::Line:
		// A line has no volume to show; DrawTrace draws its path separately.
		break;
	}
}

// The path in the trace colour up to the blocking hit and in the hit colour beyond it; the shape
// at the start, at the block and at the end; a point at each hit.
void DrawTrace(const UWorld* World, const FVector& Start, const FVector& End, const FCollisionShape& Shape, const FQuat& Rotation,
	const TArray<FHitResult>& Hits, const FDebugTraceStyle& Style)
{
	// Leaving here spares an undrawn trace the search for a block and all the calls below.
	if (!Style.bDraw)
	{
		return;
	}
	// Points into Hits, which stays untouched while this function runs. Null means that nothing
	// blocked the path, though Hits may still hold non-blocking hits.
	const FHitResult* Block = FHitResult::GetFirstBlockingHit(Hits);
	DrawShapeAt(World, Start, Shape, Rotation, Style.TraceColor, Style);
	if (Block != nullptr)
	{
		// Location is where the swept shape stands at the hit, so the path bends colour there and
		// not at the contact point. With a path from 0 to 100 blocked at 40, the part from 0 to 40
		// gets the trace colour and the part from 40 to 100 the hit colour.
		DrawDebugLine(World, Start, Block->Location, Style.TraceColor, Style.bPersistent, Style.LifeTime);
		DrawShapeAt(World, Block->Location, Shape, Rotation, Style.TraceColor, Style);
		DrawDebugLine(World, Block->Location, End, Style.HitColor, Style.bPersistent, Style.LifeTime);
		DrawShapeAt(World, End, Shape, Rotation, Style.HitColor, Style);
	}
	else
	{
		DrawDebugLine(World, Start, End, Style.TraceColor, Style.bPersistent, Style.LifeTime);
		DrawShapeAt(World, End, Shape, Rotation, Style.TraceColor, Style);
	}
	for (const FHitResult& Hit : Hits)
	{
		// ImpactPoint is the contact on the surface, which for a swept shape generally differs
		// from Location. Non-blocking hits are marked in the hit colour as well.
		DrawDebugPoint(World, Hit.ImpactPoint, ImpactPointSize, Style.HitColor, Style.bPersistent, Style.LifeTime);
	}
}

// The shared body of the four public traces, which differ only in tag, shape and rotation. It
// finds the world, builds the parameters, runs the query and then records the drawing from its
// hits.
bool TraceMulti(const UObject* WorldContextObject, const TCHAR* TraceTag, const FVector& Start, const FVector& End, const FCollisionShape& Shape,
	const FQuat& Rotation, ETraceTypeQuery TraceChannel, bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore, EDrawDebugTrace::Type DrawDebugType,
	TArray<FHitResult>& OutHits, bool bIgnoreSelf, const FLinearColor& TraceColor, const FLinearColor& TraceHitColor, float DrawTime)
{
	// Emptied before the first early return, so a call without a world does not leave the hits of
	// an earlier trace in the caller's array.
	OutHits.Reset();
	const UWorld* World = WorldContextObject != nullptr ? WorldContextObject->GetWorld() : nullptr;
	if (World == nullptr)
	{
		return false;
	}
	const FCollisionQueryParams Params = MakeTraceParams(WorldContextObject, TraceTag, bTraceComplex, ActorsToIgnore, bIgnoreSelf);
	// Scripts name a trace type, while the world queries take a collision channel, hence the
	// conversion.
	const ECollisionChannel Channel = UEngineTypes::ConvertToCollisionChannel(TraceChannel);
	// A line goes to the line query, which takes neither shape nor rotation; any other shape is
	// swept with both.
	const bool bBlocked = Shape.IsLine()
		? World->LineTraceMultiByChannel(OutHits, Start, End, Channel, Params)
		: World->SweepMultiByChannel(OutHits, Start, End, Rotation, Channel, Shape, Params);
	// Drawing has to follow the query, since the colours and points depend on OutHits. It does not
	// affect the returned result.
	DrawTrace(World, Start, End, Shape, Rotation, OutHits, MakeStyle(DrawDebugType, TraceColor, TraceHitColor, DrawTime));
	return bBlocked;
}
}

bool UKismetSystemLibrary::LineTraceMulti(const UObject* WorldContextObject, const FVector Start, const FVector End, ETraceTypeQuery TraceChannel, bool bTraceComplex,
	const TArray<AActor*>& ActorsToIgnore, TEnumAsByte<EDrawDebugTrace::Type> DrawDebugType, TArray<FHitResult>& OutHits, bool bIgnoreSelf,
	FLinearColor TraceColor, FLinearColor TraceHitColor, float DrawTime)
{
	// The identity rotation only fills the parameter, as a line has no orientation.
	return TraceMulti(WorldContextObject, TEXT("LineTraceMulti"), Start, End, FCollisionShape::LineShape, FQuat::Identity, TraceChannel, bTraceComplex,
		ActorsToIgnore, DrawDebugType, OutHits, bIgnoreSelf, TraceColor, TraceHitColor, DrawTime);
}

bool UKismetSystemLibrary::BoxTraceMulti(const UObject* WorldContextObject, const FVector Start, const FVector End, const FVector HalfSize, const FRotator Orientation,
	ETraceTypeQuery TraceChannel, bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore, TEnumAsByte<EDrawDebugTrace::Type> DrawDebugType,
	TArray<FHitResult>& OutHits, bool bIgnoreSelf, FLinearColor TraceColor, FLinearColor TraceHitColor, float DrawTime)
{
	// HalfSize is measured from the centre, so a box 100 wide takes 50. Orientation turns the box
	// itself, not the path from Start to End.
	return TraceMulti(WorldContextObject, TEXT("BoxTraceMulti"), Start, End, FCollisionShape::MakeBox(HalfSize), Orientation.Quaternion(), TraceChannel,
		bTraceComplex, ActorsToIgnore, DrawDebugType, OutHits, bIgnoreSelf, TraceColor, TraceHitColor, DrawTime);
}

bool UKismetSystemLibrary::SphereTraceMulti(const UObject* WorldContextObject, const FVector Start, const FVector End, float Radius, ETraceTypeQuery TraceChannel,
	bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore, TEnumAsByte<EDrawDebugTrace::Type> DrawDebugType, TArray<FHitResult>& OutHits,
	bool bIgnoreSelf, FLinearColor TraceColor, FLinearColor TraceHitColor, float DrawTime)
{
	// A sphere looks the same however it is turned, so the identity rotation loses nothing.
	return TraceMulti(WorldContextObject, TEXT("SphereTraceMulti"), Start, End, FCollisionShape::MakeSphere(Radius), FQuat::Identity, TraceChannel,
		bTraceComplex, ActorsToIgnore, DrawDebugType, OutHits, bIgnoreSelf, TraceColor, TraceHitColor, DrawTime);
}

bool UKismetSystemLibrary::CapsuleTraceMulti(const UObject* WorldContextObject, const FVector Start, const FVector End, float Radius, float HalfHeight,
	ETraceTypeQuery TraceChannel, bool bTraceComplex, const TArray<AActor*>& ActorsToIgnore, TEnumAsByte<EDrawDebugTrace::Type> DrawDebugType,
	TArray<FHitResult>& OutHits, bool bIgnoreSelf, FLinearColor TraceColor, FLinearColor TraceHitColor, float DrawTime)
{
	// There is no orientation parameter: the identity rotation keeps the capsule upright along Z,
	// whatever the direction of the path.
	return TraceMulti(WorldContextObject, TEXT("CapsuleTraceMulti"), Start, End, FCollisionShape::MakeCapsule(Radius, HalfHeight), FQuat::Identity, TraceChannel,
		bTraceComplex, ActorsToIgnore, DrawDebugType, OutHits, bIgnoreSelf, TraceColor, TraceHitColor, DrawTime);
}
