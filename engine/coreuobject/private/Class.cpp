/*
 * Implements the reflection types that describe fields, structs, functions, classes and enums at
 * run time. A UStruct owns its own properties and links to its super struct; lookups walk that
 * chain from the most derived type upward, so a derived entry hides one of the same name above it.
 * The property descriptions also drive initialising, copying, comparing and destroying raw struct
 * memory, unless a script struct has native operations. A class builds its default object on first
 * request, parent first. Enum lookups go through an index, with INDEX_NONE for a miss.
 */
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include "UObjectInternal.h"

namespace
{
// Gives GetMetaData something to refer to on a miss. The string is allocated once and never
// deleted, so the reference stays valid even while static objects are being destroyed.
const FString& EmptyString()
{
	static const FString* Empty = new FString();
	return *Empty;
}
}

// ---------------------------------------------------------------------------------------------
// UField

bool UField::HasMetaData(const TCHAR* Key) const
{
	return MetaData.Contains(FName(Key));
}

bool UField::HasMetaData(FName Key) const
{
	return MetaData.Contains(Key);
}

const FString& UField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key));
}

// A missing key and an empty value look the same here; HasMetaData tells them apart. The reference
// may point into the map, so do not keep it across SetMetaData.
const FString& UField::GetMetaData(FName Key) const
{
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : EmptyString();
}

void UField::SetMetaData(const TCHAR* Key, const TCHAR* Value)
{
	MetaData.Add(FName(Key), FString(Value));
}

UClass* UField::GetOwnerClass() const
{
	// The walk starts at this object, so a UClass is its own owner class. The first match going
	// outward wins.
	for (UObject* Outer = const_cast<UField*>(this); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(Outer);
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	for (UObject* Outer = const_cast<UField*>(this); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(Outer);
		}
	}
	return nullptr;
}

// ---------------------------------------------------------------------------------------------
// UStruct

UStruct::~UStruct()
{
	// Deletes only the properties this struct added itself; inherited ones belong to the super
	// struct.
	for (FProperty* Property : OwnProperties)
	{
		delete Property;
	}
}

// Inclusive: a struct is a child of itself. A null base gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	for (const UStruct* S = this; S; S = S->GetSuperStruct())
	{
		if (S == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (const UStruct* S = this; S; S = S->GetSuperStruct())
	{
		for (FProperty* Property : S->OwnProperties)
		{
			if (Property->GetFName() == InName)
			{
				return Property;
			}
		}
	}
	return nullptr;
}

// Takes ownership: the destructor deletes the property. The cached reference list is marked stale,
// or a new property holding object references would be missing from it.
void UStruct::AddOwnProperty(FProperty* Property)
{
	Property->SetOwner(this);
	OwnProperties.Add(Property);
	bReferencePropertiesBuilt = false;
}

void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// At least one byte, so the elements of an array of empty structs still have different
	// addresses.
	const int32 Stride = FMath::Max(PropertiesSize, 1);
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		uint8* Data = static_cast<uint8*>(Dest) + I * Stride;
		// Zeroing comes first because bytes that no property covers, such as padding, would
		// otherwise stay undefined, and doing it later would wipe what the properties set up.
		FMemory::Memzero(Data, static_cast<SIZE_T>(PropertiesSize));
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->InitializeValue_InContainer(Data);
		}
	}
}

// Ends the values' lifetimes but does not free Dest; the memory stays with the caller. The stride
// must match InitializeStruct.
void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	const int32 Stride = FMath::Max(PropertiesSize, 1);
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		uint8* Data = static_cast<uint8*>(Dest) + I * Stride;
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->DestroyValue_InContainer(Data);
		}
	}
}

const TArray<FProperty*>& UStruct::GetReferenceProperties() const
{
	// The list is built on first use and cached. If a property's check leads back to this struct,
	// the second flag makes the nested call return the list as far as it is built, instead of
	// recursing without end.
	if (!bReferencePropertiesBuilt && !bBuildingReferenceProperties)
	{
		bBuildingReferenceProperties = true;
		ReferenceProperties.Reset();
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			if (It->ContainsObjectReference())
			{
				ReferenceProperties.Add(*It);
			}
		}
		bReferencePropertiesBuilt = true;
		bBuildingReferenceProperties = false;
	}
	return ReferenceProperties;
}

// ---------------------------------------------------------------------------------------------
// UScriptStruct

