// Properties: the reflected members of classes and structs and the parameters of functions.
// Each property knows its name, offset, flags and metadata and can initialise, copy, compare,
// destroy, export and import (the engine's text form) the value it describes.
#pragma once

#include "UObject/Class.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/WeakObjectPtr.h"

// Describes reflected members at run time, so that generic code can work on raw memory without
// knowing the C++ type. A property adds its offset to a container's address to reach a value, and
// its virtual methods then construct, copy, compare, convert to text or report references for that
// value; container properties pass elements on to inner properties. Kinds are told apart through
// chains of FFieldClass objects. A value must be initialised before it is assigned or read, and
// destroyed before its memory is given up. Field iterators list the members of a struct and its
// supers, which is how callers find the properties to apply.
class FField;

// Kind of an FField subclass, for IsA and CastField.
class FFieldClass
{
public:
	// The Super pointers are all that IsChildOf has to go on, so InSuper must live at least as
	// long as this object.
	FFieldClass(const TCHAR* InName, FFieldClass* InSuper) : Name(InName), Super(InSuper) {}

	FORCEINLINE FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FORCEINLINE FFieldClass* GetSuperClass() const { return Super; }
	// Starts at this kind itself, so a kind counts as its own child. A null Other gives false,
	// because the loop ends before null is ever compared. FIntProperty, for instance, reaches
	// FProperty in two steps, by way of FNumericProperty.
	bool IsChildOf(const FFieldClass* Other) const
	{
		for (const FFieldClass* C = this; C; C = C->Super)
		{
			if (C == Other)
			{
				return true;
			}
		}
		return false;
	}

private:
	FName Name;
	FFieldClass* Super;
};

// IsA asks the virtual GetClass, so a subclass without this macro would report the kind of its
// parent. TSuperClass is the parent kind, which may differ from the direct C++ base: templates in
// between have no FFieldClass of their own. The macro leaves the class body in a public section.
#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	typedef TSuperClass Super; \
	static FFieldClass* StaticClass(); \
	FFieldClass* GetClass() const override { return StaticClass(); }

// Index 1 of the stringised class name skips its first letter, so FIntProperty is named
// "IntProperty". The static is built on the first call, after the parent kind has been fetched
// through Super::StaticClass(), so the order in which translation units are initialised does not
// matter.
#define IMPLEMENT_FIELD(TClass) \
	FFieldClass* TClass::StaticClass() \
	{ \
		static FFieldClass Class(&TEXT(#TClass)[1], TClass::Super::StaticClass()); \
		return &Class; \
	}

// A name, an owner and metadata, shared by all properties. The owner is either a struct or another
// field, as with the element property inside an array property.
class FField
{
public:
	typedef FField ThisClass;
	static FFieldClass* StaticClass();
	virtual FFieldClass* GetClass() const { return StaticClass(); }

	explicit FField(FName InName) : NamePrivate(InName) {}
	// Virtual, so that deleting a field through a base pointer also runs destructors such as those
	// of FArrayProperty and FEnumProperty.
	virtual ~FField() = default;
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	FORCEINLINE FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }

	// Goes through the virtual GetClass, so the answer follows the object's real kind and not the
	// static type of the pointer.
	bool IsA(const FFieldClass* FieldClass) const { return GetClass()->IsChildOf(FieldClass); }
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	// The struct (class, script struct or function) this field belongs to, through the owning
	// property for the elements of containers.
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
	FField* GetOwnerField() const { return OwnerField; }
	// Sets the struct pointer only; an owner field set earlier stays as it is, and the overload
	// below likewise leaves the struct pointer alone.
	void SetOwner(UStruct* InOwnerStruct) { OwnerStruct = InOwnerStruct; }
	void SetOwner(FField* InOwnerField) { OwnerField = InOwnerField; }

	// Metadata from meta=(...) and value specifiers such as Category.
	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(FName Key) const;
	// Empty when absent.
	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(FName Key) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* Value);
	const TMap<FName, FString>& GetMetaDataMap() const { return MetaData; }

private:
	FName NamePrivate;
	UStruct* OwnerStruct = nullptr;
	FField* OwnerField = nullptr;
	TMap<FName, FString> MetaData;
};

// Takes null and returns null for it, and also returns null for a field of another kind. The
// static_cast is sound because IsA has already confirmed the kind.
template <typename T>
FORCEINLINE T* CastField(FField* Field)
{
	return Field && Field->IsA<T>() ? static_cast<T*>(Field) : nullptr;
}
template <typename T>
FORCEINLINE const T* CastField(const FField* Field)
{
	return Field && Field->IsA<T>() ? static_cast<const T*>(Field) : nullptr;
}
// For callers that already know the kind: a null field trips the check just as a field of the
// wrong kind does.
template <typename T>
FORCEINLINE T* CastFieldChecked(FField* Field)
{
	T* Result = CastField<T>(Field);
	check(Result);
	return Result;
}
template <typename T>
FORCEINLINE const T* CastFieldChecked(const FField* Field)
{
	const T* Result = CastField<T>(Field);
	check(Result);
	return Result;
}

