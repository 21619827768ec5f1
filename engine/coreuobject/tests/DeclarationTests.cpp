// What the header tool's registrations produce: names, packages, order, types, flags, metadata.

#include "TestObjects.h"
#include "TestTextActor.h"
#include "TestTextComponent.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Lists what the struct itself declares, in registration order, without anything inherited.
TArray<FString> OwnPropertyNames(const UStruct* Struct)
{
	TArray<FString> Names;
	for (FProperty* Property : Struct->GetOwnProperties())
	{
		Names.Add(Property->GetName());
	}
	return Names;
}
}

TEST(Declarations, ClassesLiveInTheirScriptPackageWithoutPrefix)
{
	UClass* Class = UTestObject::StaticClass();
	EXPECT_EQ(Class->GetName(), TEXT("TestObject"));
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/CoreUObjectTests.TestObject"));
	EXPECT_STREQ(Class->GetPrefixCPP(), TEXT("U"));
	EXPECT_STREQ(ATestTextActor::StaticClass()->GetPrefixCPP(), TEXT("A"));
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	// A full path needs no package argument, while ANY_PACKAGE finds the class by its short name
	// alone. Both must give the same object.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestObject")), Class);
	EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, TEXT("TestObject")), Class);
	EXPECT_TRUE(Class->IsNative());
	EXPECT_EQ(UObject::StaticClass()->GetPathName(), TEXT("/Script/CoreUObject.Object"));
}

TEST(Declarations, PropertiesInDeclarationOrderWithTheirTypes)
{
	// Compared as a whole, so a property added to, removed from or moved within UTestObject needs
	// the same change here.
	const TArray<FString> Expected = { TEXT("Count"), TEXT("Speed"), TEXT("Label"), TEXT("bFlag"), TEXT("bBits"), TEXT("bOtherBits"), TEXT("Note"),
		TEXT("Title"), TEXT("Part"), TEXT("MaterialType"), TEXT("Location"), TEXT("Color"), TEXT("Tint"), TEXT("Id"), TEXT("Door"),
		TEXT("Other"), TEXT("OtherClass"), TEXT("Weak"), TEXT("Items"), TEXT("Slots"), TEXT("FeetDefinitions"), TEXT("Tracked"),
		TEXT("Seen"), TEXT("Parts"), TEXT("OnPinged"), TEXT("FOnTestSplit"), TEXT("OnFive"), TEXT("OnSingle") };
	EXPECT_EQ(OwnPropertyNames(UTestObject::StaticClass()), Expected);

	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* CppType;
	};
	// The type text must match the C++ declaration: bFlag is bool but bBits is uint8, and an enum
	// held in TEnumAsByte keeps that wrapper. The property called FOnTestSplit has the same name
	// as its type.
	const FCase Cases[] = {
		{ TEXT("Count"), TEXT("int32") },
		{ TEXT("Speed"), TEXT("float") },
		{ TEXT("Label"), TEXT("FName") },
		{ TEXT("bFlag"), TEXT("bool") },
		{ TEXT("bBits"), TEXT("uint8") },
		{ TEXT("Note"), TEXT("FString") },
		{ TEXT("Title"), TEXT("FText") },
		{ TEXT("Part"), TEXT("ECubeParts") },
		{ TEXT("MaterialType"), TEXT("TEnumAsByte<EBlockoutMaterialType>") },
		{ TEXT("Location"), TEXT("FVector") },
		{ TEXT("Id"), TEXT("FGuid") },
		{ TEXT("Door"), TEXT("FTestDoor") },
		{ TEXT("Other"), TEXT("UObject*") },
		{ TEXT("OtherClass"), TEXT("TSubclassOf<UTestObject>") },
		{ TEXT("Weak"), TEXT("TWeakObjectPtr<UObject>") },
		{ TEXT("Items"), TEXT("TArray<UObject*>") },
		{ TEXT("Slots"), TEXT("TArray<FTestSlot>") },
		{ TEXT("FeetDefinitions"), TEXT("TMap<FName, FName>") },
		{ TEXT("Seen"), TEXT("TSet<UObject*>") },
		{ TEXT("Parts"), TEXT("TArray<ECubeParts>") },
		{ TEXT("OnPinged"), TEXT("FOnTestPinged") },
		{ TEXT("FOnTestSplit"), TEXT("FOnTestSplit") },
		{ TEXT("OnSingle"), TEXT("FOnTestSingle") },
	};
	for (const FCase& Case : Cases)
	{
		FProperty* Property = UTestObject::StaticClass()->FindPropertyByName(Case.Name);
		ASSERT_NE(Property, nullptr) << Case.Name;
		EXPECT_EQ(Property->GetCPPType(), Case.CppType) << Case.Name;
		EXPECT_EQ(Property->GetOwnerClass(), UTestObject::StaticClass());
	}
	// The type text does not tell which property class was made. An enum class gets an
	// FEnumProperty, whereas TEnumAsByte gets an FByteProperty that points to its enum.
	EXPECT_NE(CastField<FMulticastDelegateProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("OnFive"))), nullptr);
	EXPECT_NE(CastField<FEnumProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("Part"))), nullptr);
	EXPECT_EQ(CastField<FByteProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("MaterialType")))->Enum,
		StaticEnum<EBlockoutMaterialType>());
}

