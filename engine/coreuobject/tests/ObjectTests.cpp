// Making, naming, finding and casting objects; default objects and default subobjects.

#include "TestObjects.h"
#include "Templates/Casts.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#include "Containers/StringConv.h"

#include <gtest/gtest.h>

// Checks how objects are created under an outer, named, found by path, renamed, cast and marked
// pending kill, and how class default objects supply values to new instances. An object's path
// comes from its chain of outers, so creation, renaming and lookup all have to agree on it. Tests
// that need fixed names use package paths of their own, since objects can stay in memory from one
// test to the next. Hooks and resolvers are installed process-wide through FCoreUObjectDelegates
// and are taken out again by the test that set them.
TEST(Objects, NewObjectNamesAndOuters)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Objects"));
	UTestObject* Named = NewObject<UTestObject>(Package, TEXT("Named"));
	ASSERT_NE(Named, nullptr);
	EXPECT_EQ(Named->GetName(), TEXT("Named"));
	EXPECT_EQ(Named->GetOuter(), Package);
	EXPECT_EQ(Named->GetPathName(), TEXT("/Game/Tests/Objects.Named"));
	EXPECT_EQ(Named->GetFullName(), TEXT("TestObject /Game/Tests/Objects.Named"));
	EXPECT_EQ(Named->GetOutermost(), Package);

	UTestObject* Inner = NewObject<UTestObject>(Named, TEXT("Inner"));
	// A colon separates the object directly under the package from its first inner object; further
	// levels use a dot again.
	EXPECT_EQ(Inner->GetPathName(), TEXT("/Game/Tests/Objects.Named:Inner"));
	UTestObject* Deeper = NewObject<UTestObject>(Inner, TEXT("Deeper"));
	EXPECT_EQ(Deeper->GetPathName(), TEXT("/Game/Tests/Objects.Named:Inner.Deeper"));
	EXPECT_EQ(Deeper->GetTypedOuter<UPackage>(), Package);
	EXPECT_TRUE(Deeper->IsIn(Named));
	// With neither class nor outer given, the full path alone has to lead through the package and
	// both outers.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/Tests/Objects.Named:Inner.Deeper")), Deeper);
	EXPECT_EQ(FindObject<UTestObject>(Named, TEXT("Inner")), Inner);
	// The name matches but the class does not, and the lookup then gives null rather than an
	// object of another type.
	EXPECT_EQ(FindObject<UTestOwner>(Named, TEXT("Inner")), nullptr);

	UTestObject* Unnamed = NewObject<UTestObject>();
	// With no outer given, the object goes into the transient package and gets a name made from
	// its class name and a suffix.
	EXPECT_EQ(Unnamed->GetOuter(), GetTransientPackage());
	EXPECT_TRUE(Unnamed->GetName().StartsWith(TEXT("TestObject_")));
	EXPECT_NE(NewObject<UTestObject>()->GetFName(), Unnamed->GetFName());
}

TEST(Objects, RefusedConstructionsReturnNull)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Refused"));
	ASSERT_NE(NewObject<UTestObject>(Package, TEXT("Taken")), nullptr);
	// One capture spans all four refusals, and their messages are then searched for in the
	// combined text.
	testing::internal::CaptureStderr();
	EXPECT_EQ(NewObject<UTestObject>(Package, TEXT("Taken")), nullptr);
	EXPECT_EQ(NewObject<UTestAbstract>(), nullptr);
	// The class is chosen at run time here, so it is checked against the template type; otherwise
	// the caller would get a UTestObject pointer to an unrelated object.
	EXPECT_EQ(NewObject<UTestObject>(Package, UTestOwner::StaticClass()), nullptr);
	EXPECT_EQ(StaticConstructObject(nullptr, Package), nullptr);
	const std::string Errors = testing::internal::GetCapturedStderr();
	EXPECT_NE(Errors.find("already holds an object named Taken"), std::string::npos);
	EXPECT_NE(Errors.find("TestAbstract is abstract"), std::string::npos);
	EXPECT_NE(Errors.find("is not a TestObject"), std::string::npos);
}

