// The reflected declarations of the debugger types, checked against their tables.

#include "Blueprint/UserWidget.h"
#include "Components/VerticalBox.h"
#include "QRXDebuggerController.h"
#include "QRXDebuggerSettings.h"
#include "QRXPROTestPrinters.h"
#include "QRXUWDebugWidget.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
// One expected reflected member: its name and its C++ type as reflection spells it.
struct FFieldCase
{
	const TCHAR* Name;
	const TCHAR* CppType;
};

// Checks the members a type declares itself, without inherited ones, in declaration order. Each
// must carry all flags in Set and none in Unset. The fatal check inside leaves only this helper,
// so the calling test continues with its remaining expectations.
void ExpectOwnFields(const UStruct* Struct, std::initializer_list<FFieldCase> Expected, EPropertyFlags Set, EPropertyFlags Unset)
{
	const TArray<FProperty*>& Own = Struct->GetOwnProperties();
	// Comes before the loop because Own is indexed once per expected entry; with fewer properties
	// than entries the loop would run past its end.
	ASSERT_EQ(Own.Num(), static_cast<int32>(Expected.size())) << ToUtf8(Struct->GetName());
	int32 Index = 0;
	for (const FFieldCase& Case : Expected)
	{
		const FProperty* Property = Own[Index++];
		EXPECT_EQ(Property->GetName(), FString(Case.Name));
		EXPECT_EQ(Property->GetCPPType(), FString(Case.CppType)) << ToUtf8(Case.Name);
		EXPECT_TRUE(Property->HasAllPropertyFlags(Set)) << ToUtf8(Case.Name);
		EXPECT_FALSE(Property->HasAnyPropertyFlags(Unset)) << ToUtf8(Case.Name);
	}
}

// Blueprint access and the other specifier words none of these members carries.
const EPropertyFlags NoBlueprintAccess = CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_BlueprintAssignable;

// Builds a binding for a key alone; the four modifiers keep their false defaults.
FQRXDebuggerSettingsKey Binding(const FKey& Key)
{
	FQRXDebuggerSettingsKey Result;
	Result.InputKey = Key;
	return Result;
}
}

TEST(DebuggerSettingsDeclaration, ConfigClassOfTheGameConfig)
{
	UClass* Class = UQRXDebuggerSettings::StaticClass();
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/QRXPRO.QRXDebuggerSettings"));
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_DefaultConfig));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Transient | CLASS_Abstract | CLASS_HideDropDown));
	// Comes from config = Game in the class declaration, so these bindings share the game's ini
	// file instead of having one of their own.
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("Game")));
	EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());
	// The list follows the header's order. Every member needs both Edit and Config: the first
	// makes it editable in the project settings, the second lets it be loaded and saved.
	ExpectOwnFields(Class,
		{ { TEXT("ActivationKey"), TEXT("FQRXDebuggerSettingsKey") }, { TEXT("CategoryAnimState"), TEXT("FQRXDebuggerSettingsKey") },
			{ TEXT("CategoryAimOffset"), TEXT("FQRXDebuggerSettingsKey") }, { TEXT("CategoryRotation"), TEXT("FQRXDebuggerSettingsKey") },
			{ TEXT("CategoryRuntime"), TEXT("FQRXDebuggerSettingsKey") }, { TEXT("CategoryMovement"), TEXT("FQRXDebuggerSettingsKey") },
			{ TEXT("CategoryState"), TEXT("FQRXDebuggerSettingsKey") }, { TEXT("CategoryLeans"), TEXT("FQRXDebuggerSettingsKey") },
			{ TEXT("CategorySetup"), TEXT("FQRXDebuggerSettingsKey") }, { TEXT("CategoryCustom"), TEXT("FQRXDebuggerSettingsKey") } },
		CPF_Edit | CPF_Config | CPF_NativeAccessSpecifierPublic, NoBlueprintAccess | CPF_EditConst | CPF_DisableEditOnInstance | CPF_Transient);
}

