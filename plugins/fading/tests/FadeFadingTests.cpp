// The fading pass, restoring, the two switches, and what happens when faded components or the
// fade component itself go away.

#include "FadeTestSupport.h"
#include "UObject/GarbageCollection.h"
#include "UObject/WeakObjectPtr.h"

using namespace UE::Fade::Test;

using FadeFadingTest = FFadeTest;

namespace
{
// Sideways along Y, while the occluders in these tests stand along X, so a moved wall is clear of
// the sweep.
const FVector OutOfTheWay(0.0f, 5000.0f, 0.0f);

// Moves the owning actor relative to where it stands, so a second call shifts it again.
void MoveOutOfTheWay(UPrimitiveComponent* Component)
{
	Component->GetOwner()->SetActorLocation(Component->GetOwner()->GetActorLocation() + OutOfTheWay);
}
}

TEST_F(FadeFadingTest, FadesBackInEqualStepsAndRestoresOnExactlyOne)
{
	struct FCase
	{
		float FrameSeconds;
		// Each pass's value once the wall is out of the way, from 0.1.
		TArray<float> Values;
	};
	// The step is fadeRate times the world's frame time, whatever the pass period: half the frame
	// rate, twice the step.
	const FCase Cases[] = {
		{FrameTime, {0.3f, 0.5f, 0.7f, 0.9f, 1.0f}},
		{2.0f * FrameTime, {0.5f, 0.9f, 1.0f}},
	};
	// With a step of 0.2 the value climbs from 0.1 to 0.9 in four passes, and the fifth is cut
	// short at 1.0. With 0.4 it takes 0.5, 0.9 and then the shortened step.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.FrameSeconds);
		UStaticMeshComponent* Wall = SpawnOccluder();
		UMaterialInterface* Original = Wall->GetMaterial(0);
		AFadeTestCharacter* Character = SpawnCharacter();
		UAdvancedFadeObjectsComponent* Fader = SpawnFader([&](UAdvancedFadeObjectsComponent* F)
			{
				// Both periods equal the frame time, so one frame runs each pass once. They are
				// set in the spawn callback because BeginPlay reads them a single time.
				PropertyOf<float>(F, TEXT("addObjectInterval")) = Case.FrameSeconds;
				PropertyOf<float>(F, TEXT("calcFadeInterval")) = Case.FrameSeconds;
			});

		// Blocking, it settles on farObjectFade.
		Frames(3, Case.FrameSeconds);
		ASSERT_EQ(EntriesOf(Fader).Num(), 1);
		UMaterialInstanceDynamic* FadeMaterial = EntriesOf(Fader)[0].fadeMID[0];
		// From the starting 0.5, steps of 0.2 give 0.3 and 0.1, and the third pass stays there; a
		// step of 0.4 arrives in the first.
		EXPECT_NEAR(FadeOf(FadeMaterial), 0.1f, 1e-5f);

		MoveOutOfTheWay(Wall);
		for (int32 Pass = 0; Pass < Case.Values.Num(); ++Pass)
		{
			SCOPED_TRACE(Pass);
			Frames(1, Case.FrameSeconds);
			EXPECT_NEAR(FadeOf(FadeMaterial), Case.Values[Pass], 1e-5f);
			// Entry, material and camera response must change together, in the pass that reaches
			// 1.0 and not before.
			const bool bLast = Pass == Case.Values.Num() - 1;
			EXPECT_EQ(EntriesOf(Fader).Num(), bLast ? 0 : 1);
			EXPECT_EQ(Wall->GetMaterial(0), bLast ? Original : FadeMaterial);
			EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), bLast ? ECR_Block : ECR_Ignore);
		}
		// Compared exactly, unlike the steps above, because restoring is triggered by equality
		// with 1.0.
		EXPECT_EQ(FadeOf(FadeMaterial), 1.0f);
		EXPECT_TRUE(FadedOf(Fader).IsEmpty());

		// A fader left running would also fade the next case's wall, and the two would record each
		// other's materials.
		Fader->GetOwner()->Destroy();
		Character->Destroy();
		Wall->GetOwner()->Destroy();
	}
}

