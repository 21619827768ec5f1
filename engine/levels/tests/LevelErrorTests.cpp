// Bad levels: every kind of problem is refused before anything runs, with the file and the field.
#include "LevelTestSupport.h"
#include "LevelsTestTypes.h"

#include <gmock/gmock.h>

#include <string>

using LevelTest::Load;

namespace
{
// One row of the table: a level with a mistake and the start of the message it must cause. Because
// only the start is compared, a row can leave out wording that comes from elsewhere, as "not valid
// JSON: " does with the details that follow.
struct FBadLevel
{
	// Names the row in failure output, since one test runs them all.
	const char* What;
	// A std::string because many rows are put together by WithActor and WithEntry when the table
	// is initialized.
	std::string Json;
	// The message, after "/Game/Levels/Test.json: ".
	const char* Message;
};

// Builds a level with one LevelsTestActor named Probe. ActorMembers lands directly after the
// actor's name and Rest directly after the actors array, so each must begin with its own comma
// when it is not empty. For example, a member text of , "location": "(X=1,Y=oops)" gives an actor
// with class, name and location, and its errors are reported under actors[0].
std::string WithActor(const std::string& ActorMembers, const std::string& Rest = "")
{
	// The raw string ends right after "Probe" with the actor's object still open; the next piece
	// closes the object and the array, and the last one closes the level.
	return R"~({ "version": 1, "actors": [ { "class": "LevelsTestActor", "name": "Probe")~" + ActorMembers + " } ]" + Rest + " }";
}

// Builds a level whose only timeline entry is Entry, so its errors are reported under timeline[0].
// Probe also gets a component named Booster, which lets entries target either "Probe" or
// "Probe.Booster".
std::string WithEntry(const std::string& Entry)
{
	return WithActor(R"~(, "components": [ { "class": "LevelsTestComponent", "name": "Booster" } ])~", R"~(, "timeline": [ )~" + Entry + " ]");
}

// Most rows differ from a good level by one mistake. Some values are chosen with care: "Probe" and
// "probe" clash because names are compared without regard to case, and the frame 4294967296 is
// 2^32, which would turn into a valid 0 if it were cut to 32 bits before the range check. A new
// row needs the field path as the file gives it, and enough of the message to tell its mistake
// from others in the same field.
const FBadLevel BadLevels[] = {
	// The file itself.
	{ "not JSON", R"~({ "version": 1, )~", "not valid JSON: " },
	{ "not an object", R"~([ 1, 2 ])~", "the level must be a JSON object, not an array" },
	{ "no version", R"~({ "actors": [] })~", "version: missing; this engine reads \"version\": 1" },
	{ "a later version", R"~({ "version": 2 })~", "version: unsupported version 2; this engine reads version 1" },
	{ "a version as text", R"~({ "version": "1" })~", "version: unsupported version a string" },
	{ "an unknown key", R"~({ "version": 1, "actor": [] })~", "actor: unknown key (expected one of: version, frames, player, actors, timeline)" },
	{ "a player that is no object", R"~({ "version": 1, "player": "(X=1.0,Y=0.0,Z=0.0)" })~", "player: expected an object, not a string" },
	{ "a player without a camera", R"~({ "version": 1, "player": {} })~", "player.camera: missing" },
	{ "a malformed player camera", R"~({ "version": 1, "player": { "camera": "(X=1,Y=oops)" } })~", "player.camera: malformed value \"(X=1,Y=oops)\"" },
	{ "an unknown player key", R"~({ "version": 1, "player": { "camera": "(X=1.0,Y=0.0,Z=0.0)", "pawn": "Character" } })~", "player.pawn: unknown key (expected one of: camera)" },
	{ "a key given twice", WithActor(R"~(, "properties": { "Count": "1", "Count": "2" })~"), "actors[0].properties.Count: this key is given twice in one object" },
	{ "negative frames", R"~({ "version": 1, "frames": -1 })~", "frames: expected a whole number from 0 to 2147483647, not -1" },
	{ "actors not a list", R"~({ "version": 1, "actors": {} })~", "actors: expected an array, not an object" },
	{ "an actor that is no object", R"~({ "version": 1, "actors": [ 7 ] })~", "actors[0]: expected an object, not a number" },
	// Actors.
	{ "no class", R"~({ "version": 1, "actors": [ { "name": "Probe" } ] })~", "actors[0].class: missing" },
	{ "a class that is no string", R"~({ "version": 1, "actors": [ { "class": 3, "name": "Probe" } ] })~", "actors[0].class: expected a string, not a number" },
	{ "an empty class", R"~({ "version": 1, "actors": [ { "class": "", "name": "Probe" } ] })~", "actors[0].class: unknown class \"\"" },
	{ "an unknown class", R"~({ "version": 1, "actors": [ { "class": "NoSuchActor", "name": "Probe" } ] })~", "actors[0].class: unknown class \"NoSuchActor\"" },
	{ "an unknown class path", R"~({ "version": 1, "actors": [ { "class": "/Script/LevelsTests.NoSuchActor", "name": "Probe" } ] })~",
		"actors[0].class: unknown class \"/Script/LevelsTests.NoSuchActor\"" },
	{ "a class that is no actor", R"~({ "version": 1, "actors": [ { "class": "StaticMeshComponent", "name": "Probe" } ] })~",
		"actors[0].class: StaticMeshComponent is not an actor class" },
	{ "an abstract class", R"~({ "version": 1, "actors": [ { "class": "LevelsTestAbstractActor", "name": "Probe" } ] })~",
		"actors[0].class: LevelsTestAbstractActor is abstract" },
	{ "no name", R"~({ "version": 1, "actors": [ { "class": "LevelsTestActor" } ] })~", "actors[0].name: missing" },
	{ "an invalid name", R"~({ "version": 1, "actors": [ { "class": "LevelsTestActor", "name": "Two words" } ] })~",
		"actors[0].name: \"Two words\" is not a valid name" },
	{ "a name given twice", R"~({ "version": 1, "actors": [ { "class": "LevelsTestActor", "name": "Probe" }, { "class": "Actor", "name": "probe" } ] })~",
		"actors[1].name: the level already places an actor named \"probe\"" },
	{ "an unknown actor key", WithActor(R"~(, "propertys": {})~"), "actors[0].propertys: unknown key" },
	{ "a malformed location", WithActor(R"~(, "location": "(X=1,Y=oops)")~"), "actors[0].location: malformed value \"(X=1,Y=oops)\"" },
	{ "a malformed rotation", WithActor(R"~(, "rotation": "90")~"), "actors[0].rotation: malformed value \"90\"" },
	// Actor properties.
	{ "an unknown property", WithActor(R"~(, "properties": { "Cuont": "1" })~"), "actors[0].properties.Cuont: unknown property \"Cuont\" of LevelsTestActor" },
	{ "a malformed value", WithActor(R"~(, "properties": { "Count": "many" })~"), "actors[0].properties.Count: malformed value \"many\" for int32 Count" },
	{ "an unknown enumerator", WithActor(R"~(, "properties": { "Mode": "Asleep" })~"), "actors[0].properties.Mode: malformed value \"Asleep\"" },
	{ "a value that is no string", WithActor(R"~(, "properties": { "Count": 3 })~"), "actors[0].properties.Count: expected a string in the engine's text form, not a number" },
	{ "a property without specifiers", WithActor(R"~(, "properties": { "Internal": "1" })~"),
		"actors[0].properties.Internal: Internal of LevelsTestActor cannot be set by a level (it is not EditAnywhere or EditInstanceOnly)" },
	{ "an EditDefaultsOnly property", WithActor(R"~(, "properties": { "DefaultsOnly": "1" })~"), "actors[0].properties.DefaultsOnly: DefaultsOnly of LevelsTestActor cannot be set" },
	{ "a VisibleAnywhere property", WithActor(R"~(, "properties": { "VisibleOnly": "1" })~"), "actors[0].properties.VisibleOnly: VisibleOnly of LevelsTestActor cannot be set" },
	{ "an unknown subobject", WithActor(R"~(, "properties": { "Head.CastShadow": "False" })~"),
		"actors[0].properties.Head.CastShadow: LevelsTestActor has no default subobject \"Head\" (it has: Root, Body)" },
	{ "an unknown subobject property", WithActor(R"~(, "properties": { "Body.Shadows": "False" })~"),
		"actors[0].properties.Body.Shadows: unknown property \"Shadows\" of StaticMeshComponent" },
	{ "a malformed subobject value", WithActor(R"~(, "properties": { "Body.CastShadow": "Perhaps" })~"), "actors[0].properties.Body.CastShadow: malformed value \"Perhaps\"" },
	{ "a key with two dots", WithActor(R"~(, "properties": { "Body.Part.CastShadow": "False" })~"),
		"actors[0].properties.Body.Part.CastShadow: expected \"<Property>\" or \"<Subobject>.<Property>\"" },
	{ "a reference to a missing asset", WithActor(R"~(, "properties": { "Body.StaticMesh": "/Game/Meshes/NoSuchMesh.NoSuchMesh" })~"),
		"actors[0].properties.Body.StaticMesh: malformed value \"/Game/Meshes/NoSuchMesh.NoSuchMesh\"" },
	// Components.
	{ "a component without a class", WithActor(R"~(, "components": [ { "name": "Booster" } ])~"), "actors[0].components[0].class: missing" },
	{ "an unknown component class", WithActor(R"~(, "components": [ { "class": "Booster", "name": "Booster" } ])~"),
		"actors[0].components[0].class: unknown class \"Booster\"" },
	{ "a component class that is an actor", WithActor(R"~(, "components": [ { "class": "Actor", "name": "Booster" } ])~"),
		"actors[0].components[0].class: Actor is not a component class" },
	{ "an abstract component class", WithActor(R"~(, "components": [ { "class": "PrimitiveComponent", "name": "Booster" } ])~"),
		"actors[0].components[0].class: PrimitiveComponent is abstract" },
	{ "a component named like a subobject", WithActor(R"~(, "components": [ { "class": "LevelsTestComponent", "name": "Body" } ])~"),
		"actors[0].components[0].name: the actor already has a component named \"Body\"" },
	{ "two components of one name", WithActor(R"~(, "components": [ { "class": "LevelsTestComponent", "name": "A" }, { "class": "SceneComponent", "name": "A" } ])~"),
		"actors[0].components[1].name: the actor already has a component named \"A\"" },
	{ "a transform for a component without one", WithActor(R"~(, "components": [ { "class": "LevelsTestLogicComponent", "name": "Notes", "location": "(X=1,Y=0,Z=0)" } ])~"),
		"actors[0].components[0]: LevelsTestLogicComponent is no scene component, so it has no transform" },
	{ "a transform for a component that becomes the root", R"~({ "version": 1, "actors": [ { "class": "Actor", "name": "A",
		"components": [ { "class": "SceneComponent", "name": "Pivot", "scale": "(X=2,Y=2,Z=2)" } ] } ] })~",
		"actors[0].components[0]: this component becomes the root of an actor that has none" },
	{ "an unknown component property", WithActor(R"~(, "components": [ { "class": "LevelsTestComponent", "name": "Booster", "properties": { "Force": "1" } } ])~"),
		"actors[0].components[0].properties.Force: unknown property \"Force\" of LevelsTestComponent" },
	{ "a malformed component value", WithActor(R"~(, "components": [ { "class": "LevelsTestLogicComponent", "name": "Notes", "properties": { "Note": "\"open" } } ])~"),
		"actors[0].components[0].properties.Note: malformed value" },
	{ "a subobject key on a component", WithActor(R"~(, "components": [ { "class": "LevelsTestComponent", "name": "Booster", "properties": { "Body.Power": "1" } } ])~"),
		"actors[0].components[0].properties.Body.Power: expected a property name" },
	// Timeline entries.
	{ "an entry without a frame", WithEntry(R"~({ "target": "Probe", "call": "Ping" })~"), "timeline[0].frame: missing" },
	{ "a negative frame", WithEntry(R"~({ "frame": -2, "target": "Probe", "call": "Ping" })~"), "timeline[0].frame: expected a whole number from 0 to 2147483647, not -2" },
	{ "a fractional frame", WithEntry(R"~({ "frame": 1.5, "target": "Probe", "call": "Ping" })~"), "timeline[0].frame: expected a whole number from 0 to 2147483647, not 1.5" },
	{ "a frame beyond the limit", WithEntry(R"~({ "frame": 4294967296, "target": "Probe", "call": "Ping" })~"), "timeline[0].frame: expected a whole number" },
	{ "an entry without a target", WithEntry(R"~({ "frame": 0, "call": "Ping" })~"), "timeline[0].target: missing" },
	{ "an entry that neither calls nor binds", WithEntry(R"~({ "frame": 0, "target": "Probe" })~"), "timeline[0]: missing \"call\" or \"bind\"" },
	{ "an entry that calls and binds", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "Ping", "bind": "OnPinged" })~"), "timeline[0]: an entry either calls or binds, not both" },
	{ "a binding with arguments", WithEntry(R"~({ "frame": 0, "target": "Probe", "bind": "OnPinged", "args": {} })~"), "timeline[0].args: a binding takes no arguments" },
	{ "an empty target", WithEntry(R"~({ "frame": 0, "target": "", "call": "Ping" })~"), "timeline[0].target: \"\" is not \"<Actor>\" or \"<Actor>.<Component>\"" },
	{ "an empty function name", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "" })~"), "timeline[0].call: unknown function \"\" of LevelsTestActor" },
	{ "an unknown target", WithEntry(R"~({ "frame": 0, "target": "Prob", "call": "Ping" })~"),
		"timeline[0].target: the level places no actor named \"Prob\" (it places: Probe)" },
	{ "an unknown component target", WithEntry(R"~({ "frame": 0, "target": "Probe.Boster", "call": "Boost" })~"),
		"timeline[0].target: Probe has no component \"Boster\" (it has: Root, Body, Booster)" },
	{ "a target with two dots", WithEntry(R"~({ "frame": 0, "target": "Probe.Booster.Tip", "call": "Boost" })~"),
		"timeline[0].target: \"Probe.Booster.Tip\" is not \"<Actor>\" or \"<Actor>.<Component>\"" },
	{ "an unknown function", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "Pong" })~"), "timeline[0].call: unknown function \"Pong\" of LevelsTestActor" },
	{ "a function of another class", WithEntry(R"~({ "frame": 0, "target": "Probe.Booster", "call": "Ping" })~"),
		"timeline[0].call: unknown function \"Ping\" of LevelsTestComponent" },
	{ "a function that is not callable", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "NotCallable" })~"),
		"timeline[0].call: NotCallable of LevelsTestActor is not BlueprintCallable" },
	{ "an unknown argument", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "AddCount", "args": { "Amout": "1" } })~"),
		"timeline[0].args.Amout: AddCount has no parameter \"Amout\" (its parameters: Amount)" },
	{ "an output given as an argument", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "Describe", "args": { "OutSteps": "1" } })~"),
		"timeline[0].args.OutSteps: OutSteps is an output of Describe, not an argument" },
	{ "the return value given as an argument", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "AddCount", "args": { "ReturnValue": "1" } })~"),
		"timeline[0].args.ReturnValue: ReturnValue is an output of AddCount, not an argument" },
	{ "a malformed argument", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "AddCount", "args": { "Amount": "1.5.2" } })~"),
		"timeline[0].args.Amount: malformed value \"1.5.2\" for int32 Amount" },
	{ "an argument that is no string", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "AddCount", "args": { "Amount": true } })~"),
		"timeline[0].args.Amount: expected a string in the engine's text form, not a boolean" },
	{ "an unknown event", WithEntry(R"~({ "frame": 0, "target": "Probe", "bind": "OnPonged" })~"), "timeline[0].bind: unknown event \"OnPonged\" of LevelsTestActor" },
	{ "a property that is no event", WithEntry(R"~({ "frame": 0, "target": "Probe", "bind": "Count" })~"),
		"timeline[0].bind: Count of LevelsTestActor is not an event (a dynamic multicast delegate)" },
	{ "an event that is not assignable", WithEntry(R"~({ "frame": 0, "target": "Probe", "bind": "OnPingedInternally" })~"),
		"timeline[0].bind: OnPingedInternally of LevelsTestActor is not BlueprintAssignable" },
	{ "an unknown entry key", WithEntry(R"~({ "frame": 0, "target": "Probe", "call": "Ping", "when": 3 })~"), "timeline[0].when: unknown key" },
};
}

