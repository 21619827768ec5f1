/*
 * Carries values between memory and the wire by walking what their FProperty describes, and builds
 * rep layouts from such properties. ForClass and ForFunction collect properties for ForProperties,
 * whose Add checks each with CanReplicate, picks an op table through IsPlainBytes and registers
 * the property itself as the ops' UserData. The ops, like NetWriteProperty and NetReadProperty,
 * enter WriteValue and ReadValue at depth 0; these loop over a C array and call WriteElement and
 * ReadElement, which recurse for structs and arrays. The write and read halves must branch alike,
 * as this code puts no type tags between values.
 */
#include "Net/ReflectedRepLayout.h"

#include "UObject/CoreNet.h"

#include <cstring>
#include <limits>

namespace
{
// UserData must be the FProperty pointer that Add gave to the layout; a void pointer leaves
// nothing to check that by.
const FProperty* AsProperty(const void* UserData)
{
	return static_cast<const FProperty*>(UserData);
}

// One-byte types go out as they are, so an int8 of -1 travels as 0xFF and ReadInteger casts it
// back. Wider types are packed by signedness, so ReadInteger has to sort the property types into
// the same groups.
void WriteInteger(const FNumericProperty* Property, const void* Value, FNetWriter& Writer)
{
	if (Property->IsA<FByteProperty>())
	{
		Writer.WriteByte(*static_cast<const uint8*>(Value));
	}
	else if (Property->IsA<FInt8Property>())
	{
		Writer.WriteByte(static_cast<uint8>(*static_cast<const int8*>(Value)));
	}
	else if (Property->IsA<FUInt16Property>() || Property->IsA<FUInt32Property>() || Property->IsA<FUInt64Property>())
	{
		Writer.WritePackedUInt64(Property->GetUnsignedIntPropertyValue(Value));
	}
	else
	{
		Writer.WritePackedInt64(Property->GetSignedIntPropertyValue(Value));
	}
}

// The limits widen to int64 for the comparison, so nothing is cut off before the test: 40000 fails
// for int16, whose maximum is 32767.
template <typename T>
bool InRange(int64 Value)
{
	return Value >= std::numeric_limits<T>::min() && Value <= std::numeric_limits<T>::max();
}

void ReadInteger(const FNumericProperty* Property, void* Value, FNetReader& Reader)
{
	if (Property->IsA<FByteProperty>())
	{
		*static_cast<uint8*>(Value) = Reader.ReadByte();
		return;
	}
	if (Property->IsA<FInt8Property>())
	{
		*static_cast<int8*>(Value) = static_cast<int8>(Reader.ReadByte());
		return;
	}
	const bool bUnsigned = Property->IsA<FUInt16Property>() || Property->IsA<FUInt32Property>() || Property->IsA<FUInt64Property>();
	if (bUnsigned)
	{
		const uint64 Read = Reader.ReadPackedUInt64();
		// The packed number can be wider than the property. 70000 received for a uint16 exceeds
		// 65535 and is refused before the store, where it would otherwise wrap to 4464.
		const uint64 Max = Property->IsA<FUInt16Property>() ? 0xFFFFu : Property->IsA<FUInt32Property>() ? 0xFFFFFFFFu : ~uint64(0);
		if (Read > Max)
		{
			Reader.SetError(ENetError::Malformed);
			return;
		}
		Property->SetIntPropertyValue(Value, Read);
		return;
	}
	const int64 Read = Reader.ReadPackedInt64();
	// What remains after int16 and int32 is int64, which can hold whatever was read.
	const bool bFits = Property->IsA<FInt16Property>() ? InRange<int16>(Read) : Property->IsA<FIntProperty>() ? InRange<int32>(Read) : true;
	if (!bFits)
	{
		Reader.SetError(ENetError::Malformed);
		return;
	}
	Property->SetIntPropertyValue(Value, Read);
}

void WriteNumeric(const FNumericProperty* Property, const void* Value, FNetWriter& Writer)
{
	if (Property->IsA<FFloatProperty>())
	{
		Writer.WriteFloat(*static_cast<const float*>(Value));
	}
	else if (Property->IsA<FDoubleProperty>())
	{
		// A double is taken as its eight bytes in memory, and ReadNumeric puts them back the same
		// way.
		Writer.WriteRaw(Value, sizeof(double));
	}
	else
	{
		WriteInteger(Property, Value, Writer);
	}
}

void ReadNumeric(const FNumericProperty* Property, void* Value, FNetReader& Reader)
{
	if (Property->IsA<FFloatProperty>())
	{
		*static_cast<float*>(Value) = Reader.ReadFloat();
	}
	else if (Property->IsA<FDoubleProperty>())
	{
		Reader.ReadRaw(Value, sizeof(double));
	}
	else
	{
		ReadInteger(Property, Value, Reader);
	}
}

// A received enum value must be one the enum has.
void CheckEnumValue(const UEnum* Enum, int64 Value, FNetReader& Reader)
{
	// A null Enum means a plain number with nothing to check. After an earlier error the value
	// means nothing, and that first error stays the reported one.
	if (Enum && !Reader.IsError() && !Enum->IsValidEnumValue(Value))
	{
		Reader.SetError(ENetError::Malformed);
	}
}

// The struct's fields in wire order: the super struct's first, then its own.
void GetStructFields(const UStruct* Struct, TArray<const FProperty*>& Out)
{
	if (!Struct)
	{
		return;
	}
	// Recursing before adding puts the topmost struct's fields first; the null super struct above
	// it ends the recursion.
	GetStructFields(Struct->GetSuperStruct(), Out);
	for (const FProperty* Field : Struct->GetOwnProperties())
	{
		// Writing and reading both take their fields from here, so a skipped field is absent on
		// both sides and a received struct keeps what it held there.
		if (!Field->HasAnyPropertyFlags(CPF_RepSkip))
		{
			Out.Add(Field);
		}
	}
}

// Declared ahead because elements of structs and arrays call back into these two.
void WriteValue(const FProperty* Property, const void* Value, FNetWriter& Writer, INetObjectMap* Map, int32 Depth);
void ReadValue(const FProperty* Property, void* Value, FNetReader& Reader, INetObjectMap* Map, int32 Depth);

void WriteElement(const FProperty* Property, const void* Value, FNetWriter& Writer, INetObjectMap* Map, int32 Depth)
{
	// Each struct field and array element adds one level. For a struct holding an array of itself,
	// the root is at 0, its array at 1 and the elements at 2, so an element at 16 fails once its
	// fields are tried at 17.
	if (Depth > NetMaxValueDepth)
	{
		Writer.SetError();
		return;
	}
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		Writer.WriteBool(Bool->GetPropertyValue(Value));
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		WriteInteger(Enum->GetUnderlyingProperty(), Value, Writer);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		WriteNumeric(Numeric, Value, Writer);
	}
	else if (CastField<FNameProperty>(Property))
	{
		Writer.WriteName(*static_cast<const FName*>(Value));
	}
	else if (CastField<FStrProperty>(Property))
	{
		Writer.WriteString(*static_cast<const FString*>(Value));
	}
	else if (CastField<FTextProperty>(Property))
	{
		Writer.WriteText(*static_cast<const FText*>(Value));
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Referenced = Object->GetObjectPropertyValue(Value);
		if (Map)
		{
			Map->WriteObject(Writer, Referenced);
		}
		else
		{
			// Zero stands for null here, and it is the one id that ReadElement accepts without a
			// map.
			Writer.WritePackedUInt32(0);
		}
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		TArray<const FProperty*> Fields;
		GetStructFields(Struct->Struct, Fields);
		for (const FProperty* Field : Fields)
		{
			// Field offsets count from the start of the struct, so the struct's own address serves
			// as the container.
			WriteValue(Field, Field->ContainerPtrToValuePtr<void>(Value), Writer, Map, Depth + 1);
		}
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, Value);
		const int32 Count = Helper.Num();
		// ReadElement refuses counts above the same limit, so the writer fails here before any of
		// the array goes out.
		if (Count > NetMaxArrayElements)
		{
			Writer.SetError();
			return;
		}
		Writer.WritePackedUInt32(static_cast<uint32>(Count));
		for (int32 Index = 0; Index < Count; ++Index)
		{
			WriteValue(Array->Inner, Helper.GetRawPtr(Index), Writer, Map, Depth + 1);
		}
	}
	else
	{
		// Maps, sets, delegates: left out of layouts; never written.
		Writer.SetError();
	}
}

