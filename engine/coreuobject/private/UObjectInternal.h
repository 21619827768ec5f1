// Internals shared by the object system's sources.
#pragma once

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include "Containers/StringConv.h"

#include <cstdio>

// Name and outer lookups; children of an outer in creation order.
class FObjectHash
{
public:
	void Add(UObject* Object);
	void Remove(UObject* Object);
	UObject* Find(FName Name, const UObject* Outer) const;
	const TArray<UObject*>* FindByName(FName Name) const { return ByName.Find(Name); }
	const TArray<UObject*>* Children(const UObject* Outer) const { return ByOuter.Find(Outer); }

private:
	TMap<FName, TArray<UObject*>> ByName;
	TMap<const UObject*, TArray<UObject*>> ByOuter;
};

FObjectHash& GetObjectHash();

struct FUObjectInternals
{
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	// Moves an object to another outer, keeping the hashes right.
	static void SetOuter(UObject* Object, UObject* Outer);
	static void SetClassDefaultObject(UClass* Class, UObject* Object)
	{
		Class->ClassDefaultObject = Object;
		Class->bCreatingDefaultObject = false;
	}
	static bool IsCreatingDefaultObject(const UClass* Class) { return Class->bCreatingDefaultObject; }
	static TArray<UClass::FDefaultSubobjectInfo>& DefaultSubobjectInfos(UClass* Class) { return Class->DefaultSubobjectInfos; }
	static TArray<UObject*>& Subobjects(const FObjectInitializer& Initializer) { return Initializer.Subobjects; }
	static void SetupInitializer(FObjectInitializer& Initializer, UObject* Obj, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags,
		int32 Index)
	{
		Initializer.Obj = Obj;
		Initializer.Class = Class;
		Initializer.Outer = Outer;
		Initializer.Name = Name;
		Initializer.Flags = Flags;
		Initializer.Index = Index;
	}
	static void Destroy(UObject* Object);
};

namespace UE::CoreUObject::Private
{
// Builds an object without the checks of StaticConstructObject and without making the class
// default object first (reflection objects, class default objects).
UObject* ConstructObjectInternal(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
// The same for the first reflection objects, whose class does not exist yet.
UObject* ConstructObjectRaw(UClass* Class, SIZE_T Size, void (*Constructor)(const FObjectInitializer&), UObject* Outer, FName Name,
	EObjectFlags Flags);

// Creates the intrinsic classes and "/Script/CoreUObject" on first use.
void Bootstrap();
// Whether static registration queued something not built yet.
bool HasPendingRegistrations();

FObjectInitializer* GetCurrentInitializer();

// Makes every new class default object of a config class load its config (ObjectConfig.cpp).
void RegisterConfigLoading();

// Messages of refused calls go to stderr, as the engine's log would show them.
void ReportError(const FString& Message);
}
