// Making, finding and collecting objects; the engine-wide hooks of the object system.
#pragma once

#include "UObject/ObjectMacros.h"

#include <functional>

// Outer that means "any package" for FindObject by short name.
#define ANY_PACKAGE (reinterpret_cast<UPackage*>(-1))

// Arguments of the construction in progress. Constructors may take it (and pass it to their
// base), or use the default constructor; either way UObject reads it.
class FObjectInitializer
{
public:
	FObjectInitializer() = default;

	FORCEINLINE UObject* GetObj() const { return Obj; }
	FORCEINLINE UClass* GetClass() const { return Class; }

	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
		bool bIsRequired, bool bIsTransient) const;

	// The initializer of the innermost construction in progress. Using it outside a
	// construction is a programming error.
	static FObjectInitializer& Get();

private:
	friend class UObject;
	friend struct FUObjectInternals;

	UObject* Obj = nullptr;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	int32 Index = -1;
	// Default subobjects made so far, in creation order.
	mutable TArray<UObject*> Subobjects;
};

// Makes an object of Class (a subclass of T) inside Outer (the transient package when null).
// A None name is replaced by a unique "<Class>_<N>". Returns null, with a message on stderr,
// for an abstract class, a class that is not a T, or a name already taken in Outer.
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

namespace UE::CoreUObject::Private
{
bool IsChildOfClass(const UClass* Class, const UClass* Base);
UObject* GetClassDefaultObject(UClass* Class);
void ReportNotAChildClass(const UClass* Class, const UClass* Base);
}

UPackage* GetTransientPackage();

template <typename T>
T* NewObject(UObject* Outer = nullptr)
{
	return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, NAME_None, RF_NoFlags));
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
	return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	if (Class && !UE::CoreUObject::Private::IsChildOfClass(Class, T::StaticClass()))
	{
		UE::CoreUObject::Private::ReportNotAChildClass(Class, T::StaticClass());
		return nullptr;
	}
	return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

// Class default objects: made on first request, with configuration and content defaults applied.
template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(UE::CoreUObject::Private::GetClassDefaultObject(T::StaticClass()));
}

template <typename T>
const T* GetDefault(UClass* Class)
{
	if (!Class || !UE::CoreUObject::Private::IsChildOfClass(Class, T::StaticClass()))
	{
		return nullptr;
	}
	return static_cast<const T*>(UE::CoreUObject::Private::GetClassDefaultObject(Class));
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(UE::CoreUObject::Private::GetClassDefaultObject(T::StaticClass()));
}

template <typename T>
T* GetMutableDefault(UClass* Class)
{
	return const_cast<T*>(GetDefault<T>(Class));
}

// Finds an object in memory. Name is a plain name inside InOuter, or, with a null outer, a full
// path ("/Script/Velmor.FloatingTextActor", "/Game/Maps/L.L:PersistentLevel.A"); with
// ANY_PACKAGE, a plain name of an object directly inside any package. Class filters the result.
UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false);

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, ExactClass));
}

// The first object of that plain name and class anywhere, or null.
UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name);
template <typename T>
T* FindFirstObject(const TCHAR* Name)
{
	return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name));
}

// Finds an object by path, or asks the object path resolver (the asset system) to load it.
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name);
template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name));
}

// Packages. CreatePackage returns the existing package of that name or makes it. Script packages
// ("/Script/<Module>") are made when something first asks for them.
UPackage* CreatePackage(const TCHAR* PackageName);
UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

// Objects directly inside Outer, in creation order.
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = false);

// Builds every class, struct, enum and delegate signature that static registration queued and
// that is not built yet. Called by the engine's pre-init; StaticClass() works without it.
void ProcessNewlyLoadedUObjects();

// Frees every object that cannot be reached from the roots (see GarbageCollection.h).
void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);

// Engine-wide hooks of the object system.
struct FCoreUObjectDelegates
{
	// Called right after a class default object is built (its constructor has run and content
	// defaults are applied), before its PostInitProperties. The configuration system registers
	// here to load config values into the default object. Returns a handle for removal.
	using FOnClassDefaultObjectCreated = std::function<void(UObject* DefaultObject)>;
	static int32 AddClassDefaultObjectCreated(FOnClassDefaultObjectCreated Handler);
	static void RemoveClassDefaultObjectCreated(int32 Handle);
	static void BroadcastClassDefaultObjectCreated(UObject* DefaultObject);

	// Resolves an object path that is not in memory (text import, LoadObject): the asset system
	// sets it. Gets the path ("/Game/Foo.Foo") and the expected class; returns null when there
	// is no such object. One resolver at a time; setting an empty function removes it.
	using FObjectPathResolver = std::function<UObject*(const FString& ObjectPath, UClass* ExpectedClass)>;
	static void SetObjectPathResolver(FObjectPathResolver Resolver);
	static UObject* ResolveObjectPath(const FString& ObjectPath, UClass* ExpectedClass);
};
