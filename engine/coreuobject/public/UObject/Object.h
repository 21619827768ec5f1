// UObject: the base of every reflected class. An object has a class, a name, an outer (the object
// it lives in; packages have none) and flags. Objects are made with NewObject (or
// CreateDefaultSubobject inside a constructor) and freed by the garbage collector.
#pragma once

#include "UObject/ObjectMacros.h"
#include "UObject/UObjectArray.h"

class UObject
{
public:
	typedef UObject ThisClass;
	static UClass* StaticClass();
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }

	// Both take their class, name, outer and flags from the object initializer of the
	// construction in progress; UObject cannot be constructed outside NewObject.
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();

	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	// Identity

	FORCEINLINE UClass* GetClass() const { return ClassPrivate; }
	FORCEINLINE UObject* GetOuter() const { return OuterPrivate; }
	FORCEINLINE FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	// "/Script/Velmor.FloatingTextActor", "/Game/Maps/Level.Level:PersistentLevel.Actor".
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	// "Class /Path/To.Object"
	FString GetFullName() const;
	// The package at the end of the outer chain (the object itself for a package).
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	UObject* GetTypedOuter(UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}
	bool IsIn(const UObject* SomeOuter) const;
	FORCEINLINE int32 GetUniqueID() const { return InternalIndex; }
	// This pointer names a live object of the object array.
	bool IsValidLowLevel() const;

	// Flags

	FORCEINLINE EObjectFlags GetFlags() const { return ObjectFlags; }
	FORCEINLINE bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != RF_NoFlags; }
	FORCEINLINE bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	FORCEINLINE void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
	FORCEINLINE void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }

	// Class default object or a subobject of one.
	FORCEINLINE bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
	FORCEINLINE bool IsDefaultSubobject() const { return HasAnyFlags(RF_DefaultSubObject); }
	// The class default object an instance was initialised from.
	UObject* GetArchetype() const;

	// Class tests

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	// Life cycle

	// Pending kill: still readable, no longer valid (IsValid is false); references to it in
	// reflected properties are cleared by the next garbage collection, which frees it.
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsPendingKill() const;
	bool IsUnreachable() const;
	bool IsPendingKillOrUnreachable() const { return IsPendingKill() || IsUnreachable(); }

	// Rooted objects and everything they reach survive garbage collection.
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;

	// The world this object lives in: the outer chain's, or null. The engine's world, level and
	// actor classes override it.
	virtual UWorld* GetWorld() const;

	// Called after construction and property initialisation (for class default objects also
	// after content defaults and configuration are applied).
	virtual void PostInitProperties();
	virtual void PostLoad();
	// Called by the garbage collector on unreachable objects, before their destructors.
	virtual void BeginDestroy();
	virtual void FinishDestroy();

	// Lets a class report references that are not in reflected properties. Overrides call
	// Super::AddReferencedObjects.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Subobjects

	// Default subobjects may only be created inside the constructor of this object.
	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	template <typename TReturnType, typename TClassToConstructByDefault>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, TReturnType::StaticClass(),
			TClassToConstructByDefault::StaticClass(), true, bTransient));
	}
	UObject* CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient);
	// In creation order.
	void GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const;
	UObject* GetDefaultSubobjectByName(FName ToFind) const;

	// Reflected calls

	// The most derived function of that name (a content override comes first), or null.
	UFunction* FindFunction(FName InName) const;
	// As FindFunction, but a missing function is a programming error.
	UFunction* FindFunctionChecked(FName InName) const;

	// Calls a reflected function with a parameter block laid out as the function's parameters.
	// Remote calls and authority-only functions first ask GetFunctionCallspace: a remote
	// callspace hands the call to CallRemoteFunction, and the function runs here only when the
	// callspace includes Local.
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	// Default: everything runs locally. The networked engine classes override this.
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack);
	// Sends a remote call; returns whether it was sent. Default: nothing to send to.
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack);

private:
	friend class FObjectInitializer;
	friend struct FUObjectInternals;

	void InitFromInitializer(const FObjectInitializer& Initializer);

	EObjectFlags ObjectFlags;
	int32 InternalIndex;
	UClass* ClassPrivate;
	FName NamePrivate;
	UObject* OuterPrivate;
};

// Not null and not pending kill.
FORCEINLINE bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->IsPendingKill();
}

// "None" for null.
FString GetNameSafe(const UObject* Object);
FString GetPathNameSafe(const UObject* Object);
FString GetFullNameSafe(const UObject* Object);

#include "UObject/UObjectGlobals.h"

// What code that uses objects nearly always needs as well.
#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/WeakObjectPtr.h"