UScriptStruct::~UScriptStruct() = default;

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// Without native operations the properties do the work. With them the real C++ constructor
	// runs, once per element.
	if (!CppStructOps)
	{
		UStruct::InitializeStruct(Dest, ArrayDim);
		return;
	}
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		CppStructOps->Construct(static_cast<uint8*>(Dest) + I * CppStructOps->GetSize());
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::DestroyStruct(Dest, ArrayDim);
		return;
	}
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		CppStructOps->Destruct(static_cast<uint8*>(Dest) + I * CppStructOps->GetSize());
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		// Elements are spaced by PropertiesSize here, but by the native size when constructed, so
		// the two must agree for arrays longer than one.
		const int32 Offset = I * PropertiesSize;
		if (CppStructOps)
		{
			CppStructOps->Copy(static_cast<uint8*>(Dest) + Offset, static_cast<const uint8*>(Src) + Offset);
		}
		else
		{
			for (TFieldIterator<FProperty> It(this); It; ++It)
			{
				It->CopyCompleteValue_InContainer(static_cast<uint8*>(Dest) + Offset, static_cast<const uint8*>(Src) + Offset);
			}
		}
	}
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	// A native comparison replaces the property walk entirely, and PortFlags does not reach it.
	if (CppStructOps && CppStructOps->HasIdentical())
	{
		return CppStructOps->Identical(A, B);
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (!It->Identical_InContainer(A, B, PortFlags))
		{
			return false;
		}
	}
	return true;
}

FString UScriptStruct::GetStructCPPName() const
{
	return FString(TEXT("F")) + GetName();
}

// ---------------------------------------------------------------------------------------------
// UFunction

UFunction* UFunction::GetSuperFunction() const
{
	UStruct* Super = GetSuperStruct();
	// The super struct is held as a plain UStruct, so its type is checked before the cast.
	return Super && Super->IsA(UFunction::StaticClass()) ? static_cast<UFunction*>(Super) : nullptr;
}

// Returns null for a function without a return value.
FProperty* UFunction::GetReturnProperty() const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

// Looks only at the direct outer, unlike UField::GetOwnerClass, which walks the whole chain.
UClass* UFunction::GetOwnerClass() const
{
	UObject* Outer = GetOuter();
	return Outer && Outer->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Outer) : nullptr;
}

// Compatible means that a parameter block laid out for one function can be read by the other.
// Number, order, type and offset must therefore match, as must the way each parameter is passed.
// Names are not compared.
bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
	if (!Other)
	{
		return false;
	}
	if (this == Other)
	{
		return true;
	}
	TArray<FProperty*> Mine;
	TArray<FProperty*> Theirs;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		Mine.Add(*It);
	}
	for (TFieldIterator<FProperty> It(Other); It; ++It)
	{
		Theirs.Add(*It);
	}
	if (Mine.Num() != Theirs.Num())
	{
		return false;
	}
	// Only these flags affect how a value is passed; differences in other flags are ignored.
	const EPropertyFlags Relevant = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm;
	for (int32 I = 0; I < Mine.Num(); ++I)
	{
		if (!Mine[I]->SameType(Theirs[I]) || Mine[I]->GetOffset_ForUFunction() != Theirs[I]->GetOffset_ForUFunction()
			|| (Mine[I]->PropertyFlags & Relevant) != (Theirs[I]->PropertyFlags & Relevant))
		{
			return false;
		}
	}
	return true;
}

void UFunction::FinishParameters()
{
	// Reset first so that a repeated call does not count twice. An offset of -1 means there is no
	// return value. A return property that also carries CPF_Parm is included in NumParms.
	NumParms = 0;
	ReturnValueOffset = -1;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Parm))
		{
			++NumParms;
		}
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = It->GetOffset_ForUFunction();
		}
	}
}

// ---------------------------------------------------------------------------------------------
// UClass

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// The creating flag stops recursion: a request made while the object is under construction
	// returns the current pointer, which may still be null. Callers passing false must expect null
	// as well.
	if (!ClassDefaultObject && bCreateIfNeeded && !bCreatingDefaultObject)
	{
		UClass* Self = const_cast<UClass*>(this);
		if (!HasAnyClassFlags(CLASS_Constructed))
		{
			ProcessNewlyLoadedUObjects();
		}
		// The parent's default object has to exist before this one is constructed.
		if (UClass* Super = GetSuperClass())
		{
			Super->GetDefaultObject();
		}
		// Checked again because registering classes or creating the parent may already have
		// created this object.
		if (!ClassDefaultObject)
		{
			bCreatingDefaultObject = true;
			// A class named Foo gets the default object Default__Foo. The pointer is not assigned
			// here, so construction has to set it.
			const FName Name(*(FString(TEXT("Default__")) + GetName()));
			UE::CoreUObject::Private::ConstructObjectInternal(Self, GetOuter(), Name,
				RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
			bCreatingDefaultObject = false;
		}
	}
	return ClassDefaultObject;
}

UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* C = this; C; C = C->GetSuperClass())
	{
		// Find returns a pointer to the stored pointer, or null when the name is absent. With
		// ExcludeSuper the loop ends after this class.
		if (UFunction* const* Found = C->FuncMap.Find(InName))
		{
			return *Found;
		}
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			break;
		}
	}
	return nullptr;
}

