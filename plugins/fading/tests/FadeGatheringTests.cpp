// The fade component's declarations, its start and the gathering pass: which components get
// faded, with which materials, and when nothing is swept.

#include "FadeTestSupport.h"
#include "Engine/Engine.h"
#include "UObject/Class.h"

using namespace UE::Fade::Test;

using FadeGatheringTest = FFadeTest;

// Looks every member up by its reflected name, so renaming one or dropping its reflection fails
// here even if the C++ still compiles.
TEST(FadeDeclarations, PropertiesAsContentSeesThem)
{
	struct FExpected
	{
		const TCHAR* Name;
		// The exact value expected once the flags are masked with Checked. CPF_None therefore
		// means the property is reflected but carries none of the masked flags.
		EPropertyFlags Flags;
	};
	const EPropertyFlags Edit = CPF_Edit;
	const FExpected Cases[] = {
		{TEXT("actorsIgnore"), Edit | CPF_BlueprintVisible},
		{TEXT("fadingObjects"), CPF_Transient},
		{TEXT("fadeObjectsTemp"), CPF_None},
		{TEXT("fadeObjectsHit"), CPF_None},
		{TEXT("fadeMaterial"), Edit},
		{TEXT("bIsEnabled"), Edit},
		{TEXT("bIsActivate"), Edit},
		{TEXT("bIsTraceComplex"), Edit},
		{TEXT("addObjectInterval"), Edit},
		{TEXT("calcFadeInterval"), Edit},
		{TEXT("workDistance"), Edit},
		{TEXT("nearCameraRadius"), Edit},
		{TEXT("playerClass"), Edit},
		{TEXT("objectTypes"), Edit},
		{TEXT("fadeRate"), Edit},
		{TEXT("capsuleHalfHeight"), Edit},
		{TEXT("capsuleRadius"), Edit},
		{TEXT("characterArray"), CPF_None},
		{TEXT("nearObjectFade"), Edit},
		{TEXT("farObjectFade"), Edit},
		{TEXT("immediatelyFade"), Edit},
	};
	// Flags outside this mask are not compared. Inside it the match is exact: fadingObjects must
	// be transient and must also not be editable.
	const EPropertyFlags Checked = CPF_Edit | CPF_BlueprintVisible | CPF_Transient | CPF_Net | CPF_SaveGame;
	UClass* Class = UAdvancedFadeObjectsComponent::StaticClass();
	for (const FExpected& Case : Cases)
	{
		SCOPED_TRACE(ToUtf8(Case.Name));
		const FProperty* Property = Class->FindPropertyByName(FName(Case.Name));
		// A fatal assertion leaves the test, so the next line never dereferences null; the
		// remaining rows are then not checked.
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->GetPropertyFlags() & Checked, Case.Flags);
	}
	EXPECT_EQ(Class->GetSuperClass(), UActorComponent::StaticClass());
	for (const TCHAR* Function : {TEXT("SetActivate"), TEXT("SetEnable")})
	{
		const UFunction* Found = Class->FindFunctionByName(FName(Function));
		ASSERT_NE(Found, nullptr);
		EXPECT_TRUE(Found->HasAnyFunctionFlags(FUNC_BlueprintCallable));
	}
	// The gathering pass must stay out of reflection, so content can switch the component on and
	// off but cannot run a pass by name.
	EXPECT_EQ(Class->FindFunctionByName(FName(TEXT("GatherFadeObjects"))), nullptr);

	UScriptStruct* Struct = FFadeObjStruct::StaticStruct();
	// Reflection names a struct without its F prefix.
	EXPECT_EQ(Struct->GetName(), TEXT("FadeObjStruct"));
	for (const TCHAR* Field : {TEXT("primitiveComp"), TEXT("baseMatInterface"), TEXT("fadeMID"), TEXT("fadeCurrent"), TEXT("bToHide"), TEXT("baseCameraResponse")})
	{
		EXPECT_NE(Struct->FindPropertyByName(FName(Field)), nullptr) << ToUtf8(Field);
	}
	const FFadeObjStruct Entry;
	EXPECT_EQ(Entry.primitiveComp, nullptr);
	EXPECT_EQ(Entry.fadeCurrent, 0.0f);
	EXPECT_TRUE(Entry.bToHide);
}

