// The engine's text form of every property kind: export, import, and malformed input.

#include "TestObjects.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include "Containers/StringConv.h"

#include <gtest/gtest.h>

namespace
{
// Gives each test its own rooted UTestObject with default values, so what one test imports never
// reaches the next.
struct FTextFixture : testing::Test
{
	void SetUp() override
	{
		// The counter makes each name unique (Text_0, Text_1 and so on), since the object of an
		// earlier test may still exist in the same package until it is collected.
		Object = NewObject<UTestObject>(CreatePackage(TEXT("/Game/Tests/Text")), FName(*FString::Printf(TEXT("Text_%d"), Counter++)));
		// Only a raw pointer in the fixture refers to the object, and the collector does not see
		// that; the root flag keeps it alive until TearDown.
		Object->AddToRoot();
	}
	void TearDown() override { Object->RemoveFromRoot(); }

	FProperty* Property(const TCHAR* Name) const { return UTestObject::StaticClass()->FindPropertyByName(Name); }

	// Imports Text into the named property; returns the export of the result or "error: ...".
	FString RoundTrip(const TCHAR* Name, const TCHAR* Text) const
	{
		FString Error;
		// A failed import returns before any export, so the result is either the error or the new
		// value, never a mix. Tests tell them apart by the "error: " prefix.
		if (!SetPropertyValueFromText(Object, Name, Text, Error))
		{
			return TEXT("error: ") + Error;
		}
		FString Out;
		GetPropertyValueAsText(Object, Name, Out);
		return Out;
	}

	// Static because a new fixture is built for each test; an ordinary member would restart at
	// zero.
	static int32 Counter;
	UTestObject* Object = nullptr;
};

int32 FTextFixture::Counter = 0;

// Input is null where a test only exports. Expected is the whole text in the export and import
// tests, but just a fragment of the message in the malformed-input test.
struct FCase
{
	const TCHAR* Property;
	const TCHAR* Input;
	const TCHAR* Expected;
};
}

TEST_F(FTextFixture, ExportOfDefaults)
{
	// Floats carry six decimals, an unset object or class reads None, and an empty array or map
	// reads (). Struct fields appear by name, nested structs in brackets of their own.
	const FCase Cases[] = {
		{ TEXT("Count"), nullptr, TEXT("3") },
		{ TEXT("Speed"), nullptr, TEXT("40.000000") },
		{ TEXT("Label"), nullptr, TEXT("Item") },
		{ TEXT("bFlag"), nullptr, TEXT("False") },
		{ TEXT("Note"), nullptr, TEXT("") },
		{ TEXT("Title"), nullptr, TEXT("INVTEXT(\"\")") },
		{ TEXT("Part"), nullptr, TEXT("bottom") },
		{ TEXT("MaterialType"), nullptr, TEXT("BlockoutMaterialType_Grid") },
		{ TEXT("Location"), nullptr, TEXT("(X=1.000000,Y=2.000000,Z=3.000000)") },
		{ TEXT("Color"), nullptr, TEXT("(R=1.000000,G=0.300000,B=0.050000,A=1.000000)") },
		{ TEXT("Tint"), nullptr, TEXT("(B=0,G=0,R=255,A=255)") },
		{ TEXT("Id"), nullptr, TEXT("00000000000000000000000000000000") },
		{ TEXT("Door"), nullptr, TEXT("(part=left,doorSize=(X=2.000000,Y=3.000000))") },
		{ TEXT("Other"), nullptr, TEXT("None") },
		{ TEXT("OtherClass"), nullptr, TEXT("None") },
		{ TEXT("Items"), nullptr, TEXT("()") },
		{ TEXT("FeetDefinitions"), nullptr, TEXT("()") },
	};
	for (const FCase& Case : Cases)
	{
		FString Out;
		// Stops at the first property that cannot be exported, as Out would then hold nothing
		// worth comparing.
		ASSERT_TRUE(GetPropertyValueAsText(Object, Case.Property, Out)) << TCHAR_TO_UTF8(Case.Property);
		EXPECT_EQ(Out, Case.Expected) << TCHAR_TO_UTF8(Case.Property);
	}
}