TEST_F(FadeFadingTest, EachFadeMaterialTakesAStepOfItsOwn)
{
	// The last argument is the number of material slots.
	UStaticMeshComponent* Wall = SpawnOccluder(FVector(500.0f, 0.0f, 0.0f), 2);
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	const FFadeObjStruct& Entry = EntriesOf(Fader)[0];
	// One pass steps the shared value once per slot: 0.5 to 0.3 for the first material, then 0.3
	// to 0.1 for the second. fadeCurrent keeps the last result.
	EXPECT_NEAR(FadeOf(Entry.fadeMID[0]), 0.3f, 1e-5f);
	EXPECT_NEAR(FadeOf(Entry.fadeMID[1]), 0.1f, 1e-5f);
	EXPECT_NEAR(Entry.fadeCurrent, 0.1f, 1e-5f);
	EXPECT_EQ(Wall->GetMaterial(1), Entry.fadeMID[1]);
}

TEST_F(FadeFadingTest, EntryBehindARestoredOneIsSteppedInTheSamePass)
{
	UStaticMeshComponent* Near = SpawnOccluder(FVector(400.0f, 0.0f, 0.0f));
	UStaticMeshComponent* Far = SpawnOccluder(FVector(600.0f, 0.0f, 0.0f));
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames(2);
	ASSERT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Near, Far}));
	// Taken now, because the far entry moves from index 1 to 0 once the near one is removed.
	UMaterialInstanceDynamic* FarMaterial = EntriesOf(Fader)[1].fadeMID[0];

	// The near wall fades back a pass ahead of the far one.
	MoveOutOfTheWay(Near);
	Frames();
	MoveOutOfTheWay(Far);
	Frames(3);
	// The near wall has had four passes from 0.1 and stands at 0.9, while the far one has had
	// three and stands at 0.7.
	EXPECT_NEAR(FadeOf(FarMaterial), 0.7f, 1e-5f);
	Frames();
	EXPECT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Far}));
	// In this pass the near entry reaches 1.0 and is removed. The far entry slides to its index
	// and must still get its step; had it been skipped, it would remain at 0.7.
	EXPECT_NEAR(FadeOf(FarMaterial), 0.9f, 1e-5f);
	Frames();
	EXPECT_TRUE(FadedOf(Fader).IsEmpty());
}

TEST_F(FadeFadingTest, EntriesWithoutFadeMaterialsFollowTheLastWrittenValue)
{
	// Only an entry without materials: nothing was ever written (0.0), so it is never restored.
	UStaticMeshComponent* Bare = SpawnOccluder(FVector(600.0f, 0.0f, 0.0f), 0);
	AFadeTestCharacter* Character = SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	MoveOutOfTheWay(Bare);
	// Far more passes than the five a normal wall needs to return from 0.1, so the entry is stuck
	// and not merely slow.
	Frames(20);
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	EXPECT_FALSE(EntriesOf(Fader)[0].bToHide);
	EXPECT_EQ(Bare->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);

	// Behind an entry that is restored in the same pass, it is restored too.
	Fader->GetOwner()->Destroy();
	// An absolute position, undoing the earlier move. The new fader below starts with its own last
	// written value of 0.0.
	Bare->GetOwner()->SetActorLocation(FVector(600.0f, 0.0f, 0.0f));
	UStaticMeshComponent* Wall = SpawnOccluder(FVector(400.0f, 0.0f, 0.0f));
	Fader = SpawnFader();
	Frames(2);
	// The order matters: the wall's entry comes first, so its value is the one the bare entry is
	// judged by.
	ASSERT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Wall, Bare}));
	MoveOutOfTheWay(Wall);
	MoveOutOfTheWay(Bare);
	Frames(4);
	// After four passes the last written value is 0.9, so neither entry is restored. The fifth
	// writes 1.0 for the wall, and the bare entry right behind it sees that value.
	EXPECT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Wall, Bare}));
	Frames();
	EXPECT_TRUE(FadedOf(Fader).IsEmpty());
	EXPECT_EQ(Bare->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);

	// The value carries over to later passes: the last write was 1.0, so a bare component that is
	// faded now is restored by the same frame's fading pass, every time it is gathered.
	Bare->GetOwner()->SetActorLocation(FVector(600.0f, 0.0f, 0.0f));
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		// Gathering runs first in the frame and sets the camera response to Ignore; the fading
		// pass then finds 1.0 and puts Block back. After the frame just the restored state can be
		// seen.
		Frames();
		EXPECT_TRUE(FadedOf(Fader).IsEmpty());
		EXPECT_EQ(Bare->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
	}
	(void)Character;
}