TEST(FadeDeclarations, Defaults)
{
	// PropertyOf takes a non-const object, hence the mutable default object. Only read it here: a
	// write would change what components created later start with.
	UAdvancedFadeObjectsComponent* Defaults = GetMutableDefault<UAdvancedFadeObjectsComponent>();
	EXPECT_FALSE(Defaults->PrimaryComponentTick.bCanEverTick);
	EXPECT_TRUE(PropertyOf<bool>(Defaults, TEXT("bIsEnabled")));
	EXPECT_TRUE(PropertyOf<bool>(Defaults, TEXT("bIsActivate")));
	EXPECT_FALSE(PropertyOf<bool>(Defaults, TEXT("bIsTraceComplex")));
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("addObjectInterval")), 0.1f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("calcFadeInterval")), 0.05f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("workDistance")), 5000.0f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("nearCameraRadius")), 300.0f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("fadeRate")), 10.0f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("capsuleHalfHeight")), 88.0f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("capsuleRadius")), 34.0f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("nearObjectFade")), 0.3f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("farObjectFade")), 0.1f);
	EXPECT_EQ(PropertyOf<float>(Defaults, TEXT("immediatelyFade")), 0.5f);
	EXPECT_EQ(PropertyOf<UMaterialInstance*>(Defaults, TEXT("fadeMaterial")), nullptr);
	EXPECT_EQ(PropertyOf<TSubclassOf<AActor>>(Defaults, TEXT("playerClass")).Get(), nullptr);
	const TArray<TEnumAsByte<ECollisionChannel>>& ObjectTypes = PropertyOf<TArray<TEnumAsByte<ECollisionChannel>>>(Defaults, TEXT("objectTypes"));
	// Must be fatal, because the next line indexes element 0.
	ASSERT_EQ(ObjectTypes.Num(), 1);
	EXPECT_EQ(ObjectTypes[0], ECC_WorldStatic);
}

// The camera is at the origin, so the lines to the characters at Y -60 and 60 cross the wall's
// plane at X = 500 at Y -30 and 30, well within its half width of 200. Both characters find the
// same component, which must still be recorded once.
TEST_F(FadeGatheringTest, ComponentBlockingTwoCharactersGetsOneEntry)
{
	UStaticMeshComponent* Wall = SpawnOccluder();
	SpawnCharacter(FVector(1000.0f, -60.0f, 0.0f));
	SpawnCharacter(FVector(1000.0f, 60.0f, 0.0f));
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();

	Frames();
	// A reference to the component's own array, not a snapshot, so it reflects whatever later
	// frames do to it.
	const TArray<FFadeObjStruct>& Entries = EntriesOf(Fader);
	ASSERT_EQ(Entries.Num(), 1);
	EXPECT_EQ(Entries[0].primitiveComp, Wall);
	EXPECT_EQ(Entries[0].fadeMID.Num(), 1);
	EXPECT_TRUE(Entries[0].bToHide);
	EXPECT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Wall}));
	// The occluder was given the BlockAll profile, so Ignore here comes from the fader.
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
	EXPECT_TRUE(PropertyOf<TArray<UPrimitiveComponent*>>(Fader, TEXT("fadeObjectsHit")).IsEmpty());
	EXPECT_EQ(PropertyOf<TArray<AActor*>>(Fader, TEXT("characterArray")).Num(), 2);

	// Blocking again in later passes changes nothing.
	UMaterialInstanceDynamic* FadeMaterial = Entries[0].fadeMID[0];
	Frames(3);
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	// Compares instance pointers: a pass that faded the wall a second time would have put a new
	// dynamic instance in the slot.
	EXPECT_EQ(EntriesOf(Fader)[0].fadeMID[0], FadeMaterial);
	EXPECT_EQ(Wall->GetMaterial(0), FadeMaterial);
}

