// Registration of reflected types: the intrinsic classes of this module, the deferred queue that
// generated code fills during static initialisation, and the builders that the generated code
// calls.

#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"

#include "UObjectInternal.h"

#include <new>

namespace
{
// Filled once by Bootstrap and null before that. Other code reaches these pointers through the
// StaticClass functions below, which run Bootstrap first.
struct FIntrinsicClasses
{
	UClass* Object = nullptr;
	UClass* Field = nullptr;
	UClass* Struct = nullptr;
	UClass* ScriptStruct = nullptr;
	UClass* Class = nullptr;
	UClass* Function = nullptr;
	UClass* Enum = nullptr;
	UClass* Package = nullptr;
};

FIntrinsicClasses GIntrinsic;
bool GBootstrapped = false;
// Separate from GBootstrapped so that a StaticClass call made while Bootstrap is still running
// returns at once, with whatever pointer is set so far, instead of recursing.
bool GBootstrapping = false;

// Builds the C++ object in memory that the object allocator has already provided, so it must not
// allocate. One instantiation per intrinsic type serves as its ClassConstructor.
template <typename T>
void IntrinsicConstructor(const FObjectInitializer& ObjectInitializer)
{
	new (ObjectInitializer.GetObj()) T();
}

// One queued registration. Package and Name are kept as plain pointers, so the text passed in must
// live as long as the queue. Construct is null for name constants, which have nothing to build.
struct FDeferredRecord
{
	UE::CoreUObject::Gen::EDeferredKind Kind;
	const TCHAR* Package;
	const TCHAR* Name;
	UObject* (*Construct)();
	bool bDone;
};

// Created on first use because registrations arrive from static initialisers in other translation
// units, whose order is not defined. The array is never deleted, so it also stays usable during
// static destruction.
TArray<FDeferredRecord>& DeferredQueue()
{
	static TArray<FDeferredRecord>* Queue = new TArray<FDeferredRecord>();
	return *Queue;
}

// Number of class, struct and delegate signature builds now on the stack. Only the build that
// brings it back to zero drains the queue.
int32 GConstructionDepth = 0;
bool GProcessingQueue = false;
// Index of the first record not yet passed. Records are never removed, so a later call resumes
// here: after three records it is 3, and a fourth one makes HasPendingRegistrations true again.
int32 GFirstPending = 0;

// Classes whose ConstructClass call is still on the stack. A cyclic reference finds its class here
// and gets the unfinished pointer instead of starting a second build.
TArray<const UObject*>& InProgress()
{
	static TArray<const UObject*>* List = new TArray<const UObject*>();
	return *List;
}

// Outermost registration finished: build whatever else the queue holds, so that classes seen
// through properties are complete before anyone uses them.
void FinishOuterConstruction()
{
	if (GConstructionDepth == 0)
	{
		// Returns at once if the queue is already being processed. In that case the running loop
		// reaches the remaining records itself.
		ProcessNewlyLoadedUObjects();
	}
}

// Makes a public, standalone object and roots it. The slots and tables that refer to reflection
// objects hold plain pointers, so the garbage collector must not free what they point to.
UObject* MakeReflectionObject(UClass* Class, UObject* Outer, const TCHAR* Name)
{
	UObject* Object = UE::CoreUObject::Private::ConstructObjectInternal(Class, Outer, FName(Name), RF_Public | RF_Standalone);
	Object->AddToRoot();
	return Object;
}

void ApplyMeta(UField* Field, const UE::CoreUObject::Gen::FMetaPair* Meta, int32 NumMeta)
{
	for (int32 I = 0; I < NumMeta; ++I)
	{
		Field->SetMetaData(Meta[I].Key, Meta[I].Value);
	}
}

// Asks every ancestor rather than only the class itself, because a shell has its own flags and its
// super link but not yet the flags that ConstructClass inherits. A null class gives false.
bool ClassChainHasFlag(const UClass* Class, EClassFlags Flag)
{
	for (const UClass* C = Class; C; C = C->GetSuperClass())
	{
		if (C->HasAnyClassFlags(Flag))
		{
			return true;
		}
	}
	return false;
}

// References to default-instanced classes (components, widgets) are instanced references.
bool MarkInstanced(FProperty* Property)
{
	bool bInstanced = false;
	if (FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		// A class property also casts to FObjectProperty, but its value is a class and not an
		// instance, so it is not marked here.
		if (!Property->IsA<FClassProperty>() && ClassChainHasFlag(Object->PropertyClass, CLASS_DefaultToInstanced))
		{
			Property->SetPropertyFlags(CPF_InstancedReference | CPF_ExportObject);
		}
		// Read back from the property rather than set in the branch above, so that a flag given by
		// the declaration counts as well.
		bInstanced = Property->HasAnyPropertyFlags(CPF_InstancedReference);
	}
	else if (FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		// Containers take their answer from what they hold. For an array of components, the inner
		// property becomes an instanced reference and the array itself is marked as containing
		// one.
		bInstanced = MarkInstanced(Array->Inner);
	}
	else if (FSetProperty* Set = CastField<FSetProperty>(Property))
	{
		bInstanced = MarkInstanced(Set->ElementProp);
	}
	else if (FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		// Both sides are evaluated before they are combined. Writing the two calls directly into
		// the || would skip the value whenever the key is instanced, and leave it unmarked.
		const bool bKey = MarkInstanced(Map->KeyProp);
		const bool bValue = MarkInstanced(Map->ValueProp);
		bInstanced = bKey || bValue;
	}
	// Object properties already carry the direct flag. The containing flag is for the properties
	// wrapped around them.
	if (bInstanced && !Property->IsA<FObjectPropertyBase>())
	{
		Property->SetPropertyFlags(CPF_ContainsInstancedReference);
	}
	return bInstanced;
}
}

