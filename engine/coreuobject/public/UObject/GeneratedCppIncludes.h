// What the generated <Module>.gen.cpp files use: registration parameters, the deferred
// registration queue, and templates that build properties from C++ types.
//
// Static registration: each generated type queues a FDeferredRegistration during static
// initialisation (and each function-name constant a record before its class), in the order of the
// generated file. The queue is processed by ProcessNewlyLoadedUObjects(), or lazily by the first
// StaticClass()/StaticStruct()/StaticEnum() call after the queue grew.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UnrealType.h"

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace UE::CoreUObject::Gen
{
struct FMetaPair
{
	const TCHAR* Key;
	const TCHAR* Value;
};

struct FClassParams
{
	const TCHAR* Name;
	const TCHAR* CppName;
	const TCHAR* Package;
	UClass* (*SuperNoRegister)();
	UClass* (*SuperConstruct)();
	EClassFlags Flags;
	EClassFlags ClearFlags;
	const TCHAR* ConfigName;
	SIZE_T Size;
	SIZE_T Alignment;
	void (*Constructor)(const FObjectInitializer&);
	void (*AddReferencedObjects)(UObject*, FReferenceCollector&);
	void (*Fields)(UClass*);
	const FMetaPair* Meta;
	int32 NumMeta;
};

struct FStructParams
{
	const TCHAR* Name;
	const TCHAR* Package;
	UScriptStruct* (*SuperConstruct)();
	UScriptStruct::ICppStructOps* (*GetOps)();
	void (*Fields)(UScriptStruct*);
	const FMetaPair* Meta;
	int32 NumMeta;
};

struct FEnumeratorParams
{
	const TCHAR* Name;
	int64 Value;
	const FMetaPair* Meta;
	int32 NumMeta;
};

struct FEnumParams
{
	const TCHAR* Name;
	const TCHAR* Package;
	UEnum::ECppForm Form;
	const FEnumeratorParams* Enumerators;
	int32 NumEnumerators;
	const FMetaPair* Meta;
	int32 NumMeta;
};

struct FDelegateParams
{
	const TCHAR* Name;
	const TCHAR* Package;
	EFunctionFlags Flags;
	SIZE_T ParmsSize;
	SIZE_T ParmsAlignment;
	void (*Fields)(UFunction*);
};

// A shell: the class object with its name, package, own flags and super class, no fields yet.
// Other registrations refer to classes through shells, so that no registration recurses into
// one that is in progress.
UClass* ConstructClassShell(UClass*& Slot, const FClassParams& Params);
// The complete class (super class first).
UClass* ConstructClass(UClass*& Slot, const FClassParams& Params);
UScriptStruct* ConstructStruct(UScriptStruct*& Slot, const FStructParams& Params);
UEnum* ConstructEnum(UEnum*& Slot, const FEnumParams& Params);
UFunction* ConstructDelegateSignature(UFunction*& Slot, const FDelegateParams& Params);

enum class EDeferredKind : uint8
{
	NameConstant,
	Class,
	Struct,
	Enum,
	Delegate,
};

struct FDeferredRegistration
{
	FDeferredRegistration(EDeferredKind Kind, const TCHAR* Package, const TCHAR* Name, UObject* (*Construct)());
};

// A function-name constant of the generated stubs; recorded in the registration queue.
FName RegisterNameConstant(const TCHAR* Package, const TCHAR* Name);

// The function an event stub calls, looked up by name again only when the stub is called on an
// object of another class than last time (a content class may override it). Classes are never
// freed, so a class pointer stays a valid key.
struct FEventFunctionCache
{
	const UClass* Class = nullptr;
	UFunction* Function = nullptr;

	FORCEINLINE UFunction* Find(const UObject* Object, FName Name)
	{
		if (Object->GetClass() != Class)
		{
			Function = Object->FindFunctionChecked(Name);
			Class = Object->GetClass();
		}
		return Function;
	}
};

// What static registration queued, in order (for tests and diagnostics).
struct FCompiledInRecord
{
	EDeferredKind Kind;
	FString Package;
	FString Name;
};
TArray<FCompiledInRecord> GetCompiledInRecords();

// Adds a property to a class, struct or function (which owns it from then on).
void AddProperty(UStruct* Owner, FProperty* Property, const TCHAR* RepNotify = nullptr, std::initializer_list<FMetaPair> Meta = {});
UFunction* AddFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, SIZE_T ParmsSize, SIZE_T ParmsAlignment,
	FNativeFuncPtr Func, std::initializer_list<FMetaPair> Meta = {});