// Each row names flags that must all be present and flags of which none may be, so a specifier
// that sets too much fails as well as one that sets too little.
TEST(Declarations, PropertyFlagsFollowSpecifiers)
{
	struct FCase
	{
		const TCHAR* Name;
		EPropertyFlags Set;
		EPropertyFlags Unset;
	};
	// CPF_None on one side makes that check pass for any property, which leaves the row testing
	// the other side only. Label and bFlag form a pair: both are replicated, but only bFlag has a
	// notify function.
	const FCase Cases[] = {
		{ TEXT("Count"), CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic, CPF_BlueprintReadOnly | CPF_Net },
		{ TEXT("Speed"), CPF_Edit | CPF_DisableEditOnInstance | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Config, CPF_EditConst },
		{ TEXT("Label"), CPF_Edit | CPF_EditConst | CPF_Net | CPF_SaveGame, CPF_RepNotify },
		{ TEXT("bFlag"), CPF_Edit | CPF_Net | CPF_RepNotify | CPF_ExposeOnSpawn, CPF_BlueprintVisible },
		{ TEXT("Note"), CPF_Transient, CPF_Edit },
		{ TEXT("FOnTestSplit"), CPF_Edit | CPF_BlueprintAssignable, CPF_None },
		{ TEXT("Items"), CPF_None, CPF_Edit | CPF_BlueprintVisible | CPF_Net },
	};
	for (const FCase& Case : Cases)
	{
		FProperty* Property = UTestObject::StaticClass()->FindPropertyByName(Case.Name);
		ASSERT_NE(Property, nullptr) << Case.Name;
		EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Set)) << Case.Name;
		EXPECT_FALSE(Property->HasAnyPropertyFlags(Case.Unset)) << Case.Name;
	}
	FProperty* Flag = UTestObject::StaticClass()->FindPropertyByName(TEXT("bFlag"));
	EXPECT_EQ(Flag->RepNotifyFunc, FName(TEXT("OnRep_Flag")));
	// A metadata key the engine does not know is kept with its value. ExposeOnSpawn shows up
	// twice, as a property flag and as metadata with the value true.
	EXPECT_EQ(Flag->GetMetaData(TEXT("Madeup")), TEXT("Value"));
	EXPECT_EQ(Flag->GetMetaData(TEXT("ExposeOnSpawn")), TEXT("true"));
	EXPECT_EQ(UTestObject::StaticClass()->FindPropertyByName(TEXT("Count"))->GetMetaData(TEXT("Category")), TEXT("Test"));
}

TEST(Declarations, ComponentReferencesAreInstanced)
{
	FProperty* First = UTestOwner::StaticClass()->FindPropertyByName(TEXT("First"));
	EXPECT_TRUE(First->HasAllPropertyFlags(CPF_InstancedReference | CPF_ExportObject));
	FArrayProperty* Parts = CastField<FArrayProperty>(UTestOwner::StaticClass()->FindPropertyByName(TEXT("Parts")));
	ASSERT_NE(Parts, nullptr);
	// For an array the instanced flag belongs to the element property. The array carries
	// CPF_ContainsInstancedReference instead, so code looking for instanced references has to test
	// both.
	EXPECT_TRUE(Parts->Inner->HasAnyPropertyFlags(CPF_InstancedReference));
	EXPECT_TRUE(Parts->HasAnyPropertyFlags(CPF_ContainsInstancedReference));
	// A plain UObject reference is the counterexample and must stay without the flag.
	EXPECT_FALSE(UTestObject::StaticClass()->FindPropertyByName(TEXT("Other"))->HasAnyPropertyFlags(CPF_InstancedReference));
}