namespace UE::CoreUObject::Private
{
// Builds the intrinsic classes by hand, since the normal path needs UClass and UPackage to exist
// already. The objects are made first, then linked and sized, and finally moved into their
// package. Repeated calls return at once.
void Bootstrap()
{
	if (GBootstrapped || GBootstrapping)
	{
		return;
	}
	GBootstrapping = true;
	FIntrinsicClasses& G = GIntrinsic;
	const EObjectFlags Flags = RF_Public | RF_Standalone;

	// The class of classes is its own class: made by hand, then pointed at itself.
	G.Class = static_cast<UClass*>(ConstructObjectRaw(nullptr, sizeof(UClass), &IntrinsicConstructor<UClass>, nullptr, FName(TEXT("Class")), Flags));
	// ConstructObjectRaw was given a null class because none existed yet. This closes the loop
	// before G.Class is used to make the others.
	FUObjectInternals::SetClass(G.Class, G.Class);
	auto MakeClass = [&](const TCHAR* Name) {
		return static_cast<UClass*>(ConstructObjectRaw(G.Class, sizeof(UClass), &IntrinsicConstructor<UClass>, nullptr, FName(Name), Flags));
	};
	// All class objects must exist before the setup table is built, since the table copies these
	// pointers both as classes and as supers.
	G.Object = MakeClass(TEXT("Object"));
	G.Field = MakeClass(TEXT("Field"));
	G.Struct = MakeClass(TEXT("Struct"));
	G.ScriptStruct = MakeClass(TEXT("ScriptStruct"));
	G.Function = MakeClass(TEXT("Function"));
	G.Enum = MakeClass(TEXT("Enum"));
	G.Package = MakeClass(TEXT("Package"));

	struct FSetup
	{
		UClass* Class;
		UClass* Super;
		SIZE_T Size;
		SIZE_T Alignment;
		void (*Constructor)(const FObjectInitializer&);
	};
	// Each super stands before the classes derived from it, so the loop below has set up a parent
	// before it links a child to it.
	const FSetup Setups[] = {
		{ G.Object, nullptr, sizeof(UObject), alignof(UObject), &IntrinsicConstructor<UObject> },
		{ G.Field, G.Object, sizeof(UField), alignof(UField), &IntrinsicConstructor<UField> },
		{ G.Struct, G.Field, sizeof(UStruct), alignof(UStruct), &IntrinsicConstructor<UStruct> },
		{ G.ScriptStruct, G.Struct, sizeof(UScriptStruct), alignof(UScriptStruct), &IntrinsicConstructor<UScriptStruct> },
		{ G.Class, G.Struct, sizeof(UClass), alignof(UClass), &IntrinsicConstructor<UClass> },
		{ G.Function, G.Struct, sizeof(UFunction), alignof(UFunction), &IntrinsicConstructor<UFunction> },
		{ G.Enum, G.Field, sizeof(UEnum), alignof(UEnum), &IntrinsicConstructor<UEnum> },
		{ G.Package, G.Object, sizeof(UPackage), alignof(UPackage), &IntrinsicConstructor<UPackage> },
	};
	for (const FSetup& Setup : Setups)
	{
		Setup.Class->SetSuperStruct(Setup.Super);
		Setup.Class->SetPropertiesSize(static_cast<int32>(Setup.Size), static_cast<int32>(Setup.Alignment));
		Setup.Class->ClassConstructor = Setup.Constructor;
		Setup.Class->ClassAddReferencedObjects = &UObject::AddReferencedObjects;
		// Marked as constructed straight away: these classes get no properties or functions from
		// generated code, so no later step completes them.
		Setup.Class->ClassFlags = CLASS_Native | CLASS_Intrinsic | CLASS_Constructed;
		Setup.Class->ClassConfigName = FName(TEXT("Engine"));
		Setup.Class->AddToRoot();
	}

	// The package needs its class and the classes need the package as outer. The classes were
	// therefore made without an outer, which is filled in once the package exists.
	UPackage* Package = static_cast<UPackage*>(
		ConstructObjectRaw(G.Package, sizeof(UPackage), &IntrinsicConstructor<UPackage>, nullptr, FName(TEXT("/Script/CoreUObject")), Flags));
	Package->AddToRoot();
	for (const FSetup& Setup : Setups)
	{
		FUObjectInternals::SetOuter(Setup.Class, Package);
	}
	// Both flags are settled before config loading is registered, so a StaticClass call made from
	// there sees a finished bootstrap.
	GBootstrapping = false;
	GBootstrapped = true;
	RegisterConfigLoading();
}

// True while records wait to be passed. During processing it stays true for the record being
// built, because GFirstPending moves only after Construct returns.
bool HasPendingRegistrations()
{
	return GFirstPending < DeferredQueue().Num();
}
}

