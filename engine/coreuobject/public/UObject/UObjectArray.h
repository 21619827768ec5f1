// The object array: one slot per live object. A slot freed by the garbage collector is reused,
// and each use of a slot gets a new serial number, so a weak pointer (index + serial) to a freed
// object never reaches the object that took the slot afterwards.
#pragma once

#include "UObject/ObjectMacros.h"

struct FUObjectItem
{
	UObject* Object = nullptr;
	int32 SerialNumber = 0;
	EInternalObjectFlags Flags = EInternalObjectFlags::None;

	FORCEINLINE bool HasAnyFlags(EInternalObjectFlags In) const { return (Flags & In) != EInternalObjectFlags::None; }
	FORCEINLINE void SetFlags(EInternalObjectFlags In) { Flags |= In; }
	FORCEINLINE void ClearFlags(EInternalObjectFlags In) { Flags &= ~In; }
};

class FUObjectArray
{
public:
	// Slot index for a new object; the object pointer is set at once.
	int32 AllocateIndex(UObject* Object);
	void FreeIndex(int32 Index);

	FORCEINLINE int32 Num() const { return Objects.Num(); }
	FORCEINLINE FUObjectItem* IndexToObject(int32 Index)
	{
		return Index >= 0 && Index < Objects.Num() ? &Objects[Index] : nullptr;
	}
	FORCEINLINE const FUObjectItem* IndexToObject(int32 Index) const
	{
		return Index >= 0 && Index < Objects.Num() ? &Objects[Index] : nullptr;
	}
	FUObjectItem* ObjectToObjectItem(const UObject* Object);

	// Number of live objects.
	int32 GetObjectArrayNumMinusAvailable() const { return Objects.Num() - FreeList.Num(); }

private:
	TArray<FUObjectItem> Objects;
	TArray<int32> FreeList;
	int32 NextSerialNumber = 1;
};

// The engine's one object array (built on first use, never destroyed, so that objects can be
// looked at from static destructors). Inline: weak pointers and broadcasts read it on every call.
namespace UE::CoreUObject::Private
{
extern FUObjectArray* GObjectArray;
FUObjectArray& CreateObjectArray();
}
FORCEINLINE FUObjectArray& GetUObjectArray()
{
	FUObjectArray* Array = UE::CoreUObject::Private::GObjectArray;
	return Array ? *Array : UE::CoreUObject::Private::CreateObjectArray();
}
#define GUObjectArray (GetUObjectArray())