TEST(Objects, RenameFreesTheOldPathForANewObject)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/Rename"));
	UTestOwner* Dead = NewObject<UTestOwner>(Package, TEXT("Actor"));
	ASSERT_NE(Dead, nullptr);
	// Kept so that the subobject can be compared by address after its owner has moved.
	UTestComponent* Component = Dead->First;
	TWeakObjectPtr<UTestOwner> Weak(Dead);
	Dead->MarkPendingKill();

	// A null name with a new outer asks for a generated name there, and the old path stops
	// resolving.
	ASSERT_TRUE(Dead->Rename(nullptr, GetTransientPackage()));
	EXPECT_EQ(Dead->GetOuter(), GetTransientPackage());
	EXPECT_TRUE(Dead->GetName().StartsWith(TEXT("TestOwner_")));
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/Tests/Rename.Actor")), nullptr);
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Dead->GetPathName()), Dead);
	// Its subobjects move with it.
	EXPECT_EQ(Component->GetOuter(), Dead);
	// The parts are joined with a dot where GetPathName would print a colon at this level; the
	// lookup accepts that form too.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, *(Dead->GetPathName() + TEXT(".") + Component->GetName())), Component);
	// Renaming changes the path, not the identity, so an existing weak pointer still leads to the
	// same object.
	EXPECT_EQ(Weak.Get(true), Dead);

	// A taken name would be refused with null, so this result shows that the old path is really
	// free.
	UTestOwner* Fresh = NewObject<UTestOwner>(Package, TEXT("Actor"));
	ASSERT_NE(Fresh, nullptr);
	EXPECT_EQ(FindObject<UTestOwner>(Package, TEXT("Actor")), Fresh);

	// A new name in the same outer.
	ASSERT_TRUE(Fresh->Rename(TEXT("Moved")));
	EXPECT_EQ(Fresh->GetPathName(), TEXT("/Game/Tests/Rename.Moved"));
	EXPECT_EQ(FindObject<UTestOwner>(Package, TEXT("Actor")), nullptr);
	// Renaming to the current name is a success that changes nothing; the object does not collide
	// with itself.
	EXPECT_TRUE(Fresh->Rename(TEXT("Moved")));
	EXPECT_EQ(Fresh->GetPathName(), TEXT("/Game/Tests/Rename.Moved"));
}

TEST(Objects, RefusedRenamesChangeNothing)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/RenameRefused"));
	UTestObject* Object = NewObject<UTestObject>(Package, TEXT("Object"));
	UTestObject* Inner = NewObject<UTestObject>(Object, TEXT("Inner"));
	ASSERT_NE(NewObject<UTestObject>(Package, TEXT("Taken")), nullptr);
	struct FCase
	{
		const TCHAR* Name;
		UObject* Outer;
		const char* Message;
	};
	// The two middle rows would put Object inside itself, directly or through its child Inner, and
	// a walk up the outers would then never end. ANY_PACKAGE is a marker value, not an object, so
	// it must be refused before it is dereferenced.
	const FCase Cases[] = {
		{TEXT("Taken"), nullptr, "already holds an object named Taken"},
		{nullptr, Object, "cannot move inside itself"},
		{TEXT("X"), Inner, "cannot move inside itself"},
		{nullptr, reinterpret_cast<UObject*>(ANY_PACKAGE), "ANY_PACKAGE"},
	};
	for (const FCase& Case : Cases)
	{
		testing::internal::CaptureStderr();
		EXPECT_FALSE(Object->Rename(Case.Name, Case.Outer)) << Case.Message;
		EXPECT_NE(testing::internal::GetCapturedStderr().find(Case.Message), std::string::npos) << Case.Message;
		// The path and the lookup are both checked after each refusal. That also lets the next
		// case start from the same unchanged Object.
		EXPECT_EQ(Object->GetPathName(), TEXT("/Game/Tests/RenameRefused.Object"));
		EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Object")), Object);
	}
	testing::internal::CaptureStderr();
	EXPECT_FALSE(Package->Rename(nullptr, GetTransientPackage()));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("a package has no outer"), std::string::npos);
}

