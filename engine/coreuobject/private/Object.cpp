/*
 * Makes, names, finds and renames UObjects, and holds the basic behaviour they share.
 * StaticConstructObject checks a request and hands it to ConstructObjectInternal, which allocates
 * zeroed memory, pushes an FObjectInitializer on a stack and runs the class constructor; the
 * UObject constructor reads its identity from that initializer and enters itself in the object
 * hash. Content steps, content defaults, configuration values and PostInitProperties follow in
 * that order. The finders work through the hash by name and outer, so either may change only
 * together with the hash entry. States such as pending kill or rooted live in GUObjectArray.
 */
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include "UObjectInternal.h"

#include <cstdio>
#include <cstdlib>

namespace UE::CoreUObject::Private
{
namespace
{
// A stack and not a single pointer, because a constructor can create subobjects and so start
// another construction inside its own.
TArray<FObjectInitializer*>& InitializerStack()
{
	static TArray<FObjectInitializer*>* Stack = new TArray<FObjectInitializer*>();
	return *Stack;
}
}

FObjectInitializer* GetCurrentInitializer()
{
	TArray<FObjectInitializer*>& Stack = InitializerStack();
	return Stack.Num() ? Stack.Last() : nullptr;
}

void ReportError(const FString& Message)
{
	std::fprintf(stderr, "Error: %s\n", TCHAR_TO_UTF8(*Message));
}

bool IsChildOfClass(const UClass* Class, const UClass* Base)
{
	return Class && Class->IsChildOf(Base);
}

UObject* GetClassDefaultObject(UClass* Class)
{
	return Class ? Class->GetDefaultObject() : nullptr;
}

void ReportNotAChildClass(const UClass* Class, const UClass* Base)
{
	ReportError(FString::Printf(TEXT("NewObject: class %s is not a %s; no object made"), *Class->GetName(), *Base->GetName()));
}

namespace
{
// Runs the content class chain's construction steps and applies its defaults.
void ApplyContentClass(UObject* Object, UClass* Class)
{
	// Base first. For native A, content B on A and content C on B, the chain is B, C; the walk
	// stops at the first native class.
	TArray<UClass*> Chain;
	for (UClass* C = Class; C && C->IsContentClass(); C = C->GetSuperClass())
	{
		Chain.Insert(C, 0);
	}
	for (UClass* C : Chain)
	{
		// All steps run before any default is set, so a default wins over a value a step wrote.
		for (const UClass::FConstructionStep& Step : C->GetContentConstructionSteps())
		{
			Step(Object);
		}
	}
	const bool bIsDefaultObject = Object->HasAnyFlags(RF_ClassDefaultObject);
	// The default object reads the text; instances copy its finished value, which saves parsing
	// the text for each object. A failed import is reported and the remaining defaults still
	// apply.
	UObject* DefaultObject = bIsDefaultObject ? nullptr : Class->GetDefaultObject();
	for (UClass* C : Chain)
	{
		for (const UClass::FContentDefault& Default : C->GetContentDefaults())
		{
			void* Value = Default.Property->ContainerPtrToValuePtr<void>(Object);
			if (bIsDefaultObject)
			{
				FString Error;
				if (!Default.Property->ImportValueFromText(Default.Text, Value, Object, Error))
				{
					ReportError(FString::Printf(TEXT("%s: default %s: %s"), *C->GetPathName(), *Default.Property->GetName(), *Error));
				}
			}
			else if (DefaultObject)
			{
				Default.Property->CopyCompleteValue(Value, Default.Property->ContainerPtrToValuePtr<void>(DefaultObject));
			}
		}
	}
}

// Instances take their configuration values from the class default object, which the config
// system filled.
void CopyConfigFromDefaultObject(UObject* Object, UClass* Class)
{
	// Runs after the constructor and the content defaults, so the configured value has the last
	// word before PostInitProperties.
	UObject* DefaultObject = Class->GetDefaultObject();
	if (!DefaultObject)
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Config))
		{
			It->CopyCompleteValue_InContainer(Object, DefaultObject);
		}
	}
}
}

