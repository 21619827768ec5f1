// Registered structs of the Core math and id types. Core has no reflection, so this module
// registers them (package "/Script/CoreUObject"), with their fields as the engine names them:
// FVector (X,Y,Z), FVector2D (X,Y), FRotator (Pitch,Yaw,Roll), FQuat (X,Y,Z,W), FTransform
// (Rotation,Translation,Scale3D), FLinearColor (R,G,B,A), FColor (B,G,R,A), FIntPoint (X,Y),
// FBox (Min,Max,IsValid), FBoxSphereBounds (Origin,BoxExtent,SphereRadius) and FGuid (A,B,C,D,
// text form 32 hex digits).
#pragma once

#include "UObject/ObjectMacros.h"

#define VELMOR_DECLARE_BASE_STRUCTURE(T) \
	template <> \
	struct TBaseStructure<T> \
	{ \
		static UScriptStruct* Get(); \
	};

VELMOR_DECLARE_BASE_STRUCTURE(FVector)
VELMOR_DECLARE_BASE_STRUCTURE(FVector2D)
VELMOR_DECLARE_BASE_STRUCTURE(FRotator)
VELMOR_DECLARE_BASE_STRUCTURE(FQuat)
VELMOR_DECLARE_BASE_STRUCTURE(FTransform)
VELMOR_DECLARE_BASE_STRUCTURE(FLinearColor)
VELMOR_DECLARE_BASE_STRUCTURE(FColor)
VELMOR_DECLARE_BASE_STRUCTURE(FIntPoint)
VELMOR_DECLARE_BASE_STRUCTURE(FGuid)
VELMOR_DECLARE_BASE_STRUCTURE(FBox)
VELMOR_DECLARE_BASE_STRUCTURE(FBoxSphereBounds)

#undef VELMOR_DECLARE_BASE_STRUCTURE

// Tells modules that registered FBoxSphereBounds themselves before this module did.
#define VELMOR_HAS_BOX_SPHERE_BOUNDS_STRUCT 1