using namespace UE::CoreUObject::Private;

// Intrinsic classes have no separate shell stage, so the NoRegister form and the full form both
// return the same finished class.
#define VELMOR_INTRINSIC_STATIC_CLASS(TClass, Member) \
	UClass* TClass::StaticClass() \
	{ \
		Bootstrap(); \
		return GIntrinsic.Member; \
	} \
	UClass* Z_Construct_UClass_##TClass##_NoRegister() { return TClass::StaticClass(); } \
	UClass* Z_Construct_UClass_##TClass() { return TClass::StaticClass(); }

// Declared for the generated code of other modules, which refers to these classes by name.
UClass* Z_Construct_UClass_UObject_NoRegister();
UClass* Z_Construct_UClass_UObject();
UClass* Z_Construct_UClass_UField_NoRegister();
UClass* Z_Construct_UClass_UField();
UClass* Z_Construct_UClass_UStruct_NoRegister();
UClass* Z_Construct_UClass_UStruct();
UClass* Z_Construct_UClass_UScriptStruct_NoRegister();
UClass* Z_Construct_UClass_UScriptStruct();
UClass* Z_Construct_UClass_UClass_NoRegister();
UClass* Z_Construct_UClass_UClass();
UClass* Z_Construct_UClass_UFunction_NoRegister();
UClass* Z_Construct_UClass_UFunction();
UClass* Z_Construct_UClass_UEnum_NoRegister();
UClass* Z_Construct_UClass_UEnum();
UClass* Z_Construct_UClass_UPackage_NoRegister();
UClass* Z_Construct_UClass_UPackage();

VELMOR_INTRINSIC_STATIC_CLASS(UObject, Object)
VELMOR_INTRINSIC_STATIC_CLASS(UField, Field)
VELMOR_INTRINSIC_STATIC_CLASS(UStruct, Struct)
VELMOR_INTRINSIC_STATIC_CLASS(UScriptStruct, ScriptStruct)
VELMOR_INTRINSIC_STATIC_CLASS(UClass, Class)
VELMOR_INTRINSIC_STATIC_CLASS(UFunction, Function)
VELMOR_INTRINSIC_STATIC_CLASS(UEnum, Enum)
VELMOR_INTRINSIC_STATIC_CLASS(UPackage, Package)