// Only allocates and runs the given constructor. Size and Constructor come from the caller, so
// nothing is read from Class here; no content defaults, configuration or PostInitProperties
// follow.
UObject* ConstructObjectRaw(UClass* Class, SIZE_T Size, void (*Constructor)(const FObjectInitializer&), UObject* Outer, FName Name,
	EObjectFlags Flags)
{
	void* Memory = FMemory::Malloc(Size, 16);
	FMemory::Memzero(Memory, Size);
	FObjectInitializer Initializer;
	FUObjectInternals::SetupInitializer(Initializer, static_cast<UObject*>(Memory), Class, Outer, Name, Flags,
		GUObjectArray.AllocateIndex(static_cast<UObject*>(Memory)));
	TArray<FObjectInitializer*>& Stack = InitializerStack();
	Stack.Push(&Initializer);
	Constructor(Initializer);
	Stack.Pop();
	return Initializer.GetObj();
}

UObject* ConstructObjectInternal(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	check(Class && Class->ClassConstructor);
	const SIZE_T Size = static_cast<SIZE_T>(Class->GetPropertiesSize());
	// At least 16: a class that asks for 8 gets 16, one that asks for 32 gets 32.
	const uint32 Alignment = static_cast<uint32>(FMath::Max(Class->GetMinAlignment(), 16));
	void* Memory = FMemory::Malloc(Size, Alignment);
	FMemory::Memzero(Memory, Size);

	FObjectInitializer Initializer;
	// The array slot is taken before the constructor runs, because the UObject constructor copies
	// the index out of the initializer.
	FUObjectInternals::SetupInitializer(Initializer, static_cast<UObject*>(Memory), Class, Outer, Name, Flags,
		GUObjectArray.AllocateIndex(static_cast<UObject*>(Memory)));

	TArray<FObjectInitializer*>& Stack = InitializerStack();
	Stack.Push(&Initializer);
	Class->ClassConstructor(Initializer);
	// From here on CreateDefaultSubobject on this object is refused, so content steps and
	// PostInitProperties must make their objects in other ways.
	Stack.Pop();

	UObject* Object = Initializer.GetObj();
	const bool bIsDefaultObject = (Flags & RF_ClassDefaultObject) != RF_NoFlags;
	if (bIsDefaultObject)
	{
		FUObjectInternals::SetClassDefaultObject(Class, Object);
		TArray<UClass::FDefaultSubobjectInfo>& Infos = FUObjectInternals::DefaultSubobjectInfos(Class);
		// Rebuilt from what this construction created, so entries from an earlier default object
		// do not linger.
		Infos.Reset();
		for (UObject* Subobject : FUObjectInternals::Subobjects(Initializer))
		{
			Infos.Add({ Subobject->GetFName(), Subobject->GetClass() });
		}
	}
	if (Class->IsContentClass())
	{
		ApplyContentClass(Object, Class);
	}
	if (bIsDefaultObject)
	{
		// Handlers see the default object with its content defaults applied but before
		// PostInitProperties.
		FCoreUObjectDelegates::BroadcastClassDefaultObjectCreated(Object);
	}
	else if (Class->HasAnyClassFlags(CLASS_Config))
	{
		CopyConfigFromDefaultObject(Object, Class);
	}
	Object->PostInitProperties();
	return Object;
}
}

using namespace UE::CoreUObject::Private;

// ---------------------------------------------------------------------------------------------
// UObject

UObject::UObject()
{
	FObjectInitializer* Initializer = GetCurrentInitializer();
	// The initializer on top must belong to this very address. An object made on the stack, with
	// plain new or as a member has none of its own, and aborts here.
	if (!Initializer || Initializer->Obj != this)
	{
		std::fprintf(stderr, "Fatal: a UObject was constructed outside NewObject\n");
		std::abort();
	}
	InitFromInitializer(*Initializer);
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	if (ObjectInitializer.Obj != this)
	{
		std::fprintf(stderr, "Fatal: a UObject was constructed with another object's initializer\n");
		std::abort();
	}
	InitFromInitializer(ObjectInitializer);
}

