// Registrations of the Core math and id types (see UObject/NoExportTypes.h). Core knows nothing
// of reflection, so these few are written by hand with the same builders as generated code.

#include "UObject/GeneratedCppIncludes.h"
#include "UObject/NoExportTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace UE::CoreUObject::Gen;

namespace
{
const TCHAR* const Package = TEXT("/Script/CoreUObject");

// FGuid's text form is its 32 hex digits; the struct form (A=..,B=..,C=..,D=..) is read too.
struct FGuidStructOps final : UScriptStruct::ICppStructOps
{
	FGuidStructOps() : ICppStructOps(sizeof(FGuid), alignof(FGuid)) {}
	// Placement new: the caller owns the memory, and only the value is built here.
	void Construct(void* Dest) override { new (Dest) FGuid(); }
	void Destruct(void*) override {}
	void Copy(void* Dest, const void* Src) override { *static_cast<FGuid*>(Dest) = *static_cast<const FGuid*>(Src); }
	bool HasIdentical() const override { return true; }
	bool Identical(const void* A, const void* B) override { return *static_cast<const FGuid*>(A) == *static_cast<const FGuid*>(B); }
	bool HasImportTextItem() const override { return true; }
	// Reads the hex form only. On failure Buffer has not moved, so the same text can still be
	// tried as the struct form.
	bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32, UObject*, FString* OutError) override
	{
		const TCHAR* Cursor = Buffer;
		while (*Cursor == TEXT(' ') || *Cursor == TEXT('\t'))
		{
			++Cursor;
		}
		int32 Count = 0;
		// A terminating zero is not a hex digit, so this stops at the end of short text.
		while (Count < 32 && FChar::IsHexDigit(Cursor[Count]))
		{
			++Count;
		}
		FGuid Guid;
		// The character after the digits is looked at only once 32 were found. A letter or digit
		// there means a longer word and is refused, while a comma or closing bracket ends the
		// value.
		if (Count != 32 || FChar::IsAlnum(Cursor[32]) || !FGuid::Parse(FString(32, Cursor), Guid))
		{
			if (OutError)
			{
				*OutError = TEXT("a Guid is 32 hex digits");
			}
			return false;
		}
		*static_cast<FGuid*>(Data) = Guid;
		// Moves the caller's cursor past the leading blanks and the 32 digits, ready for what
		// follows.
		Buffer = Cursor + 32;
		return true;
	}
	bool HasExportTextItem() const override { return true; }
	bool ExportTextItem(FString& ValueStr, const void* Value, UObject*, int32) override
	{
		ValueStr += static_cast<const FGuid*>(Value)->ToString();
		return true;
	}
};

UScriptStruct::ICppStructOps* GetGuidOps()
{
	static FGuidStructOps Ops;
	return &Ops;
}

// Expects the struct being filled to be named S. The field's own name becomes the property name,
// and offsetof ties the property to the real layout, so field Y of FVector2D gives a float
// property named Y at the offset of Y.
#define VELMOR_FIELD(Struct, Type, Field) AddProperty(S, Prop<Type>(TEXT(#Field), offsetof(Struct, Field), CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic))

void VectorFields(UScriptStruct* S)
{
	VELMOR_FIELD(FVector, float, X);
	VELMOR_FIELD(FVector, float, Y);
	VELMOR_FIELD(FVector, float, Z);
}

void Vector2DFields(UScriptStruct* S)
{
	VELMOR_FIELD(FVector2D, float, X);
	VELMOR_FIELD(FVector2D, float, Y);
}

void RotatorFields(UScriptStruct* S)
{
	VELMOR_FIELD(FRotator, float, Pitch);
	VELMOR_FIELD(FRotator, float, Yaw);
	VELMOR_FIELD(FRotator, float, Roll);
}

void QuatFields(UScriptStruct* S)
{
	VELMOR_FIELD(FQuat, float, X);
	VELMOR_FIELD(FQuat, float, Y);
	VELMOR_FIELD(FQuat, float, Z);
	VELMOR_FIELD(FQuat, float, W);
}