void ProcessNewlyLoadedUObjects()
{
	// Construct functions can lead back here through FinishOuterConstruction. The nested call
	// leaves the work to the outer loop, which rereads the queue length on each pass.
	if (GProcessingQueue)
	{
		return;
	}
	Bootstrap();
	GProcessingQueue = true;
	TArray<FDeferredRecord>& Queue = DeferredQueue();
	// The queue may grow while it is processed (static initialisation still running).
	for (int32 I = GFirstPending; I < Queue.Num(); ++I)
	{
		if (!Queue[I].bDone)
		{
			// Set before the call, so the record is not touched once Construct runs. Construct may
			// add records and move the array's storage, which is also why records are reached by
			// index and not through a held reference.
			Queue[I].bDone = true;
			if (Queue[I].Construct)
			{
				Queue[I].Construct();
			}
		}
		// Advanced per record rather than once at the end, so the count of pending records is
		// right while later ones are being built.
		GFirstPending = I + 1;
	}
	GProcessingQueue = false;
}

namespace UE::CoreUObject::Gen
{
// Only records the registration. Nothing is constructed during static initialisation, when other
// modules may not have registered their types yet.
FDeferredRegistration::FDeferredRegistration(EDeferredKind Kind, const TCHAR* Package, const TCHAR* Name, UObject* (*Construct)())
{
	DeferredQueue().Add(FDeferredRecord{ Kind, Package, Name, Construct, false });
}

// The name is usable at once. The record exists so that GetCompiledInRecords can list the
// constant, and the queue loop passes it without building anything.
FName RegisterNameConstant(const TCHAR* Package, const TCHAR* Name)
{
	DeferredQueue().Add(FDeferredRecord{ EDeferredKind::NameConstant, Package, Name, nullptr, false });
	return FName(Name);
}

// Returns records in the order they were registered, including those already processed, with the
// text copied into strings of their own.
TArray<FCompiledInRecord> GetCompiledInRecords()
{
	TArray<FCompiledInRecord> Records;
	for (const FDeferredRecord& Record : DeferredQueue())
	{
		Records.Add(FCompiledInRecord{ Record.Kind, FString(Record.Package), FString(Record.Name) });
	}
	return Records;
}

// Makes a class that can be pointed at but has no fields or inherited flags yet. Later calls
// return the same object from Slot and ignore Params.
UClass* ConstructClassShell(UClass*& Slot, const FClassParams& Params)
{
	if (Slot)
	{
		return Slot;
	}
	Bootstrap();
	UPackage* Package = CreatePackage(Params.Package);
	UClass* Class = static_cast<UClass*>(MakeReflectionObject(UClass::StaticClass(), Package, Params.Name));
	// Stored before anything else is resolved, so that a request for this class from within the
	// steps below finds this object instead of making a second one.
	Slot = Class;
	Class->ClassFlags = Params.Flags | CLASS_Native;
	// Keeps the first letter of the C++ name, so "AActor" gives "A".
	Class->SetPrefixCPP(FString(Params.CppName).Left(1));
	Class->SetPropertiesSize(static_cast<int32>(Params.Size), static_cast<int32>(Params.Alignment));
	Class->ClassConstructor = Params.Constructor;
	Class->ClassAddReferencedObjects = Params.AddReferencedObjects;
	ApplyMeta(Class, Params.Meta, Params.NumMeta);
	// Shells only: a super class may refer back to this class through its properties.
	Class->SetSuperStruct(Params.SuperNoRegister ? Params.SuperNoRegister() : nullptr);
	return Class;
}

// Completes a shell: super class first, then flags and config name, then the fields. The result is
// finished except when the class is already being built further up the stack, where the caller
// gets the unfinished pointer.
UClass* ConstructClass(UClass*& Slot, const FClassParams& Params)
{
	UClass* Class = ConstructClassShell(Slot, Params);
	// The first test covers finished classes, the second covers cycles, such as a class with a
	// property whose type leads back to the class itself.
	if (Class->HasAnyClassFlags(CLASS_Constructed) || InProgress().Contains(Class))
	{
		return Class;
	}
	InProgress().Add(Class);
	++GConstructionDepth;
	// Built before the flags are worked out, because the next step copies flags and the config
	// name from it.
	UClass* Super = Params.SuperConstruct ? Params.SuperConstruct() : nullptr;
	if (Super)
	{
		// ClearFlags removes inherited flags only; the class's own flags are added afterwards and
		// survive. With super flags 0110, an inherit mask of 0111, clear flags 0010 and own flags
		// 1000, the inherited part is 0100 and the result 1100, plus CLASS_Native.
		Class->ClassFlags = (Super->ClassFlags & CLASS_ScriptInherit & ~Params.ClearFlags) | Params.Flags | CLASS_Native;
		Class->ClassConfigName = Super->ClassConfigName;
	}
	// Comes after the copy from the super class, so that a config name given for this class wins
	// over the inherited one.
	if (Params.ConfigName)
	{
		Class->ClassConfigName = FName(Params.ConfigName);
	}
	if (Params.Fields)
	{
		Params.Fields(Class);
	}
	// Set only once the fields are in. Until then InProgress is what stops a second build.
	Class->ClassFlags |= CLASS_Constructed;
	InProgress().RemoveSingle(Class);
	--GConstructionDepth;
	// The class must have left InProgress and the depth must be back down before this runs,
	// because it may build every remaining type in the queue.
	FinishOuterConstruction();
	return Class;
}

// Needs no in-progress list: the slot is filled before the super and fields are resolved, so a
// recursive request returns the same struct, possibly still unfinished.
UScriptStruct* ConstructStruct(UScriptStruct*& Slot, const FStructParams& Params)
{
	if (Slot)
	{
		return Slot;
	}
	Bootstrap();
	UPackage* Package = CreatePackage(Params.Package);
	UScriptStruct* Struct = static_cast<UScriptStruct*>(MakeReflectionObject(UScriptStruct::StaticClass(), Package, Params.Name));
	Slot = Struct;
	++GConstructionDepth;
	UScriptStruct::ICppStructOps* Ops = Params.GetOps ? Params.GetOps() : nullptr;
	Struct->SetCppStructOps(Ops);
	// Without ops there is no C++ size to take, and the size is left as the object was made.
	if (Ops)
	{
		Struct->SetPropertiesSize(Ops->GetSize(), Ops->GetAlignment());
	}
	ApplyMeta(Struct, Params.Meta, Params.NumMeta);
	Struct->SetSuperStruct(Params.SuperConstruct ? Params.SuperConstruct() : nullptr);
	if (Params.Fields)
	{
		Params.Fields(Struct);
	}
	--GConstructionDepth;
	FinishOuterConstruction();
	return Struct;
}

// An enum refers to no other reflected type, so this neither counts towards the construction depth
// nor drains the queue.
UEnum* ConstructEnum(UEnum*& Slot, const FEnumParams& Params)
{
	if (Slot)
	{
		return Slot;
	}
	Bootstrap();
	UPackage* Package = CreatePackage(Params.Package);
	UEnum* Enum = static_cast<UEnum*>(MakeReflectionObject(UEnum::StaticClass(), Package, Params.Name));
	Slot = Enum;
	TArray<TPair<FName, int64>> Names;
	for (int32 I = 0; I < Params.NumEnumerators; ++I)
	{
		Names.Add(TPair<FName, int64>(FName(Params.Enumerators[I].Name), Params.Enumerators[I].Value));
	}
	Enum->SetEnums(Names, Params.Form);
	for (int32 I = 0; I < Params.NumEnumerators; ++I)
	{
		for (int32 M = 0; M < Params.Enumerators[I].NumMeta; ++M)
		{
			Enum->SetEnumeratorMetaData(I, Params.Enumerators[I].Meta[M].Key, Params.Enumerators[I].Meta[M].Value);
		}
	}
	ApplyMeta(Enum, Params.Meta, Params.NumMeta);
	return Enum;
}

// A delegate signature is a function that belongs to the package instead of a class and has no
// native function of its own.
UFunction* ConstructDelegateSignature(UFunction*& Slot, const FDelegateParams& Params)
{
	if (Slot)
	{
		return Slot;
	}
	Bootstrap();
	UPackage* Package = CreatePackage(Params.Package);
	UFunction* Function = static_cast<UFunction*>(MakeReflectionObject(UFunction::StaticClass(), Package, Params.Name));
	Slot = Function;
	++GConstructionDepth;
	Function->FunctionFlags = Params.Flags;
	Function->ParmsSize = static_cast<int32>(Params.ParmsSize);
	Function->SetPropertiesSize(static_cast<int32>(Params.ParmsSize), static_cast<int32>(Params.ParmsAlignment));
	if (Params.Fields)
	{
		Params.Fields(Function);
	}
	// Must follow Fields, which adds the parameters that this call works on.
	Function->FinishParameters();
	--GConstructionDepth;
	FinishOuterConstruction();
	return Function;
}

void AddProperty(UStruct* Owner, FProperty* Property, const TCHAR* RepNotify, std::initializer_list<FMetaPair> Meta)
{
	if (RepNotify)
	{
		Property->RepNotifyFunc = FName(RepNotify);
	}
	for (const FMetaPair& Pair : Meta)
	{
		Property->SetMetaData(Pair.Key, Pair.Value);
	}
	// Done before the property is handed over, so the owner receives it with its instancing flags
	// already settled.
	MarkInstanced(Property);
	Owner->AddOwnProperty(Property);
}

// Creates the function inside its class but leaves its parameters open. The caller adds them to
// the returned function and then calls FinishFunction, whereas ConstructDelegateSignature does
// both itself.
UFunction* AddFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, SIZE_T ParmsSize, SIZE_T ParmsAlignment, FNativeFuncPtr Func,
	std::initializer_list<FMetaPair> Meta)
{
	UFunction* Function = static_cast<UFunction*>(MakeReflectionObject(UFunction::StaticClass(), Class, Name));
	Function->FunctionFlags = Flags;
	Function->ParmsSize = static_cast<int32>(ParmsSize);
	Function->SetPropertiesSize(static_cast<int32>(ParmsSize), static_cast<int32>(ParmsAlignment));
	Function->SetNativeFunc(Func);
	for (const FMetaPair& Pair : Meta)
	{
		Function->SetMetaData(Pair.Key, Pair.Value);
	}
	Class->AddFunction(Function);
	return Function;
}