TEST(Objects, ReferenceByPackagePathFindsTheAssetOfTheExpectedClass)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Tests/RefAsset"));
	UTestComponent* Asset = NewObject<UTestComponent>(Package, TEXT("RefAsset"));
	UTestOwner* Owner = NewObject<UTestOwner>();
	FString Error;
	// The text names only the package. The import has to go on to the asset inside it, because
	// Second expects a UTestComponent and a package is not one.
	ASSERT_TRUE(SetPropertyValueFromText(Owner, TEXT("Second"), TEXT("/Game/Tests/RefAsset"), Error)) << ToUtf8(Error);
	EXPECT_EQ(Owner->Second, Asset);

	// A package whose asset is not in memory: the resolver is asked with the expected class.
	CreatePackage(TEXT("/Game/Tests/RefOnDisk"));
	// Lives in a different package from the one asked for, so it can only end up in Second by way
	// of the resolver.
	UTestComponent* OnDisk = NewObject<UTestComponent>(CreatePackage(TEXT("/Game/Tests/RefLoaded")), TEXT("Loaded"));
	FString AskedPath;
	UClass* AskedClass = nullptr;
	FCoreUObjectDelegates::SetObjectPathResolver([&](const FString& Path, UClass* Expected) -> UObject* {
		AskedPath = Path;
		AskedClass = Expected;
		return OnDisk;
	});
	const bool bImported = SetPropertyValueFromText(Owner, TEXT("Second"), TEXT("/Game/Tests/RefOnDisk"), Error);
	// Removed before the ASSERT, which would leave the function on failure while the resolver
	// still referred to its locals.
	FCoreUObjectDelegates::SetObjectPathResolver(nullptr);
	ASSERT_TRUE(bImported) << ToUtf8(Error);
	EXPECT_EQ(Owner->Second, OnDisk);
	EXPECT_EQ(AskedPath, TEXT("/Game/Tests/RefOnDisk"));
	EXPECT_EQ(AskedClass, UTestComponent::StaticClass());

	// Without a resolver the package is what the path names, and it is not a component.
	EXPECT_FALSE(SetPropertyValueFromText(Owner, TEXT("Second"), TEXT("/Game/Tests/RefOnDisk"), Error));
	EXPECT_NE(Error.Find(TEXT("is not a TestComponent")), INDEX_NONE) << ToUtf8(Error);
	// A failed import leaves the property at its previous value.
	EXPECT_EQ(Owner->Second, OnDisk);
}

TEST(Objects, ClassDefaultObjectIsMadeOnFirstUse)
{
	UClass* Class = UTestOwner::StaticClass();
	const int32 Before = GUObjectArray.GetObjectArrayNumMinusAvailable();
	const UTestOwner* Default = GetDefault<UTestOwner>();
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Class->GetDefaultObject(), Default);
	EXPECT_EQ(GetDefault<UTestOwner>(), Default);
	EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Default->GetName(), TEXT("Default__TestOwner"));
	// The default object lives in the package of its class, and its name is the prefix Default__
	// followed by the class name.
	EXPECT_EQ(Default->GetPathName(), TEXT("/Script/CoreUObjectTests.Default__TestOwner"));
	EXPECT_TRUE(Default->IsTemplate());
	// An earlier test may already have caused the default object to be made, and then the count
	// does not rise; hence greater or equal.
	EXPECT_GE(GUObjectArray.GetObjectArrayNumMinusAvailable(), Before);
	EXPECT_EQ(GetMutableDefault<UTestObject>()->Count, 3);
	EXPECT_EQ(GetDefault<UTestObject>()->Label, FName(TEXT("Item")));
	// A default object of an abstract class exists.
	EXPECT_NE(GetDefault<UTestAbstract>(), nullptr);
}

