/*
 * Checks keys from three sides: FKey as a plain value, the EKeys constants, and the text form that
 * reflection reads and writes. The value tests build keys from names and compare names, hashes and
 * validity. The text tests go through two properties: one describes a bare FKey, the other a whole
 * FTestKeyBinding, so the same key text is tried alone and nested in a struct. One constant is
 * copied before main runs, to test that EKeys is usable that early.
 */
#include "InputCoreTestPrinters.h"
#include "InputCoreTestTypes.h"
#include "InputCoreTypes.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Copied by this file's own static initialisation, as a default object built before main would.
const FKey GKeyCopiedDuringStaticInit = EKeys::Seven;

// Callers pass this property the address of an FKey itself, not of an FTestKeyBinding around it,
// so a standalone key can be imported and exported.
FProperty* KeyProperty()
{
	return FTestKeyBinding::StaticStruct()->FindPropertyByName(TEXT("Key"));
}

// Built on the first call and kept for the rest of the process, so the struct is looked up only
// once a test asks for it and not during static initialisation.
FStructProperty* BindingProperty()
{
	// A struct property describing a whole FTestKeyBinding value, as a class member would.
	static FStructProperty* Property = new FStructProperty(TEXT("Binding"), 0, CPF_None, FTestKeyBinding::StaticStruct());
	return Property;
}
}

TEST(Key, DefaultKeyHasNoNameAndIsInvalid)
{
	const FKey Key;
	EXPECT_TRUE(Key.GetFName().IsNone());
	EXPECT_FALSE(Key.IsValid());
	EXPECT_EQ(Key.ToString(), TEXT("None"));
	// NAME_None and a default FName are the same name, so a key built from either is the same
	// invalid key.
	EXPECT_EQ(Key, FKey(NAME_None));
}

TEST(Key, ValidOnlyForKeysTheEngineKnows)
{
	EXPECT_TRUE(FKey(TEXT("One")).IsValid());
	// Names compare without regard to case, as every FName does.
	EXPECT_TRUE(FKey("leftshift").IsValid());
	// Equality uses the FName too, so the lower-case spelling is the same key and not merely
	// another valid one.
	EXPECT_EQ(FKey("leftshift"), EKeys::LeftShift);
	// A name from another device is kept but is not a valid key here.
	const FKey Unknown(TEXT("Gamepad_FaceButton_Bottom"));
	EXPECT_FALSE(Unknown.IsValid());
	EXPECT_EQ(Unknown.ToString(), TEXT("Gamepad_FaceButton_Bottom"));
}

TEST(Key, EqualityAndHashFollowTheName)
{
	EXPECT_EQ(FKey(TEXT("Two")), EKeys::Two);
	EXPECT_NE(EKeys::Two, EKeys::Three);
	// Equal keys must hash alike, or a TSet or TMap would miss a key that was built from text.
	EXPECT_EQ(GetTypeHash(FKey(TEXT("Two"))), GetTypeHash(EKeys::Two));
	TSet<FKey> Keys;
	Keys.Add(EKeys::A);
	Keys.Add(FKey(TEXT("A")));
	Keys.Add(EKeys::B);
	// Three adds leave two entries, because A made from text is a duplicate of EKeys::A.
	EXPECT_EQ(Keys.Num(), 2);
}

TEST(Keys, ConstantsCarryTheirNames)
{
	struct FCase
	{
		// A reference is enough here: the constants have static storage and outlive the table.
		const FKey& Key;
		const TCHAR* Name;
	};
	const FCase Cases[] = {
		{ EKeys::Zero, TEXT("Zero") }, { EKeys::One, TEXT("One") }, { EKeys::Two, TEXT("Two") }, { EKeys::Three, TEXT("Three") },
		{ EKeys::Four, TEXT("Four") }, { EKeys::Five, TEXT("Five") }, { EKeys::Six, TEXT("Six") }, { EKeys::Seven, TEXT("Seven") },
		{ EKeys::Eight, TEXT("Eight") }, { EKeys::Nine, TEXT("Nine") }, { EKeys::A, TEXT("A") }, { EKeys::Z, TEXT("Z") },
		{ EKeys::F1, TEXT("F1") }, { EKeys::F12, TEXT("F12") }, { EKeys::LeftShift, TEXT("LeftShift") },
		{ EKeys::RightShift, TEXT("RightShift") }, { EKeys::LeftControl, TEXT("LeftControl") },
		{ EKeys::RightControl, TEXT("RightControl") }, { EKeys::LeftAlt, TEXT("LeftAlt") }, { EKeys::RightAlt, TEXT("RightAlt") },
		{ EKeys::LeftCommand, TEXT("LeftCommand") }, { EKeys::RightCommand, TEXT("RightCommand") },
		{ EKeys::SpaceBar, TEXT("SpaceBar") }, { EKeys::Enter, TEXT("Enter") }, { EKeys::Escape, TEXT("Escape") },
		{ EKeys::Tab, TEXT("Tab") },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Key.ToString(), Case.Name);
		EXPECT_TRUE(Case.Key.IsValid()) << ToUtf8(Case.Name);
	}
}