void FinishFunction(UFunction* Function);

// Property makers (offsets are within the owning class, struct or parameter block).

FProperty* ObjectProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*ClassFn)());
FProperty* WeakObjectProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*ClassFn)());
FProperty* ClassPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*MetaClassFn)(), bool bIsSubclassOf);
FProperty* ByteEnumPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UEnum* (*EnumFn)());
FProperty* EnumPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UEnum* (*EnumFn)(), FNumericProperty* Underlying);
FProperty* StructPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UScriptStruct* Struct);
FProperty* MulticastDelegatePropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UFunction* Signature);
FProperty* DelegatePropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UFunction* Signature);
// One bit of a "uint8 bFoo : 1" field: SetBit sets it on a zeroed block of the owner's size.
FProperty* BitfieldBoolProp(const TCHAR* Name, EPropertyFlags Flags, SIZE_T OwnerSize, SIZE_T OwnerAlignment, void (*SetBit)(void*));

template <typename T>
FProperty* Prop(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags)
{
	const int32 O = static_cast<int32>(Offset);
	if constexpr (std::is_same_v<T, bool>)
		return new FBoolProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, int8>)
		return new FInt8Property(Name, O, Flags);
	else if constexpr (std::is_same_v<T, int16>)
		return new FInt16Property(Name, O, Flags);
	else if constexpr (std::is_same_v<T, int32>)
		return new FIntProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, int64>)
		return new FInt64Property(Name, O, Flags);
	else if constexpr (std::is_same_v<T, uint8>)
		return new FByteProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, uint16>)
		return new FUInt16Property(Name, O, Flags);
	else if constexpr (std::is_same_v<T, uint32>)
		return new FUInt32Property(Name, O, Flags);
	else if constexpr (std::is_same_v<T, uint64>)
		return new FUInt64Property(Name, O, Flags);
	else if constexpr (std::is_same_v<T, float>)
		return new FFloatProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, double>)
		return new FDoubleProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, FName>)
		return new FNameProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, FString>)
		return new FStrProperty(Name, O, Flags);
	else if constexpr (std::is_same_v<T, FText>)
		return new FTextProperty(Name, O, Flags);
	else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
	{
		static_assert(sizeof(T) == sizeof(FMulticastScriptDelegate), "dynamic delegates add no members");
		return MulticastDelegatePropImpl(Name, Offset, Flags, T::GetSignatureFunction());
	}
	else if constexpr (std::is_base_of_v<FScriptDelegate, T>)
	{
		static_assert(sizeof(T) == sizeof(FScriptDelegate), "dynamic delegates add no members");
		return DelegatePropImpl(Name, Offset, Flags, T::GetSignatureFunction());
	}
	else if constexpr (std::is_class_v<T>)
		return StructPropImpl(Name, Offset, Flags, TBaseStructure<T>::Get());
	else
		static_assert(sizeof(T) == 0, "type cannot be reflected");
}

template <typename T>
FProperty* ClassProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UClass* (*MetaClassFn)())
{
	static_assert(sizeof(T) == sizeof(UClass*), "class references are stored as a class pointer");
	return ClassPropImpl(Name, Offset, Flags, MetaClassFn, !std::is_pointer_v<T>);
}