TEST(Objects, DefaultSubobjectsKeepNamesAndCreationOrder)
{
	UTestOwner* Owner = NewObject<UTestOwner>();
	ASSERT_NE(Owner->First, nullptr);
	ASSERT_NE(Owner->Second, nullptr);
	EXPECT_EQ(Owner->First->GetName(), TEXT("First"));
	EXPECT_EQ(Owner->First->GetOuter(), Owner);
	EXPECT_TRUE(Owner->First->IsDefaultSubobject());
	// The flag depends on the owner: the subobject of an ordinary instance is no template, while
	// the one under the default object is.
	EXPECT_FALSE(Owner->First->IsTemplate());
	TArray<UObject*> Subobjects;
	Owner->GetDefaultSubobjects(Subobjects);
	// Compared as an ordered list, so the subobjects must come back in the order in which they
	// were created.
	EXPECT_EQ(Subobjects, (TArray<UObject*>{ Owner->First, Owner->Second }));
	EXPECT_EQ(Owner->GetDefaultSubobjectByName(TEXT("Second")), Owner->Second);

	// The class keeps a record of its own with the name and class of each default subobject,
	// readable without an instance.
	const TArray<UClass::FDefaultSubobjectInfo>& Infos = UTestOwner::StaticClass()->GetDefaultSubobjectInfos();
	ASSERT_EQ(Infos.Num(), 2);
	EXPECT_EQ(Infos[0].Name, FName(TEXT("First")));
	EXPECT_EQ(Infos[1].Name, FName(TEXT("Second")));
	EXPECT_EQ(Infos[1].Class, UTestComponent::StaticClass());
	// The default object's subobjects are templates too.
	EXPECT_TRUE(GetDefault<UTestOwner>()->First->IsTemplate());
}

TEST(Objects, DefaultSubobjectOutsideTheConstructorIsRefused)
{
	UTestOwner* Owner = NewObject<UTestOwner>();
	testing::internal::CaptureStderr();
	// NewObject has returned, so the constructor is over. The call gives null, and the lookup
	// below confirms that nothing was registered under the name.
	EXPECT_EQ(Owner->CreateDefaultSubobject<UTestComponent>(TEXT("Late")), nullptr);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("outside its constructor"), std::string::npos);
	EXPECT_EQ(Owner->GetDefaultSubobjectByName(TEXT("Late")), nullptr);
}

TEST(Objects, CastAndIsA)
{
	UTestNetObject* Net = NewObject<UTestNetObject>();
	UObject* AsObject = Net;
	EXPECT_EQ(Cast<UTestObject>(AsObject), Net);
	EXPECT_EQ(Cast<UTestNetObject>(AsObject), Net);
	EXPECT_EQ(Cast<UTestOwner>(AsObject), nullptr);
	EXPECT_EQ(Cast<UTestObject>(static_cast<UObject*>(nullptr)), nullptr);
	EXPECT_EQ(CastChecked<UTestObject>(AsObject), Net);
	// ExactCast accepts only the object's own class, so the parent type that Cast accepted above
	// gives null here.
	EXPECT_EQ(ExactCast<UTestObject>(AsObject), nullptr);
	EXPECT_TRUE(Net->IsA<UObject>());
	EXPECT_TRUE(Net->IsA(UTestObject::StaticClass()));
	EXPECT_FALSE(Net->IsA(UTestOwner::StaticClass()));
	EXPECT_TRUE(UTestNetObject::StaticClass()->IsChildOf(UTestObject::StaticClass()));
	EXPECT_FALSE(UTestObject::StaticClass()->IsChildOf(UTestNetObject::StaticClass()));

	TSubclassOf<UTestObject> Sub = UTestNetObject::StaticClass();
	EXPECT_EQ(Sub.Get(), UTestNetObject::StaticClass());
	// The unrelated class can be assigned; the check happens in Get, which gives null for a class
	// that is not a UTestObject.
	TSubclassOf<UTestObject> Wrong = UTestOwner::StaticClass();
	EXPECT_EQ(Wrong.Get(), nullptr);
	EXPECT_EQ(TSubclassOf<UTestObject>().Get(), nullptr);
	// Comparisons with null and class pointers see the class as Get() does.
	EXPECT_TRUE(Wrong == nullptr);
	EXPECT_TRUE(nullptr != Sub);
	EXPECT_TRUE(Sub == UTestNetObject::StaticClass());
	EXPECT_FALSE(Sub != UTestNetObject::StaticClass());
}