TEST_F(FadeFadingTest, PausedPassesLeaveEverythingAsItIs)
{
	UStaticMeshComponent* Wall = SpawnOccluder();
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	UMaterialInstanceDynamic* FadeMaterial = EntriesOf(Fader)[0].fadeMID[0];
	EXPECT_NEAR(FadeOf(FadeMaterial), 0.3f, 1e-5f);

	// Called by name through reflection, since SetActivate is protected.
	CallBoolFunction(Fader, TEXT("SetActivate"), false);
	EXPECT_FALSE(PropertyOf<bool>(Fader, TEXT("bIsActivate")));
	MoveOutOfTheWay(Wall);
	Frames(20);
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	// Still marked as blocking although the wall has moved, because no gathering pass has run to
	// notice it.
	EXPECT_TRUE(EntriesOf(Fader)[0].bToHide);
	EXPECT_NEAR(FadeOf(FadeMaterial), 0.3f, 1e-5f);
	EXPECT_EQ(Wall->GetMaterial(0), FadeMaterial);
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);

	// Pausing twice changes nothing; resumed, both passes go on at their periods.
	CallBoolFunction(Fader, TEXT("SetActivate"), false);
	CallBoolFunction(Fader, TEXT("SetActivate"), true);
	Frames();
	// The first resumed frame gathers and then fades: the flag is cleared, and the value goes from
	// 0.3 up to 0.5 instead of down to 0.1.
	EXPECT_FALSE(EntriesOf(Fader)[0].bToHide);
	EXPECT_NEAR(FadeOf(FadeMaterial), 0.5f, 1e-5f);
	Frames();
	EXPECT_NEAR(FadeOf(FadeMaterial), 0.7f, 1e-5f);
}

TEST_F(FadeFadingTest, SetEnableOnlyStoresTheFlag)
{
	SpawnOccluder();
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	CallBoolFunction(Fader, TEXT("SetEnable"), false);
	EXPECT_FALSE(PropertyOf<bool>(Fader, TEXT("bIsEnabled")));
	Frames(2);
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	// Two passes, 0.5 to 0.3 to 0.1, just as with the flag set.
	EXPECT_NEAR(FadeOf(EntriesOf(Fader)[0].fadeMID[0]), 0.1f, 1e-5f);
}