TEST(Declarations, FunctionsCarryFlagsAndParameters)
{
	struct FCase
	{
		const TCHAR* Name;
		EFunctionFlags Set;
		EFunctionFlags Unset;
	};
	// The rows separate flags that are easily mixed up: initialize is an event without a native
	// body while OverwriteCalcVolume has both, and AddFloatingText_CLIENT is sent unreliably while
	// ServerSetCount is reliable.
	const FCase Cases[] = {
		{ TEXT("AddCount"), FUNC_Native | FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms | FUNC_Final, FUNC_Event | FUNC_Static },
		{ TEXT("Twice"), FUNC_Native | FUNC_Static | FUNC_BlueprintPure | FUNC_BlueprintCallable, FUNC_Const },
		{ TEXT("GetNote"), FUNC_BlueprintAuthorityOnly | FUNC_Const | FUNC_HasOutParms, FUNC_Net },
		{ TEXT("initialize"), FUNC_Event | FUNC_BlueprintEvent | FUNC_Public, FUNC_Native },
		{ TEXT("OverwriteCalcVolume"), FUNC_Event | FUNC_BlueprintEvent | FUNC_Native | FUNC_Const, FUNC_Net },
		{ TEXT("AddFloatingText_CLIENT"), FUNC_Net | FUNC_NetClient | FUNC_BlueprintCallable | FUNC_Event, FUNC_NetReliable | FUNC_NetServer },
		{ TEXT("ServerSetCount"), FUNC_Net | FUNC_NetServer | FUNC_NetReliable, FUNC_NetClient | FUNC_NetMulticast },
		{ TEXT("PrivateHandler"), FUNC_Private | FUNC_Native, FUNC_Public },
	};
	for (const FCase& Case : Cases)
	{
		UFunction* Function = UTestObject::StaticClass()->FindFunctionByName(Case.Name);
		ASSERT_NE(Function, nullptr) << Case.Name;
		EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Set)) << Case.Name;
		EXPECT_FALSE(Function->HasAnyFunctionFlags(Case.Unset)) << Case.Name;
		EXPECT_EQ(Function->GetOwnerClass(), UTestObject::StaticClass());
	}

	UFunction* Pick = UTestObject::StaticClass()->FindFunctionByName(TEXT("OverwritePickSurface"));
	TArray<FProperty*> Params;
	// Parameters are stored as the function's properties, so the same iterator that walks a
	// class's properties walks them in order.
	for (TFieldIterator<FProperty> It(Pick); It; ++It)
	{
		Params.Add(*It);
	}
	ASSERT_EQ(Params.Num(), 2);
	EXPECT_EQ(Params[0]->GetName(), TEXT("InSurface"));
	// A const reference is marked const and reference, while the non-const reference after it is
	// marked as an output too.
	EXPECT_TRUE(Params[0]->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Params[1]->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReferenceParm));
	EXPECT_EQ(Pick->NumParms, 2);

	UFunction* Text = UTestObject::StaticClass()->FindFunctionByName(TEXT("AddFloatingText_CLIENT"));
	TArray<FString> Names;
	for (TFieldIterator<FProperty> It(Text); It; ++It)
	{
		Names.Add(It->GetName());
	}
	EXPECT_EQ(Names, (TArray<FString>{ TEXT("text"), TEXT("world_location") }));
	// ParmsSize covers the whole parameter block, which here is 4 bytes more than the two
	// parameters together. A change in the size or alignment of either type can move this number.
	EXPECT_EQ(Text->ParmsSize, static_cast<int32>(sizeof(FText) + sizeof(FVector) + 4));

	UFunction* Volume = UTestObject::StaticClass()->FindFunctionByName(TEXT("OverwriteCalcVolume"));
	ASSERT_NE(Volume->GetReturnProperty(), nullptr);
	// The return value counts as an output as well, so code that collects output parameters has to
	// single it out by CPF_ReturnParm.
	EXPECT_TRUE(Volume->GetReturnProperty()->HasAllPropertyFlags(CPF_ReturnParm | CPF_OutParm));
}