void FinishFunction(UFunction* Function)
{
	Function->FinishParameters();
}

FProperty* ObjectProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*ClassFn)())
{
	// ClassFn runs now, possibly while the owner is half built. A shell is enough, since only the
	// pointer and the flags along its super chain are needed here.
	return new FObjectProperty(Name, static_cast<int32>(Offset), Flags, ClassFn());
}

FProperty* WeakObjectProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*ClassFn)())
{
	return new FWeakObjectProperty(Name, static_cast<int32>(Offset), Flags | CPF_UObjectWrapper, ClassFn());
}

FProperty* ClassPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*MetaClassFn)(), bool bIsSubclassOf)
{
	// The wrapper flag marks values stored in a wrapper type, as with weak pointers. A plain class
	// pointer keeps its flags unchanged.
	FClassProperty* Property = new FClassProperty(Name, static_cast<int32>(Offset), bIsSubclassOf ? Flags | CPF_UObjectWrapper : Flags,
		MetaClassFn());
	Property->bIsSubclassOf = bIsSubclassOf;
	return Property;
}

// For enums stored as a plain byte: a byte property with the enum attached. EnumPropImpl instead
// keeps a separate numeric property for the underlying type.
FProperty* ByteEnumPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UEnum* (*EnumFn)())
{
	FByteProperty* Property = new FByteProperty(Name, static_cast<int32>(Offset), Flags);
	Property->Enum = EnumFn();
	return Property;
}

