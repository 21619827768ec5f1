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

	// Moves the object to NewOuter (null: it stays in its outer) under NewName (null or empty:
	// a made-up unique "<Class>_<N>"), so that its old path is free for a new object. False, with
	// a message, when the name is taken there by another object or NewOuter is the object itself
	// or inside it (and for a package given an outer). References to the object stay valid.
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

	// The world this object lives in: the outer chain's, or null. The engine's world, level and
	// actor classes override it.
	virtual UWorld* GetWorld() const;

	// Config. A config class (UCLASS(config=Name)) keeps its Config properties in the section
	// "/Script/<Package>.<Class>" (the class's path name) of that config; its default object
	// loads them when it is made, and new objects copy them from it.

	// Imports each key of ConfigClass's section (default: this object's class) of its config
	// (or of the config named Filename) into the Config property of that name, in the engine's
	// text form; the values of a repeated or +Key= key are the elements of an array. A key that
	// is missing keeps the current value. A malformed value (any element of an array, which
	// then keeps all of its value), an unknown key or a key naming a property that is not Config
	// is reported once as "<file>:<line>: ..." on stderr and in GConfig->GetDiagnostics(), and
	// the property keeps its value. Without GConfig or for a class that is not a config class,
	// nothing happens.
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr);
	// LoadConfig from this object's class and config, after the config changed.
	void ReloadConfig();
	// Writes every Config property of this object, in text form (an array as one entry per
	// element), to its class's section: in the project's Default<Name>.ini for a defaultconfig
	// class, else in the user's <Name>.ini, keeping the rest of that file. False, with the reason
	// in the config diagnostics, without such a file layer or when the write fails (and for a
	// class that is not a config class or without GConfig).
	bool SaveConfig();
	// As SaveConfig, but always to the project's Default<Name>.ini.
	bool UpdateDefaultConfigFile();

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

	// Replication: the Replicated/ReplicatedUsing properties this class sends, registered with
	// DOREPLIFETIME (Net/UnrealNetwork.h) after Super's. The net driver asks class default objects.
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;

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