TEST(Declarations, FunctionIterationIncludesSuperClasses)
{
	TArray<FString> Names;
	// The iterator goes on into the super classes by default, which is how AddCount from
	// UTestObject appears for UTestNetObject.
	for (TFieldIterator<UFunction> It(UTestNetObject::StaticClass()); It; ++It)
	{
		Names.Add(It->GetName());
	}
	EXPECT_TRUE(Names.Contains(TEXT("AddCount")));
	EXPECT_TRUE(Names.Contains(TEXT("initialize")));
	int32 PropertyCount = 0;
	for (FProperty* Property : TFieldRange<FProperty>(UTestNetObject::StaticClass()))
	{
		(void)Property;
		++PropertyCount;
	}
	// The range covers UTestNetObject and its super classes, so the totals agree only while
	// UTestObject alone declares properties. Adding one to UTestNetObject breaks this line.
	EXPECT_EQ(PropertyCount, UTestObject::StaticClass()->GetOwnProperties().Num());
}

TEST(Declarations, StructsDropTheirPrefix)
{
	UScriptStruct* Door = FTestDoor::StaticStruct();
	// The object is named without the F, and the prefixed name remains available for generated C++
	// text.
	EXPECT_EQ(Door->GetName(), TEXT("TestDoor"));
	EXPECT_EQ(Door->GetStructCPPName(), TEXT("FTestDoor"));
	EXPECT_EQ(Door->GetPropertiesSize(), static_cast<int32>(sizeof(FTestDoor)));
	EXPECT_EQ(OwnPropertyNames(Door), (TArray<FString>{ TEXT("part"), TEXT("doorSize") }));
	EXPECT_EQ(StaticStruct<FTestDoor>(), Door);
	EXPECT_EQ(TBaseStructure<FVector>::Get()->GetName(), TEXT("Vector"));
	// The properties follow the order B, G, R, A, not the R, G, B, A that might be expected, and
	// code that walks them sees that order.
	EXPECT_EQ(OwnPropertyNames(TBaseStructure<FColor>::Get()), (TArray<FString>{ TEXT("B"), TEXT("G"), TEXT("R"), TEXT("A") }));
	EXPECT_EQ(OwnPropertyNames(TBaseStructure<FTransform>::Get()), (TArray<FString>{ TEXT("Rotation"), TEXT("Translation"), TEXT("Scale3D") }));
}

TEST(Declarations, StructOperationsConstructCopyAndDestroy)
{
	UScriptStruct* Slot = FTestSlot::StaticStruct();
	// Size and alignment come from the reflected struct, as they would for code that does not know
	// the C++ type. The memory is raw until InitializeStruct has run, so Value must not be read
	// before that.
	void* Memory = FMemory::Malloc(Slot->GetPropertiesSize(), Slot->GetMinAlignment());
	Slot->InitializeStruct(Memory);
	FTestSlot* Value = static_cast<FTestSlot*>(Memory);
	EXPECT_TRUE(Value->Id.IsNone());
	EXPECT_EQ(Value->ItemActor, nullptr);
	FTestSlot Source;
	Source.Id = TEXT("hand_r");
	// Copies through the reflected operations into an already constructed struct, which is why
	// initialisation has to come first.
	Slot->CopyScriptStruct(Memory, &Source);
	EXPECT_EQ(Value->Id, FName(TEXT("hand_r")));
	EXPECT_TRUE(Slot->CompareScriptStruct(Memory, &Source));
	// Destroying ends the lifetime of the members but does not release the block, so Free follows
	// and the order cannot be swapped.
	Slot->DestroyStruct(Memory);
	FMemory::Free(Memory);
}