// Loads each row by itself and looks for its message among the errors. Other errors beside it are
// allowed here; the exact number and order are checked by
// EveryProblemIsReportedOnceAndInFileOrder.
TEST(LevelErrors, EachKindOfBadLevelIsRefusedWithItsFileAndField)
{
	for (const FBadLevel& Case : BadLevels)
	{
		auto Loaded = Load(Case.Json);
		// EXPECT lets the loop go on, so one run shows every row that fails; ASSERT would stop at
		// the first.
		EXPECT_FALSE(Loaded->Level) << Case.What;
		// The file name is part of what is compared, so a message that names the right field but
		// not the file does not count.
		const std::string Expected = std::string("/Game/Levels/Test.json: ") + Case.Message;
		bool bFound = false;
		for (const FString& Error : Loaded->Errors)
		{
			// rfind with position 0 can match only at the very start, which makes this a test for
			// a prefix. The expected text "...Test.json: player.camera: missing" is not found in a
			// message that merely contains it further on.
			bFound |= ToUtf8(Error).rfind(Expected, 0) == 0;
		}
		// Prints all the messages that did come, so a changed wording can be told from a check
		// that no longer fires.
		EXPECT_TRUE(bFound) << Case.What << "\n  expected: " << Expected << "\n  got:\n" << LevelTest::Join(Loaded->Errors);
	}
}