// Holds no value, only the description of one. Each operation is given an address, so a single
// property serves every instance of its class or struct.
class FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)
public:
	// The array dimension is not a parameter; it stays 1 unless it is set after construction.
	FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment)
		: FField(InName), ElementSize(InElementSize), PropertyFlags(InFlags), Offset_Internal(InOffset), MinAlignment(InAlignment)
	{
	}

	int32 ArrayDim = 1;
	// Bytes of one element. This is also the stride from one element to the next, both in a
	// fixed-size array member and in the storage that FScriptArrayHelper walks.
	int32 ElementSize;
	EPropertyFlags PropertyFlags;
	// Set by the networking code when it assigns replication indices.
	uint16 RepIndex = 0;
	// ReplicatedUsing=<function>.
	FName RepNotifyFunc;

	// The three offset getters return the same number, counted in bytes from the start of the
	// container. For a function parameter the container is the parameter block.
	FORCEINLINE int32 GetOffset_ForInternal() const { return Offset_Internal; }
	FORCEINLINE int32 GetOffset_ForGC() const { return Offset_Internal; }
	FORCEINLINE int32 GetOffset_ForUFunction() const { return Offset_Internal; }
	// Bytes of the whole member: an ElementSize of 4 with an ArrayDim of 3 gives 12.
	FORCEINLINE int32 GetSize() const { return ArrayDim * ElementSize; }
	FORCEINLINE int32 GetElementSize() const { return ElementSize; }
	FORCEINLINE int32 GetMinAlignment() const { return MinAlignment; }

	FORCEINLINE EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// One matching bit is enough here, while HasAllPropertyFlags needs all of them. They differ
	// for CPF_None too: this returns false and HasAllPropertyFlags returns true.
	FORCEINLINE bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != CPF_None; }
	FORCEINLINE bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	FORCEINLINE void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	FORCEINLINE void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

	// With an offset of 16, an element size of 4 and index 2, the value lies 24 bytes into the
	// container. Container must be the start of the object, struct or parameter block that
	// declares the property. Neither a null container nor the index is checked.
	template <typename ValueType = void>
	FORCEINLINE ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType = void>
	FORCEINLINE const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}

	// The C++ spelling of the type: "float", "TArray<AActor*>", "FVector".
	virtual FString GetCPPType() const = 0;

	// Operations on one value (ValuePtr points at the value, not at its container).
	virtual void InitializeValue(void* Dest) const = 0;
	// Ends the value's lifetime but does not free its memory. The value must have been
	// initialised, and the memory has to be initialised again before it is reused.
	virtual void DestroyValue(void* Dest) const = 0;
	// Assigns, so Dest must already hold a constructed value. On raw memory an FString assignment,
	// for example, would treat leftover bytes as its old buffer.
	virtual void CopySingleValue(void* Dest, const void* Src) const = 0;
	void CopyCompleteValue(void* Dest, const void* Src) const { CopySingleValue(Dest, Src); }
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;

	// The _InContainer variants add the offset themselves, so they take the container's address.
	// Given a value pointer, they would add the offset a second time and touch some other member.
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopySingleValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}
	bool Identical_InContainer(const void* A, const void* B, uint32 PortFlags = 0) const
	{
		return Identical(ContainerPtrToValuePtr<void>(A), ContainerPtrToValuePtr<void>(B), PortFlags);
	}

	// Text form. ExportTextItem appends the value's text to ValueStr. ImportText reads a value
	// from Buffer into Data and returns the position after it, or null for malformed text, with
	// the reason in ErrorText. PPF_Delimited marks a value inside a struct, array or map.
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	// The non-virtual entry for callers; the parsing that depends on the type belongs to the
	// ImportText_Internal overrides.
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FString* ErrorText = nullptr) const;
	// The result is always true. Delta is only handed on as the default value; nothing here
	// compares against it or leaves out an unchanged value.
	bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const
	{
		ExportTextItem(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
		return true;
	}
	bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const
	{
		// A null Delta has to stay null. Adding the offset to it would give a small non-null
		// address that ExportTextItem could not tell from a real default value.
		return ExportText_Direct(ValueStr, ContainerPtrToValuePtr<void>(Data, Index),
			Delta ? ContainerPtrToValuePtr<void>(Delta, Index) : nullptr, Parent, PortFlags, ExportRootScope);
	}

	// The whole of Text must be one value (surrounding spaces allowed). All or nothing: on
	// failure the value is left as it was and OutError says why.
	bool ImportValueFromText(const FString& Text, void* Value, UObject* Owner, FString& OutError) const;
	FString ExportValueToText(const void* Value, UObject* Owner = nullptr) const;

	// Garbage collection: whether values may hold strong object references, and reporting them.
	virtual bool ContainsObjectReference() const { return false; }
	// Reports nothing, which goes with ContainsObjectReference returning false. A type that holds
	// strong references overrides both, as the object, struct, array, map and set properties do.
	// Value is not const, because an override may have to change it, for instance to remove map
	// pairs.
	virtual void CollectReferences(void* /*Value*/, FReferenceCollector& /*Collector*/, const UObject* /*Referencer*/) const {}

	// Same kind and size of value (used to check delegate and override signatures).
	virtual bool SameType(const FProperty* Other) const;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const = 0;

private:
	// Counts only for a value that sits in a container. FScriptArrayHelper finds an array element
	// from the data pointer and ElementSize, without the inner property's offset.
	int32 Offset_Internal;
	int32 MinAlignment;
};