TEST(Objects, PendingKillAndValidity)
{
	UTestObject* Object = NewObject<UTestObject>();
	EXPECT_TRUE(IsValid(Object));
	EXPECT_FALSE(IsValid(nullptr));
	Object->MarkPendingKill();
	EXPECT_TRUE(Object->IsPendingKill());
	EXPECT_FALSE(IsValid(Object));
	// Still readable until a collection.
	EXPECT_EQ(Object->Count, 3);
	Object->ClearPendingKill();
	EXPECT_TRUE(IsValid(Object));
}

TEST(Objects, WeakPointersFollowPendingKill)
{
	UTestObject* Object = NewObject<UTestObject>();
	TWeakObjectPtr<UTestObject> Weak(Object);
	EXPECT_EQ(Weak.Get(), Object);
	EXPECT_TRUE(Weak.IsValid());
	Object->MarkPendingKill();
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(Weak.Get(true), Object);
	// Stale means that the pointer was set but its object can no longer be used.
	EXPECT_TRUE(Weak.IsStale());
	TWeakObjectPtr<UTestObject> Empty;
	EXPECT_FALSE(Empty.IsValid());
	// A pointer that was never set is neither valid nor stale, which sets it apart from one whose
	// object is gone.
	EXPECT_FALSE(Empty.IsStale());
}

TEST(Objects, GetWorldFollowsTheOuterChain)
{
	UTestObject* Object = NewObject<UTestObject>();
	// The object's outer is the transient package, so the chain ends without meeting a world.
	EXPECT_EQ(Object->GetWorld(), nullptr);
}

TEST(Objects, PropertyValuesByName)
{
	UTestObject* Object = NewObject<UTestObject>();
	FString Error;
	EXPECT_TRUE(SetPropertyValueFromText(Object, TEXT("Count"), TEXT("12"), Error)) << TCHAR_TO_UTF8(*Error);
	EXPECT_EQ(Object->Count, 12);
	EXPECT_FALSE(SetPropertyValueFromText(Object, TEXT("Missing"), TEXT("1"), Error));
	EXPECT_NE(Error.Find(TEXT("no property Missing")), INDEX_NONE);
	// Text that is not a number is refused before anything is written, so Count keeps the 12 set
	// above.
	EXPECT_FALSE(SetPropertyValueFromText(Object, TEXT("Count"), TEXT("twelve"), Error));
	EXPECT_EQ(Object->Count, 12);
	FString Text;
	EXPECT_TRUE(GetPropertyValueAsText(Object, TEXT("Speed"), Text));
	// Floats are written with six decimals, so 40 becomes 40.000000.
	EXPECT_EQ(Text, TEXT("40.000000"));
}

