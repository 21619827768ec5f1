// Content classes: run-time subclasses of native classes, as Blueprint classes are.

#include "TestObjects.h"
#include "Templates/Casts.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"

#include "Containers/StringConv.h"

#include <gtest/gtest.h>

namespace
{
// Shared by the tests here, so that names stay distinct for the whole process and not just within
// one test.
int32 GCounter = 0;

// Creating a class under a name its package already holds is refused, so each call gives a new
// one: BP_Thing becomes BP_Thing_0_C on the first call and BP_Thing_1_C if called again. Repeating
// the tests in one process therefore works too.
FString Unique(const TCHAR* Base)
{
	return FString::Printf(TEXT("%s_%d_C"), Base, GCounter++);
}
}

TEST(ContentClasses, UsableWhereverAClassIs)
{
	const FString Name = Unique(TEXT("BP_Thing"));
	// Defaults are given as a property name and text, which is parsed by the property's type: a
	// struct as (field=value,...), a class as its path.
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Thing"), Name)
		.SetDefault(TEXT("Count"), TEXT("11"))
		.SetDefault(TEXT("Door"), TEXT("(part=right,doorSize=(X=4.0,Y=1.0))"))
		.SetDefault(TEXT("OtherClass"), TEXT("/Script/CoreUObjectTests.TestNetObject"))
		.Create();
	ASSERT_NE(Class, nullptr);
	EXPECT_TRUE(Class->IsContentClass());
	EXPECT_FALSE(Class->IsNative());
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Game/Blueprints/BP_Thing.")) + Name);
	// The class has to be reachable by path like any other object, not only through the pointer
	// Create returned.
	EXPECT_EQ(StaticFindObject(UClass::StaticClass(), nullptr, *Class->GetPathName()), Class);
	EXPECT_TRUE(Class->IsChildOf(UTestObject::StaticClass()));
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("Game")));
	EXPECT_STREQ(Class->GetPrefixCPP(), TEXT("U"));

	const UTestObject* Default = GetDefault<UTestObject>(Class);
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Default->Count, 11);
	EXPECT_EQ(Default->Door.part, ECubeParts::right);
	EXPECT_EQ(Default->Door.doorSize, FVector2D(4.0f, 1.0f));
	// The native class's own default must still be 3, so the content class's 11 was written to a
	// separate default object.
	EXPECT_EQ(GetDefault<UTestObject>()->Count, 3);

	// Created through plain UObject with the class passed at run time, then cast to the native
	// type as code that knows only the native parent would do.
	UObject* Object = NewObject<UObject>(GetTransientPackage(), Class);
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->GetClass(), Class);
	UTestObject* AsNative = Cast<UTestObject>(Object);
	ASSERT_NE(AsNative, nullptr);
	EXPECT_EQ(AsNative->Count, 11);
	EXPECT_EQ(AsNative->OtherClass.Get(), UTestNetObject::StaticClass());
	// Untouched properties keep the constructor's values.
	EXPECT_EQ(AsNative->Speed, 40.0f);
	EXPECT_TRUE(AsNative->IsA(UTestObject::StaticClass()));
	EXPECT_EQ(Cast<UTestOwner>(Object), nullptr);

	TSubclassOf<UTestObject> Sub = Class;
	EXPECT_EQ(Sub.Get(), Class);
	// Assigning an unrelated class compiles, and the mismatch shows only as a null from Get.
	TSubclassOf<UTestOwner> Wrong = Class;
	EXPECT_EQ(Wrong.Get(), nullptr);
}

// The content class declares no subobjects itself. First and Second come from the native parent,
// and each instance must own its own.
TEST(ContentClasses, InstancesGetTheNativeDefaultSubobjects)
{
	UClass* Class = FContentClassBuilder(UTestOwner::StaticClass(), TEXT("/Game/Blueprints/BP_Owner"), Unique(TEXT("BP_Owner"))).Create();
	ASSERT_NE(Class, nullptr);
	UTestOwner* Owner = Cast<UTestOwner>(NewObject<UObject>(nullptr, Class));
	ASSERT_NE(Owner, nullptr);
	ASSERT_NE(Owner->First, nullptr);
	EXPECT_EQ(Owner->First->GetOuter(), Owner);
	TArray<UObject*> Subobjects;
	Owner->GetDefaultSubobjects(Subobjects);
	// The order matters as well: First comes before Second, and the class's info list starts with
	// First too.
	EXPECT_EQ(Subobjects, (TArray<UObject*>{ Owner->First, Owner->Second }));
	const TArray<UClass::FDefaultSubobjectInfo>& Infos = Class->GetDefaultSubobjectInfos();
	ASSERT_EQ(Infos.Num(), 2);
	EXPECT_EQ(Infos[0].Name, FName(TEXT("First")));
}

TEST(ContentClasses, ContentSubclassOfAContentClassInheritsDefaultsAndEvents)
{
	// The event lambda holds a reference to this string, so the event must not be called on these
	// classes after the test returns.
	FString Calls;
	UClass* Base = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Base"), Unique(TEXT("BP_Base")))
		.SetDefault(TEXT("Count"), TEXT("5"))
		.SetDefault(TEXT("Label"), TEXT("Base"))
		.Implement(TEXT("initialize"), [&](FContentCall&) { Calls += TEXT("base "); })
		.Create();
	ASSERT_NE(Base, nullptr);
	// Overrides Count alone. Label and the initialize event are left to Base, so the object ends
	// with Count 6, Label Base and one call recorded.
	UClass* Derived = FContentClassBuilder(Base, TEXT("/Game/Blueprints/BP_Derived"), Unique(TEXT("BP_Derived")))
		.SetDefault(TEXT("Count"), TEXT("6"))
		.Create();
	ASSERT_NE(Derived, nullptr);
	UTestObject* Object = Cast<UTestObject>(NewObject<UObject>(nullptr, Derived));
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->Count, 6);
	EXPECT_EQ(Object->Label, FName(TEXT("Base")));
	// Called on the native type, yet it has to reach the implementation that Base supplied, one
	// class above the object's own.
	Object->initialize(FText());
	EXPECT_EQ(Calls, TEXT("base "));
}