TEST(Declarations, EnumsKnowTheirNamesValuesAndDisplayNames)
{
	UEnum* Parts = StaticEnum<ECubeParts>();
	EXPECT_EQ(Parts->GetCppForm(), UEnum::ECppForm::EnumClass);
	// There are 4 entries although right has the value 5, so a value cannot be used as a position
	// in the list.
	EXPECT_EQ(Parts->NumEnums(), 4);
	EXPECT_EQ(Parts->GetNameByValue(0), FName(TEXT("ECubeParts::top")));
	EXPECT_EQ(Parts->GetNameStringByValue(5), TEXT("right"));
	// Names are accepted with or without the enum's prefix, and both forms give 2.
	EXPECT_EQ(Parts->GetValueByNameString(TEXT("ECubeParts::left")), 2);
	EXPECT_EQ(Parts->GetValueByNameString(TEXT("left")), 2);
	// An unknown name gives INDEX_NONE, which is -1, so callers have to check for it before
	// casting the result to the enum.
	EXPECT_EQ(Parts->GetValueByNameString(TEXT("middle")), INDEX_NONE);
	// A display name from metadata is used when there is one. Otherwise the enumerator's own name
	// is shown, as for bottom.
	EXPECT_EQ(Parts->GetDisplayNameTextByValue(0).ToString(), TEXT("Top face"));
	EXPECT_EQ(Parts->GetDisplayNameTextByValue(1).ToString(), TEXT("bottom"));
	// The maximum lies one above the largest value, 5 for right, so it is not itself one of the
	// usable values tested here.
	EXPECT_EQ(Parts->GetMaxEnumValue(), 6);
	EXPECT_EQ(UEnum::GetValueAsString(ECubeParts::right), TEXT("ECubeParts::right"));

	// An unscoped enum reports its enumerators without a prefix, yet a lookup still accepts the
	// prefixed form.
	UEnum* Material = StaticEnum<EBlockoutMaterialType>();
	EXPECT_EQ(Material->GetCppForm(), UEnum::ECppForm::Regular);
	EXPECT_EQ(Material->GetNameStringByValue(1), TEXT("BlockoutMaterialType_CustomMaterial"));
	EXPECT_EQ(Material->GetValueByNameString(TEXT("BlockoutMaterialType_CustomMaterial")), 1);
	EXPECT_EQ(Material->GetValueByNameString(TEXT("EBlockoutMaterialType::BlockoutMaterialType_Grid")), 0);
	// Enum objects keep the E in their name, unlike classes and structs, which lose their prefix.
	EXPECT_EQ(Material->GetPathName(), TEXT("/Script/CoreUObjectTests.EBlockoutMaterialType"));
}

TEST(Declarations, DelegateSignaturesLiveInThePackage)
{
	// A delegate type is described by a function object in the package. Its name drops the F and
	// gains the __DelegateSignature suffix, so FOnTestFiveParams is found as
	// OnTestFiveParams__DelegateSignature.
	UFunction* Five = FOnTestFiveParams::GetSignatureFunction();
	EXPECT_EQ(Five->GetPathName(), TEXT("/Script/CoreUObjectTests.OnTestFiveParams__DelegateSignature"));
	EXPECT_TRUE(Five->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate | FUNC_Public));
	EXPECT_EQ(Five->NumParms, 5);
	// The multicast flag is what tells the two kinds of delegate signature apart.
	EXPECT_FALSE(FOnTestSingle::GetSignatureFunction()->HasAnyFunctionFlags(FUNC_MulticastDelegate));
	EXPECT_EQ(FindObject<UFunction>(nullptr, TEXT("/Script/CoreUObjectTests.OnTestSplit__DelegateSignature")),
		FOnTestSplit::GetSignatureFunction());
	FMulticastDelegateProperty* Split = CastField<FMulticastDelegateProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("FOnTestSplit")));
	ASSERT_NE(Split, nullptr);
	// The property must point to the very function object that the delegate type returns, not to
	// an equal copy.
	EXPECT_EQ(Split->SignatureFunction, FOnTestSplit::GetSignatureFunction());
}