// Typed access and the value operations of a property whose value is a plain C++ type.
template <typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
	typedef InTCppType TCppType;

	// Size and alignment are taken from the C++ type, so they cannot disagree with the compiler's
	// layout. Only the offset is supplied from outside.
	TProperty(FName InName, int32 InOffset, EPropertyFlags InFlags)
		: TInPropertyBaseClass(InName, InOffset, InFlags, sizeof(TCppType), alignof(TCppType))
	{
	}

	// Nothing checks the type: A must point at a live TCppType. The result refers to the value in
	// place, so it follows later changes and is valid only as long as that value.
	static FORCEINLINE const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
	static FORCEINLINE TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	static FORCEINLINE void SetPropertyValue(void* A, const TCppType& Value) { *static_cast<TCppType*>(A) = Value; }
	FORCEINLINE const TCppType& GetPropertyValue_InContainer(const void* A, int32 ArrayIndex = 0) const
	{
		// The base class depends on a template parameter, so "this->template" is needed; without
		// it the compiler would read the following "<" as less-than.
		return GetPropertyValue(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex));
	}
	FORCEINLINE TCppType* GetPropertyValuePtr_InContainer(void* A, int32 ArrayIndex = 0) const
	{
		return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex));
	}
	FORCEINLINE void SetPropertyValue_InContainer(void* A, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex), Value);
	}

	// The empty parentheses matter: they value-initialise, so an int32 starts at 0 and not at
	// whatever the memory held. Dest must be raw memory, since the destructor of a value already
	// there would not run.
	void InitializeValue(void* Dest) const override { new (Dest) TCppType(); }
	void DestroyValue(void* Dest) const override { static_cast<TCppType*>(Dest)->~TCppType(); }
	void CopySingleValue(void* Dest, const void* Src) const override
	{
		*static_cast<TCppType*>(Dest) = *static_cast<const TCppType*>(Src);
	}
	bool Identical(const void* A, const void* B, uint32 /*PortFlags*/) const override
	{
		// Decided at compile time for each type. Where TCppType has no operator==, two values
		// always count as different, even when one is a copy of the other. Types that need another
		// rule override Identical, as FStrProperty does for case.
		if constexpr (requires(const TCppType& X, const TCppType& Y) { X == Y; })
		{
			return GetPropertyValue(A) == GetPropertyValue(B);
		}
		else
		{
			return false;
		}
	}
};

// Lets callers read and write a number of any width through int64, uint64 or double, without
// knowing the C++ type behind the property.
class FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)
public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const = 0;
	// The enum of a byte property that holds a TEnumAsByte; null otherwise.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	// The overloads keep the full range of both signed and unsigned 64-bit values. An argument of
	// plain int type matches both equally well and does not compile, so callers cast to int64 or
	// uint64.
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
};

template <typename T>
class TProperty_Numeric : public TProperty<T, FNumericProperty>
{
public:
	using TProperty<T, FNumericProperty>::TProperty;

	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	bool IsInteger() const override { return std::is_integral_v<T>; }
	// Narrows without a range check: writing 300 to a uint8 property stores 44, which is 300 -
	// 256.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	// An integer property drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2. The caller
	// must keep the truncated value within T's range, because C++ leaves the conversion undefined
	// beyond it.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	// A uint64 value above the int64 maximum comes back negative, so unsigned properties are
	// better read through GetUnsignedIntPropertyValue.
	int64 GetSignedIntPropertyValue(const void* Data) const override { return static_cast<int64>(*static_cast<const T*>(Data)); }
	// A negative integer wraps round: -1 in an int8 property reads as 18446744073709551615.
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return static_cast<uint64>(*static_cast<const T*>(Data)); }
	// A double holds integers exactly only up to 2^53. A 64-bit value of 9007199254740993 reads as
	// 9007199254740992.
	double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const T*>(Data)); }
	FString GetNumericPropertyValueToString(const void* Data) const override { return LexToString(*static_cast<const T*>(Data)); }

	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// Produces one property class for each C++ number type. Storage, conversion and text handling come
// from TProperty_Numeric; the class itself adds only its kind and the spelling of its type.
#define VELMOR_NUMERIC_PROPERTY(TClass, TCpp, CppName) \
	class TClass : public TProperty_Numeric<TCpp> \
	{ \
		DECLARE_FIELD(TClass, FNumericProperty) \
	public: \
		using TProperty_Numeric<TCpp>::TProperty_Numeric; \
		FString GetCPPType() const override { return TEXT(CppName); } \
	};

// There is no uint8 entry, because FByteProperty below is written out by hand to carry an optional
// enum.
VELMOR_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
VELMOR_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
VELMOR_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
VELMOR_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
VELMOR_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
VELMOR_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
VELMOR_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
VELMOR_NUMERIC_PROPERTY(FFloatProperty, float, "float")
VELMOR_NUMERIC_PROPERTY(FDoubleProperty, double, "double")
#undef VELMOR_NUMERIC_PROPERTY