TEST(Keys, AllKeysAreDistinctAndValid)
{
	TArray<FKey> All;
	EKeys::GetAllKeys(All);
	// Ten digits, 26 letters, twelve function keys, eight modifiers, four others.
	EXPECT_EQ(All.Num(), 10 + 26 + 12 + 8 + 4);
	TSet<FKey> Distinct;
	for (const FKey& Key : All)
	{
		EXPECT_TRUE(Key.IsValid()) << ToUtf8(Key.ToString());
		Distinct.Add(Key);
	}
	// The set drops duplicates, so equal counts mean that no key is listed twice: 60 keys in, 60
	// left.
	EXPECT_EQ(Distinct.Num(), All.Num());
	// Index 0 and index 9 pin the digits to the front of the list in declaration order.
	EXPECT_EQ(All[0], EKeys::Zero);
	EXPECT_EQ(All[9], EKeys::Nine);
}

TEST(Keys, UsableFromOtherStaticInitializers)
{
	EXPECT_EQ(GKeyCopiedDuringStaticInit, EKeys::Seven);
	// The text is checked as well, since two keys that both lacked a name would still compare
	// equal above.
	EXPECT_EQ(GKeyCopiedDuringStaticInit.ToString(), TEXT("Seven"));
}

TEST(KeyReflection, RegisteredAsKeyInInputCore)
{
	UScriptStruct* Struct = FKey::StaticStruct();
	// The reflected name drops the F prefix, while GetCPPType below gives the C++ spelling with
	// it.
	EXPECT_EQ(Struct->GetName(), TEXT("Key"));
	EXPECT_EQ(Struct->GetPathName(), TEXT("/Script/InputCore.Key"));
	EXPECT_EQ(StaticStruct<FKey>(), Struct);
	// Stops the test on a wrong count, because the next line indexes the first property.
	ASSERT_EQ(Struct->GetOwnProperties().Num(), 1);
	FProperty* Name = Struct->GetOwnProperties()[0];
	EXPECT_EQ(Name->GetName(), TEXT("KeyName"));
	EXPECT_EQ(Name->GetCPPType(), TEXT("FName"));
	EXPECT_EQ(KeyProperty()->GetCPPType(), TEXT("FKey"));
}

TEST(KeyText, ImportsEveryForm)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{ TEXT("One"), TEXT("One") },
		{ TEXT("  Two  "), TEXT("Two") },
		{ TEXT("\"Three\""), TEXT("Three") },
		{ TEXT("(KeyName=Four)"), TEXT("Four") },
		{ TEXT("( KeyName = \"Five\" )"), TEXT("Five") },
		{ TEXT("LeftShift"), TEXT("LeftShift") },
		{ TEXT("F12"), TEXT("F12") },
		{ TEXT("Gamepad_LeftX"), TEXT("Gamepad_LeftX") },
		{ TEXT("None"), TEXT("None") },
		{ TEXT(""), TEXT("None") },
		{ TEXT("\"\""), TEXT("None") },
	};
	for (const FCase& Case : Cases)
	{
		// Starts from a key that no case expects, so an import that reports success without
		// writing is caught, also for the texts that must reset the key to None.
		FKey Key = EKeys::Nine;
		FString Error;
		EXPECT_TRUE(KeyProperty()->ImportValueFromText(Case.Text, &Key, nullptr, Error)) << ToUtf8(Case.Text) << ": " << ToUtf8(Error);
		EXPECT_EQ(Key.ToString(), Case.Expected) << ToUtf8(Case.Text);
	}
}

