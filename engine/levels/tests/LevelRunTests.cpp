// Placing a level's actors and running its timeline: values before the load hook, components,
// calls with arguments and results, event bindings, and targets that are gone.
#include "LevelTestSupport.h"
#include "LevelsTestTypes.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"

#include <gmock/gmock.h>

using LevelTest::Load;
using UE::Engine::Test::FTestWorld;

namespace
{
// Both big tests below share this level, so their expected numbers come from here: Count 5 plus
// AddCount 3 gives 8, and Power 2 plus Boost 4 gives 6. The timeline lists a frame 2 entry first,
// which means the expected output holds only if entries are ordered by frame while entries of one
// frame keep their listed order.
const char* ProbeLevel = R"~({
	"version": 1,
	"actors": [
		{
			"class": "/Script/LevelsTests.LevelsTestActor",
			"name": "Probe",
			"location": "(X=100.0,Y=0.0,Z=0.0)",
			"rotation": "(Pitch=0.0,Yaw=90.0,Roll=0.0)",
			"properties": {
				"Count": "5",
				"Label": "Alpha",
				"Mode": "Busy",
				"Steps": "(1,2,3)",
				"Body.CastShadow": "False"
			},
			"components": [
				{ "class": "LevelsTestComponent", "name": "Booster", "location": "(X=10.0,Y=0.0,Z=0.0)", "properties": { "Power": "2" } },
				{ "class": "LevelsTestLogicComponent", "name": "Notes", "properties": { "Note": "\"first\"" } }
			]
		},
		{ "class": "Actor", "name": "Marker", "location": "(X=0.0,Y=0.0,Z=300.0)",
		  "components": [ { "class": "SceneComponent", "name": "Pivot" } ] }
	],
	"timeline": [
		{ "frame": 2, "target": "Probe", "call": "Describe" },
		{ "frame": 0, "target": "Probe", "bind": "OnPinged" },
		{ "frame": 0, "target": "Probe", "call": "AddCount", "args": { "Amount": "3" } },
		{ "frame": 1, "target": "Probe", "call": "Ping" },
		{ "frame": 1, "target": "Probe.Booster", "bind": "OnBoosted" },
		{ "frame": 1, "target": "Probe.Booster", "call": "Boost", "args": { "Amount": "4" } },
		{ "frame": 2, "target": "Probe", "call": "SetModeAndLabel", "args": { "NewLabel": "Beta" } }
	]
})~";
}