// Declared ahead because the registration of FTransform below takes its address before the body
// appears.
void TransformFields(UScriptStruct* S);

void LinearColorFields(UScriptStruct* S)
{
	VELMOR_FIELD(FLinearColor, float, R);
	VELMOR_FIELD(FLinearColor, float, G);
	VELMOR_FIELD(FLinearColor, float, B);
	VELMOR_FIELD(FLinearColor, float, A);
}

void ColorFields(UScriptStruct* S)
{
	// The list follows B, G, R, A, but each offset comes from offsetof, so the order here decides
	// only the order in which properties are added.
	VELMOR_FIELD(FColor, uint8, B);
	VELMOR_FIELD(FColor, uint8, G);
	VELMOR_FIELD(FColor, uint8, R);
	VELMOR_FIELD(FColor, uint8, A);
}

void IntPointFields(UScriptStruct* S)
{
	VELMOR_FIELD(FIntPoint, int32, X);
	VELMOR_FIELD(FIntPoint, int32, Y);
}

void BoxFields(UScriptStruct* S)
{
	VELMOR_FIELD(FBox, FVector, Min);
	VELMOR_FIELD(FBox, FVector, Max);
	VELMOR_FIELD(FBox, uint8, IsValid);
}

void BoxSphereBoundsFields(UScriptStruct* S)
{
	VELMOR_FIELD(FBoxSphereBounds, FVector, Origin);
	VELMOR_FIELD(FBoxSphereBounds, FVector, BoxExtent);
	VELMOR_FIELD(FBoxSphereBounds, float, SphereRadius);
}

void GuidFields(UScriptStruct* S)
{
	VELMOR_FIELD(FGuid, uint32, A);
	VELMOR_FIELD(FGuid, uint32, B);
	VELMOR_FIELD(FGuid, uint32, C);
	VELMOR_FIELD(FGuid, uint32, D);
}

// T is the C++ type and forms the variable names; Name is the reflected name without the prefix,
// as with FVector and Vector. Ops is passed as a function and not called here, and the
// registration slot starts null for ConstructStruct to use.
#define VELMOR_CORE_STRUCT(T, Name, Ops, Fields) \
	const FStructParams Z_Params_##T = { TEXT(Name), Package, nullptr, Ops, &Fields, nullptr, 0 }; \
	UScriptStruct* Z_Registration_##T = nullptr;

VELMOR_CORE_STRUCT(FVector, "Vector", &GetStructOps<FVector>, VectorFields)
VELMOR_CORE_STRUCT(FVector2D, "Vector2D", &GetStructOps<FVector2D>, Vector2DFields)
VELMOR_CORE_STRUCT(FRotator, "Rotator", &GetStructOps<FRotator>, RotatorFields)
VELMOR_CORE_STRUCT(FQuat, "Quat", &GetStructOps<FQuat>, QuatFields)
VELMOR_CORE_STRUCT(FTransform, "Transform", &GetStructOps<FTransform>, TransformFields)
VELMOR_CORE_STRUCT(FLinearColor, "LinearColor", &GetStructOps<FLinearColor>, LinearColorFields)
VELMOR_CORE_STRUCT(FColor, "Color", &GetStructOps<FColor>, ColorFields)
VELMOR_CORE_STRUCT(FIntPoint, "IntPoint", &GetStructOps<FIntPoint>, IntPointFields)
VELMOR_CORE_STRUCT(FGuid, "Guid", &GetGuidOps, GuidFields)
VELMOR_CORE_STRUCT(FBox, "Box", &GetStructOps<FBox>, BoxFields)
VELMOR_CORE_STRUCT(FBoxSphereBounds, "BoxSphereBounds", &GetStructOps<FBoxSphereBounds>, BoxSphereBoundsFields)
}