template <typename T>
FProperty* ByteEnumProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UEnum* (*EnumFn)())
{
	static_assert(sizeof(T) == 1, "TEnumAsByte is one byte");
	return ByteEnumPropImpl(Name, Offset, Flags, EnumFn);
}

template <typename E>
FProperty* EnumProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, UEnum* (*EnumFn)())
{
	static_assert(std::is_enum_v<E>, "not an enum");
	using U = std::underlying_type_t<E>;
	return EnumPropImpl(Name, Offset, Flags, EnumFn, static_cast<FNumericProperty*>(Prop<U>(TEXT("UnderlyingType"), 0, CPF_None)));
}

template <typename T>
struct TValueOps
{
	static void Construct(void* Dest) { new (Dest) T(); }
	static void Destruct(void* Dest) { static_cast<T*>(Dest)->~T(); }
	static void Copy(void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
};

template <typename TArrayType>
struct TArrayOps
{
	typedef typename TArrayType::ElementType E;
	static int32 Num(const void* A) { return static_cast<const TArrayType*>(A)->Num(); }
	static uint8* GetData(void* A) { return reinterpret_cast<uint8*>(static_cast<TArrayType*>(A)->GetData()); }
	static void SetNum(void* A, int32 N) { static_cast<TArrayType*>(A)->SetNum(N); }
	static void RemoveAt(void* A, int32 Index, int32 Count) { static_cast<TArrayType*>(A)->RemoveAt(Index, Count); }
	static constexpr FScriptArrayOps Ops = { &Num, &GetData, &SetNum, &RemoveAt };
};

template <typename TMapType>
struct TMapOps
{
	typedef typename TMapType::KeyType K;
	typedef typename TMapType::ValueType V;
	static int32 Num(const void* M) { return static_cast<const TMapType*>(M)->Num(); }
	static void Empty(void* M) { static_cast<TMapType*>(M)->Empty(); }
	static void Visit(void* M, EScriptVisit (*Visitor)(void*, void*, void*), void* Context)
	{
		for (auto It = static_cast<TMapType*>(M)->CreateIterator(); It; ++It)
		{
			if (Visitor(Context, const_cast<K*>(&It->Key), &It->Value) == EScriptVisit::Remove)
			{
				It.RemoveCurrent();
			}
		}
	}
	static void* FindOrAdd(void* M, const void* Key) { return &static_cast<TMapType*>(M)->FindOrAdd(*static_cast<const K*>(Key)); }
	static const void* FindValue(const void* M, const void* Key) { return static_cast<const TMapType*>(M)->Find(*static_cast<const K*>(Key)); }
	static constexpr FScriptMapOps Ops = { &Num, &Empty, &Visit, &FindOrAdd, &FindValue };
};

template <typename TSetType>
struct TSetOps
{
	typedef typename TSetType::ElementType E;
	static int32 Num(const void* S) { return static_cast<const TSetType*>(S)->Num(); }
	static void Empty(void* S) { static_cast<TSetType*>(S)->Empty(); }
	static void Visit(void* S, EScriptVisit (*Visitor)(void*, void*), void* Context)
	{
		for (auto It = static_cast<TSetType*>(S)->CreateIterator(); It; ++It)
		{
			if (Visitor(Context, const_cast<E*>(&*It)) == EScriptVisit::Remove)
			{
				It.RemoveCurrent();
			}
		}
	}
	static void Add(void* S, const void* Element) { static_cast<TSetType*>(S)->Add(*static_cast<const E*>(Element)); }
	static bool Contains(const void* S, const void* Element) { return static_cast<const TSetType*>(S)->Contains(*static_cast<const E*>(Element)); }
	static constexpr FScriptSetOps Ops = { &Num, &Empty, &Visit, &Add, &Contains };
};

FProperty* ArrayPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, SIZE_T Size, SIZE_T Alignment,
	const FScriptArrayOps* Ops, void (*Construct)(void*), void (*Destruct)(void*), void (*Copy)(void*, const void*), FProperty* Inner);