FProperty* EnumPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UEnum* (*EnumFn)(), FNumericProperty* Underlying)
{
	return new FEnumProperty(Name, static_cast<int32>(Offset), Flags, EnumFn(), Underlying);
}

FProperty* StructPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UScriptStruct* Struct)
{
	return new FStructProperty(Name, static_cast<int32>(Offset), Flags, Struct);
}

FProperty* MulticastDelegatePropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UFunction* Signature)
{
	return new FMulticastDelegateProperty(Name, static_cast<int32>(Offset), Flags, Signature);
}

FProperty* DelegatePropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UFunction* Signature)
{
	return new FDelegateProperty(Name, static_cast<int32>(Offset), Flags, Signature);
}

// A bitfield has no address or offset to ask for, so its place is found by experiment: SetBit sets
// it in a zeroed block as large as the owner, and the byte that changed gives offset and mask. A
// block with 4 in byte 5 yields offset 5 and mask 4.
FProperty* BitfieldBoolProp(const TCHAR* Name, EPropertyFlags Flags, SIZE_T OwnerSize, SIZE_T OwnerAlignment, void (*SetBit)(void*))
{
	// This is raw memory, not a constructed owner, so SetBit may do no more than write the bit.
	uint8* Block = static_cast<uint8*>(FMemory::Malloc(OwnerSize, static_cast<uint32>(FMath::Max<SIZE_T>(OwnerAlignment, 16))));
	FMemory::Memzero(Block, OwnerSize);
	SetBit(Block);
	int32 ByteOffset = 0;
	uint8 Mask = 0;
	for (SIZE_T I = 0; I < OwnerSize; ++I)
	{
		if (Block[I] != 0)
		{
			ByteOffset = static_cast<int32>(I);
			Mask = Block[I];
			break;
		}
	}
	FMemory::Free(Block);
	// Exactly one bit must be set. Mask 4 passes since 4 & 3 is 0; mask 6 fails since 6 & 5 is 4;
	// mask 0 means that SetBit changed nothing.
	check(Mask != 0 && (Mask & (Mask - 1)) == 0);
	return new FBoolProperty(Name, ByteOffset, Flags, Mask);
}