TEST_F(FTextFixture, ImportOfEveryKind)
{
	// Several rows refer to this object by its path, /Game/Tests/Text.Target, so it must exist in
	// memory under exactly that name.
	UTestObject* Target = NewObject<UTestObject>(CreatePackage(TEXT("/Game/Tests/Text")), TEXT("Target"));
	Target->AddToRoot();
	// The rows run in order on one object, and fields missing from a struct's input keep their
	// value: (X=1.5,Z=-2) leaves Y at its default 2. The export need not repeat the input's form:
	// spaces go, names inside structs and maps gain quotes, a bare path gains its class,
	// ECubeParts::top becomes top, and 1e2 becomes 100.000000.
	const FCase Cases[] = {
		{ TEXT("Count"), TEXT("  -17 "), TEXT("-17") },
		{ TEXT("Speed"), TEXT("2.5"), TEXT("2.500000") },
		{ TEXT("Speed"), TEXT("1e2"), TEXT("100.000000") },
		{ TEXT("Speed"), TEXT("3.0f"), TEXT("3.000000") },
		{ TEXT("Label"), TEXT("foot_l"), TEXT("foot_l") },
		{ TEXT("Label"), TEXT("\"hand r\""), TEXT("hand r") },
		{ TEXT("Label"), TEXT("None"), TEXT("None") },
		{ TEXT("bFlag"), TEXT("True"), TEXT("True") },
		{ TEXT("bFlag"), TEXT("false"), TEXT("False") },
		{ TEXT("bBits"), TEXT("True"), TEXT("True") },
		{ TEXT("Note"), TEXT("Hello, world"), TEXT("Hello, world") },
		{ TEXT("Note"), TEXT("\"quoted \\\"text\\\"\""), TEXT("quoted \"text\"") },
		{ TEXT("Title"), TEXT("NSLOCTEXT(\"Ns\", \"Key\", \"Shown\")"), TEXT("NSLOCTEXT(\"Ns\", \"Key\", \"Shown\")") },
		{ TEXT("Title"), TEXT("INVTEXT(\"Plain\")"), TEXT("INVTEXT(\"Plain\")") },
		{ TEXT("Title"), TEXT("Just text"), TEXT("INVTEXT(\"Just text\")") },
		{ TEXT("Part"), TEXT("right"), TEXT("right") },
		{ TEXT("Part"), TEXT("ECubeParts::top"), TEXT("top") },
		{ TEXT("MaterialType"), TEXT("BlockoutMaterialType_CustomMaterial"), TEXT("BlockoutMaterialType_CustomMaterial") },
		{ TEXT("Location"), TEXT("(X=1.5,Z=-2)"), TEXT("(X=1.500000,Y=2.000000,Z=-2.000000)") },
		{ TEXT("Color"), TEXT("(R=0.25,G=0.25,B=0.25,A=1.0)"), TEXT("(R=0.250000,G=0.250000,B=0.250000,A=1.000000)") },
		{ TEXT("Tint"), TEXT("(R=1,G=2,B=3,A=4)"), TEXT("(B=3,G=2,R=1,A=4)") },
		{ TEXT("Id"), TEXT("0123456789ABCDEF0123456789ABCDEF"), TEXT("0123456789ABCDEF0123456789ABCDEF") },
		{ TEXT("Door"), TEXT("( part = top , doorSize = (X=5,Y=6) )"), TEXT("(part=top,doorSize=(X=5.000000,Y=6.000000))") },
		{ TEXT("Other"), TEXT("TestObject'/Game/Tests/Text.Target'"), TEXT("TestObject'/Game/Tests/Text.Target'") },
		{ TEXT("Other"), TEXT("/Game/Tests/Text.Target"), TEXT("TestObject'/Game/Tests/Text.Target'") },
		{ TEXT("Other"), TEXT("None"), TEXT("None") },
		{ TEXT("OtherClass"), TEXT("Class'/Script/CoreUObjectTests.TestNetObject'"), TEXT("Class'/Script/CoreUObjectTests.TestNetObject'") },
		{ TEXT("Weak"), TEXT("/Game/Tests/Text.Target"), TEXT("TestObject'/Game/Tests/Text.Target'") },
		{ TEXT("Items"), TEXT("(/Game/Tests/Text.Target,None)"), TEXT("(TestObject'/Game/Tests/Text.Target',None)") },
		{ TEXT("Slots"), TEXT("((Id=\"L\"),(Id=R,ItemActor=/Game/Tests/Text.Target))"),
			TEXT("((Id=\"L\",ItemActor=None),(Id=\"R\",ItemActor=TestObject'/Game/Tests/Text.Target'))") },
		{ TEXT("FeetDefinitions"), TEXT("((\"L\", \"foot_l\"),(R, foot_r))"), TEXT("((\"L\", \"foot_l\"),(\"R\", \"foot_r\"))") },
		{ TEXT("Seen"), TEXT("(/Game/Tests/Text.Target)"), TEXT("(TestObject'/Game/Tests/Text.Target')") },
		{ TEXT("Parts"), TEXT("(top,ECubeParts::right)"), TEXT("(top,right)") },
		{ TEXT("Parts"), TEXT("()"), TEXT("()") },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(RoundTrip(Case.Property, Case.Input), Case.Expected) << TCHAR_TO_UTF8(Case.Property) << " <- " << TCHAR_TO_UTF8(Case.Input);
	}
	// Object may still refer to Target, so the root flag is only dropped once all rows are done.
	Target->RemoveFromRoot();
}

