// The reflection classes: fields with metadata, structs with properties, classes with default
// objects and functions, script structs with their C++ operations, enums and functions.
#pragma once

#include "UObject/Object.h"

#include <functional>

// Intrinsic classes of this module: their registration is written by hand, not generated.
#define DECLARE_INTRINSIC_CLASS(TClass, TSuperClass) \
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	static UClass* StaticClass(); \
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); } \
private:

namespace EIncludeSuperFlag
{
enum Type
{
	ExcludeSuper,
	IncludeSuper
};
}

class UField : public UObject
{
	DECLARE_INTRINSIC_CLASS(UField, UObject)
public:
	UField() = default;

	// Metadata from meta=(...) and specifiers such as Category, kept as written.
	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(FName Key) const;
	// Empty when absent.
	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(FName Key) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* Value);
	const TMap<FName, FString>& GetMetaDataMap() const { return MetaData; }

	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;

private:
	TMap<FName, FString> MetaData;
};

class UStruct : public UField
{
	DECLARE_INTRINSIC_CLASS(UStruct, UField)
public:
	UStruct() = default;
	~UStruct() override;

	FORCEINLINE UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	// This struct's own properties, in declaration order.
	FORCEINLINE const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
	// Own properties first, then the super struct's (the order of TFieldIterator).
	FProperty* FindPropertyByName(FName InName) const;
	// Takes ownership; the property is added after the existing ones.
	void AddOwnProperty(FProperty* Property);

	FORCEINLINE int32 GetPropertiesSize() const { return PropertiesSize; }
	FORCEINLINE int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 Size, int32 Alignment)
	{
		PropertiesSize = Size;
		MinAlignment = Alignment;
	}

	// Default-constructs (or destroys) every property value of a block laid out as this struct;
	// script structs use their C++ operations instead.
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;

	// Properties (own and inherited) that hold strong object references, for the collector.
	const TArray<FProperty*>& GetReferenceProperties() const;
	// True while that list is being built (a struct that holds itself is asked during it).
	bool IsBuildingReferenceProperties() const { return bBuildingReferenceProperties; }

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> OwnProperties;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;

private:
	mutable TArray<FProperty*> ReferenceProperties;
	mutable bool bReferencePropertiesBuilt = false;
	// A struct that holds itself (TArray<FSelf>) asks for its own list while building it.
	mutable bool bBuildingReferenceProperties = false;
};

class UScriptStruct : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UScriptStruct, UStruct)
public:
	// Type-erased operations of the C++ type behind a script struct.
	struct ICppStructOps
	{
		ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
		virtual ~ICppStructOps() = default;

		virtual void Construct(void* Dest) = 0;
		virtual void Destruct(void* Dest) = 0;
		virtual void Copy(void* Dest, const void* Src) = 0;
		// Whether Identical uses the type's own operator==.
		virtual bool HasIdentical() const = 0;
		virtual bool Identical(const void* A, const void* B) = 0;
		// A custom text form (FGuid's 32 hex digits). ImportTextItem returns false with OutError
		// set for malformed text; it advances Buffer past what it read.
		virtual bool HasImportTextItem() const { return false; }
		virtual bool ImportTextItem(const TCHAR*& /*Buffer*/, void* /*Data*/, int32 /*PortFlags*/, UObject* /*Owner*/, FString* /*OutError*/) { return false; }
		virtual bool HasExportTextItem() const { return false; }
		virtual bool ExportTextItem(FString& /*ValueStr*/, const void* /*Value*/, UObject* /*Owner*/, int32 /*PortFlags*/) { return false; }

		FORCEINLINE int32 GetSize() const { return Size; }
		FORCEINLINE int32 GetAlignment() const { return Alignment; }

	private:
		int32 Size;
		int32 Alignment;
	};

	UScriptStruct() = default;
	~UScriptStruct() override;

	FORCEINLINE ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(ICppStructOps* Ops) { CppStructOps = Ops; }

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;
	// The C++ name: "F" + the registered name.
	FString GetStructCPPName() const;

private:
	ICppStructOps* CppStructOps = nullptr;
};

// Native entry of a reflected function: Parms is the function's parameter block.
typedef void (*FNativeFuncPtr)(UObject* Context, void* Parms);

class UFunction : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UFunction, UStruct)
public:
	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	int32 ParmsSize = 0;
	int32 ReturnValueOffset = -1;

	FORCEINLINE bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != FUNC_None; }
	FORCEINLINE bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }

	// For an override in a content class: the function it overrides.
	UFunction* GetSuperFunction() const;
	FProperty* GetReturnProperty() const;
	UClass* GetOwnerClass() const;

	FORCEINLINE FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }

	// What content supplies instead of a native body (content classes, see ContentClass.h).
	using FContentBody = std::function<void(UObject* Self, void* Parms, const UFunction* Function)>;
	void SetContentBody(FContentBody Body) { ContentBody = MoveTemp(Body); }
	bool HasContentBody() const { return static_cast<bool>(ContentBody); }

	// Runs the function's body on Object: the native thunk, or the content body. A
	// BlueprintImplementableEvent without a content implementation does nothing.
	FORCEINLINE void Invoke(UObject* Object, void* Parms) const
	{
		if (Func)
		{
			Func(Object, Parms);
		}
		else if (ContentBody)
		{
			ContentBody(Object, Parms, this);
		}
	}

	// Same parameters: count, kinds, sizes and out/return flags.
	bool IsSignatureCompatibleWith(const UFunction* Other) const;

	// Called once all parameters are added: computes NumParms and the return value offset.
	void FinishParameters();