void UObject::InitFromInitializer(const FObjectInitializer& Initializer)
{
	ObjectFlags = Initializer.Flags;
	InternalIndex = Initializer.Index;
	ClassPrivate = Initializer.Class;
	NamePrivate = Initializer.Name;
	OuterPrivate = Initializer.Outer;
	// Last, since the hash files the object under its name and outer. From here the object can be
	// found although derived constructors have not run yet.
	GetObjectHash().Add(this);
}

UObject::~UObject() = default;

// Builds the path from the outermost name inwards, by recursion. Deeper levels go back to a dot:
// Part inside Mesh inside Hero in /Game/A gives /Game/A.Hero:Mesh.Part. StopOuter and everything
// above it are left out; asking for the path of StopOuter itself gives None.
FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return TEXT("None");
	}
	FString Result;
	UObject* Outer = GetOuter();
	if (Outer && Outer != StopOuter)
	{
		Result = Outer->GetPathName(StopOuter);
		// Objects inside a package's top-level object are subobjects: "Pkg.Asset:Sub".
		const bool bOuterIsTopLevel = !Outer->IsA(UPackage::StaticClass()) && Outer->GetOuter()
			&& Outer->GetOuter()->IsA(UPackage::StaticClass());
		Result += bOuterIsTopLevel ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	// The cast is not checked. It relies on StaticConstructObject putting objects without an outer
	// in the transient package, which leaves packages at the top.
	return const_cast<UPackage*>(static_cast<const UPackage*>(Top));
}

// Starts at the outer, so an object is never its own typed outer.
UObject* UObject::GetTypedOuter(UClass* Target) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

bool UObject::IsValidLowLevel() const
{
	const FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex);
	return Item && Item->Object == this;
}

FString GetNameSafe(const UObject* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}

FString GetPathNameSafe(const UObject* Object)
{
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

FString GetFullNameSafe(const UObject* Object)
{
	return Object ? Object->GetFullName() : FString(TEXT("None"));
}

// A default object's archetype is the default object of its super class; an instance's is the
// default object of its own class. A default object whose class has no super gives null.
UObject* UObject::GetArchetype() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		UClass* Super = ClassPrivate ? ClassPrivate->GetSuperClass() : nullptr;
		return Super ? Super->GetDefaultObject() : nullptr;
	}
	return ClassPrivate ? ClassPrivate->GetDefaultObject() : nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

void UObject::MarkPendingKill()
{
	if (FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex))
	{
		// Sets a flag only. The object stays until a later CollectGarbage, which nulls the
		// references it finds to it, unless the object is also rooted.
		Item->SetFlags(EInternalObjectFlags::PendingKill);
	}
}

void UObject::ClearPendingKill()
{
	if (FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex))
	{
		Item->ClearFlags(EInternalObjectFlags::PendingKill);
	}
}

bool UObject::IsPendingKill() const
{
	const FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex);
	return Item && Item->HasAnyFlags(EInternalObjectFlags::PendingKill);
}

bool UObject::IsUnreachable() const
{
	const FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex);
	return Item && Item->HasAnyFlags(EInternalObjectFlags::Unreachable);
}

void UObject::AddToRoot()
{
	if (FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex))
	{
		Item->SetFlags(EInternalObjectFlags::RootSet);
	}
}

void UObject::RemoveFromRoot()
{
	if (FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex))
	{
		Item->ClearFlags(EInternalObjectFlags::RootSet);
	}
}

bool UObject::IsRooted() const
{
	const FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex);
	return Item && Item->HasAnyFlags(EInternalObjectFlags::RootSet);
}

// Passes the question up the outer chain; a chain in which no class overrides this ends in null.
UWorld* UObject::GetWorld() const
{
	if (UObject* Outer = GetOuter())
	{
		return Outer->GetWorld();
	}
	return nullptr;
}

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
}

void UObject::BeginDestroy()
{
	SetFlags(RF_BeginDestroyed);
}

