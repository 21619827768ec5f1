/*
 * Records debug shapes per world instead of drawing them at once. The DrawDebug functions fill a
 * record and pass it to the world's FWorldDebugDraw, which stamps it with the current time and
 * frame; GetActive later returns a copy of the records still due. Expired records are filtered out
 * on reading but removed only when Add sweeps the list.
 */
#include "DrawDebugHelpers.h"

#include "Engine/World.h"

// Persistence wins over a lifetime, and a lifetime over the frame rule. A record drawn at second
// 10 with a lifetime of 2 is active up to and including second 12; with a lifetime of zero or
// below it is active only in the frame that drew it.
bool FWorldDebugDraw::IsActive(const FDebugDrawRecord& Record, double Now, uint64 Frame)
{
	if (Record.bPersistent)
	{
		return true;
	}
	if (Record.LifeTime > 0.0f)
	{
		return Now <= Record.DrawTime + Record.LifeTime;
	}
	return Frame == Record.DrawFrame;
}

void FWorldDebugDraw::Add(const UWorld& World, FDebugDrawRecord Record)
{
	const double Now = World.GetTimeSeconds();
	const uint64 Frame = World.GetFrameCounter();
	// Sweeping only when the list has doubled keeps recording linear overall.
	if (Records.Num() >= SweepAt)
	{
		Records.RemoveAll([Now, Frame](const FDebugDrawRecord& Existing) { return !IsActive(Existing, Now, Frame); });
		// The next sweep waits until the list is twice what survived, but at least 64: 100
		// survivors set it to 200, 20 survivors to 64.
		SweepAt = FMath::Max(64, Records.Num() * 2);
	}
	// The stamps are set here, so whatever the caller left in these two fields is overwritten.
	Record.DrawTime = Now;
	Record.DrawFrame = Frame;
	Records.Add(Record);
}

TArray<FDebugDrawRecord> FWorldDebugDraw::GetActive(const UWorld& World) const
{
	const double Now = World.GetTimeSeconds();
	const uint64 Frame = World.GetFrameCounter();
	TArray<FDebugDrawRecord> Active;
	for (const FDebugDrawRecord& Record : Records)
	{
		if (IsActive(Record, Now, Frame))
		{
			Active.Add(Record);
		}
	}
	return Active;
}

void FWorldDebugDraw::FlushPersistent()
{
	// Removes persistent records only; timed and single-frame ones run out by themselves.
	Records.RemoveAll([](const FDebugDrawRecord& Record) { return Record.bPersistent; });
}

namespace
{
// The single gate for all shapes: a null world is ignored, and without ENABLE_DRAW_DEBUG the call
// does nothing, the casts merely keeping the parameters used.
void Record(const UWorld* InWorld, const FDebugDrawRecord& Record)
{
#if ENABLE_DRAW_DEBUG
	if (InWorld != nullptr)
	{
		InWorld->GetDebugDraw().Add(*InWorld, Record);
	}
#else
	(void)InWorld;
	(void)Record;
#endif
}

FDebugDrawRecord MakeRecord(EDebugDrawShape Shape, const FColor& Color, bool bPersistentLines, float LifeTime, float Thickness)
{
	FDebugDrawRecord Result;
	Result.Shape = Shape;
	Result.Color = Color;
	Result.bPersistent = bPersistentLines;
	Result.LifeTime = LifeTime;
	Result.Thickness = Thickness;
	return Result;
}
}

// The unnamed uint8 here and in the functions below is accepted but not recorded.
void DrawDebugLine(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd, FColor const& Color, bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
	FDebugDrawRecord Line = MakeRecord(EDebugDrawShape::Line, Color, bPersistentLines, LifeTime, Thickness);
	Line.Start = LineStart;
	Line.End = LineEnd;
	Record(InWorld, Line);
}

void DrawDebugPoint(const UWorld* InWorld, FVector const& Position, float Size, FColor const& PointColor, bool bPersistentLines, float LifeTime, uint8)
{
	// A point has no line thickness; its Size field carries the measure instead.
	FDebugDrawRecord Point = MakeRecord(EDebugDrawShape::Point, PointColor, bPersistentLines, LifeTime, 0.0f);
	Point.Start = Position;
	Point.End = Position;
	Point.Size = Size;
	Record(InWorld, Point);
}

void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, const FQuat& Rotation, FColor const& Color, bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
	FDebugDrawRecord Box = MakeRecord(EDebugDrawShape::Box, Color, bPersistentLines, LifeTime, Thickness);
	Box.Start = Center;
	Box.End = Center;
	Box.Extent = Extent;
	Box.Rotation = Rotation;
	Record(InWorld, Box);
}

// The unnamed int32 is ignored too: the record describes an exact sphere by its radius, not by
// segments.
void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32, FColor const& Color, bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
	FDebugDrawRecord Sphere = MakeRecord(EDebugDrawShape::Sphere, Color, bPersistentLines, LifeTime, Thickness);
	Sphere.Start = Center;
	Sphere.End = Center;
	Sphere.Extent = FVector(Radius, Radius, Radius);
	Record(InWorld, Sphere);
}

void DrawDebugCapsule(const UWorld* InWorld, FVector const& Center, float HalfHeight, float Radius, const FQuat& Rotation, FColor const& Color, bool bPersistentLines, float LifeTime, uint8, float Thickness)
{
	FDebugDrawRecord Capsule = MakeRecord(EDebugDrawShape::Capsule, Color, bPersistentLines, LifeTime, Thickness);
	Capsule.Start = Center;
	Capsule.End = Center;
	// The half height goes into Z, so the capsule stands along its local Z axis before Rotation is
	// applied.
	Capsule.Extent = FVector(Radius, Radius, HalfHeight);
	Capsule.Rotation = Rotation;
	Record(InWorld, Capsule);
}

void FlushPersistentDebugLines(const UWorld* InWorld)
{
	if (InWorld != nullptr)
	{
		InWorld->GetDebugDraw().FlushPersistent();
	}
}