// uint8, or a TEnumAsByte<E> when Enum is set (text form: the enumerator names).
class FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, FNumericProperty)
public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;

	// The inherited constructors do not take the enum, so it is assigned after construction. While
	// it is null, the property is a plain uint8.
	UEnum* Enum = nullptr;

	UEnum* GetIntPropertyEnum() const override { return Enum; }
	FString GetCPPType() const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// A native bool, or one bit of a "uint8 bFoo : 1" field (ByteMask says which).
class FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)
public:
	// Size and alignment are 1 in both forms. For a bit field, InOffset is that of the byte
	// holding the bit, so up to eight properties can share one offset and differ only in their
	// mask.
	FBoolProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, uint8 InByteMask = 0xFF)
		: FProperty(InName, InOffset, InFlags, 1, 1), ByteMask(InByteMask)
	{
	}

	// 0xFF marks a bool that fills its byte. A bit field has a single bit in its mask, such as
	// 0x04, and so never equals the marker.
	FORCEINLINE bool IsNativeBool() const { return ByteMask == 0xFF; }
	FORCEINLINE uint8 GetByteMask() const { return ByteMask; }
	// With byte 0x06, mask 0x04 reads true and mask 0x01 reads false.
	FORCEINLINE bool GetPropertyValue(const void* A) const
	{
		const uint8 Byte = *static_cast<const uint8*>(A);
		// The native case tests the byte as an integer, so any non-zero value is true. Reading it
		// through a bool would be undefined for values other than 0 and 1.
		return IsNativeBool() ? Byte != 0 : (Byte & ByteMask) != 0;
	}
	FORCEINLINE void SetPropertyValue(void* A, bool Value) const
	{
		uint8& Byte = *static_cast<uint8*>(A);
		if (IsNativeBool())
		{
			*static_cast<bool*>(A) = Value;
		}
		else
		{
			// Other bit fields may live in the same byte, so only the masked bit changes. From
			// 0x06, writing false with mask 0x04 gives 0x02, and writing true with mask 0x01 gives
			// 0x07.
			Byte = Value ? static_cast<uint8>(Byte | ByteMask) : static_cast<uint8>(Byte & ~ByteMask);
		}
	}
	bool GetPropertyValue_InContainer(const void* A, int32 ArrayIndex = 0) const
	{
		return GetPropertyValue(ContainerPtrToValuePtr<void>(A, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* A, bool Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(ContainerPtrToValuePtr<void>(A, ArrayIndex), Value);
	}

	// A bit field is declared as "uint8 bFoo : 1", hence the different spelling.
	FString GetCPPType() const override { return IsNativeBool() ? TEXT("bool") : TEXT("uint8"); }
	// For a bit field this clears its own bit only. The other bits of raw memory stay undefined
	// until the properties that own them are initialised.
	void InitializeValue(void* Dest) const override { SetPropertyValue(Dest, false); }
	void DestroyValue(void*) const override {}
	// Reads and writes through the mask; copying the whole byte would also overwrite the
	// neighbouring bit fields of Dest.
	void CopySingleValue(void* Dest, const void* Src) const override { SetPropertyValue(Dest, GetPropertyValue(Src)); }
	// Compares truth values, not bytes, so differences in neighbouring bits do not count.
	bool Identical(const void* A, const void* B, uint32) const override { return GetPropertyValue(A) == GetPropertyValue(B); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;

private:
	uint8 ByteMask;
};

class FNameProperty : public TProperty<FName, FProperty>
{
	DECLARE_FIELD(FNameProperty, FProperty)
public:
	using TProperty<FName, FProperty>::TProperty;
	FString GetCPPType() const override { return TEXT("FName"); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

class FStrProperty : public TProperty<FString, FProperty>
{
	DECLARE_FIELD(FStrProperty, FProperty)
public:
	using TProperty<FString, FProperty>::TProperty;
	FString GetCPPType() const override { return TEXT("FString"); }
	// Case-sensitive, unlike FString's operator==.
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// Text form: NSLOCTEXT("Namespace", "Key", "Source") for localised texts, INVTEXT("...") for
// the others; import also takes LOCTEXT("Key", "Source"), a quoted string or plain text.
class FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty)
public:
	using TProperty<FText, FProperty>::TProperty;
	FString GetCPPType() const override { return TEXT("FText"); }
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// Object references. Text form: None, Class'/Path/Obj.Obj' or /Path/Obj.Obj; import finds the
// object in memory or through FCoreUObjectDelegates' object path resolver and checks its class.
class FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)
public:
	// Size and alignment are left to the subclass, because the reference may be stored as a raw
	// pointer or as an FWeakObjectPtr.
	FObjectPropertyBase(FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InSize, int32 InAlignment, UClass* InClass)
		: FProperty(InName, InOffset, InFlags, InSize, InAlignment), PropertyClass(InClass)
	{
	}

	// The class that stored objects are expected to have. SetObjectPropertyValue in the subclasses
	// stores what it is given without looking at this, so code that takes objects from outside has
	// to test the class first.
	UClass* PropertyClass;

	// Hides how the reference is stored, so callers handle raw and weak references alike. The
	// result can be null.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex = 0) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* ContainerAddress, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex), Value);
	}
	void SetPropertyClass(UClass* NewPropertyClass) { PropertyClass = NewPropertyClass; }

	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
	// Whether Object may be stored here; sets ErrorText when not.
	virtual bool AllowObject(UObject* Object, FString* ErrorText) const;
};

// UObject* (or a pointer to any reflected class).
class FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)
public:
	FObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: FObjectPropertyBase(InName, InOffset, InFlags, sizeof(UObject*), alignof(UObject*), InClass)
	{
	}

	typedef UObject* TCppType;
	FString GetCPPType() const override;
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override
	{
		// The member may be declared as a pointer to a derived class. Reading it as a UObject*
		// relies on UObject lying at the start of every reflected object, so that both pointers
		// have the same value.
		return *static_cast<UObject* const*>(PropertyValueAddress);
	}
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override
	{
		*static_cast<UObject**>(PropertyValueAddress) = Value;
	}
	// Static counterparts of the virtual accessors, under the names TProperty uses. They are
	// spelled out because this class does not derive from TProperty.
	static UObject* GetPropertyValue(const void* A) { return *static_cast<UObject* const*>(A); }
	static void SetPropertyValue(void* A, UObject* Value) { *static_cast<UObject**>(A) = Value; }

	// The null matters beyond tidiness: this type reports its value to the garbage collector,
	// which must not meet a leftover bit pattern.
	void InitializeValue(void* Dest) const override { *static_cast<UObject**>(Dest) = nullptr; }
	// The reference does not own the object, so there is nothing to release; freeing objects is
	// the garbage collector's job.
	void DestroyValue(void*) const override {}
	void CopySingleValue(void* Dest, const void* Src) const override
	{
		*static_cast<UObject**>(Dest) = *static_cast<UObject* const*>(Src);
	}
	// Containers ask their inner property this question, so the answer also decides whether an
	// array of objects is reported.
	bool ContainsObjectReference() const override { return true; }
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
};