private:
	FNativeFuncPtr Func = nullptr;
	FContentBody ContentBody;
};

class UClass : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UClass, UStruct)
public:
	typedef void (*ClassConstructorType)(const FObjectInitializer&);
	typedef void (*ClassAddReferencedObjectsType)(UObject*, FReferenceCollector&);

	UClass() = default;

	EClassFlags ClassFlags = CLASS_None;
	// The config file name ("Engine", "Game", "BlockoutTools"); inherited.
	FName ClassConfigName;
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;

	FORCEINLINE UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	FORCEINLINE bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != CLASS_None; }
	FORCEINLINE bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	FORCEINLINE EClassFlags GetClassFlags() const { return ClassFlags; }
	FORCEINLINE FName GetConfigName() const { return ClassConfigName; }
	FORCEINLINE bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	// A class made at run time by content (see ContentClass.h).
	FORCEINLINE bool IsContentClass() const { return HasAnyClassFlags(CLASS_CompiledFromBlueprint); }

	// The class default object, made on first request: the constructor runs, content defaults
	// are applied, the CDO-created hook runs (configuration), then PostInitProperties. Null while
	// that object is being built.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const
	{
		return static_cast<T*>(GetDefaultObject());
	}

	// Own functions first, then the super class's, so a content override wins.
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	// This class's own functions, in declaration order.
	const TArray<UFunction*>& GetOwnFunctions() const { return Functions; }
	void AddFunction(UFunction* Function);

	// "U" or "A": the C++ name is the prefix followed by the class name.
	const TCHAR* GetPrefixCPP() const { return *CppPrefix; }
	void SetPrefixCPP(const FString& Prefix) { CppPrefix = Prefix; }

	struct FDefaultSubobjectInfo
	{
		FName Name;
		UClass* Class = nullptr;
	};
	// The default subobjects that every object of this class gets (those its class default
	// object got from the constructor), in creation order.
	const TArray<FDefaultSubobjectInfo>& GetDefaultSubobjectInfos() const;

	// Content classes: property values set in text form, applied to the class default object.
	struct FContentDefault
	{
		FProperty* Property = nullptr;
		FString Text;
	};
	const TArray<FContentDefault>& GetContentDefaults() const { return ContentDefaults; }
	// Run on every object of a content class right after the native constructor (and before the
	// content defaults). The engine may use it to add components that content declares.
	using FConstructionStep = std::function<void(UObject* Object)>;
	const TArray<FConstructionStep>& GetContentConstructionSteps() const { return ContentConstructionSteps; }

private:
	friend struct FUObjectInternals;
	friend class FContentClassBuilder;

	mutable UObject* ClassDefaultObject = nullptr;
	mutable bool bCreatingDefaultObject = false;
	TMap<FName, UFunction*> FuncMap;
	TArray<UFunction*> Functions;
	FString CppPrefix = TEXT("U");
	mutable TArray<FDefaultSubobjectInfo> DefaultSubobjectInfos;
	TArray<FContentDefault> ContentDefaults;
	TArray<FConstructionStep> ContentConstructionSteps;
};

class UEnum : public UField
{
	DECLARE_INTRINSIC_CLASS(UEnum, UField)
public:
	enum class ECppForm
	{
		// enum EFoo { Foo_A }: names as written ("BlockoutMaterialType_Grid").
		Regular,
		// namespace EFoo { enum Type { A }; }: names "EFoo::A".
		Namespaced,
		// enum class EFoo : uint8 { A }: names "EFoo::A".
		EnumClass,
	};

	UEnum() = default;

	FORCEINLINE ECppForm GetCppForm() const { return CppForm; }
	FORCEINLINE int32 NumEnums() const { return Names.Num(); }

	// Full names: "ECubeParts::top", "BlockoutMaterialType_Grid".
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 Value) const;
	// Names without the type qualifier: "top", "BlockoutMaterialType_Grid".
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 Value) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 Value) const;
	// Accepts the full name or the name without the type qualifier; INDEX_NONE when unknown.
	int32 GetIndexByName(FName Name) const;
	int32 GetIndexByNameString(const FString& Name) const;
	int64 GetValueByName(FName Name) const;
	int64 GetValueByNameString(const FString& Name) const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	bool IsValidEnumName(FName Name) const { return GetIndexByName(Name) != INDEX_NONE; }
	// One past the largest value.
	int64 GetMaxEnumValue() const;

	// UMETA(DisplayName="...") when given, else the name without qualifier.
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 Value) const;

	// Metadata of the enum (Index INDEX_NONE) or of one enumerator (UMETA).
	bool HasEnumeratorMetaData(const TCHAR* Key, int32 Index) const;
	FString GetEnumeratorMetaData(const TCHAR* Key, int32 Index) const;

	template <typename T>
	static FString GetValueAsString(const T EnumValue)
	{
		return StaticEnum<T>()->GetNameByValue(static_cast<int64>(EnumValue)).ToString();
	}
	template <typename T>
	static FName GetValueAsName(const T EnumValue)
	{
		return StaticEnum<T>()->GetNameByValue(static_cast<int64>(EnumValue));
	}

	void SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm);
	void SetEnumeratorMetaData(int32 Index, const TCHAR* Key, const TCHAR* Value);

private:
	TArray<TPair<FName, int64>> Names;
	TArray<TMap<FName, FString>> EnumeratorMetaData;
	ECppForm CppForm = ECppForm::Regular;
};

#include "UObject/NoExportTypes.h"
#include "UObject/Package.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