TEST(ContentClasses, AbstractIsNotInherited)
{
	// The native parent is abstract, but a content subclass is concrete unless SetAbstract asks
	// otherwise.
	UClass* Concrete = FContentClassBuilder(UTestAbstract::StaticClass(), TEXT("/Game/Blueprints/BP_Concrete"), Unique(TEXT("BP_Concrete"))).Create();
	ASSERT_NE(Concrete, nullptr);
	EXPECT_FALSE(Concrete->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_NE(NewObject<UObject>(nullptr, Concrete), nullptr);

	UClass* StillAbstract = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Abstract"), Unique(TEXT("BP_Abstract")))
		.SetAbstract(true)
		.Create();
	ASSERT_NE(StillAbstract, nullptr);
	// The refusal below is expected, so its output is kept out of the test log.
	testing::internal::CaptureStderr();
	EXPECT_EQ(NewObject<UObject>(nullptr, StillAbstract), nullptr);
	testing::internal::GetCapturedStderr();
}

TEST(ContentClasses, ConstructionStepsRunBeforeTheDefaults)
{
	TArray<UObject*> Stepped;
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Steps"), Unique(TEXT("BP_Steps")))
		.SetDefault(TEXT("Count"), TEXT("8"))
		.AddConstructionStep([&](UObject* Object) {
			// Recorded for every object the step runs on, which must include the class's default
			// object as well as the instance.
			Stepped.Add(Object);
			// Sets a value that the default must overwrite. A final Count of 8 shows the step ran
			// first; the other order would leave 100.
			static_cast<UTestObject*>(Object)->Count = 100;
		})
		.Create();
	ASSERT_NE(Class, nullptr);
	UTestObject* Object = Cast<UTestObject>(NewObject<UObject>(nullptr, Class));
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->Count, 8);
	EXPECT_TRUE(Stepped.Contains(Object));
	EXPECT_TRUE(Stepped.Contains(Class->GetDefaultObject()));
}

TEST(ContentClasses, ContentFunctionsCanBeCalledByName)
{
	int32 Received = 0;
	// The function borrows the delegate's signature, so the parameters passed by Execute are laid
	// out as the body expects and Value can be fetched by name.
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Func"), Unique(TEXT("BP_Func")))
		.AddFunction(TEXT("OnSingleValue"), FOnTestSingle::GetSignatureFunction(), [&](FContentCall& Call) { Received = Call.Param<int32>(TEXT("Value")); })
		.Create();
	ASSERT_NE(Class, nullptr);
	UObject* Object = NewObject<UObject>(nullptr, Class);
	FOnTestSingle Single;
	// The binding looks the function up by name on the object's class, which is how a function
	// without a C++ counterpart can be reached.
	EXPECT_TRUE(Single.BindUFunction(Object, TEXT("OnSingleValue")));
	Single.Execute(17);
	EXPECT_EQ(Received, 17);
}

TEST(ContentClasses, BadDefinitionsAreRefusedWithAReason)
{
	// A row sets either Property with Value or Event. The null ones are skipped when the builder
	// is filled.
	struct FCase
	{
		const TCHAR* What;
		const TCHAR* Property;
		const TCHAR* Value;
		const TCHAR* Event;
		const TCHAR* Expected;
	};
	// AddCount exists on the class but is a plain native function, so it is refused with the same
	// reason as a name that does not exist.
	const FCase Cases[] = {
		{ TEXT("unknown property"), TEXT("Missing"), TEXT("1"), nullptr, TEXT("has no property Missing") },
		{ TEXT("malformed default"), TEXT("Count"), TEXT("many"), nullptr, TEXT("'many' is not a valid int32") },
		{ TEXT("not an event"), nullptr, nullptr, TEXT("AddCount"), TEXT("not an event") },
		{ TEXT("unknown event"), nullptr, nullptr, TEXT("NoSuchEvent"), TEXT("not an event") },
	};
	for (const FCase& Case : Cases)
	{
		FContentClassBuilder Builder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Bad"), Unique(TEXT("BP_Bad")));
		if (Case.Property)
		{
			Builder.SetDefault(Case.Property, Case.Value);
		}
		if (Case.Event)
		{
			Builder.Implement(Case.Event, [](FContentCall&) {});
		}
		FString Error;
		testing::internal::CaptureStderr();
		// The definition mistakes are reported by Create, not by SetDefault or Implement: it
		// returns null and puts the reason in Error.
		EXPECT_EQ(Builder.Create(&Error), nullptr) << Case.What;
		testing::internal::GetCapturedStderr();
		EXPECT_NE(Error.Find(Case.Expected), INDEX_NONE) << Case.What << ": " << TCHAR_TO_UTF8(*Error);
	}
	FString Error;
	testing::internal::CaptureStderr();
	EXPECT_EQ(FContentClassBuilder(nullptr, TEXT("/Game/X"), TEXT("X_C")).Create(&Error), nullptr);
	// Taken once and used for both classes, because the second creation has to collide with the
	// first.
	const FString Name = Unique(TEXT("BP_Twice"));
	EXPECT_NE(FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Twice"), Name).Create(), nullptr);
	EXPECT_EQ(FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Blueprints/BP_Twice"), Name).Create(&Error), nullptr);
	testing::internal::GetCapturedStderr();
	EXPECT_NE(Error.Find(TEXT("already holds")), INDEX_NONE);
}