// Both lookups give the same struct, since StaticStruct forwards to Get. Get carries no template
// prefix because TBaseStructure is already specialised for T, and the macro must be used outside
// the unnamed namespace that holds the Z_ variables.
#define VELMOR_CORE_STRUCT_GET(T) \
	UScriptStruct* TBaseStructure<T>::Get() { return ConstructStruct(Z_Registration_##T, Z_Params_##T); } \
	template <> \
	UScriptStruct* StaticStruct<T>() \
	{ \
		return TBaseStructure<T>::Get(); \
	}

VELMOR_CORE_STRUCT_GET(FVector)
VELMOR_CORE_STRUCT_GET(FVector2D)
VELMOR_CORE_STRUCT_GET(FRotator)
VELMOR_CORE_STRUCT_GET(FQuat)
VELMOR_CORE_STRUCT_GET(FTransform)
VELMOR_CORE_STRUCT_GET(FLinearColor)
VELMOR_CORE_STRUCT_GET(FColor)
VELMOR_CORE_STRUCT_GET(FIntPoint)
VELMOR_CORE_STRUCT_GET(FGuid)
VELMOR_CORE_STRUCT_GET(FBox)
VELMOR_CORE_STRUCT_GET(FBoxSphereBounds)

namespace
{
// The transform's parts are private members in Core; they are reached through a layout probe,
// since a transform is built only from its three parts.
void TransformFields(UScriptStruct* S)
{
	static_assert(sizeof(FTransform) >= sizeof(FQuat) + 2 * sizeof(FVector), "FTransform holds a rotation, a translation and a scale");
	// Ten different values, so a match points to one component only. 1, 5 and 8 are the first
	// components of rotation, translation and scale.
	const FTransform Probe(FQuat(1.0f, 2.0f, 3.0f, 4.0f), FVector(5.0f, 6.0f, 7.0f), FVector(8.0f, 9.0f, 10.0f));
	const float* Floats = reinterpret_cast<const float*>(&Probe);
	const int32 NumFloats = static_cast<int32>(sizeof(FTransform) / sizeof(float));
	// Gives the byte offset of the first float equal to First. If the translation begins at float
	// 4, Floats[4] is 5 and the result is 4 * 4 = 16. Exact comparison works because small whole
	// numbers are stored exactly in a float.
	auto FindOffset = [&](float First) -> SIZE_T {
		for (int32 I = 0; I < NumFloats; ++I)
		{
			if (Floats[I] == First)
			{
				return static_cast<SIZE_T>(I) * sizeof(float);
			}
		}
		// Reached only if the transform does not store its parts as they were given; then there is
		// no offset to return.
		checkNoEntry();
	};
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic;
	AddProperty(S, Prop<FQuat>(TEXT("Rotation"), FindOffset(1.0f), Flags));
	AddProperty(S, Prop<FVector>(TEXT("Translation"), FindOffset(5.0f), Flags));
	AddProperty(S, Prop<FVector>(TEXT("Scale3D"), FindOffset(8.0f), Flags));
}

// Each entry pairs the C++ name, with its F prefix, with a function that builds the struct when
// called. Get passes the same registration slot each time, so an entry and a direct StaticStruct
// call work on one registration.
const FDeferredRegistration Z_Deferred_CoreStructs[] = {
	{ EDeferredKind::Struct, Package, TEXT("FVector"), []() -> UObject* { return TBaseStructure<FVector>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FVector2D"), []() -> UObject* { return TBaseStructure<FVector2D>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FRotator"), []() -> UObject* { return TBaseStructure<FRotator>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FQuat"), []() -> UObject* { return TBaseStructure<FQuat>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FTransform"), []() -> UObject* { return TBaseStructure<FTransform>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FLinearColor"), []() -> UObject* { return TBaseStructure<FLinearColor>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FColor"), []() -> UObject* { return TBaseStructure<FColor>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FIntPoint"), []() -> UObject* { return TBaseStructure<FIntPoint>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FGuid"), []() -> UObject* { return TBaseStructure<FGuid>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FBox"), []() -> UObject* { return TBaseStructure<FBox>::Get(); } },
	{ EDeferredKind::Struct, Package, TEXT("FBoxSphereBounds"), []() -> UObject* { return TBaseStructure<FBoxSphereBounds>::Get(); } },
};
}