// TSubclassOf<T> or UClass*: a class that is MetaClass or derives from it.
class FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)
public:
	FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);

	// The stored value is itself a class object. PropertyClass describes what kind of object it
	// is, and MetaClass limits which classes it may name.
	UClass* MetaClass;
	// TSubclassOf<...> rather than UClass*.
	bool bIsSubclassOf = true;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	FString GetCPPType() const override;
	bool SameType(const FProperty* Other) const override;

protected:
	bool AllowObject(UObject* Object, FString* ErrorText) const override;
};

// TWeakObjectPtr<T>: not followed by the garbage collector.
class FWeakObjectProperty : public FObjectPropertyBase
{
	// ContainsObjectReference is not overridden, so the base's false stands and a member of this
	// type does not keep its object alive.
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)
public:
	FWeakObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: FObjectPropertyBase(InName, InOffset, InFlags, sizeof(FWeakObjectPtr), alignof(FWeakObjectPtr), InClass)
	{
	}

	FString GetCPPType() const override;
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override
	{
		// Reads as null once the object has been freed, even though the stored value was never
		// changed, so callers test the result each time.
		return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
	}
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override
	{
		*static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value;
	}
	// The value is a class object and not a bare pointer, so it is constructed in place;
	// assignment needs a constructed FWeakObjectPtr to work on.
	void InitializeValue(void* Dest) const override { new (Dest) FWeakObjectPtr(); }
	void DestroyValue(void* Dest) const override { static_cast<FWeakObjectPtr*>(Dest)->~FWeakObjectPtr(); }
	void CopySingleValue(void* Dest, const void* Src) const override
	{
		*static_cast<FWeakObjectPtr*>(Dest) = *static_cast<const FWeakObjectPtr*>(Src);
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
};

class FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)
public:
	// No size is passed in, because it has to come from InStruct; the pointer must therefore be
	// valid when the property is made.
	FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);

	UScriptStruct* Struct;

	FString GetCPPType() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	// Depends on the members of Struct, so unlike the object property it has no fixed answer.
	bool ContainsObjectReference() const override;
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// An enum class used directly (ECubeParts); its value is held by UnderlyingProp.
class FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)
public:
	// InUnderlying is the number property for the enum's storage type, such as an FByteProperty
	// for an enum based on uint8. It must not be null, since the value operations below call it
	// without a check.
	FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlying);
	~FEnumProperty() override;

	FORCEINLINE FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	FORCEINLINE UEnum* GetEnum() const { return Enum; }

	FString GetCPPType() const override;
	// The underlying property is handed the value's address directly, so its own offset plays no
	// part.
	void InitializeValue(void* Dest) const override { UnderlyingProp->InitializeValue(Dest); }
	// The value is a plain integer, so there is nothing to destroy.
	void DestroyValue(void*) const override {}
	void CopySingleValue(void* Dest, const void* Src) const override { UnderlyingProp->CopySingleValue(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override { return UnderlyingProp->Identical(A, B, PortFlags); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;

private:
	UEnum* Enum;
	FNumericProperty* UnderlyingProp;
};

// Type-erased operations on a TArray, TMap or TSet value of a known element type (written by
// the generated code through templates).
struct FScriptArrayOps
{
	// Property code sees an array only as a void pointer; these functions know its element type.
	// Each pointer must be given the address of an array of exactly that type, as nothing can
	// verify it.
	int32 (*Num)(const void* Array);
	// The address of the first element. Resizing may move the storage, so fetch it again after any
	// change in the number of elements.
	uint8* (*GetData)(void* Array);
	// Grows with default-constructed elements or shrinks, destroying the removed ones.
	void (*SetNum)(void* Array, int32 NewNum);
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
};

// The visitor's answer for the current element. Returning Remove leaves the deletion to the walk
// itself, so the visitor does not have to change the container under the running iteration.
enum class EScriptVisit : uint8
{
	Continue,
	Remove,
};

// Pairs have no index here; they are reached by key or through Visit. The visitor is a plain
// function pointer, which cannot carry captured state, so anything it needs travels through
// Context.
struct FScriptMapOps
{
	int32 (*Num)(const void* Map);
	void (*Empty)(void* Map);
	// Visits the pairs in iteration order; the visitor may ask to remove the current pair.
	void (*Visit)(void* Map, EScriptVisit (*Visitor)(void* Context, void* Key, void* Value), void* Context);
	// The value for Key, added default-constructed when absent (the key is copied).
	void* (*FindOrAdd)(void* Map, const void* Key);
	// Takes a const map, so unlike FindOrAdd it cannot insert the key.
	const void* (*FindValue)(const void* Map, const void* Key);
};

// Works like the map table, with elements in place of pairs. Elements are found by hash, so a
// visitor must not change one in a way that alters its hash or equality; it is removed and added
// again instead.
struct FScriptSetOps
{
	int32 (*Num)(const void* Set);
	void (*Empty)(void* Set);
	void (*Visit)(void* Set, EScriptVisit (*Visitor)(void* Context, void* Element), void* Context);
	void (*Add)(void* Set, const void* Element);
	bool (*Contains)(const void* Set, const void* Element);
};

class FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)
public:
	// Construction is only the first step. SetInner and the three function pointers for whole
	// values must follow before the property handles any value.
	FArrayProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InSize, int32 InAlignment, const FScriptArrayOps* InOps)
		: FProperty(InName, InOffset, InFlags, InSize, InAlignment), Ops(InOps)
	{
	}
	~FArrayProperty() override;

	// Describes one element and is null until SetInner has run. Its ElementSize is the distance
	// between elements in the array's storage.
	FProperty* Inner = nullptr;
	const FScriptArrayOps* Ops;

	// The set-up glue of the generated code: the property takes ownership.
	void SetInner(FProperty* InInner);

	FString GetCPPType() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopySingleValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	// The null test allows the question before SetInner has run; element access through
	// FScriptArrayHelper makes no such allowance.
	bool ContainsObjectReference() const override { return Inner && Inner->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	bool SameType(const FProperty* Other) const override;

	// Construction, destruction and copy of a whole array value (set by the generated code).
	void (*ConstructValue)(void* Dest) = nullptr;
	// A function pointer and not a virtual method, because only code that knows the element type
	// can name the array's destructor.
	void (*DestructValue)(void* Dest) = nullptr;
	void (*CopyValue)(void* Dest, const void* Src) = nullptr;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// Element access of an array value.
class FScriptArrayHelper
{
public:
	// Takes a const array so that readers and writers can share the helper. The cast removes the
	// compiler's protection, so methods that change the array may be called only when it is not
	// really const. The helper stores bare pointers, and both the property and the array must
	// outlive it.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray))
	{
	}

	FORCEINLINE int32 Num() const { return Property->Ops->Num(Array); }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	FORCEINLINE uint8* GetRawPtr(int32 Index = 0) const
	{
		// Widening the index first keeps the product from overflowing int32: index 600000000 with
		// 4-byte elements is 2400000000 bytes. For index 3 the result is the data pointer plus 12.
		// The index is not checked.
		return Property->Ops->GetData(Array) + static_cast<SIZE_T>(Index) * Property->Inner->ElementSize;
	}
	void Resize(int32 NewNum) const { Property->Ops->SetNum(Array, NewNum); }
	// The count before growing is the index of the new element: an array of 3 returns 3 and then
	// holds 4. The element is default-constructed, and pointers taken earlier from GetRawPtr may
	// no longer be valid.
	int32 AddValue() const
	{
		const int32 Index = Num();
		Resize(Index + 1);
		return Index;
	}
	// Goes through the resize function, so the removed elements are destroyed properly.
	void EmptyValues() const { Resize(0); }
	void RemoveValues(int32 Index, int32 Count = 1) const { Property->Ops->RemoveAt(Array, Index, Count); }

private:
	const FArrayProperty* Property;
	void* Array;
};

// Text form: ((Key, Value),(Key, Value)). Garbage collection removes pairs whose key is a
// pending-kill object and clears values that are.
class FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty)
public:
	// As with arrays, the key and value properties and the function pointers are filled in
	// afterwards and must be in place before a value is handled.
	FMapProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InSize, int32 InAlignment, const FScriptMapOps* InOps)
		: FProperty(InName, InOffset, InFlags, InSize, InAlignment), Ops(InOps)
	{
	}
	~FMapProperty() override;

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;
	const FScriptMapOps* Ops;
	void (*ConstructValue)(void* Dest) = nullptr;
	void (*DestructValue)(void* Dest) = nullptr;
	void (*CopyValue)(void* Dest, const void* Src) = nullptr;

	// Sets both halves at once, since a map with only one of them could not be copied to text or
	// compared.
	void SetKeyAndValue(FProperty* InKey, FProperty* InValue);

	FORCEINLINE int32 Num(const void* Map) const { return Ops->Num(Map); }
	// Calls Fn(Key, Value) for each pair in iteration order.
	template <typename FuncType>
	void ForEachPair(const void* Map, FuncType&& Fn) const
	{
		// A lambda without captures converts to the plain function pointer that Visit expects. The
		// caller's Fn is passed as Context and cast back inside.
		auto Visitor = [](void* Context, void* Key, void* Value) {
			(*static_cast<FuncType*>(Context))(const_cast<const void*>(Key), Value);
			// Always continues, so this walk never removes a pair, whatever Fn does.
			return EScriptVisit::Continue;
		};
		// Visit takes a non-const map because it can remove pairs. Fn receives the key as const,
		// since changing a key in place would break later lookups, but it may write to the value.
		Ops->Visit(const_cast<void*>(Map), Visitor, &Fn);
	}

	FString GetCPPType() const override;
	// Called without a null test, so the function pointer has to be set before the first value is
	// made; the same holds for destroying and copying.
	void InitializeValue(void* Dest) const override { ConstructValue(Dest); }
	void DestroyValue(void* Dest) const override { DestructValue(Dest); }
	void CopySingleValue(void* Dest, const void* Src) const override { CopyValue(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool ContainsObjectReference() const override;
	// Works on a writable map, as dropping a pair with a dead key changes the container while
	// references are being gathered.
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// Text form: (a,b,c). Garbage collection removes elements that are pending-kill objects.
class FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty)
public:
	FSetProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InSize, int32 InAlignment, const FScriptSetOps* InOps)
		: FProperty(InName, InOffset, InFlags, InSize, InAlignment), Ops(InOps)
	{
	}
	~FSetProperty() override;

	// Describes one element and stays null until SetElementProp is called, which belongs to
	// set-up, before the first use.
	FProperty* ElementProp = nullptr;
	const FScriptSetOps* Ops;
	void (*ConstructValue)(void* Dest) = nullptr;
	void (*DestructValue)(void* Dest) = nullptr;
	void (*CopyValue)(void* Dest, const void* Src) = nullptr;

	void SetElementProp(FProperty* InElement);

	FString GetCPPType() const override;
	// Builds the set itself, which starts without elements; the element property is not involved
	// at this point.
	void InitializeValue(void* Dest) const override { ConstructValue(Dest); }
	void DestroyValue(void* Dest) const override { DestructValue(Dest); }
	void CopySingleValue(void* Dest, const void* Src) const override { CopyValue(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool ContainsObjectReference() const override;
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// A dynamic multicast delegate member (BlueprintAssignable events).
class FMulticastDelegateProperty : public TProperty<FMulticastScriptDelegate, FProperty>
{
	// ContainsObjectReference keeps the base's false. Bindings hold weak pointers, so being bound
	// to an event does not keep an object alive, and a broadcast skips those that are gone.
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)
public:
	FMulticastDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature)
		: TProperty<FMulticastScriptDelegate, FProperty>(InName, InOffset, InFlags), SignatureFunction(InSignature)
	{
	}

	// Its parameters set the layout of the block passed on a broadcast, so a bound function has to
	// take the same ones.
	UFunction* SignatureFunction;

	const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const
	{
		// Declared delegate types derive from FMulticastScriptDelegate through a template that
		// adds no data, so the member's address can be used as that of the base.
		return static_cast<const FMulticastScriptDelegate*>(PropertyValue);
	}
	// Binds by name, as content does: refused (false, with a message in OutError) when the
	// object lacks the function or its parameters do not match the signature.
	bool AddDelegate(FScriptDelegate ScriptDelegate, void* PropertyValue, FString* OutError = nullptr) const;
	void RemoveDelegate(const FScriptDelegate& ScriptDelegate, void* PropertyValue) const;
	void ClearDelegate(void* PropertyValue) const;

	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

// A dynamic single-cast delegate member.
class FDelegateProperty : public TProperty<FScriptDelegate, FProperty>
{
	// The binding holds its object weakly here too, so the property reports no references to the
	// garbage collector.
	DECLARE_FIELD(FDelegateProperty, FProperty)
public:
	FDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature)
		: TProperty<FScriptDelegate, FProperty>(InName, InOffset, InFlags), SignatureFunction(InSignature)
	{
	}

	// The function whose parameters a bound function has to match, as with the multicast property;
	// here there is at most one binding.
	UFunction* SignatureFunction;

	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope) const override;
	bool SameType(const FProperty* Other) const override;