void UObject::FinishDestroy()
{
	SetFlags(RF_FinishDestroyed);
}

void UObject::AddReferencedObjects(UObject*, FReferenceCollector&)
{
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired,
	bool bIsTransient)
{
	FObjectInitializer* Initializer = GetCurrentInitializer();
	// Works only while this object is the innermost one under construction, since its initializer
	// records the subobjects.
	if (!Initializer || Initializer->Obj != this)
	{
		ReportError(FString::Printf(TEXT("CreateDefaultSubobject(%s) called on %s outside its constructor; nothing made"),
			*SubobjectFName.ToString(), *GetName()));
		return nullptr;
	}
	return Initializer->CreateDefaultSubobject(this, SubobjectFName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient);
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const
{
	// Clears the caller's array first, and lists direct children only.
	OutDefaultSubobjects.Reset();
	if (const TArray<UObject*>* Children = GetObjectHash().Children(this))
	{
		for (UObject* Child : *Children)
		{
			if (Child->HasAnyFlags(RF_DefaultSubObject))
			{
				OutDefaultSubobjects.Add(Child);
			}
		}
	}
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
	// Names are unique within an outer, so one lookup is enough; an ordinary child with that name
	// is not returned.
	UObject* Found = GetObjectHash().Find(ToFind, this);
	return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	if (!Function)
	{
		std::fprintf(stderr, "Fatal: %s has no function %s\n", TCHAR_TO_UTF8(*GetFullName()), TCHAR_TO_UTF8(*InName.ToString()));
		std::abort();
	}
	return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function)
	{
		ReportError(FString::Printf(TEXT("ProcessEvent on %s without a function"), *GetName()));
		return;
	}
	// The callspace is a set of bits. With Remote and Local both set the call is sent and also
	// runs here; with Remote alone it is only sent; with neither it is dropped. Functions without
	// these flags skip the question and run here.
	if (Function->HasAnyFunctionFlags(FUNC_Net | FUNC_BlueprintAuthorityOnly))
	{
		const int32 Callspace = GetFunctionCallspace(Function, nullptr);
		if (Callspace & FunctionCallspace::Remote)
		{
			CallRemoteFunction(Function, Parms, nullptr, nullptr);
		}
		if (!(Callspace & FunctionCallspace::Local))
		{
			return;
		}
	}
	Function->Invoke(this, Parms);
}

int32 UObject::GetFunctionCallspace(UFunction*, FFrame*)
{
	// Local only, so without an override nothing is sent.
	return FunctionCallspace::Local;
}

bool UObject::CallRemoteFunction(UFunction*, void*, FOutParmRec*, FFrame*)
{
	return false;
}

void UObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>&) const
{
}

// ---------------------------------------------------------------------------------------------
// FObjectInitializer

FObjectInitializer& FObjectInitializer::Get()
{
	FObjectInitializer* Initializer = GetCurrentInitializer();
	if (!Initializer)
	{
		std::fprintf(stderr, "Fatal: FObjectInitializer::Get() outside an object's construction\n");
		std::abort();
	}
	return *Initializer;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectFName, UClass* ReturnType,
	UClass* ClassToCreateByDefault, bool /*bIsRequired*/, bool bIsTransient) const
{
	// The class to create must derive from ReturnType, so that the result can be cast to it.
	if (!InOuter || SubobjectFName.IsNone() || !ReturnType || !ClassToCreateByDefault || !ClassToCreateByDefault->IsChildOf(ReturnType))
	{
		ReportError(FString::Printf(TEXT("CreateDefaultSubobject(%s): needs an outer, a name and a class that is a %s"),
			*SubobjectFName.ToString(), ReturnType ? *ReturnType->GetName() : TEXT("class")));
		return nullptr;
	}
	if (GetObjectHash().Find(SubobjectFName, InOuter))
	{
		ReportError(FString::Printf(TEXT("CreateDefaultSubobject: %s already has a subobject named %s"), *InOuter->GetName(),
			*SubobjectFName.ToString()));
		return nullptr;
	}
	EObjectFlags SubFlags = RF_DefaultSubObject | RF_Public;
	if (InOuter->IsTemplate())
	{
		SubFlags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		SubFlags |= RF_Transient;
	}
	UObject* Subobject = StaticConstructObject(ClassToCreateByDefault, InOuter, SubobjectFName, SubFlags);
	// Only direct subobjects are recorded. ConstructObjectInternal reads this list when it builds
	// a class default object.
	if (Subobject && InOuter == Obj)
	{
		Subobjects.Add(Subobject);
	}
	return Subobject;
}

