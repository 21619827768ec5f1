// Debug drawing. Nothing is rendered: each world records what is drawn in it, with its colour and
// how long it would stay on screen, so that tests (and the executable's printing) can see it.
//
// LifeTime: a positive value keeps the shape that many seconds of world time; zero or less keeps
// it for the frame it was drawn in; bPersistentLines keeps it until FlushPersistentDebugLines.
// Expired shapes are dropped as new ones are recorded. A shipping build records nothing.
#pragma once

#include "CoreMinimal.h"

class UWorld;

#ifndef ENABLE_DRAW_DEBUG
#define ENABLE_DRAW_DEBUG !UE_BUILD_SHIPPING
#endif

enum class EDebugDrawShape : uint8
{
	Line,
	Point,
	// Centre, half extents (Extent) and Rotation.
	Box,
	// Centre and radius (Extent.X).
	Sphere,
	// Centre, radius (Extent.X), half height (Extent.Z) and Rotation.
	Capsule,
};

struct FDebugDrawRecord
{
	EDebugDrawShape Shape = EDebugDrawShape::Line;
	// A line's start; the centre of the other shapes.
	FVector Start = FVector::ZeroVector;
	// A line's end.
	FVector End = FVector::ZeroVector;
	FVector Extent = FVector::ZeroVector;
	FQuat Rotation = FQuat::Identity;
	FColor Color;
	bool bPersistent = false;
	float LifeTime = -1.0f;
	float Thickness = 0.0f;
	// A point's size.
	float Size = 0.0f;
	// World time and frame of the drawing.
	double DrawTime = 0.0;
	uint64 DrawFrame = 0;
};

// The records of one world (UWorld::GetDebugDraw).
class ENGINE_API FWorldDebugDraw
{
public:
	// Stamps the record with the world's time and frame, after dropping expired records.
	void Add(const UWorld& World, FDebugDrawRecord Record);
	// Everything still shown at the world's current time and frame.
	TArray<FDebugDrawRecord> GetActive(const UWorld& World) const;
	// Everything recorded that has not been dropped yet, in drawing order.
	const TArray<FDebugDrawRecord>& GetRecords() const { return Records; }
	void FlushPersistent();
	void Empty() { Records.Empty(); }

	static bool IsActive(const FDebugDrawRecord& Record, double Now, uint64 Frame);

private:
	TArray<FDebugDrawRecord> Records;
	// Expired records are swept once the list has grown past this.
	int32 SweepAt = 64;
};

// Each does nothing without a world.
ENGINE_API void DrawDebugLine(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd, FColor const& Color,
	bool bPersistentLines = false, float LifeTime = -1.0f, uint8 DepthPriority = 0, float Thickness = 0.0f);
ENGINE_API void DrawDebugPoint(const UWorld* InWorld, FVector const& Position, float Size, FColor const& PointColor,
	bool bPersistentLines = false, float LifeTime = -1.0f, uint8 DepthPriority = 0);
ENGINE_API void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, const FQuat& Rotation, FColor const& Color,
	bool bPersistentLines = false, float LifeTime = -1.0f, uint8 DepthPriority = 0, float Thickness = 0.0f);
ENGINE_API void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32 Segments, FColor const& Color,
	bool bPersistentLines = false, float LifeTime = -1.0f, uint8 DepthPriority = 0, float Thickness = 0.0f);
ENGINE_API void DrawDebugCapsule(const UWorld* InWorld, FVector const& Center, float HalfHeight, float Radius, const FQuat& Rotation, FColor const& Color,
	bool bPersistentLines = false, float LifeTime = -1.0f, uint8 DepthPriority = 0, float Thickness = 0.0f);
ENGINE_API void FlushPersistentDebugLines(const UWorld* InWorld);