FProperty* ArrayPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, SIZE_T Size, SIZE_T Alignment, const FScriptArrayOps* Ops,
	void (*Construct)(void*), void (*Destruct)(void*), void (*Copy)(void*, const void*), FProperty* Inner)
{
	FArrayProperty* Property = new FArrayProperty(Name, static_cast<int32>(Offset), Flags, static_cast<int32>(Size), static_cast<int32>(Alignment), Ops);
	Property->ConstructValue = Construct;
	Property->DestructValue = Destruct;
	Property->CopyValue = Copy;
	// The element takes over only those of the array's flags that make sense for an element, and
	// gets them before it is attached.
	Inner->SetPropertyFlags(Flags & CPF_PropagateToArrayInner);
	Property->SetInner(Inner);
	return Property;
}

FProperty* MapPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, SIZE_T Size, SIZE_T Alignment, const FScriptMapOps* Ops,
	void (*Construct)(void*), void (*Destruct)(void*), void (*Copy)(void*, const void*), FProperty* Key, FProperty* Value)
{
	FMapProperty* Property = new FMapProperty(Name, static_cast<int32>(Offset), Flags, static_cast<int32>(Size), static_cast<int32>(Alignment), Ops);
	Property->ConstructValue = Construct;
	Property->DestructValue = Destruct;
	Property->CopyValue = Copy;
	// Key and value use different masks, so a flag on the map can reach one without the other.
	Key->SetPropertyFlags(Flags & CPF_PropagateToMapKey);
	Value->SetPropertyFlags(Flags & CPF_PropagateToMapValue);
	Property->SetKeyAndValue(Key, Value);
	return Property;
}

FProperty* SetPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, SIZE_T Size, SIZE_T Alignment, const FScriptSetOps* Ops,
	void (*Construct)(void*), void (*Destruct)(void*), void (*Copy)(void*, const void*), FProperty* Element)
{
	FSetProperty* Property = new FSetProperty(Name, static_cast<int32>(Offset), Flags, static_cast<int32>(Size), static_cast<int32>(Alignment), Ops);
	Property->ConstructValue = Construct;
	Property->DestructValue = Destruct;
	Property->CopyValue = Copy;
	Element->SetPropertyFlags(Flags & CPF_PropagateToSetElement);
	Property->SetElementProp(Element);
	return Property;
}
}