// ---------------------------------------------------------------------------------------------
// Making and finding objects

namespace
{
FName MakeUniqueObjectName(UObject* Outer, UClass* Class)
{
	// Counters are kept per class name, not per outer, so numbers may skip within one outer. With
	// the counter at 3 and Foo_3 already taken in Outer, the result is Foo_4 and the counter
	// stands at 5.
	static TMap<FName, int32>* Counters = new TMap<FName, int32>();
	int32& Counter = Counters->FindOrAdd(Class->GetFName());
	while (true)
	{
		const FName Candidate(*FString::Printf(TEXT("%s_%d"), *Class->GetName(), Counter++));
		if (!GetObjectHash().Find(Candidate, Outer))
		{
			return Candidate;
		}
	}
}
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
	// Compared before use, since ANY_PACKAGE is a marker and not an object that can be followed.
	if (NewOuter == reinterpret_cast<UObject*>(ANY_PACKAGE))
	{
		ReportError(FString::Printf(TEXT("Rename of %s: ANY_PACKAGE is not an outer"), *GetPathName()));
		return false;
	}
	// Moving under one of its own children would make a loop in the outer chain, and walks such as
	// GetOutermost would never end.
	if (NewOuter && (NewOuter == this || NewOuter->IsIn(this)))
	{
		ReportError(FString::Printf(TEXT("Rename of %s: it cannot move inside itself (%s)"), *GetPathName(), *NewOuter->GetPathName()));
		return false;
	}
	if (NewOuter && !OuterPrivate)
	{
		ReportError(FString::Printf(TEXT("Rename of %s: a package has no outer"), *GetPathName()));
		return false;
	}
	// A null NewOuter keeps the present outer; a null or empty NewName asks for a generated name.
	UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	FName TargetName;
	if (NewName && *NewName)
	{
		TargetName = FName(NewName);
		UObject* Holder = GetObjectHash().Find(TargetName, TargetOuter);
		if (Holder && Holder != this)
		{
			ReportError(FString::Printf(TEXT("Rename of %s: %s already holds an object named %s"), *GetPathName(),
				TargetOuter ? *TargetOuter->GetPathName() : TEXT("(top level)"), NewName));
			return false;
		}
	}
	else
	{
		TargetName = MakeUniqueObjectName(TargetOuter, ClassPrivate);
	}
	FObjectHash& Hash = GetObjectHash();
	// Taken out under the old name and outer, then added under the new ones. Changing the fields
	// first would leave Remove looking in the wrong place.
	Hash.Remove(this);
	NamePrivate = TargetName;
	OuterPrivate = TargetOuter;
	Hash.Add(this);
	return true;
}

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	if (!Class)
	{
		ReportError(TEXT("NewObject without a class; no object made"));
		return nullptr;
	}
	if (!Class->HasAnyClassFlags(CLASS_Constructed))
	{
		ProcessNewlyLoadedUObjects();
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !(Flags & RF_ClassDefaultObject))
	{
		ReportError(FString::Printf(TEXT("NewObject: class %s is abstract; no object made"), *Class->GetName()));
		return nullptr;
	}
	if (Outer == reinterpret_cast<UObject*>(ANY_PACKAGE))
	{
		ReportError(TEXT("NewObject: ANY_PACKAGE is not an outer"));
		return nullptr;
	}
	// Settled before the name is chosen, because names are unique per outer. Packages alone may
	// stay at the top level.
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = GetTransientPackage();
	}
	// Instances copy content and configuration values from the default object, so it must be ready
	// first; asking while it is still being built gives null.
	if (!(Flags & RF_ClassDefaultObject) && !Class->GetDefaultObject())
	{
		ReportError(FString::Printf(TEXT("NewObject: the default object of %s is still being built; no object made"), *Class->GetName()));
		return nullptr;
	}
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (GetObjectHash().Find(Name, Outer))
	{
		ReportError(FString::Printf(TEXT("NewObject: %s already holds an object named %s; no object made"),
			Outer ? *Outer->GetPathName() : TEXT("(top level)"), *Name.ToString()));
		return nullptr;
	}
	return ConstructObjectInternal(Class, Outer, Name, Flags);
}