// The table's test accepts additional errors, so a mistake in WithActor or WithEntry themselves
// would go unnoticed there: each row would still find its own message. Here the same builders must
// give levels without any problem.
TEST(LevelErrors, TheGoodLevelsOfTheTableAreGood)
{
	// The table's fixtures are valid apart from the one mistake each brings.
	auto Actor = Load(WithActor(""));
	// With no extra members the actor has just a class and a name, the least that an actor needs.
	EXPECT_TRUE(Actor->Level) << LevelTest::Join(Actor->Errors);
	// This entry also covers what the bad rows vary: a component as target, a callable function of
	// that component, and an argument with a well-formed value.
	auto Entry = Load(WithEntry(R"~({ "frame": 0, "target": "Probe.Booster", "call": "Boost", "args": { "Amount": "1" } })~"));
	EXPECT_TRUE(Entry->Level) << LevelTest::Join(Entry->Errors);
}

// The camera is an optional, so a level without "player" can be told from one whose camera is at
// the origin.
TEST(LevelErrors, APlayerIsAskedForOnlyByTheFile)
{
	// The version alone makes a valid level: actors, timeline and player may all be left out.
	auto Without = Load(R"~({ "version": 1 })~");
	ASSERT_TRUE(Without->Level) << LevelTest::Join(Without->Errors);
	EXPECT_FALSE(Without->Level->GetPlayerCamera());
	auto With = Load(R"~({ "version": 1, "player": { "camera": "(X=-400.0,Y=25.0,Z=100.0)" } })~");
	ASSERT_TRUE(With->Level) << LevelTest::Join(With->Errors);
	// ASSERT, because the next line dereferences the optional, which is undefined when it is
	// empty.
	ASSERT_TRUE(With->Level->GetPlayerCamera());
	// The three numbers differ, so mixed-up axes would show, and a float holds each of them
	// exactly, so comparing for equality is sound.
	EXPECT_EQ(*With->Level->GetPlayerCamera(), FVector(-400.0f, 25.0f, 100.0f));
}