void ReadElement(const FProperty* Property, void* Value, FNetReader& Reader, INetObjectMap* Map, int32 Depth)
{
	if (Depth > NetMaxValueDepth)
	{
		Reader.SetError(ENetError::Malformed);
		return;
	}
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		// Read into a local first, so that a failed read leaves the old value in place.
		const bool bValue = Reader.ReadBool();
		if (!Reader.IsError())
		{
			Bool->SetPropertyValue(Value, bValue);
		}
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		ReadInteger(Enum->GetUnderlyingProperty(), Value, Reader);
		// The number is already stored when it is checked. After a Malformed error Value holds the
		// refused number, so callers must look at the reader's error before using it.
		CheckEnumValue(Enum->GetEnum(), Enum->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value), Reader);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		ReadNumeric(Numeric, Value, Reader);
		// This covers a byte that has an enum. Reading it as unsigned keeps 200 as 200 instead of
		// -56, which the enum would not know.
		CheckEnumValue(Numeric->GetIntPropertyEnum(), static_cast<int64>(Numeric->GetUnsignedIntPropertyValue(Value)), Reader);
	}
	else if (CastField<FNameProperty>(Property))
	{
		*static_cast<FName*>(Value) = Reader.ReadName();
	}
	else if (CastField<FStrProperty>(Property))
	{
		*static_cast<FString*>(Value) = Reader.ReadString();
	}
	else if (CastField<FTextProperty>(Property))
	{
		*static_cast<FText*>(Value) = Reader.ReadText();
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Referenced = nullptr;
		// With a map, an id not known yet gives null without an error and passes the fit test
		// below. Without one, any id but zero is an error.
		if (Map)
		{
			Referenced = Map->ReadObject(Reader);
		}
		else if (Reader.ReadPackedUInt32() != 0 && !Reader.IsError())
		{
			Reader.SetError(ENetError::UnknownNetId);
		}
		// Leaving before the store keeps the old reference when the read failed.
		if (Reader.IsError())
		{
			return;
		}
		// The reference must fit the property: an object of its class, a class of its meta class.
		bool bFits = Referenced == nullptr || Referenced->IsA(Object->PropertyClass);
		// The meta class test runs only once the object has passed the IsA test, so the cast to
		// UClass comes after that check.
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property); bFits && Referenced && ClassProperty)
		{
			bFits = static_cast<UClass*>(Referenced)->IsChildOf(ClassProperty->MetaClass);
		}
		if (!bFits)
		{
			Reader.SetError(ENetError::Malformed);
			return;
		}
		Object->SetObjectPropertyValue(Value, Referenced);
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		TArray<const FProperty*> Fields;
		GetStructFields(Struct->Struct, Fields);
		for (const FProperty* Field : Fields)
		{
			ReadValue(Field, Field->ContainerPtrToValuePtr<void>(Value), Reader, Map, Depth + 1);
			// Going on would read later fields from the wrong place. Fields before the failure
			// keep their new values, so a struct can be left half updated.
			if (Reader.IsError())
			{
				return;
			}
		}
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		// The count comes from the sender and is tested before Resize allocates for it. With 12
		// bytes left, 5000 integers are Truncated; 20000 exceeds 16384 and is Oversized whatever
		// is left.
		const uint32 Count = Reader.ReadPackedUInt32();
		if (Reader.IsError())
		{
			return;
		}
		// Every element takes at least a byte, unless it is a struct without fields.
		if (Count > static_cast<uint32>(NetMaxArrayElements) ||
			(Count > static_cast<uint64>(Reader.GetBytesLeft()) && !CastField<FStructProperty>(Array->Inner)))
		{
			Reader.SetError(Count > static_cast<uint32>(NetMaxArrayElements) ? ENetError::Oversized : ENetError::Truncated);
			return;
		}
		FScriptArrayHelper Helper(Array, Value);
		// Resize adds or removes elements at the end, so each ReadValue below finds a constructed
		// element to read into.
		Helper.Resize(static_cast<int32>(Count));
		for (uint32 Index = 0; Index < Count; ++Index)
		{
			ReadValue(Array->Inner, Helper.GetRawPtr(static_cast<int32>(Index)), Reader, Map, Depth + 1);
			if (Reader.IsError())
			{
				return;
			}
		}
	}
	else
	{
		Reader.SetError(ENetError::Malformed);
	}
}