TEST(Objects, BitFieldBoolsAreSeparateBits)
{
	UTestObject* Object = NewObject<UTestObject>();
	FBoolProperty* Bits = CastField<FBoolProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("bBits")));
	FBoolProperty* Other = CastField<FBoolProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("bOtherBits")));
	ASSERT_NE(Bits, nullptr);
	ASSERT_NE(Other, nullptr);
	EXPECT_FALSE(Bits->IsNativeBool());
	// Bit fields can share a byte, so the mask is what tells the two properties apart.
	EXPECT_NE(Bits->GetByteMask(), Other->GetByteMask());
	EXPECT_FALSE(Bits->GetPropertyValue_InContainer(Object));
	EXPECT_TRUE(Other->GetPropertyValue_InContainer(Object));
	// The bits start as false and true and are swapped one at a time. A write that touched the
	// whole byte would show up in the other bit.
	Bits->SetPropertyValue_InContainer(Object, true);
	Other->SetPropertyValue_InContainer(Object, false);
	EXPECT_EQ(Object->bBits, 1);
	EXPECT_EQ(Object->bOtherBits, 0);
	EXPECT_TRUE(CastField<FBoolProperty>(UTestObject::StaticClass()->FindPropertyByName(TEXT("bFlag")))->IsNativeBool());
}

TEST(Objects, LegacyBodyMacroUsesTheInitializerConstructor)
{
	UTestLegacyBody* Object = NewObject<UTestLegacyBody>();
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->Value, 12);
}

TEST(Objects, DefaultObjectHookSeesNewDefaultObjects)
{
	TArray<UObject*> Seen;
	// The hook can be called for default objects of other classes too. That is why it casts before
	// writing, and why the check below looks for one entry instead of comparing the whole list.
	const int32 Handle = FCoreUObjectDelegates::AddClassDefaultObjectCreated([&](UObject* Default) {
		Seen.Add(Default);
		// The hook runs before PostInitProperties and may write (as config loading does).
		if (UTestObject* Test = Cast<UTestObject>(Default))
		{
			Test->Speed = 99.0f;
		}
	});
	// A class makes its default object once, so the hook has to be in place before this class
	// exists.
	UClass* Class = FContentClassBuilder(UTestObject::StaticClass(), TEXT("/Game/Tests/BP_Hooked"), TEXT("BP_Hooked_C")).Create();
	ASSERT_NE(Class, nullptr);
	UObject* Default = Class->GetDefaultObject();
	// Default objects made after this point no longer reach the lambda, which refers to the local
	// Seen.
	FCoreUObjectDelegates::RemoveClassDefaultObjectCreated(Handle);
	EXPECT_TRUE(Seen.Contains(Default));
	EXPECT_EQ(static_cast<UTestObject*>(Default)->Speed, 99.0f);
	// Config properties of instances come from the default object.
	UTestObject* Instance = Cast<UTestObject>(NewObject<UObject>(nullptr, Class));
	ASSERT_NE(Instance, nullptr);
	// The instance reads 99 although the hook never saw it, so the value came through the default
	// object. Count was not written by the hook and keeps its 3.
	EXPECT_EQ(Instance->Speed, 99.0f);
	EXPECT_EQ(Instance->Count, 3);
}

TEST(Objects, ObjectIteratorVisitsLiveObjectsOfAClass)
{
	UTestOwner* Owner = NewObject<UTestOwner>();
	UTestOwner* Dead = NewObject<UTestOwner>();
	Dead->MarkPendingKill();
	bool bFoundOwner = false;
	bool bFoundDead = false;
	int32 Components = 0;
	// Objects from other tests may be visited as well, so the loop looks only for these two and
	// does not count.
	for (TObjectIterator<UTestOwner> It; It; ++It)
	{
		bFoundOwner |= *It == Owner;
		bFoundDead |= *It == Dead;
	}
	for (TObjectIterator<UTestComponent> It; It; ++It)
	{
		// Filtering by outer leaves out components of Dead, of the default object and of other
		// owners, so just First and Second remain.
		Components += It->GetOuter() == Owner ? 1 : 0;
	}
	EXPECT_TRUE(bFoundOwner);
	EXPECT_FALSE(bFoundDead);
	EXPECT_EQ(Components, 2);
}