// Pins the exact list of errors, which keeps one mistake from setting off a chain of further
// messages.
TEST(LevelErrors, EveryProblemIsReportedOnceAndInFileOrder)
{
	// Traced through the check: Count cannot read "x", Label is fine, Nope does not exist, and the
	// class of Ghost is unknown. The first timeline entry targets Ghost, whose functions cannot be
	// known, so nothing is said about it; the second calls a function that Probe does not have.
	// That makes four messages.
	auto Loaded = Load(R"~({
		"version": 1,
		"actors": [
			{ "class": "LevelsTestActor", "name": "Probe", "properties": { "Count": "x", "Label": "Fine", "Nope": "1" } },
			{ "class": "NoSuchActor", "name": "Ghost", "properties": { "Anything": "1" } }
		],
		"timeline": [
			{ "frame": 0, "target": "Ghost", "call": "Ping" },
			{ "frame": 0, "target": "Probe", "call": "Pong" }
		]
	})~");
	// This and the count below are ASSERTs because the lines after them index the list.
	ASSERT_FALSE(Loaded->Level);
	// The unknown class hides what depends on it (its properties, the entry that targets it).
	ASSERT_EQ(Loaded->Errors.Num(), 4) << LevelTest::Join(Loaded->Errors);
	// The order follows the file: the properties of the first actor, then the second actor, then
	// the timeline. The good Label between Count and Nope leaves no message.
	EXPECT_THAT(ToUtf8(Loaded->Errors[0]), testing::StartsWith("/Game/Levels/Test.json: actors[0].properties.Count: "));
	EXPECT_THAT(ToUtf8(Loaded->Errors[1]), testing::StartsWith("/Game/Levels/Test.json: actors[0].properties.Nope: "));
	// Only the class is reported for Ghost. Its property "Anything" cannot be judged without a
	// class, so it must not appear as unknown.
	EXPECT_THAT(ToUtf8(Loaded->Errors[2]), testing::StartsWith("/Game/Levels/Test.json: actors[1].class: "));
	// The index is the entry's place in the file, so it is 1 although entry 0 produced no message.
	EXPECT_THAT(ToUtf8(Loaded->Errors[3]), testing::StartsWith("/Game/Levels/Test.json: timeline[1].call: "));
}