// The cases cover trailing text, a stray bracket, an open quote, an unknown field and an unclosed
// struct. The last one holds a good KeyName=One before the bad part, so it shows that a failed
// import leaves nothing half written.
TEST(KeyText, MalformedTextIsAnErrorAndKeepsTheKey)
{
	const TCHAR* Cases[] = {
		TEXT("One Two"),
		TEXT("One)"),
		TEXT("#"),
		TEXT("\"One"),
		TEXT("(Name=One)"),
		TEXT("(KeyName=One"),
		TEXT("(KeyName=One,KeyName)"),
	};
	for (const TCHAR* Text : Cases)
	{
		FKey Key = EKeys::Nine;
		FString Error;
		EXPECT_FALSE(KeyProperty()->ImportValueFromText(Text, &Key, nullptr, Error)) << ToUtf8(Text);
		EXPECT_FALSE(Error.IsEmpty()) << ToUtf8(Text);
		EXPECT_EQ(Key, EKeys::Nine) << ToUtf8(Text);
	}
}

TEST(KeyText, ExportsTheBareName)
{
	EXPECT_EQ(KeyProperty()->ExportValueToText(&EKeys::One), TEXT("One"));
	const FKey None;
	EXPECT_EQ(KeyProperty()->ExportValueToText(&None), TEXT("None"));
	// A name that is not a plain word is quoted, so that it reads back.
	const FKey Odd(TEXT("Odd Key,\"x\""));
	const FString Text = KeyProperty()->ExportValueToText(&Odd);
	// The comma and the quotes force quoting, and each inner quote gets a backslash: Odd Key,"x"
	// becomes "Odd Key,\"x\"".
	EXPECT_EQ(Text, TEXT("\"Odd Key,\\\"x\\\"\""));
	FKey Back;
	FString Error;
	ASSERT_TRUE(KeyProperty()->ImportValueFromText(Text, &Back, nullptr, Error)) << ToUtf8(Error);
	EXPECT_EQ(Back, Odd);
}

TEST(KeyText, EveryKnownKeyRoundTrips)
{
	TArray<FKey> All;
	EKeys::GetAllKeys(All);
	for (const FKey& Key : All)
	{
		const FString Text = KeyProperty()->ExportValueToText(&Key);
		// Known keys export without quotes, so the text equals the plain name.
		EXPECT_EQ(Text, Key.ToString());
		FKey Back;
		FString Error;
		ASSERT_TRUE(KeyProperty()->ImportValueFromText(Text, &Back, nullptr, Error)) << ToUtf8(Error);
		EXPECT_EQ(Back, Key);
	}
}

TEST(KeyText, InsideAStruct)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Key;
		bool bShift;
	};
	const FCase Cases[] = {
		{ TEXT("(Key=One,bShift=True)"), TEXT("One"), true },
		{ TEXT("(Key=(KeyName=Two),bShift=False)"), TEXT("Two"), false },
		{ TEXT("(Key=\"Three\")"), TEXT("Three"), false },
		{ TEXT("(Key=,bShift=True)"), TEXT("None"), true },
		{ TEXT("(bShift=True,Key=None)"), TEXT("None"), true },
		{ TEXT("(Key=Four)"), TEXT("Four"), false },
	};
	for (const FCase& Case : Cases)
	{
		// A fresh binding for each case, so a field the text leaves out shows its default:
		// "(Key=Four)" must give bShift false.
		FTestKeyBinding Binding;
		FString Error;
		EXPECT_TRUE(BindingProperty()->ImportValueFromText(Case.Text, &Binding, nullptr, Error)) << ToUtf8(Case.Text) << ": " << ToUtf8(Error);
		EXPECT_EQ(Binding.Key.ToString(), Case.Key) << ToUtf8(Case.Text);
		EXPECT_EQ(Binding.bShift, Case.bShift) << ToUtf8(Case.Text);
	}

	FTestKeyBinding Binding;
	FString Error;
	// An error in the nested key fails the import of the whole struct, even when another field in
	// the text is well formed.
	EXPECT_FALSE(BindingProperty()->ImportValueFromText(TEXT("(Key=One Two)"), &Binding, nullptr, Error));
	EXPECT_FALSE(BindingProperty()->ImportValueFromText(TEXT("(Key=#,bShift=True)"), &Binding, nullptr, Error));

	Binding.Key = EKeys::LeftControl;
	Binding.bShift = true;
	const FString Text = BindingProperty()->ExportValueToText(&Binding);
	EXPECT_EQ(Text, TEXT("(Key=LeftControl,bShift=True)"));
	FTestKeyBinding Back;
	ASSERT_TRUE(BindingProperty()->ImportValueFromText(Text, &Back, nullptr, Error)) << ToUtf8(Error);
	EXPECT_EQ(Back.Key, EKeys::LeftControl);
	EXPECT_TRUE(Back.bShift);
}