TEST(LevelRun, PlacesActorsWithTheirValuesBeforeTheLoadHook)
{
	auto Loaded = Load(ProbeLevel);
	ASSERT_TRUE(Loaded->Level) << LevelTest::Join(Loaded->Errors);
	FTestWorld World(false);
	FString Error;
	ASSERT_TRUE(Loaded->Level->SpawnActors(World, Error)) << ToUtf8(Error);
	// Play begins after the actors are placed, so the value that BeginPlay records can be compared
	// with the level's 5.
	World.BeginPlay();

	ALevelsTestActor* Probe = Cast<ALevelsTestActor>(Loaded->Level->FindPlacedActor(TEXT("Probe")));
	ASSERT_NE(Probe, nullptr);
	EXPECT_TRUE(Probe->HasAnyFlags(RF_WasLoaded));
	// The field starts at -1, so 5 proves two things: the hook ran, and Count had its level value
	// by then.
	EXPECT_EQ(Probe->CountSeenByPostLoad, 5);
	// A placed actor counts as loaded, not newly created, so it gets PostLoad in place of this
	// hook.
	EXPECT_FALSE(Probe->bPostActorCreatedCalled);
	EXPECT_EQ(Probe->CountSeenByBeginPlay, 5);
	EXPECT_EQ(Probe->Label, FName(TEXT("Alpha")));
	EXPECT_EQ(Probe->Mode, ELevelsTestMode::Busy);
	EXPECT_EQ(Probe->Steps, (TArray<int32>{ 1, 2, 3 }));
	// The level names this value "Body.CastShadow": the part before the dot picks a subobject that
	// the actor's constructor made.
	EXPECT_FALSE(Probe->Body->CastShadow);
	EXPECT_TRUE(Probe->GetActorLocation().Equals(FVector(100.0f, 0.0f, 0.0f)));

	// Added components belong to the actor, attach to its root with their relative transform and
	// take part in play.
	ULevelsTestComponent* Booster = Probe->FindComponentByClass<ULevelsTestComponent>();
	ASSERT_NE(Booster, nullptr);
	EXPECT_EQ(Booster->GetFName(), FName(TEXT("Booster")));
	EXPECT_EQ(Booster->Power, 2);
	EXPECT_EQ(Booster->GetAttachParent(), Probe->GetRootComponent());
	// The actor's yaw of 90 turns the relative offset (10,0,0) into (0,10,0); added to the actor's
	// (100,0,0) this gives (100,10,0). The tolerance absorbs the rounding of the rotation.
	EXPECT_TRUE(Booster->GetComponentLocation().Equals(FVector(100.0f, 10.0f, 0.0f), 1e-3f)) << ToUtf8(Booster->GetComponentLocation().ToString());
	EXPECT_EQ(Booster->CreationMethod, EComponentCreationMethod::Instance);
	EXPECT_TRUE(Booster->IsRegistered());
	EXPECT_TRUE(Booster->HasBegunPlay());
	ULevelsTestLogicComponent* Notes = Probe->FindComponentByClass<ULevelsTestLogicComponent>();
	ASSERT_NE(Notes, nullptr);
	// The level holds the text with its own quotes, "\"first\"", and they are gone from the
	// imported value.
	EXPECT_EQ(Notes->Note, TEXT("first"));

	// An actor without a root gets its first added scene component as the root, at the actor's
	// transform.
	AActor* Marker = Loaded->Level->FindPlacedActor(TEXT("Marker"));
	ASSERT_NE(Marker, nullptr);
	ASSERT_NE(Marker->GetRootComponent(), nullptr);
	EXPECT_EQ(Marker->GetRootComponent()->GetFName(), FName(TEXT("Pivot")));
	// An actor's location is that of its root, so the height of 300 also shows that the level's
	// transform reached Pivot.
	EXPECT_TRUE(Marker->GetActorLocation().Equals(FVector(0.0f, 0.0f, 300.0f)));

	// An assert, because the check after it indexes Lines[0] and must not run on an empty list.
	ASSERT_THAT(Loaded->Lines, testing::ElementsAre(testing::HasSubstr("Spawned Probe (LevelsTestActor) at "),
		testing::HasSubstr("Spawned Marker (Actor) at ")));
	EXPECT_THAT(Loaded->Lines[0], testing::HasSubstr(", components Booster (LevelsTestComponent), Notes (LevelsTestLogicComponent)"));
}