TEST(DebuggerSettingsDeclaration, KeyBindingStruct)
{
	UScriptStruct* Struct = FQRXDebuggerSettingsKey::StaticStruct();
	EXPECT_EQ(Struct->GetPathName(), TEXT("/Script/QRXPRO.QRXDebuggerSettingsKey"));
	// Config is expected to be absent here: the settings class marks each whole binding as a
	// config value, and these members are stored as parts of it.
	ExpectOwnFields(Struct,
		{ { TEXT("InputKey"), TEXT("FKey") }, { TEXT("bControl"), TEXT("bool") }, { TEXT("bAlt"), TEXT("bool") },
			{ TEXT("bShift"), TEXT("bool") }, { TEXT("bCommand"), TEXT("bool") } },
		CPF_Edit, NoBlueprintAccess | CPF_Config | CPF_EditConst);
	// Plain one-byte booleans, not bit fields.
	for (int32 Index = 1; Index < Struct->GetOwnProperties().Num(); ++Index)
	{
		const FBoolProperty* Bool = CastField<FBoolProperty>(Struct->GetOwnProperties()[Index]);
		// CastField gives null for any other property kind, so the test must stop before the
		// pointer is used.
		ASSERT_NE(Bool, nullptr);
		EXPECT_TRUE(Bool->IsNativeBool());
		EXPECT_EQ(Bool->GetElementSize(), 1);
	}
	// Ties the first member to FKey's own reflection data, where the list above compared only the
	// type's name.
	EXPECT_EQ(CastField<FStructProperty>(Struct->GetOwnProperties()[0])->Struct, FKey::StaticStruct());

	// An untouched binding has no valid key and needs no modifier. ActivationKey relies on this,
	// as the settings constructor assigns it nothing.
	const FQRXDebuggerSettingsKey Default;
	EXPECT_FALSE(Default.InputKey.IsValid());
	EXPECT_FALSE(Default.bControl || Default.bAlt || Default.bShift || Default.bCommand);
}

TEST(DebuggerSettingsDeclaration, CategoriesEnumeration)
{
	UEnum* Enum = StaticEnum<EQRXDebuggerCategories>();
	EXPECT_EQ(Enum->GetPathName(), TEXT("/Script/QRXPRO.EQRXDebuggerCategories"));
	// For an enum class the full reflected names include the enum's scope, as the last check of
	// this test shows.
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
	EXPECT_EQ(sizeof(EQRXDebuggerCategories), 1u);
	// Number is the fixed reference. Both the reflected value and the compiled enumerator are
	// compared with it, so neither can drift without being noticed.
	struct FCase
	{
		const TCHAR* Name;
		EQRXDebuggerCategories Value;
		int64 Number;
	};
	const FCase Cases[] = {
		{ TEXT("Custom"), EQRXDebuggerCategories::Custom, 0 }, { TEXT("AnimState"), EQRXDebuggerCategories::AnimState, 1 },
		{ TEXT("AimOffset"), EQRXDebuggerCategories::AimOffset, 2 }, { TEXT("Rotation"), EQRXDebuggerCategories::Rotation, 3 },
		{ TEXT("Runtime"), EQRXDebuggerCategories::Runtime, 4 }, { TEXT("Movement"), EQRXDebuggerCategories::Movement, 5 },
		{ TEXT("State"), EQRXDebuggerCategories::State, 6 }, { TEXT("Leans"), EQRXDebuggerCategories::Leans, 7 },
		{ TEXT("Setup"), EQRXDebuggerCategories::Setup, 8 },
	};
	// Equal counts keep the loop inside the table and show that reflection adds no end marker to
	// the nine categories.
	ASSERT_EQ(Enum->NumEnums(), static_cast<int32>(std::size(Cases)));
	for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
	{
		// This call returns the short name, such as "Custom", while GetNameByIndex returns
		// "EQRXDebuggerCategories::Custom".
		EXPECT_EQ(Enum->GetNameStringByIndex(Index), Cases[Index].Name);
		EXPECT_EQ(Enum->GetValueByIndex(Index), Cases[Index].Number);
		EXPECT_EQ(static_cast<int64>(Cases[Index].Value), Cases[Index].Number);
	}
	EXPECT_EQ(Enum->GetNameByIndex(0), FName(TEXT("EQRXDebuggerCategories::Custom")));
}