// InOuter selects the search: null finds top-level objects, ANY_PACKAGE finds direct children of
// any package, and a real outer finds its own direct children. Among several matches the first in
// the hash list is returned.
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass)
{
	const TArray<UObject*>* Named = GetObjectHash().FindByName(InName);
	if (!Named)
	{
		return nullptr;
	}
	const bool bAnyPackage = InOuter == reinterpret_cast<UObject*>(ANY_PACKAGE);
	for (UObject* Object : *Named)
	{
		if (bAnyPackage)
		{
			if (!Object->GetOuter() || !Object->GetOuter()->IsA(UPackage::StaticClass()))
			{
				continue;
			}
		}
		else if (Object->GetOuter() != InOuter)
		{
			continue;
		}
		if (Class && (ExactClass ? Object->GetClass() != Class : !Object->IsA(Class)))
		{
			continue;
		}
		return Object;
	}
	return nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	FString Path(Name);
	Path.TrimStartAndEndInline();
	// Only a search without an outer reads the name as a path; with one, the whole text is a
	// single name, dots included.
	if (InOuter == nullptr && (Path.Contains(TEXT(".")) || Path.Contains(TEXT(":")) || Path.StartsWith(TEXT("/"))))
	{
		// Walk the path: the package name runs to the first '.', then one name per '.' or ':'.
		int32 Start = 0;
		UObject* Current = nullptr;
		const int32 Len = Path.Len();
		// The loop runs to I == Len so that the end closes the last part. /Game/A.Hero:Mesh gives
		// /Game/A, Hero and Mesh, each looked up inside the one before. An empty part, as in A..B,
		// gives null.
		for (int32 I = 0; I <= Len; ++I)
		{
			if (I == Len || Path[I] == TEXT('.') || Path[I] == TEXT(':'))
			{
				const FString Part = Path.Mid(Start, I - Start);
				if (Part.IsEmpty())
				{
					return nullptr;
				}
				Current = GetObjectHash().Find(FName(*Part), Current);
				if (!Current)
				{
					return nullptr;
				}
				Start = I + 1;
			}
		}
		if (Current && Class && (ExactClass ? Current->GetClass() != Class : !Current->IsA(Class)))
		{
			return nullptr;
		}
		return Current;
	}
	return StaticFindObjectFast(Class, InOuter, FName(*Path), ExactClass);
}

UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name)
{
	// The outer is ignored, so with equal names in several places the result depends on the order
	// of the hash list.
	const TArray<UObject*>* Named = GetObjectHash().FindByName(FName(Name));
	if (Named)
	{
		for (UObject* Object : *Named)
		{
			if (!Class || Object->IsA(Class))
			{
				return Object;
			}
		}
	}
	return nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name)
{
	if (UObject* Found = StaticFindObject(Class, InOuter, Name))
	{
		return Found;
	}
	// Paths are resolved from the top, so a search inside an outer never goes to the resolver.
	if (InOuter)
	{
		return nullptr;
	}
	UObject* Resolved = FCoreUObjectDelegates::ResolveObjectPath(FString(Name), Class);
	return Resolved && (!Class || Resolved->IsA(Class)) ? Resolved : nullptr;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (!PackageName || !*PackageName)
	{
		ReportError(TEXT("CreatePackage without a name"));
		return nullptr;
	}
	const FName Name(PackageName);
	if (UObject* Existing = GetObjectHash().Find(Name, nullptr))
	{
		// An existing package is returned as it is; another kind of object under that name gives
		// null.
		return Existing->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(Existing) : nullptr;
	}
	// Calls ConstructObjectInternal directly, so StaticConstructObject's checks for a constructed
	// class and a ready default object do not apply here.
	UPackage* Package = static_cast<UPackage*>(ConstructObjectInternal(UPackage::StaticClass(), nullptr, Name, RF_Public | RF_Standalone));
	Package->AddToRoot();
	return Package;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	UObject* Found = GetObjectHash().Find(FName(PackageName), InOuter);
	return Found && Found->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(Found) : nullptr;
}