TEST(LevelRun, TimelineCallsBindsAndPrintsInFrameOrder)
{
	auto Loaded = Load(ProbeLevel);
	ASSERT_TRUE(Loaded->Level) << LevelTest::Join(Loaded->Errors);
	FTestWorld World(false);
	FString Error;
	ASSERT_TRUE(Loaded->Level->SpawnActors(World, Error)) << ToUtf8(Error);
	World.BeginPlay();
	// Drops the "Spawned" lines, so that the exact list below holds timeline output alone.
	Loaded->Lines.clear();

	// The level sets no "frames", so the length follows from its last entry: frame 2 needs frames
	// 0, 1 and 2.
	EXPECT_EQ(Loaded->Level->GetDefaultFrameCount(), 3);
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		Loaded->Level->RunFrame(Frame);
		World.Tick();
	}

	ALevelsTestActor* Probe = Cast<ALevelsTestActor>(Loaded->Level->FindPlacedActor(TEXT("Probe")));
	ASSERT_NE(Probe, nullptr);
	EXPECT_EQ(Probe->Count, 8);
	EXPECT_EQ(Probe->Label, FName(TEXT("Beta")));
	// A parameter that the entry leaves out has its zero value.
	EXPECT_EQ(Probe->Mode, ELevelsTestMode::Idle);
	// ElementsAre also fixes the order. An event line follows its call line because the broadcast
	// happens inside the call. Ping, Boost and SetModeAndLabel give nothing back, so they have no
	// "Returned" line. Describe comes before SetModeAndLabel in frame 2 and therefore still says
	// Alpha.
	EXPECT_THAT(Loaded->Lines, testing::ElementsAre(
		"[frame 0] Bound Probe.OnPinged",
		"[frame 0] Call Probe.AddCount(Amount=3)",
		"[frame 0] Returned Probe.AddCount: ReturnValue=8",
		"[frame 1] Call Probe.Ping()",
		"[frame 1] Event Probe.OnPinged(Count=8, Label=\"Alpha\")",
		"[frame 1] Bound Probe.Booster.OnBoosted",
		"[frame 1] Call Probe.Booster.Boost(Amount=4)",
		"[frame 1] Event Probe.Booster.OnBoosted(Count=6, Label=\"Booster\")",
		"[frame 2] Call Probe.Describe()",
		"[frame 2] Returned Probe.Describe: OutText=\"Alpha has 8\", OutSteps=3",
		"[frame 2] Call Probe.SetModeAndLabel(NewMode=Idle, NewLabel=\"Beta\")"));

	// Each entry runs once; later broadcasts still reach the printer.
	Loaded->Lines.clear();
	// No entry is due in frame 3, but running it moves the frame number that the printer puts
	// before the event of the direct Ping.
	Loaded->Level->RunFrame(3);
	Probe->Ping();
	EXPECT_THAT(Loaded->Lines, testing::ElementsAre("[frame 3] Event Probe.OnPinged(Count=8, Label=\"Beta\")"));

	// Stopped printers print nothing, and collecting frees them without disturbing the event.
	Loaded->Lines.clear();
	Loaded->Level->StopPrinters();
	CollectGarbage();
	Probe->Ping();
	EXPECT_TRUE(Loaded->Lines.empty());
}

// Destroys the target from its own timeline, then checks that a later call and a later bind each
// report a skip instead of touching the actor.
TEST(LevelRun, EntriesForATargetThatIsGoneAreSkipped)
{
	auto Loaded = Load(R"~({
		"version": 1,
		"actors": [ { "class": "LevelsTestActor", "name": "Probe" } ],
		"timeline": [
			{ "frame": 0, "target": "Probe", "call": "DestroySelf" },
			{ "frame": 1, "target": "Probe", "call": "Ping" },
			{ "frame": 2, "target": "Probe", "bind": "OnPinged" }
		]
	})~");
	ASSERT_TRUE(Loaded->Level) << LevelTest::Join(Loaded->Errors);
	FTestWorld World;
	FString Error;
	ASSERT_TRUE(Loaded->Level->SpawnActors(World, Error)) << ToUtf8(Error);
	Loaded->Lines.clear();
	Loaded->Level->RunFrame(0);
	// Collecting here makes the next frames look up an actor that has been freed, not one that is
	// merely marked as destroyed.
	CollectGarbage();
	Loaded->Level->RunFrame(1);
	Loaded->Level->RunFrame(2);
	EXPECT_THAT(Loaded->Lines, testing::ElementsAre(
		"[frame 0] Call Probe.DestroySelf()",
		"[frame 1] Skipped Probe.Ping: Probe is gone",
		"[frame 2] Skipped Probe.OnPinged: Probe is gone"));
	// The list of placed actors leaves out the destroyed one too.
	EXPECT_TRUE(Loaded->Level->GetPlacedActors().IsEmpty());
}