void WriteValue(const FProperty* Property, const void* Value, FNetWriter& Writer, INetObjectMap* Map, int32 Depth)
{
	// No count is written, since both ends know ArrayDim: an int32 array of 3 is written from
	// offsets 0, 4 and 8. Depth is passed on unchanged, so a C array does not count as nesting.
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		WriteElement(Property, static_cast<const uint8*>(Value) + Index * Property->ElementSize, Writer, Map, Depth);
	}
}

void ReadValue(const FProperty* Property, void* Value, FNetReader& Reader, INetObjectMap* Map, int32 Depth)
{
	for (int32 Index = 0; Index < Property->ArrayDim && !Reader.IsError(); ++Index)
	{
		ReadElement(Property, static_cast<uint8*>(Value) + Index * Property->ElementSize, Reader, Map, Depth);
	}
}

// Whether a value of the property is compared and copied correctly as raw bytes: numbers, native
// bools, enums, names, object pointers, and structs made only of such fields without padding.
bool IsPlainBytes(const FProperty* Property, int32 Depth = 0)
{
	// False is the cautious answer here, as it only selects ComplexOps.
	if (Depth > NetMaxValueDepth)
	{
		return false;
	}
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		// A bit-field bool shares its byte with its neighbours, so comparing or copying that byte
		// would take in their bits too.
		return Bool->IsNativeBool();
	}
	if (CastField<FNumericProperty>(Property) || CastField<FEnumProperty>(Property) || CastField<FNameProperty>(Property))
	{
		return true;
	}
	if (CastField<FObjectProperty>(Property))
	{
		return true;
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		TArray<const FProperty*> Fields;
		GetStructFields(Struct->Struct, Fields);
		// A field count that differs from the struct's own means that some are RepSkip, and raw
		// bytes would include them. Structs with a super struct are not examined further and count
		// as not plain.
		if (Fields.IsEmpty() || Fields.Num() != Struct->Struct->GetOwnProperties().Num() || Struct->Struct->GetSuperStruct())
		{
			return false;
		}
		int32 Covered = 0;
		for (const FProperty* Field : Fields)
		{
			if (!IsPlainBytes(Field, Depth + 1))
			{
				return false;
			}
			Covered += Field->GetSize();
		}
		// Any gap means padding, whose bytes may differ between equal values. An int32 and a uint8
		// cover 5 bytes of an 8-byte struct, so it is not plain.
		return Covered == Struct->ElementSize;
	}
	return false;
}