// CreateFromText checks the parts that parse even when others do not. This level mixes mistakes
// the parser finds (a number for a string, a repeated key, a negative frame) with ones that need
// the reflection layer (an unknown property and an unknown function).
TEST(LevelErrors, ProblemsOfFormAndOfMeaningAreListedTogether)
{
	// The mistakes sit close together on purpose: the good and bad properties share one object,
	// and the timeline entry has both a bad frame and a bad call. A fault in one key must not hide
	// a fault in its neighbour.
	auto Loaded = Load(R"~({
		"version": 1,
		"actors": [ { "class": "LevelsTestActor", "name": "Probe", "properties": { "Count": 3, "Label": "A", "Label": "B", "Nope": "1" } } ],
		"timeline": [ { "frame": -1, "target": "Probe", "call": "Pong" } ]
	})~");
	ASSERT_FALSE(Loaded->Level);
	// The matcher wants exactly these five messages, each paired with a different one, in any
	// order, since errors of form and of meaning need not be interleaved as in the file. The fixed
	// number matters for Count: the parser leaves a value of the wrong type empty, and that empty
	// value must not be reported a second time as malformed.
	EXPECT_THAT(LevelTest::Utf8Lines(Loaded->Errors), testing::UnorderedElementsAre(
		testing::HasSubstr("actors[0].properties.Label: this key is given twice"),
		testing::HasSubstr("actors[0].properties.Count: expected a string"),
		testing::HasSubstr("timeline[0].frame: expected a whole number"),
		testing::HasSubstr("actors[0].properties.Nope: unknown property"),
		testing::HasSubstr("timeline[0].call: unknown function \"Pong\"")))
		<< LevelTest::Join(Loaded->Errors);
}