TEST_F(FadeFadingTest, DestroyedComponentIsDroppedWithoutBeingRestored)
{
	// Covers both ways a component can be gone: destroyed but still in memory, where the pointer
	// is not null yet invalid, and collected, where the references have become null.
	for (const bool bCollect : {false, true})
	{
		SCOPED_TRACE(bCollect ? "collected between passes" : "pending kill");
		UStaticMeshComponent* Doomed = SpawnOccluder(FVector(400.0f, 0.0f, 0.0f), 2);
		UStaticMeshComponent* Wall = SpawnOccluder(FVector(600.0f, 0.0f, 0.0f));
		AFadeTestCharacter* Character = SpawnCharacter();
		UAdvancedFadeObjectsComponent* Fader = SpawnFader();
		Frames();
		// The doomed component comes first, so removing it shifts the wall's entry, which stands
		// at 0.3 after this frame.
		ASSERT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Doomed, Wall}));
		UMaterialInstanceDynamic* DoomedMaterial = EntriesOf(Fader)[0].fadeMID[0];
		UMaterialInstanceDynamic* WallMaterial = EntriesOf(Fader)[1].fadeMID[0];
		const TWeakObjectPtr<UStaticMeshComponent> WeakDoomed = Doomed;

		Doomed->GetOwner()->Destroy();
		if (bCollect)
		{
			// The collector clears both references to the destroyed component.
			CollectGarbage();
			EXPECT_EQ(EntriesOf(Fader)[0].primitiveComp, nullptr);
			EXPECT_EQ(FadedOf(Fader)[0], nullptr);
		}
		Frames();
		EXPECT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Wall}));
		// Both arrays must lose the same index; the next check shows that the remaining entry
		// still belongs to the remaining component.
		ASSERT_EQ(EntriesOf(Fader).Num(), 1);
		EXPECT_EQ(EntriesOf(Fader)[0].primitiveComp, Wall);
		// The entry behind it is stepped in the same pass.
		EXPECT_NEAR(FadeOf(WallMaterial), 0.1f, 1e-5f);
		// After a collection the raw Doomed pointer dangles, so it may be read only in the other
		// case.
		if (!bCollect)
		{
			EXPECT_EQ(Doomed->GetMaterial(0), DoomedMaterial) << "not restored";
			EXPECT_EQ(Doomed->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
		}
		// Dropped, the entry no longer holds the fade materials inside the component.
		CollectGarbage();
		// Passing true counts destroyed objects still in memory as valid, so a false result means
		// the component has really been collected. The fade materials have it as their outer and
		// would keep it alive if something still held them.
		EXPECT_FALSE(WeakDoomed.IsValid(true));
		Frames(3);

		Fader->GetOwner()->Destroy();
		Character->Destroy();
		Wall->GetOwner()->Destroy();
		CollectGarbage();
	}
}

TEST_F(FadeFadingTest, EntriesKeepTheRecordedMaterialsAlive)
{
	UStaticMeshComponent* Wall = SpawnOccluder();
	// A material that only the slot refers to.
	UMaterial* Painted = NewObject<UMaterial>();
	// Painted has no other owner, so once it leaves the slot its survival depends on the entry's
	// reflected array.
	Wall->SetMaterial(0, Painted);
	const TWeakObjectPtr<UMaterial> WeakPainted = Painted;
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 1);
	ASSERT_EQ(EntriesOf(Fader)[0].baseMatInterface[0], Painted);

	// Content puts another material into the faded slot: the entry alone keeps both.
	UMaterialInstanceDynamic* FadeMaterial = EntriesOf(Fader)[0].fadeMID[0];
	const TWeakObjectPtr<UMaterialInstanceDynamic> WeakFade = FadeMaterial;
	// From here neither the recorded material nor the fade material sits in the slot, so the
	// collection below tests the entry's references alone.
	Wall->SetMaterial(0, NewObject<UMaterial>(Wall));
	CollectGarbage();
	EXPECT_TRUE(WeakPainted.IsValid());
	EXPECT_TRUE(WeakFade.IsValid());

	MoveOutOfTheWay(Wall);
	// Returning from 0.3 takes four passes: 0.5, 0.7, 0.9 and 1.0. The fifth frame is spare and
	// finds nothing to gather.
	Frames(5);
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty());
	// Restoring writes the recorded material even though the slot was changed in the meantime.
	EXPECT_EQ(Wall->GetMaterial(0), Painted);
	CollectGarbage();
	EXPECT_FALSE(WeakFade.IsValid(true)) << "no longer referenced once restored";
}