TEST(Declarations, ClassFlagsAndConfigNames)
{
	EXPECT_TRUE(UTestObject::StaticClass()->HasAnyClassFlags(CLASS_Config));
	EXPECT_EQ(UTestObject::StaticClass()->ClassConfigName, FName(TEXT("Game")));
	EXPECT_EQ(UTestObject::StaticClass()->GetMetaData(TEXT("ShortTooltip")), TEXT("A test object"));
	// Inherited by subclasses; Abstract applies to the declaring class only.
	EXPECT_TRUE(UTestAbstract::StaticClass()->HasAnyClassFlags(CLASS_Abstract | CLASS_Config));
	EXPECT_EQ(UTestNetObject::StaticClass()->ClassConfigName, FName(TEXT("Game")));
	EXPECT_FALSE(UTestNetObject::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	// A class can have a config name without being flagged as a config class, so having a name
	// does not mean that its values are loaded or saved.
	EXPECT_EQ(UTestOwner::StaticClass()->ClassConfigName, FName(TEXT("Engine")));
	EXPECT_FALSE(UTestOwner::StaticClass()->HasAnyClassFlags(CLASS_Config));
	EXPECT_TRUE(UTestComponent::StaticClass()->HasAllClassFlags(CLASS_DefaultToInstanced | CLASS_EditInlineNew));
}

TEST(Declarations, RegistrationQueueKeepsHeaderAndDeclarationOrder)
{
	using UE::CoreUObject::Gen::EDeferredKind;
	// Taken once, so the indices found below all refer to the same list.
	const TArray<UE::CoreUObject::Gen::FCompiledInRecord> Records = UE::CoreUObject::Gen::GetCompiledInRecords();
	// Gives the position of a record in the queue, or INDEX_NONE. Kind and package are compared
	// along with the name, so a record of another kind or from another package cannot be taken by
	// mistake.
	auto IndexOf = [&](EDeferredKind Kind, const TCHAR* Name) {
		for (int32 I = 0; I < Records.Num(); ++I)
		{
			if (Records[I].Kind == Kind && Records[I].Name == Name && Records[I].Package == TEXT("/Script/CoreUObjectTests"))
			{
				return I;
			}
		}
		// The cast gives both return statements the type int32, as a lambda with a deduced return
		// type requires.
		return static_cast<int32>(INDEX_NONE);
	};
	const int32 Actor = IndexOf(EDeferredKind::Class, TEXT("ATestTextActor"));
	const int32 Component = IndexOf(EDeferredKind::Class, TEXT("UTestTextComponent"));
	// Greater than 0, not merely found, because the record before this one is read below.
	// Component is then above Actor, so its predecessor exists too.
	ASSERT_GT(Actor, 0);
	ASSERT_GT(Component, Actor);
	// Each class is preceded by the name constant of its function that is called by name.
	EXPECT_EQ(Records[Actor - 1].Kind, EDeferredKind::NameConstant);
	EXPECT_EQ(Records[Actor - 1].Name, TEXT("initialize"));
	EXPECT_EQ(Records[Component - 1].Kind, EDeferredKind::NameConstant);
	EXPECT_EQ(Records[Component - 1].Name, TEXT("AddFloatingText_CLIENT"));
	// Headers in path order: TestObjects.h before TestTextActor.h.
	EXPECT_LT(IndexOf(EDeferredKind::Class, TEXT("UTestObject")), Actor);
	EXPECT_LT(IndexOf(EDeferredKind::Enum, TEXT("ECubeParts")), IndexOf(EDeferredKind::Struct, TEXT("FTestDoor")));
}

TEST(Declarations, ScriptPackageIsMadeOnFirstRequest)
{
	// Looking a package up must not create it. This holds only if nothing else in the process has
	// made the package, so the name has to stay reserved for this test.
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/NotAModule")), nullptr);
	UPackage* Package = CreatePackage(TEXT("/Script/NotAModule"));
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->IsScriptPackage());
	// Asking again returns the existing package, so CreatePackage can be called without a lookup
	// first.
	EXPECT_EQ(CreatePackage(TEXT("/Script/NotAModule")), Package);
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/NotAModule")), Package);
	// A native class has its script package as its outer, which is where the first part of its
	// path name comes from.
	EXPECT_EQ(UTestObject::StaticClass()->GetOuter(), FindPackage(nullptr, TEXT("/Script/CoreUObjectTests")));
}

TEST(Declarations, CheckedMemberNames)
{
	// The macros tie the text to a real member, so renaming Count without changing this line fails
	// to compile instead of failing a lookup at run time.
	EXPECT_EQ(GET_MEMBER_NAME_CHECKED(UTestObject, Count), FName(TEXT("Count")));
	EXPECT_EQ(GET_MEMBER_NAME_CHECKED(UTestObject, bBits), FName(TEXT("bBits")));
	EXPECT_EQ(GET_FUNCTION_NAME_CHECKED(UTestObject, AddCount), FName(TEXT("AddCount")));
	// The checked name must also be the one reflection registered, so it can be passed straight to
	// a lookup.
	EXPECT_NE(UTestObject::StaticClass()->FindPropertyByName(GET_MEMBER_NAME_CHECKED(UTestObject, Speed)), nullptr);
}