TEST(DebuggerSettingsDefaults, ConstructorDefaults)
{
	// Without a config section the default object holds exactly these.
	const UQRXDebuggerSettings* Settings = GetDefault<UQRXDebuggerSettings>();
	struct FCase
	{
		// Refers to the member inside the default object, so the checks read the live settings and
		// not a copy.
		const FQRXDebuggerSettingsKey& Binding;
		FKey Key;
	};
	// Keys follow the enumeration's numbers from AnimState (1, key One) to Setup (8, key Eight).
	// Custom is the exception: its number is 0 but its key is Nine. ActivationKey is compared with
	// an empty key.
	const FCase Cases[] = {
		{ Settings->ActivationKey, FKey() },
		{ Settings->CategoryAnimState, EKeys::One },
		{ Settings->CategoryAimOffset, EKeys::Two },
		{ Settings->CategoryRotation, EKeys::Three },
		{ Settings->CategoryRuntime, EKeys::Four },
		{ Settings->CategoryMovement, EKeys::Five },
		{ Settings->CategoryState, EKeys::Six },
		{ Settings->CategoryLeans, EKeys::Seven },
		{ Settings->CategorySetup, EKeys::Eight },
		{ Settings->CategoryCustom, EKeys::Nine },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Binding.InputKey, Case.Key);
		EXPECT_FALSE(Case.Binding.bControl);
		EXPECT_FALSE(Case.Binding.bAlt);
		EXPECT_FALSE(Case.Binding.bShift);
		EXPECT_FALSE(Case.Binding.bCommand);
	}
	EXPECT_FALSE(Settings->ActivationKey.InputKey.IsValid());
	// A key's text is its name, not its digit, so this binding reads "Nine" and not "9".
	EXPECT_EQ(Settings->CategoryCustom.InputKey.ToString(), TEXT("Nine"));
	EXPECT_EQ(Binding(EKeys::Nine).InputKey, Settings->CategoryCustom.InputKey);
}

TEST(DebuggerControllerDeclaration, TransientHiddenWithTwoReferences)
{
	UClass* Class = UQRXDebuggerController::StaticClass();
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/QRXPRO.QRXDebuggerController"));
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Transient | CLASS_HideDropDown));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Config | CLASS_DefaultConfig | CLASS_Abstract));
	EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());
	// Both members are bare UPROPERTY() pointers: reflected, which lets the garbage collector see
	// the references, but not editable, not open to Blueprint and not stored in config.
	ExpectOwnFields(Class, { { TEXT("DebugWidget"), TEXT("UQRXUWDebugWidget*") }, { TEXT("CachedPlayerController"), TEXT("APlayerController*") } },
		CPF_NativeAccessSpecifierPublic, CPF_Edit | NoBlueprintAccess | CPF_Config);
	// A widget reference is instanced because of the widget classes' flags; the controller is not.
	EXPECT_TRUE(Class->FindPropertyByName(TEXT("DebugWidget"))->HasAllPropertyFlags(CPF_InstancedReference | CPF_ExportObject));
	EXPECT_FALSE(Class->FindPropertyByName(TEXT("CachedPlayerController"))->HasAnyPropertyFlags(CPF_InstancedReference));
}

TEST(DebugWidgetDeclaration, KeepsTheUserWidgetFlags)
{
	UClass* Class = UQRXUWDebugWidget::StaticClass();
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/QRXPRO.QRXUWDebugWidget"));
	EXPECT_EQ(Class->GetSuperClass(), UUserWidget::StaticClass());
	// The class declares no specifiers of its own, so these two flags can only come from the user
	// widget base.
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_EditInlineNew | CLASS_DefaultToInstanced));
	// The widget base is abstract; content derives from this class, which is not.
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Transient | CLASS_Config));
	// Only the class's own members count here; what it inherits from UUserWidget does not appear
	// in these lists.
	EXPECT_TRUE(Class->GetOwnProperties().IsEmpty());
	EXPECT_TRUE(Class->GetOwnFunctions().IsEmpty());
	// Creating an instance backs up the flag check above: the class can be used directly, without
	// a derived one.
	EXPECT_NE(NewObject<UQRXUWDebugWidget>(), nullptr);
}