protected:
	const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString* ErrorText) const override;
};

namespace EFieldIteratorFlags
{
enum SuperClassFlags
{
	ExcludeSuper = 0,
	IncludeSuper
};
}

// Properties (own first, then the super struct's) or functions (own first, then the super
// class's) of a struct, in declaration order within each struct.
template <typename T>
class TFieldIterator
{
public:
	// A null struct is allowed and gives an iterator that is already at its end.
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), bIncludeSuper(InSuperFlags == EFieldIteratorFlags::IncludeSuper)
	{
		// Moves to the first match at once, so the iterator can be tested and dereferenced right
		// after construction.
		Settle();
	}

	// A null Struct is the end mark. Settle clears Current along with it, so dereferencing at the
	// end yields null.
	FORCEINLINE explicit operator bool() const { return Struct != nullptr; }
	FORCEINLINE bool operator!() const { return Struct == nullptr; }
	FORCEINLINE T* operator*() const { return Current; }
	FORCEINLINE T* operator->() const { return Current; }
	TFieldIterator& operator++()
	{
		// Settle accepts the field at the current index, so the index has to move first or the
		// same field would be returned again.
		++Index;
		Settle();
		return *this;
	}
	// The struct that declares the current field.
	const UStruct* GetStruct() const { return Struct; }