TEST_F(FTextFixture, MalformedInputIsAnErrorAndChangesNothing)
{
	// Covers a wrong type, a value out of range (99999999999 is above the int32 maximum of
	// 2147483647), unknown names, broken brackets and quotes, and text left over after a complete
	// value. The class rows differ: TestOwner is a class but not derived from UTestObject, while
	// the bare package path names no class at all.
	const FCase Cases[] = {
		{ TEXT("Count"), TEXT("twelve"), TEXT("is not a valid int32") },
		{ TEXT("Count"), TEXT("1.5"), TEXT("is not a valid int32") },
		{ TEXT("Count"), TEXT("99999999999"), TEXT("is not a valid int32") },
		{ TEXT("Count"), TEXT(""), TEXT("is not a valid int32") },
		{ TEXT("Speed"), TEXT("fast"), TEXT("is not a valid float") },
		{ TEXT("bFlag"), TEXT("maybe"), TEXT("is not a bool") },
		{ TEXT("Part"), TEXT("middle"), TEXT("is not a value of enum ECubeParts") },
		{ TEXT("MaterialType"), TEXT("Grid"), TEXT("is not a value of enum EBlockoutMaterialType") },
		{ TEXT("Note"), TEXT("\"unterminated"), TEXT("unterminated") },
		{ TEXT("Title"), TEXT("NSLOCTEXT(\"a\", \"b\")"), TEXT("text macro") },
		{ TEXT("Location"), TEXT("X=1"), TEXT("expected '('") },
		{ TEXT("Location"), TEXT("(X=1,W=2)"), TEXT("has no field 'W'") },
		{ TEXT("Location"), TEXT("(X=1"), TEXT("expected ',' or ')'") },
		{ TEXT("Location"), TEXT("(X=one)"), TEXT("field 'X'") },
		{ TEXT("Id"), TEXT("1234"), TEXT("32 hex digits") },
		{ TEXT("Door"), TEXT("(part=nowhere)"), TEXT("is not a value of enum") },
		{ TEXT("Other"), TEXT("/Game/Nowhere.Nothing"), TEXT("no object found") },
		{ TEXT("Other"), TEXT("Class'/Game/Tests"), TEXT("unterminated quote") },
		{ TEXT("OtherClass"), TEXT("/Script/CoreUObjectTests.TestOwner"), TEXT("is not a TestObject") },
		{ TEXT("OtherClass"), TEXT("/Script/CoreUObjectTests"), TEXT("is not a class") },
		{ TEXT("Items"), TEXT("(None,"), TEXT("expected ',' or ')' in the array") },
		{ TEXT("Items"), TEXT("None"), TEXT("expected '(' to start an array") },
		{ TEXT("FeetDefinitions"), TEXT("((L))"), TEXT("expected ','") },
		{ TEXT("FeetDefinitions"), TEXT("(L, R)"), TEXT("expected '('") },
		{ TEXT("Count"), TEXT("3 4"), TEXT("is not a valid int32") },
		{ TEXT("Location"), TEXT("(X=1) trailing"), TEXT("unexpected text after the value") },
		{ TEXT("OnPinged"), TEXT("()"), TEXT("bound by function name") },
	};
	for (const FCase& Case : Cases)
	{
		// Taken before the import, to be compared with the export after it. This catches a parser
		// that writes as it goes: for (None, the array would otherwise end up as (None) instead of
		// ().
		FString Before;
		GetPropertyValueAsText(Object, Case.Property, Before);
		const FString Result = RoundTrip(Case.Property, Case.Input);
		EXPECT_TRUE(Result.StartsWith(TEXT("error: "))) << TCHAR_TO_UTF8(Case.Property) << " <- " << TCHAR_TO_UTF8(Case.Input);
		// Searches for a fragment, so the rest of the message can change without breaking the
		// test.
		EXPECT_NE(Result.Find(Case.Expected), INDEX_NONE) << TCHAR_TO_UTF8(*Result);
		FString After;
		GetPropertyValueAsText(Object, Case.Property, After);
		EXPECT_EQ(Before, After) << TCHAR_TO_UTF8(Case.Property);
	}
}