void UClass::AddFunction(UFunction* Function)
{
	// The map serves lookup by name and the array keeps the order of adding; both must be updated
	// together.
	FuncMap.Add(Function->GetFName(), Function);
	Functions.Add(Function);
}

const TArray<UClass::FDefaultSubobjectInfo>& UClass::GetDefaultSubobjectInfos() const
{
	// Called for its effect only: requesting the default object makes sure it has been built
	// before the infos are read.
	GetDefaultObject();
	return DefaultSubobjectInfos;
}

// ---------------------------------------------------------------------------------------------
// UEnum

void UEnum::SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm)
{
	Names = InNames;
	CppForm = InCppForm;
	// Kept parallel to Names, so one index addresses both. SetEnums must come before
	// SetEnumeratorMetaData, which silently ignores an index that does not exist yet.
	EnumeratorMetaData.SetNum(Names.Num());
}

void UEnum::SetEnumeratorMetaData(int32 Index, const TCHAR* Key, const TCHAR* Value)
{
	if (EnumeratorMetaData.IsValidIndex(Index))
	{
		EnumeratorMetaData[Index].Add(FName(Key), FString(Value));
	}
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

// An unknown value becomes INDEX_NONE, which GetNameByIndex turns into an empty FName. The other
// lookups by value or name chain in the same way.
FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FString();
	}
	FString Name = Names[Index].Key.ToString();
	// Names of non-regular enums carry a qualifier. In EFoo::Bar the last colon is at 5, so 6
	// characters are cut and Bar remains.
	if (CppForm != ECppForm::Regular)
	{
		int32 Colon = INDEX_NONE;
		if (Name.FindLastChar(TEXT(':'), Colon))
		{
			Name.RightChopInline(Colon + 1);
		}
	}
	return Name;
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// The miss value is -1, so an enumerator whose real value is -1 cannot be told from a bad
	// index.
	return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
	// When several enumerators share a value, the first one listed wins.
	for (int32 I = 0; I < Names.Num(); ++I)
	{
		if (Names[I].Value == Value)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByNameString(const FString& InName) const
{
	FString Name = InName.TrimStartAndEnd();
	// "EFoo::Bar" also names Bar of a plain enum EFoo.
	const FString Qualifier = GetName() + TEXT("::");
	// For an enum EFoo, the input efoo::bar is cut to bar and then matches Bar without regard to
	// case. A bare qualifier leaves nothing and counts as a miss.
	if (Name.StartsWith(Qualifier, ESearchCase::IgnoreCase))
	{
		Name.RightChopInline(Qualifier.Len());
	}
	if (Name.IsEmpty())
	{
		return INDEX_NONE;
	}
	for (int32 I = 0; I < Names.Num(); ++I)
	{
		if (GetNameStringByIndex(I).Equals(Name, ESearchCase::IgnoreCase))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName) const
{
	// Goes through the string form so that qualified and short names are both found.
	return GetIndexByNameString(InName.ToString());
}

int64 UEnum::GetValueByName(FName InName) const
{
	return GetValueByIndex(GetIndexByName(InName));
}

int64 UEnum::GetValueByNameString(const FString& InName) const
{
	return GetValueByIndex(GetIndexByNameString(InName));
}

int64 UEnum::GetMaxEnumValue() const
{
	// The result is one past the largest value: 0, 1 and 2 give 3. Starting at -1 makes an enum
	// without entries, or with only negative ones, give 0.
	int64 Max = -1;
	for (const TPair<FName, int64>& Entry : Names)
	{
		Max = FMath::Max(Max, Entry.Value);
	}
	return Max + 1;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	if (EnumeratorMetaData.IsValidIndex(Index))
	{
		// The DisplayName entry is preferred, then the short name. An index out of range ends up
		// as an empty text.
		if (const FString* Display = EnumeratorMetaData[Index].Find(FName(TEXT("DisplayName"))))
		{
			return FText::FromString(*Display);
		}
	}
	return FText::FromString(GetNameStringByIndex(Index));
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(Value));
}

bool UEnum::HasEnumeratorMetaData(const TCHAR* Key, int32 Index) const
{
	// INDEX_NONE means the enum itself. The index from a failed lookup therefore reads the enum's
	// own metadata, so check it first if that matters.
	if (Index == INDEX_NONE)
	{
		return HasMetaData(Key);
	}
	return EnumeratorMetaData.IsValidIndex(Index) && EnumeratorMetaData[Index].Contains(FName(Key));
}

FString UEnum::GetEnumeratorMetaData(const TCHAR* Key, int32 Index) const
{
	if (Index == INDEX_NONE)
	{
		return GetMetaData(Key);
	}
	if (EnumeratorMetaData.IsValidIndex(Index))
	{
		if (const FString* Value = EnumeratorMetaData[Index].Find(FName(Key)))
		{
			return *Value;
		}
	}
	// Returned by value, so unlike UField::GetMetaData the result does not depend on the map
	// staying unchanged.
	return FString();
}