UPackage* GetTransientPackage()
{
	// CreatePackage roots what it makes, so the cached pointer outlives collections.
	static UPackage* Transient = nullptr;
	if (!Transient)
	{
		Transient = CreatePackage(TEXT("/Engine/Transient"));
	}
	return Transient;
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	// Results is added to, not cleared; First keeps the nested walk off entries the caller already
	// had.
	const int32 First = Results.Num();
	if (const TArray<UObject*>* Children = GetObjectHash().Children(Outer))
	{
		Results.Append(*Children);
	}
	if (bIncludeNestedObjects)
	{
		// Results serves as the work list: children appended here are visited later in the same
		// loop, because Num is read again each time.
		for (int32 I = First; I < Results.Num(); ++I)
		{
			if (const TArray<UObject*>* Nested = GetObjectHash().Children(Results[I]))
			{
				Results.Append(*Nested);
			}
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Hooks

namespace
{
struct FDefaultObjectHandlers
{
	TArray<TPair<int32, FCoreUObjectDelegates::FOnClassDefaultObjectCreated>> Handlers;
	int32 NextHandle = 1;
};

FDefaultObjectHandlers& DefaultObjectHandlers()
{
	static FDefaultObjectHandlers* Handlers = new FDefaultObjectHandlers();
	return *Handlers;
}

FCoreUObjectDelegates::FObjectPathResolver& ObjectPathResolver()
{
	static FCoreUObjectDelegates::FObjectPathResolver* Resolver = new FCoreUObjectDelegates::FObjectPathResolver();
	return *Resolver;
}
}

int32 FCoreUObjectDelegates::AddClassDefaultObjectCreated(FOnClassDefaultObjectCreated Handler)
{
	FDefaultObjectHandlers& H = DefaultObjectHandlers();
	const int32 Handle = H.NextHandle++;
	H.Handlers.Add(TPair<int32, FOnClassDefaultObjectCreated>(Handle, MoveTemp(Handler)));
	return Handle;
}

void FCoreUObjectDelegates::RemoveClassDefaultObjectCreated(int32 Handle)
{
	FDefaultObjectHandlers& H = DefaultObjectHandlers();
	for (int32 I = 0; I < H.Handlers.Num(); ++I)
	{
		if (H.Handlers[I].Key == Handle)
		{
			H.Handlers.RemoveAt(I);
			return;
		}
	}
}

void FCoreUObjectDelegates::BroadcastClassDefaultObjectCreated(UObject* DefaultObject)
{
	// A copy: a handler may add or remove handlers.
	const TArray<TPair<int32, FOnClassDefaultObjectCreated>> Handlers = DefaultObjectHandlers().Handlers;
	// The snapshot also means that a handler removed during the broadcast may still be called this
	// time.
	for (const auto& Handler : Handlers)
	{
		Handler.Value(DefaultObject);
	}
}

void FCoreUObjectDelegates::SetObjectPathResolver(FObjectPathResolver Resolver)
{
	// One resolver at a time: setting another replaces it, and an empty one turns resolving off.
	ObjectPathResolver() = MoveTemp(Resolver);
}

UObject* FCoreUObjectDelegates::ResolveObjectPath(const FString& ObjectPath, UClass* ExpectedClass)
{
	const FObjectPathResolver& Resolver = ObjectPathResolver();
	return Resolver ? Resolver(ObjectPath, ExpectedClass) : nullptr;
}