TEST_F(FTextFixture, ObjectPathsNotInMemoryGoThroughTheResolver)
{
	// Lives under a different path from the one requested below, so it can be found only if the
	// resolver hands it over.
	UTestObject* Loaded = NewObject<UTestObject>(CreatePackage(TEXT("/Game/Tests/Loaded")), TEXT("Asset"));
	Loaded->AddToRoot();
	FString AskedPath;
	UClass* AskedClass = nullptr;
	// The lambda captures locals by reference, so it must not stay installed after this test
	// returns. It records its arguments and knows a single path; for others it returns null.
	FCoreUObjectDelegates::SetObjectPathResolver([&](const FString& Path, UClass* Expected) -> UObject* {
		AskedPath = Path;
		AskedClass = Expected;
		return Path == TEXT("/Game/OnDisk/Mesh.Mesh") ? Loaded : nullptr;
	});
	// The resolver gets the bare path without the class prefix and quotes. The export then shows
	// the real path of the returned object, not the one requested.
	EXPECT_EQ(RoundTrip(TEXT("Other"), TEXT("StaticMesh'/Game/OnDisk/Mesh.Mesh'")), TEXT("TestObject'/Game/Tests/Loaded.Asset'"));
	EXPECT_EQ(AskedPath, TEXT("/Game/OnDisk/Mesh.Mesh"));
	// The expected class comes from the property's type, UObject, and not from the StaticMesh
	// prefix in the text.
	EXPECT_EQ(AskedClass, UObject::StaticClass());
	// LoadObject falls back on the same resolver when the path is not in memory.
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/OnDisk/Mesh.Mesh")), Loaded);
	// A null from the resolver ends as an import error.
	EXPECT_TRUE(RoundTrip(TEXT("Other"), TEXT("/Game/OnDisk/Other.Other")).StartsWith(TEXT("error: ")));
	// Removes the resolver, which would otherwise refer to dead locals and answer lookups in later
	// tests.
	FCoreUObjectDelegates::SetObjectPathResolver(nullptr);
	Loaded->RemoveFromRoot();
}

TEST_F(FTextFixture, ContentClassReferencesUseTheirPath)
{
	// Builds a class at run time with UTestObject as parent, which OtherClass requires. Its full
	// path joins the package path and the class name with a dot, giving
	// /Game/Blueprints/BP_TextRef.BP_TextRef_C.
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_TextRef"), TEXT("BP_TextRef_C")).Create();
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(RoundTrip(TEXT("OtherClass"), TEXT("/Game/Blueprints/BP_TextRef.BP_TextRef_C")),
		TEXT("Class'/Game/Blueprints/BP_TextRef.BP_TextRef_C'"));
	// Compares the stored pointer as well, since matching text alone would not prove that the
	// property holds this very class.
	EXPECT_EQ(Object->OtherClass.Get(), Class);
}