TEST(LevelRun, ParametersLeftOutTakeTheFunctionsDefaults)
{
	auto Loaded = Load(R"~({
		"version": 1,
		"actors": [ { "class": "LevelsTestActor", "name": "Probe", "properties": { "Count": "3" } } ],
		"timeline": [
			{ "frame": 0, "target": "Probe", "call": "Scale" },
			{ "frame": 1, "target": "Probe", "call": "Scale", "args": { "bRound": "False" } }
		]
	})~");
	ASSERT_TRUE(Loaded->Level) << LevelTest::Join(Loaded->Errors);
	FTestWorld World;
	FString Error;
	ASSERT_TRUE(Loaded->Level->SpawnActors(World, Error)) << ToUtf8(Error);
	Loaded->Lines.clear();
	Loaded->Level->RunFrame(0);
	Loaded->Level->RunFrame(1);
	// Scale writes its result back to Count, so the second call starts from the first one's
	// result: 3 * 1.5 = 4.5 rounds to 5, then 5 * 1.5 = 7.5 truncates to 7. Other stays None,
	// which keeps the sign positive.
	EXPECT_THAT(Loaded->Lines, testing::ElementsAre(
		"[frame 0] Call Probe.Scale(Factor=1.500000, bRound=True, Other=None)",
		"[frame 0] Returned Probe.Scale: ReturnValue=5",
		"[frame 1] Call Probe.Scale(Factor=1.500000, bRound=False, Other=None)",
		"[frame 1] Returned Probe.Scale: ReturnValue=7"));
}

TEST(LevelRun, DefaultRunLengthShowsTheWholeTimeline)
{
	struct FCase
	{
		const char* Json;
		int32 DefaultFrames;
		// Entries at frame 2 or later, which a run of frames 0 and 1 would not reach.
		int32 NotRunInTwoFrames;
	};
	// In order: an empty level still runs one frame; an explicit 0 is kept; an explicit 90 wins
	// over the 5 frames that the timeline needs; and without "frames" the latest entry decides, 7
	// + 1 = 8, although it is listed first.
	const FCase Cases[] = {
		{ R"~({ "version": 1 })~", 1, 0 },
		{ R"~({ "version": 1, "frames": 0 })~", 0, 0 },
		{ R"~({ "version": 1, "frames": 90, "actors": [ { "class": "LevelsTestActor", "name": "P" } ],
			  "timeline": [ { "frame": 4, "target": "P", "call": "Ping" } ] })~", 90, 1 },
		{ R"~({ "version": 1, "actors": [ { "class": "LevelsTestActor", "name": "P" } ],
			  "timeline": [ { "frame": 7, "target": "P", "call": "Ping" }, { "frame": 1, "target": "P", "call": "Ping" } ] })~", 8, 1 },
	};
	for (const FCase& Case : Cases)
	{
		auto Loaded = Load(Case.Json);
		ASSERT_TRUE(Loaded->Level) << LevelTest::Join(Loaded->Errors);
		EXPECT_EQ(Loaded->Level->GetDefaultFrameCount(), Case.DefaultFrames) << Case.Json;
		EXPECT_EQ(Loaded->Level->CountEntriesFrom(2), Case.NotRunInTwoFrames) << Case.Json;
	}
}

TEST(LevelRun, ARefusedSpawnLeavesNothingOfTheLevel)
{
	auto Loaded = Load(R"~({
		"version": 1,
		"actors": [ { "class": "LevelsTestActor", "name": "First" }, { "class": "LevelsTestActor", "name": "Taken" } ]
	})~");
	ASSERT_TRUE(Loaded->Level) << LevelTest::Join(Loaded->Errors);
	FTestWorld World;
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("Taken");
	// This actor holds the name before the level spawns, so actors[0] succeeds and actors[1]
	// fails, which leaves a half-placed level to undo.
	ASSERT_NE(World.Spawn<AActor>(FTransform::Identity, Parameters), nullptr);

	FString Error;
	EXPECT_FALSE(Loaded->Level->SpawnActors(World, Error));
	EXPECT_NE(ToUtf8(Error).find("/Game/Levels/Test.json: actors[1]: the world refused to spawn LevelsTestActor \"Taken\""), std::string::npos)
		<< ToUtf8(Error);
	EXPECT_TRUE(Loaded->Level->GetPlacedActors().IsEmpty());
	// The one actor left is the test's own; "First" had been spawned and must be gone again.
	EXPECT_EQ(World->GetActorCount(), 1);
	// "Taken" is still in the world, so a second try is refused as well.
	EXPECT_FALSE(Loaded->Level->SpawnActors(World, Error));
}
