// Forward declarations of the math types, for headers that only pass them around.
#pragma once

// Constructor tag: FBox(ForceInit) and friends build a zeroed (or identity) value explicitly.
enum EForceInit
{
	ForceInit,
	ForceInitToZero,
};

struct FVector;
struct FVector2D;
struct FIntPoint;
struct FRotator;
struct FQuat;
struct FMatrix;
struct FTransform;
struct FBox;
struct FBoxSphereBounds;
struct FColor;
struct FLinearColor;
struct FRandomStream;