// A level can hold far more mistakes than anyone reads, so the list stops after 100 messages and a
// last line gives the number left out.
TEST(LevelErrors, AHugeListOfProblemsIsCut)
{
	std::string Properties;
	// 250 is well above the limit, and each name is new, so every property gives one problem of
	// its own and none is a repeated key.
	for (int32 Index = 0; Index < 250; ++Index)
	{
		// The comma goes before each item but the first, which gives "P0": "1", "P1": "1" and so
		// on. One operand has to be a std::string, since two plain literals cannot be added.
		Properties += (Index ? ", " : "") + std::string("\"P") + std::to_string(Index) + "\": \"1\"";
	}
	auto Loaded = Load(WithActor(", \"properties\": { " + Properties + " }"));
	ASSERT_FALSE(Loaded->Level);
	// 100 messages and the closing line.
	ASSERT_EQ(Loaded->Errors.Num(), 101);
	// 250 - 100 = 150. The closing line belongs to the file as a whole, so it has no field after
	// the file name.
	EXPECT_EQ(ToUtf8(Loaded->Errors.Last()), "/Game/Levels/Test.json: 150 more problems not shown");
}

// The depth must be limited before or while the text is parsed: code that calls itself once per
// bracket could use up the stack on this input and end the test program.
TEST(LevelErrors, NestingBeyondTheLimitIsRefusedWithoutRecursion)
{
	// The brackets balance, so the depth is the only thing wrong with the JSON itself. The level
	// object, the actors array and the actor object already make three levels, so the 30th bracket
	// is the first one beyond 32.
	const std::string Deep = R"~({ "version": 1, "actors": [ { "class": "LevelsTestActor", "name": "Probe", "properties": )~"
		+ std::string(100000, '[') + std::string(100000, ']') + " } ] }";
	auto Loaded = Load(Deep);
	ASSERT_FALSE(Loaded->Level);
	// Reading the first element of an empty list would be out of range, hence the ASSERT.
	ASSERT_FALSE(Loaded->Errors.IsEmpty());
	// The depth has to be the first message, ahead of anything about "properties" being an array.
	EXPECT_THAT(ToUtf8(Loaded->Errors[0]), testing::HasSubstr("nested more than 32 deep"));
}

// Calls Parse directly, since the size is checked there before the text is looked at.
TEST(LevelErrors, AFileBeyondTheSizeLimitIsRefusedUnread)
{
	// One byte more than allowed: 16 << 20 is 16777216, so this is 16777217 bytes. Blanks alone
	// are no valid JSON, so a parser that did read them would complain about the JSON and not
	// about the size.
	std::string Big(FLevelFile::MaxFileSize + 1, ' ');
	FLevelFile File;
	TArray<FString> Errors;
	// The file name is passed through as given, so the message begins with "Big.json" and not with
	// a content path.
	EXPECT_FALSE(FLevelFile::Parse(TEXT("Big.json"), Big, File, Errors));
	// A single message shows that parsing stopped at the size and added no errors about the
	// content.
	ASSERT_EQ(Errors.Num(), 1);
	EXPECT_THAT(ToUtf8(Errors[0]), testing::StartsWith("Big.json: 16777217 bytes; a level file may hold at most 16777216"));
}