// Whether the property can travel at all; else why not.
bool CanReplicate(const FProperty* Property, FString& OutWhy, int32 Depth = 0)
{
	// This also ends cycles that the self-array test below does not catch, such as two structs
	// that hold arrays of each other; those are refused as nested too deeply.
	if (Depth > NetMaxValueDepth)
	{
		OutWhy = TEXT("nested too deeply");
		return false;
	}
	if (CastField<FBoolProperty>(Property) || CastField<FNumericProperty>(Property) || CastField<FEnumProperty>(Property) ||
		CastField<FNameProperty>(Property) || CastField<FStrProperty>(Property) || CastField<FTextProperty>(Property) ||
		CastField<FObjectPropertyBase>(Property))
	{
		return true;
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		TArray<const FProperty*> Fields;
		GetStructFields(Struct->Struct, Fields);
		for (const FProperty* Field : Fields)
		{
			// A struct that holds itself through an array ends the recursion at the array.
			if (const FArrayProperty* Array = CastField<FArrayProperty>(Field);
				Array && CastField<FStructProperty>(Array->Inner) && CastField<FStructProperty>(Array->Inner)->Struct == Struct->Struct)
			{
				continue;
			}
			if (!CanReplicate(Field, OutWhy, Depth + 1))
			{
				// Names are put in front as the recursion unwinds, and Add puts the property's own
				// first: a map Lookup inside a struct State gives "State: Lookup: maps do not
				// replicate".
				OutWhy = Field->GetName() + TEXT(": ") + OutWhy;
				return false;
			}
		}
		return true;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return CanReplicate(Array->Inner, OutWhy, Depth + 1);
	}
	if (CastField<FMapProperty>(Property))
	{
		OutWhy = TEXT("maps do not replicate");
	}
	else if (CastField<FSetProperty>(Property))
	{
		OutWhy = TEXT("sets do not replicate");
	}
	else
	{
		OutWhy = FString::Printf(TEXT("a %s does not replicate"), *Property->GetCPPType());
	}
	return false;
}

// The layout's ops: the property (UserData) does the work.

void WriteOp(FNetWriter& Writer, const void* Value, const void* UserData, void* Context)
{
	// Context must have been an INetObjectMap pointer, or null, when it became a void pointer; the
	// cast back cannot adjust a pointer of a derived type.
	WriteValue(AsProperty(UserData), Value, Writer, static_cast<INetObjectMap*>(Context), 0);
}

void ReadOp(FNetReader& Reader, void* Value, const void* UserData, void* Context)
{
	ReadValue(AsProperty(UserData), Value, Reader, static_cast<INetObjectMap*>(Context), 0);
}

// Compares element by element through the property, so strings and arrays are judged by content
// and not by their pointers. The first difference ends the loop.
bool IdenticalOp(const void* A, const void* B, const void* UserData)
{
	const FProperty* Property = AsProperty(UserData);
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		const int32 Offset = Index * Property->ElementSize;
		if (!Property->Identical(static_cast<const uint8*>(A) + Offset, static_cast<const uint8*>(B) + Offset, 0))
		{
			return false;
		}
	}
	return true;
}

