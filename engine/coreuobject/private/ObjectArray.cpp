/*
 * Keeps the table of object slots, and a second lookup that files each object under its name and
 * its outer. AllocateIndex reuses freed slots before it grows the table, and FreeIndex empties a
 * slot and returns it to the free list. The hash reads the object's current name and outer, so an
 * object must leave the hash before either changes and rejoin it afterwards.
 */
#include "UObject/UObjectArray.h"
#include "UObject/Object.h"

#include "UObjectInternal.h"

// Constant-initialised, so that objects made by static initialisers find it.
FUObjectArray* UE::CoreUObject::Private::GObjectArray = nullptr;

FUObjectArray& UE::CoreUObject::Private::CreateObjectArray()
{
	if (!GObjectArray)
	{
		GObjectArray = new FUObjectArray();
	}
	return *GObjectArray;
}

int32 FUObjectArray::AllocateIndex(UObject* Object)
{
	int32 Index;
	if (FreeList.Num() > 0)
	{
		Index = FreeList.Pop();
	}
	else
	{
		Index = Objects.AddDefaulted();
	}
	FUObjectItem& Item = Objects[Index];
	Item.Object = Object;
	// A reused slot gets a new number, so index and serial together tell its new object from the
	// previous one.
	Item.SerialNumber = NextSerialNumber++;
	Item.Flags = EInternalObjectFlags::None;
	return Index;
}

void FUObjectArray::FreeIndex(int32 Index)
{
	FUObjectItem* Item = IndexToObject(Index);
	check(Item && Item->Object);
	Item->Object = nullptr;
	Item->SerialNumber = 0;
	Item->Flags = EInternalObjectFlags::None;
	FreeList.Add(Index);
}

FUObjectItem* FUObjectArray::ObjectToObjectItem(const UObject* Object)
{
	return Object ? IndexToObject(Object->GetUniqueID()) : nullptr;
}

void FObjectHash::Add(UObject* Object)
{
	ByName.FindOrAdd(Object->GetFName()).Add(Object);
	ByOuter.FindOrAdd(Object->GetOuter()).Add(Object);
}

void FObjectHash::Remove(UObject* Object)
{
	if (TArray<UObject*>* Named = ByName.Find(Object->GetFName()))
	{
		Named->RemoveSingle(Object);
		if (Named->Num() == 0)
		{
			ByName.Remove(Object->GetFName());
		}
	}
	if (TArray<UObject*>* Siblings = ByOuter.Find(Object->GetOuter()))
	{
		Siblings->RemoveSingle(Object);
		if (Siblings->Num() == 0)
		{
			ByOuter.Remove(Object->GetOuter());
		}
	}
}

UObject* FObjectHash::Find(FName Name, const UObject* Outer) const
{
	if (const TArray<UObject*>* Named = ByName.Find(Name))
	{
		for (UObject* Object : *Named)
		{
			if (Object->GetOuter() == Outer)
			{
				return Object;
			}
		}
	}
	return nullptr;
}

FObjectHash& GetObjectHash()
{
	// Not deleted, so it stays usable during static destruction.
	static FObjectHash* Hash = new FObjectHash();
	return *Hash;
}

void FUObjectInternals::SetOuter(UObject* Object, UObject* Outer)
{
	// Remove looks up the list by the old outer, so it must run before OuterPrivate changes.
	GetObjectHash().Remove(Object);
	Object->OuterPrivate = Outer;
	GetObjectHash().Add(Object);
}