TEST_F(FadeGatheringTest, EverySlotGetsAFadeMaterialInOrder)
{
	UStaticMeshComponent* Wall = SpawnOccluder(FVector(500.0f, 0.0f, 0.0f), 3);
	// Taken before the first frame, because the gathering pass replaces the materials in these
	// slots. Each slot has its own material, so a mixed-up order would show.
	const TArray<UMaterialInterface*> Originals = {Wall->GetMaterial(0), Wall->GetMaterial(1), Wall->GetMaterial(2)};
	SpawnCharacter();
	// Without fading passes the new instances show their parent's own value.
	UAdvancedFadeObjectsComponent* Fader = SpawnFader([](UAdvancedFadeObjectsComponent* F) { PropertyOf<float>(F, TEXT("calcFadeInterval")) = 0.0f; });

	Frames();
	const TArray<FFadeObjStruct>& Entries = EntriesOf(Fader);
	ASSERT_EQ(Entries.Num(), 1);
	EXPECT_EQ(Entries[0].baseMatInterface, Originals);
	ASSERT_EQ(Entries[0].fadeMID.Num(), 3);
	for (int32 Slot = 0; Slot < 3; ++Slot)
	{
		UMaterialInstanceDynamic* FadeMaterial = Entries[0].fadeMID[Slot];
		ASSERT_NE(FadeMaterial, nullptr);
		// The local FadeMaterial hides the fixture's member of the same name, so the parent has to
		// be reached through this.
		EXPECT_EQ(FadeMaterial->Parent, this->FadeMaterial);
		EXPECT_EQ(FadeMaterial->GetOuter(), Wall);
		EXPECT_EQ(Wall->GetMaterial(Slot), FadeMaterial);
		// 0.75 is what SetUp stores in the parent instance; a new dynamic instance shows it until
		// it gets a value of its own.
		EXPECT_EQ(FadeOf(FadeMaterial), 0.75f);
	}
	EXPECT_NE(Entries[0].fadeMID[0], Entries[0].fadeMID[1]);
	// The entry already starts at 0.5, the default of immediatelyFade, while the material still
	// shows 0.75: with the fading timer off, nothing carries the entry's value over to the
	// material.
	EXPECT_EQ(Entries[0].fadeCurrent, 0.5f);
}

TEST_F(FadeGatheringTest, ComponentWithoutSlotsGetsAnEmptyEntry)
{
	UStaticMeshComponent* Wall = SpawnOccluder(FVector(500.0f, 0.0f, 0.0f), 0);
	// Set after spawning, since giving the box its collision profile resets the responses. Overlap
	// differs from the profile's Block, so the entry can hold it only by having saved the
	// component's real response.
	Wall->SetCollisionResponseToChannel(ECC_Camera, ECR_Overlap);
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();

	Frames();
	const TArray<FFadeObjStruct>& Entries = EntriesOf(Fader);
	ASSERT_EQ(Entries.Num(), 1);
	EXPECT_TRUE(Entries[0].baseMatInterface.IsEmpty());
	EXPECT_TRUE(Entries[0].fadeMID.IsEmpty());
	EXPECT_EQ(Entries[0].baseCameraResponse, ECR_Overlap);
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
}

// The limit is exclusive. With the camera at the origin and workDistance at 1000, a character at X
// = 1000 yields no entry and one at X = 999 yields one, although the same wall stands in front of
// both.
TEST_F(FadeGatheringTest, CharactersAtTheWorkDistanceAreNotSwept)
{
	struct FCase
	{
		float CharacterX;
		int32 ExpectedEntries;
	};
	for (const FCase& Case : {FCase{1000.0f, 0}, FCase{999.0f, 1}})
	{
		SCOPED_TRACE(Case.CharacterX);
		UStaticMeshComponent* Wall = SpawnOccluder();
		AFadeTestCharacter* Character = SpawnCharacter(FVector(Case.CharacterX, 0.0f, 0.0f));
		UAdvancedFadeObjectsComponent* Fader = SpawnFader([](UAdvancedFadeObjectsComponent* F) { PropertyOf<float>(F, TEXT("workDistance")) = 1000.0f; });
		Frames();
		EXPECT_EQ(EntriesOf(Fader).Num(), Case.ExpectedEntries);
		// The cases share one world, so a wall, character or fader left over from one would alter
		// the count in the next.
		Fader->GetOwner()->Destroy();
		Character->Destroy();
		Wall->GetOwner()->Destroy();
	}
}