// Dest must already hold constructed values, since each element is assigned over.
void CopyOp(void* Dest, const void* Src, const void* UserData)
{
	const FProperty* Property = AsProperty(UserData);
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		const int32 Offset = Index * Property->ElementSize;
		Property->CopySingleValue(static_cast<uint8*>(Dest) + Offset, static_cast<const uint8*>(Src) + Offset);
	}
}

void ConstructOp(void* Dest, const void* UserData)
{
	const FProperty* Property = AsProperty(UserData);
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		Property->InitializeValue(static_cast<uint8*>(Dest) + Index * Property->ElementSize);
	}
}

void DestructOp(void* Dest, const void* UserData)
{
	const FProperty* Property = AsProperty(UserData);
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		Property->DestroyValue(static_cast<uint8*>(Dest) + Index * Property->ElementSize);
	}
}

// Sets only the wire functions and is chosen only where IsPlainBytes holds. The table is a
// function static, built on first use, so references to it stay valid while the program runs.
const FNetValueOps& PlainOps()
{
	static const FNetValueOps Ops = []
	{
		FNetValueOps Made;
		Made.Write = &WriteOp;
		Made.Read = &ReadOp;
		return Made;
	}();
	return Ops;
}

// For values that own memory or need their property's help to compare, such as strings, arrays and
// bit-field bools.
const FNetValueOps& ComplexOps()
{
	static const FNetValueOps Ops = []
	{
		FNetValueOps Made;
		Made.Write = &WriteOp;
		Made.Read = &ReadOp;
		Made.Identical = &IdenticalOp;
		Made.Copy = &CopyOp;
		Made.Construct = &ConstructOp;
		Made.Destruct = &DestructOp;
		return Made;
	}();
	return Ops;
}
}

// Writes all ArrayDim elements, so Value must point at the first one.
void NetWriteProperty(const FProperty* Property, const void* Value, FNetWriter& Writer, INetObjectMap* Map)
{
	WriteValue(Property, Value, Writer, Map, 0);
}

// Must be given the same kind of property that wrote the bytes. After an error Value may be partly
// overwritten.
void NetReadProperty(const FProperty* Property, void* Value, FNetReader& Reader, INetObjectMap* Map)
{
	ReadValue(Property, Value, Reader, Map, 0);
}

// A refused property takes no handle, so later ones move up: with A, a map and B, the handles are
// A 1 and B 2. Layout and Properties must grow together, as GetProperty looks up a handle at index
// Handle - 1.
void FReflectedRepLayout::Add(const FProperty* Property)
{
	FString Why;
	if (!CanReplicate(Property, Why))
	{
		Problems.Add(Property->GetName() + TEXT(": ") + Why);
		return;
	}
	// The layout gets a bare pointer to the property, which must outlive it. GetSize spans all
	// elements of a C array.
	Layout.AddProperty(Property->GetOffset_ForInternal(), Property->GetSize(), IsPlainBytes(Property) ? PlainOps() : ComplexOps(), Property);
	Properties.Add(Property);
}

std::unique_ptr<FReflectedRepLayout> FReflectedRepLayout::ForProperties(const TArray<const FProperty*>& InProperties)
{
	std::unique_ptr<FReflectedRepLayout> Result(new FReflectedRepLayout());
	for (const FProperty* Property : InProperties)
	{
		Result->Add(Property);
	}
	return Result;
}

// A null class, or one without a default object, gives an empty layout and not a null pointer.
std::unique_ptr<FReflectedRepLayout> FReflectedRepLayout::ForClass(const UClass* Class)
{
	TArray<FLifetimeProperty> Registered;
	if (const UObject* Defaults = Class ? Class->GetDefaultObject() : nullptr)
	{
		Defaults->GetLifetimeReplicatedProps(Registered);
	}
	TArray<const FProperty*> Replicated;
	for (const FLifetimeProperty& Entry : Registered)
	{
		if (Entry.Property)
		{
			Replicated.Add(Entry.Property);
		}
	}
	return ForProperties(Replicated);
}

// Function must not be null. Parameters keep the order in which the function lists them, which
// fixes their handles.
std::unique_ptr<FReflectedRepLayout> FReflectedRepLayout::ForFunction(const UFunction* Function)
{
	TArray<const FProperty*> Parameters;
	for (const FProperty* Property : Function->GetOwnProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm | CPF_OutParm))
		{
			Parameters.Add(Property);
		}
	}
	return ForProperties(Parameters);
}