private:
	// The list is chosen at compile time: types derived from FField walk the properties, and any
	// other T walks the functions.
	int32 CountOf(const UStruct* S) const
	{
		if constexpr (std::is_base_of_v<FField, T>)
		{
			return S->GetOwnProperties().Num();
		}
		else
		{
			// Only classes have a function list. Script structs and functions count as having
			// none, which also keeps them away from the cast to UClass.
			return S->IsA(UClass::StaticClass()) ? static_cast<const UClass*>(S)->GetOwnFunctions().Num() : 0;
		}
	}
	T* At(const UStruct* S, int32 I) const
	{
		if constexpr (std::is_base_of_v<FField, T>)
		{
			// Null for a property of another kind, which Settle steps over. A
			// TFieldIterator<FIntProperty> therefore visits only the int32 members.
			return CastField<T>(S->GetOwnProperties()[I]);
		}
		else
		{
			// The cast needs no test of its own, because Settle asks only for indices below
			// CountOf, and that is 0 for anything but a class.
			return Cast_Function(static_cast<const UClass*>(S)->GetOwnFunctions()[I]);
		}
	}
	// Returns its argument unchanged; a T that a UFunction pointer does not convert to fails to
	// compile here.
	static T* Cast_Function(UFunction* F) { return F; }
	// Searches from the current position, that position included. Take FFloatProperty on a class
	// with an int32 and a float whose super has one float: index 0 is skipped and index 1
	// returned. The next step runs out at index 2, moves to the super and returns its index 0.
	void Settle()
	{
		while (Struct)
		{
			while (Index < CountOf(Struct))
			{
				if (T* Field = At(Struct, Index))
				{
					Current = Field;
					return;
				}
				++Index;
			}
			// Reached only when the struct's own fields are used up, which puts them before
			// inherited ones. Without supers the walk ends here, because Struct becomes null.
			Struct = bIncludeSuper ? Struct->GetSuperStruct() : nullptr;
			// Each struct numbers its fields from 0, so keeping the old index would skip the first
			// fields of the super.
			Index = 0;
		}
		Current = nullptr;
	}

	const UStruct* Struct;
	bool bIncludeSuper;
	int32 Index = 0;
	T* Current = nullptr;
};

// Wraps TFieldIterator for use in a range-based for loop, which needs begin, end and a comparison
// between them.
template <typename T>
struct TFieldRange
{
	explicit TFieldRange(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), SuperFlags(InSuperFlags)
	{
	}

	struct FIterator
	{
		TFieldIterator<T> It;
		T* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		// Ignores the other operand and asks only whether this iterator still has a field. That
		// suits a range-based for loop, which compares with end(), but it does not tell whether
		// two iterators stand on the same field.
		bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
	};
	FIterator begin() const { return FIterator{ TFieldIterator<T>(Struct, SuperFlags) }; }
	// Built on a null struct and therefore already finished; it only gives the loop something to
	// compare with.
	FIterator end() const { return FIterator{ TFieldIterator<T>(nullptr) }; }

	// Only the pointer is kept, so the struct must stay alive while the range is in use.
	const UStruct* Struct;
	EFieldIteratorFlags::SuperClassFlags SuperFlags;
};

// Property access by name on objects, as level files and content use it. Both return false, with
// the reason in OutError, for an unknown property or malformed text; the value is then unchanged.
bool SetPropertyValueFromText(UObject* Object, FName PropertyName, const FString& Text, FString& OutError);
// Has no error text, unlike the setter, so the returned false is all a caller learns about a
// failure.
bool GetPropertyValueAsText(const UObject* Object, FName PropertyName, FString& OutText);