TEST_F(FadeFadingTest, RestoringPutsBackTheCameraResponseItHadBefore)
{
	// Ignore and Overlap catch a restore that simply sets Block, and Block catches one that leaves
	// the fade's Ignore in place.
	for (const ECollisionResponse Before : {ECR_Ignore, ECR_Overlap, ECR_Block})
	{
		SCOPED_TRACE(static_cast<int32>(Before));
		UStaticMeshComponent* Wall = SpawnOccluder();
		Wall->SetCollisionResponseToChannel(ECC_Camera, Before);
		AFadeTestCharacter* Character = SpawnCharacter();
		UAdvancedFadeObjectsComponent* Fader = SpawnFader();
		Frames();
		ASSERT_EQ(EntriesOf(Fader).Num(), 1);
		EXPECT_EQ(EntriesOf(Fader)[0].baseCameraResponse, Before);
		EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);

		MoveOutOfTheWay(Wall);
		// Exactly the four passes from 0.3 to 1.0.
		Frames(4);
		ASSERT_TRUE(EntriesOf(Fader).IsEmpty());
		EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), Before);
		// The other channels were never touched.
		EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block);

		Fader->GetOwner()->Destroy();
		Character->Destroy();
		Wall->GetOwner()->Destroy();
	}
}

TEST_F(FadeFadingTest, EndOfPlayRestoresEveryFadedComponent)
{
	UStaticMeshComponent* Glass = SpawnOccluder(FVector(400.0f, 0.0f, 0.0f), 2);
	Glass->SetCollisionResponseToChannel(ECC_Camera, ECR_Overlap);
	UStaticMeshComponent* Wall = SpawnOccluder(FVector(600.0f, 0.0f, 0.0f));
	// Captured before the fader exists; afterwards the slots would return fade materials.
	const TArray<UMaterialInterface*> GlassMaterials = {Glass->GetMaterial(0), Glass->GetMaterial(1)};
	UMaterialInterface* WallMaterial = Wall->GetMaterial(0);
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames(2);
	ASSERT_EQ(FadedOf(Fader), (TArray<UPrimitiveComponent*>{Glass, Wall}));

	Fader->GetOwner()->Destroy();
	// Checked with no frame in between: destroying the owner ends play at once, and the restore
	// happens inside that call.
	EXPECT_EQ(Glass->GetMaterial(0), GlassMaterials[0]);
	EXPECT_EQ(Glass->GetMaterial(1), GlassMaterials[1]);
	EXPECT_EQ(Wall->GetMaterial(0), WallMaterial);
	EXPECT_EQ(Glass->GetCollisionResponseToChannel(ECC_Camera), ECR_Overlap);
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty());
	EXPECT_TRUE(FadedOf(Fader).IsEmpty());

	// Its timers are gone: nothing is faded any more.
	Frames(5);
	EXPECT_EQ(Wall->GetMaterial(0), WallMaterial);
	EXPECT_EQ(Wall->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);

	// A later fade component records the real materials.
	UAdvancedFadeObjectsComponent* Next = SpawnFader();
	Frames();
	ASSERT_EQ(EntriesOf(Next).Num(), 2);
	// Comparing the whole array covers the slot count as well as both materials. Had the first
	// fader not restored them, its fade materials would be recorded here.
	EXPECT_EQ(EntriesOf(Next)[0].baseMatInterface, GlassMaterials);
	EXPECT_EQ(EntriesOf(Next)[1].baseMatInterface[0], WallMaterial);
	EXPECT_EQ(EntriesOf(Next)[0].baseCameraResponse, ECR_Overlap);
}

TEST_F(FadeFadingTest, EndOfPlaySkipsComponentsThatAreGone)
{
	UStaticMeshComponent* Doomed = SpawnOccluder(FVector(400.0f, 0.0f, 0.0f));
	UStaticMeshComponent* Wall = SpawnOccluder(FVector(600.0f, 0.0f, 0.0f));
	UMaterialInterface* WallMaterial = Wall->GetMaterial(0);
	SpawnCharacter();
	UAdvancedFadeObjectsComponent* Fader = SpawnFader();
	Frames();
	ASSERT_EQ(EntriesOf(Fader).Num(), 2);
	Doomed->GetOwner()->Destroy();
	// No pass runs between the collection and the end of play, so the entry is still in the array
	// with a null component. EndPlay has to step over it and go on to the wall behind it.
	CollectGarbage();

	Fader->GetOwner()->Destroy();
	EXPECT_EQ(Wall->GetMaterial(0), WallMaterial);
	EXPECT_TRUE(EntriesOf(Fader).IsEmpty());
}