FProperty* MapPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, SIZE_T Size, SIZE_T Alignment,
	const FScriptMapOps* Ops, void (*Construct)(void*), void (*Destruct)(void*), void (*Copy)(void*, const void*), FProperty* Key, FProperty* Value);
FProperty* SetPropImpl(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, SIZE_T Size, SIZE_T Alignment,
	const FScriptSetOps* Ops, void (*Construct)(void*), void (*Destruct)(void*), void (*Copy)(void*, const void*), FProperty* Element);

template <typename T>
FProperty* ArrayProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, FProperty* (*MakeInner)())
{
	return ArrayPropImpl(Name, Offset, Flags, sizeof(T), alignof(T), &TArrayOps<T>::Ops, &TValueOps<T>::Construct,
		&TValueOps<T>::Destruct, &TValueOps<T>::Copy, MakeInner());
}

template <typename T>
FProperty* MapProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, FProperty* (*MakeKey)(), FProperty* (*MakeValue)())
{
	return MapPropImpl(Name, Offset, Flags, sizeof(T), alignof(T), &TMapOps<T>::Ops, &TValueOps<T>::Construct,
		&TValueOps<T>::Destruct, &TValueOps<T>::Copy, MakeKey(), MakeValue());
}

template <typename T>
FProperty* SetProp(const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, FProperty* (*MakeElement)())
{
	return SetPropImpl(Name, Offset, Flags, sizeof(T), alignof(T), &TSetOps<T>::Ops, &TValueOps<T>::Construct,
		&TValueOps<T>::Destruct, &TValueOps<T>::Copy, MakeElement());
}

// C++ operations of a reflected struct. A struct may give itself a text form with
//   bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FString* ErrorText);
//   bool ExportTextItem(FString& ValueStr, const T& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
// and compares with its operator== when it has one (else field by field).
template <typename T>
struct TCppStructOps final : UScriptStruct::ICppStructOps
{
	TCppStructOps() : ICppStructOps(sizeof(T), alignof(T)) {}

	static constexpr bool bHasEquals = requires(const T& A, const T& B) {
		{ A == B } -> std::convertible_to<bool>;
	};
	static constexpr bool bHasImport = requires(T& V, const TCHAR*& Buffer, UObject* Parent, FString* Error) {
		{ V.ImportTextItem(Buffer, 0, Parent, Error) } -> std::convertible_to<bool>;
	};
	static constexpr bool bHasExport = requires(const T& V, FString& Str, UObject* Parent) {
		{ V.ExportTextItem(Str, V, Parent, 0, Parent) } -> std::convertible_to<bool>;
	};

	void Construct(void* Dest) override { new (Dest) T(); }
	void Destruct(void* Dest) override { static_cast<T*>(Dest)->~T(); }
	void Copy(void* Dest, const void* Src) override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
	bool HasIdentical() const override { return bHasEquals; }
	bool Identical(const void* A, const void* B) override
	{
		if constexpr (bHasEquals)
			return *static_cast<const T*>(A) == *static_cast<const T*>(B);
		else
			return false;
	}
	bool HasImportTextItem() const override { return bHasImport; }
	bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* Owner, FString* OutError) override
	{
		if constexpr (bHasImport)
			return static_cast<T*>(Data)->ImportTextItem(Buffer, PortFlags, Owner, OutError);
		else
			return false;
	}
	bool HasExportTextItem() const override { return bHasExport; }
	bool ExportTextItem(FString& ValueStr, const void* Value, UObject* Owner, int32 PortFlags) override
	{
		if constexpr (bHasExport)
		{
			const T& V = *static_cast<const T*>(Value);
			return V.ExportTextItem(ValueStr, V, Owner, PortFlags, nullptr);
		}
		else
			return false;
	}
};

template <typename T>
UScriptStruct::ICppStructOps* GetStructOps()
{
	static TCppStructOps<T> Ops;
	return &Ops;
}
}