TEST_F(FadeGatheringTest, OwnerAndIgnoredActorsAreNeverFadedButCharactersAre)
{
	UStaticMeshComponent* Ignored = SpawnOccluder(FVector(300.0f, 0.0f, 0.0f));
	UStaticMeshComponent* Plain = SpawnOccluder(FVector(500.0f, 0.0f, 0.0f));
	AFadeTestCharacter* Character = SpawnCharacter();
	// The character's body has no collision until it gets a box; without one it could not appear
	// in the result.
	GiveBox(Character->Body, FVector(30.0f));
	// Capturing by reference works because SpawnFader calls the function before it returns.
	UAdvancedFadeObjectsComponent* Fader = SpawnFader([&](UAdvancedFadeObjectsComponent* F) { PropertyOf<TArray<AActor*>>(F, TEXT("actorsIgnore")).Add(Ignored->GetOwner()); });
	AFadeTestOwner* Owner = Cast<AFadeTestOwner>(Fader->GetOwner());
	GiveBox(Owner->Mesh, FVector(20.0f, 200.0f, 200.0f));
	// The owner spawns far off the camera's line, at Y = -5000. Moved to X = 700 it stands between
	// camera and character, so its absence from the result is due to being the owner and not to
	// being out of the way.
	Owner->SetActorLocation(FVector(700.0f, 0.0f, 0.0f));

	Frames();
	// The order is part of the check: nearest to the camera first, 500 before 1000. The extra
	// parentheses keep the comma in the list from splitting the macro's arguments.
	EXPECT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Plain, Character->Body}));
	EXPECT_EQ(Ignored->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
	EXPECT_EQ(Owner->Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
}

TEST_F(FadeGatheringTest, OnlyTheConfiguredObjectTypesAreSwept)
{
	UStaticMeshComponent* Dynamic = SpawnOccluder(FVector(300.0f, 0.0f, 0.0f));
	// Has to follow the spawn, because the collision profile applied there also sets the object
	// type.
	Dynamic->SetCollisionObjectType(ECC_WorldDynamic);
	UStaticMeshComponent* Static = SpawnOccluder(FVector(500.0f, 0.0f, 0.0f));
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	EXPECT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Static}));
	// Removed before the second fader spawns, so that only one works on these walls at a time.
	Fader->GetOwner()->Destroy();

	// Add extends the default list, which already holds ECC_WorldStatic, so this fader sweeps for
	// both types.
	UAdvancedFadeObjectsComponent* Both = SpawnFader([](UAdvancedFadeObjectsComponent* F)
		{ PropertyOf<TArray<TEnumAsByte<ECollisionChannel>>>(F, TEXT("objectTypes")).Add(ECC_WorldDynamic); });
	Frames();
	EXPECT_EQ(FadedOf(Both), (TArray<UPrimitiveComponent*>{Dynamic, Static}));
}

TEST_F(FadeGatheringTest, ComponentThatStopsBlockingKeepsItsEntryAndNeverBlocksAgain)
{
	UStaticMeshComponent* Wall = SpawnOccluder();
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames(2);
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	UMaterialInstanceDynamic* FadeMaterial = EntriesOf(Fader)[0].fadeMID[0];
	EXPECT_TRUE(EntriesOf(Fader)[0].bToHide);

	// Far to the side of the camera's line to the character. A single frame follows, enough to
	// mark the entry as no longer blocking but too short for it to be restored and removed.
	Wall->GetOwner()->SetActorLocation(FVector(500.0f, 5000.0f, 0.0f));
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	EXPECT_FALSE(EntriesOf(Fader)[0].bToHide);

	// Back in the way before it is restored: same entry, still fading back.
	Wall->GetOwner()->SetActorLocation(FVector(500.0f, 0.0f, 0.0f));
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	EXPECT_FALSE(EntriesOf(Fader)[0].bToHide);
	// The same instance shows that the old entry was kept, not removed and created anew.
	EXPECT_EQ(EntriesOf(Fader)[0].fadeMID[0], FadeMaterial);
}