TEST(DebugWidgetStructs, ReflectedFieldsAndNativeLayout)
{
	EXPECT_EQ(FQRXDebugProp::StaticStruct()->GetPathName(), TEXT("/Script/QRXPRO.QRXDebugProp"));
	// Name and Value have no UPROPERTY, so reflection sees an empty struct although native code
	// has two members.
	EXPECT_TRUE(FQRXDebugProp::StaticStruct()->GetOwnProperties().IsEmpty());
	EXPECT_EQ(FQRXPropContainer::StaticStruct()->GetPathName(), TEXT("/Script/QRXPRO.QRXPropContainer"));
	// Name is missing from this list for the same reason; only the widget pointer is reflected,
	// and it is marked as instanced because it points to a widget.
	ExpectOwnFields(FQRXPropContainer::StaticStruct(), { { TEXT("Container"), TEXT("UVerticalBox*") } },
		CPF_NativeAccessSpecifierPublic | CPF_InstancedReference, CPF_Edit | NoBlueprintAccess);

	// A string first, then the 8-byte member or the container.
	EXPECT_EQ(offsetof(FQRXDebugProp, Name), 0u);
	EXPECT_EQ(sizeof(FQRXDebugProp::Value), 8u);
	// Only the order is fixed, not an exact offset, because that depends on the size of FString.
	EXPECT_GT(offsetof(FQRXDebugProp, Value), offsetof(FQRXDebugProp, Name));
	EXPECT_EQ(offsetof(FQRXPropContainer, Name), 0u);
	EXPECT_GT(offsetof(FQRXPropContainer, Container), offsetof(FQRXPropContainer, Name));

	const FQRXDebugProp Prop;
	EXPECT_TRUE(Prop.Name.IsEmpty());
	EXPECT_EQ(Prop.Value, 0);
	FQRXDebugProp Filled;
	Filled.Name = TEXT("Speed");
	// 2 to the power of 40 is 1099511627776, which needs more than 32 bits. Its low 32 bits are
	// all zero, so a value cut to 32 bits would come back as 0.
	Filled.Value = 1ll << 40;
	const FQRXDebugProp PropCopy = Filled;
	EXPECT_EQ(PropCopy.Name, TEXT("Speed"));
	EXPECT_EQ(PropCopy.Value, 1ll << 40);

	const FQRXPropContainer Container;
	EXPECT_TRUE(Container.Name.IsEmpty());
	EXPECT_EQ(Container.Container, nullptr);
	FQRXPropContainer Held;
	Held.Name = TEXT("Movement");
	Held.Container = NewObject<UVerticalBox>();
	const FQRXPropContainer HeldCopy = Held;
	EXPECT_EQ(HeldCopy.Name, TEXT("Movement"));
	// Copying the struct copies the pointer, not the widget: both containers refer to the same
	// vertical box.
	EXPECT_EQ(HeldCopy.Container, Held.Container);
}

// Looks at registration itself, through the records that each compiled type leaves behind, and
// then checks that the finished classes sit in the same package.
TEST(FrameworkRegistration, QueuesTheDebuggerTypesInItsPackage)
{
	TArray<FString> Classes;
	TArray<FString> Structs;
	TArray<FString> Enums;
	for (const UE::CoreUObject::Gen::FCompiledInRecord& Record : UE::CoreUObject::Gen::GetCompiledInRecords())
	{
		// The records cover everything linked into the test program, so those of other packages
		// are passed over.
		if (Record.Package != TEXT("/Script/QRXPRO"))
		{
			continue;
		}
		switch (Record.Kind)
		{
		// Recorded names keep their C++ prefix, as in UQRXDebuggerSettings, whereas the object
		// paths checked above drop the U or F and keep only the E of enums.
		case UE::CoreUObject::Gen::EDeferredKind::Class: Classes.Add(Record.Name); break;
		case UE::CoreUObject::Gen::EDeferredKind::Struct: Structs.Add(Record.Name); break;
		case UE::CoreUObject::Gen::EDeferredKind::Enum: Enums.Add(Record.Name); break;
		default: break;
		}
	}
	// Tests for presence, not for an exact set, so further types in this package do not break the
	// test.
	for (const TCHAR* Name : { TEXT("UQRXDebuggerController"), TEXT("UQRXDebuggerSettings"), TEXT("UQRXUWDebugWidget") })
	{
		EXPECT_TRUE(Classes.Contains(FString(Name))) << ToUtf8(Name);
	}
	for (const TCHAR* Name : { TEXT("FQRXDebugProp"), TEXT("FQRXDebuggerSettingsKey"), TEXT("FQRXPropContainer") })
	{
		EXPECT_TRUE(Structs.Contains(FString(Name))) << ToUtf8(Name);
	}
	EXPECT_TRUE(Enums.Contains(FString(TEXT("EQRXDebuggerCategories"))));
	for (UClass* Class : { UQRXDebuggerController::StaticClass(), UQRXDebuggerSettings::StaticClass(), UQRXUWDebugWidget::StaticClass() })
	{
		// GetOutermost follows the chain of owners up to the package, so this checks the real
		// class objects and not just the recorded text.
		EXPECT_EQ(Class->GetOutermost()->GetName(), TEXT("/Script/QRXPRO"));
	}
}