TEST_F(FadeGatheringTest, InactiveAtBeginPlayRunsNoPassUntilActivated)
{
	SpawnOccluder();
	SpawnCharacter();
	// SpawnFader applies this before the owner begins play, so the component starts out inactive.
	UAdvancedFadeObjectsComponent* Fader = SpawnFader([](UAdvancedFadeObjectsComponent* F) { PropertyOf<bool>(F, TEXT("bIsActivate")) = false; });
	// Ten frames of 0.02 seconds would be ten gathering passes with a running timer, so an empty
	// array means that none was set.
	Frames(10);
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty());

	CallBoolFunction(Fader, TEXT("SetActivate"), true);
	EXPECT_TRUE(PropertyOf<bool>(Fader, TEXT("bIsActivate")));
	Frames();
	EXPECT_EQ(EntriesOf(Fader).Num(), 1);
}

TEST_F(FadeGatheringTest, NonPositiveIntervalsSetNoTimer)
{
	struct FCase
	{
		float AddInterval;
		float FadeInterval;
		// With 0 expected entries there is no material to read, and ExpectedFade goes unused.
		int32 ExpectedEntries;
		float ExpectedFade;
	};
	// 0.75 is the fade material's own value: no fading pass wrote one.
	const FCase Cases[] = {
		{0.0f, FrameTime, 0, 0.0f},
		{-1.0f, FrameTime, 0, 0.0f},
		{FrameTime, 0.0f, 1, 0.75f},
		{FrameTime, -0.5f, 1, 0.75f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.AddInterval << " / " << Case.FadeInterval);
		UStaticMeshComponent* Wall = SpawnOccluder();
		AFadeTestCharacter* Character = SpawnCharacter();
		UAdvancedFadeObjectsComponent* Fader = SpawnFader([&](UAdvancedFadeObjectsComponent* F)
			{
				PropertyOf<float>(F, TEXT("addObjectInterval")) = Case.AddInterval;
				PropertyOf<float>(F, TEXT("calcFadeInterval")) = Case.FadeInterval;
			});
		Frames(5);
		// Fatal, since the check below indexes the first entry. Leaving early skips the clean-up
		// at the end of the loop, but TearDown destroys the whole world.
		ASSERT_EQ(EntriesOf(Fader).Num(), Case.ExpectedEntries);
		if (Case.ExpectedEntries > 0)
		{
			EXPECT_EQ(FadeOf(EntriesOf(Fader)[0].fadeMID[0]), Case.ExpectedFade);
		}
		Fader->GetOwner()->Destroy();
		Character->Destroy();
		Wall->GetOwner()->Destroy();
	}
}

TEST_F(FadeGatheringTest, WithoutCameraOrCharactersNothingBlocks)
{
	UStaticMeshComponent* Wall = SpawnOccluder();
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	// Proves that the wall does get faded in this setup, so the empty results further down mean
	// something.
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);

	// No engine object: no camera, so no sweep, and the faded wall no longer counts as blocking.
	UEngine* SavedEngine = GEngine;
	GEngine = nullptr;
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	EXPECT_FALSE(EntriesOf(Fader)[0].bToHide);
	// Together with the frame above, four fading steps of 0.2 pass without a camera, which is
	// enough to restore the wall and drop its entry.
	Frames(3);
	GEngine = SavedEngine;
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty()) << "restored while no camera saw it";
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);

	// A controller whose camera manager is gone skips every character too.
	PlayerController->PlayerCameraManager->Destroy();
	// No frame has run since the engine object came back; one would have gathered the wall again.
	// Wall and character have not moved, so only the missing camera keeps the array empty.
	Frames(3);
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty());
	PlayerController->Destroy();
	Frames(3);
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty());
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
}

TEST_F(FadeGatheringTest, WithoutPlayerClassEveryEntryStopsBlocking)
{
	SpawnOccluder();
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	// Cleared while the component is running: the next pass must pick up the change and empty its
	// character list instead of keeping the characters found earlier.
	PropertyOf<TSubclassOf<AActor>>(Fader, TEXT("playerClass")) = nullptr;
	Frames();
	EXPECT_TRUE(PropertyOf<TArray<AActor*>>(Fader, TEXT("characterArray")).IsEmpty());
	// The entry outlives the pass that found nothing blocking; it only turns towards being
	// restored.
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	EXPECT_FALSE(EntriesOf(Fader)[0].bToHide);
}
