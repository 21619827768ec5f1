// The cube shell: which cells get an instance, in which component, where, and how many draws.
#include "ProceduralAreaTestSupport.h"
#include "ProceduralAreaTestTypes.h"
#include "UObject/ContentClass.h"

#include <cmath>
#include <random>

namespace ProceduralRoomsTest
{
namespace
{
// A cell (i, j, k): i along X, j along Z, k along Y.
struct FCell
{
	int32 I = 0;
	int32 J = 0;
	int32 K = 0;

	bool operator==(const FCell& Other) const { return I == Other.I && J == Other.J && K == Other.K; }
};

// Twice the 50 that the tests pass to MakeMesh. CellOf and OffsetOf give meaningful results only
// for rooms built with that cell size.
constexpr float CellSize = 100.0f;

// The cell of an instance of a room at the origin with 100-unit cells (offsets stay below 100).
FCell CellOf(const FVector& Translation)
{
	// Z gives J and Y gives K, so (415, 0, 300) is cell (4, 3, 0). Floor rounds down below zero
	// too: -5 falls in cell -1, where a bare cast would give 0.
	return {static_cast<int32>(std::floor(Translation.X / CellSize)), static_cast<int32>(std::floor(Translation.Z / CellSize)),
		static_cast<int32>(std::floor(Translation.Y / CellSize))};
}

// Translation minus the cell's grid position (room at the origin, 100-unit cells).
FVector OffsetOf(const FVector& Translation)
{
	const FCell Cell = CellOf(Translation);
	// For (415, 0, 300) this leaves (15, 0, 0). A negative push would be read as belonging to the
	// neighbouring cell: -5 comes out as cell -1 with offset 95.
	return Translation - FVector(Cell.I * CellSize, Cell.K * CellSize, Cell.J * CellSize);
}

// Height is the last height index taken, not a count: 3 reaches j = 3, and 0 still takes the cells
// at j = 0.
FCubesDoor Door(ECubeParts Part, float Width, float Height)
{
	FCubesDoor Result;
	Result.part = Part;
	Result.doorSize = FVector2D(Width, Height);
	return Result;
}

// Every combination of the given indices, so Cells({1, 2}, {1, 2, 3}, {0}) lists 2 * 3 * 1 = 6
// cells.
TArray<FCell> Cells(std::initializer_list<int32> Is, std::initializer_list<int32> Js, std::initializer_list<int32> Ks)
{
	TArray<FCell> Result;
	for (const int32 I : Is)
	{
		for (const int32 J : Js)
		{
			for (const int32 K : Ks)
			{
				Result.Add({I, J, K});
			}
		}
	}
	return Result;
}

TArray<FCell> Join(TArray<FCell> A, const TArray<FCell>& B)
{
	A.Append(B);
	return A;
}

// Differs on each axis, so a swapped or dropped coordinate shows. Cases that move the room here
// leave Opening empty, because CellOf assumes a room at the origin.
const FVector RoomLocation(1000.0f, -500.0f, 250.0f);

using FCheck = std::function<void(const AProceduralArea& Area, const FRoomInstances& Room)>;

// One row of the table: a change to the default room and what the generated shell must then look
// like. Configure and Check may be null, which means no change and no extra check.
struct FShellCase
{
	// Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
	// or underscores.
	const char* Name;
	// Applied to a default area with a 100-unit face mesh at the origin.
	FConfigure Configure;
	int32 FaceInstances;
	int32 CornerInstances;
	// Counts the cells of an opening too, although they get no instance, so it can exceed
	// FaceInstances. Cells of removed faces are not drawn for.
	int32 Draws;
	// Face cells that an opening takes (room at the origin, 100-unit cells).
	TArray<FCell> Opening;
	FCheck Check;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the structure.
void PrintTo(const FShellCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

void ExpectCorner(const FRoomInstances& Room, const FVector& Translation)
{
	// Contains compares with ==, so the position has to match without tolerance. That works
	// because edge and corner cubes get no random offset.
	EXPECT_TRUE(Translations(Room.Corners).Contains(Translation)) << "no corner instance at " << testing::PrintToString(Translation);
}

// Every face instance is off its grid position along X only, by [0, 20).
void ExpectOffsetsAlongXOnly(const FRoomInstances& Room)
{
	for (const FTransform& Instance : Room.Face)
	{
		const FVector Offset = OffsetOf(Instance.GetTranslation());
		EXPECT_GE(Offset.X, 0.0f);
		// The upper bound is the actor's default maxOffcet of 20, so this helper suits only cases
		// that leave offcet alone.
		EXPECT_LT(Offset.X, 20.0f);
		EXPECT_EQ(Offset.Y, 0.0f);
		EXPECT_EQ(Offset.Z, 0.0f);
	}
}

// The 5 x 5 x 5 default room has 6 faces of 3 * 3 inner cells, which makes 54 face cubes, and 12
// edges of 3 cells plus 8 corners, which makes 44 corner cubes. The other rows can be derived from
// these numbers. An edge or corner cell goes only when all the faces it lies on are removed, so
// removing the top alone costs 9 face cubes and no edge.
const FShellCase ShellCases[] = {
	{"Defaults", nullptr, 54, 44, 54, {}, nullptr},
	{"TopRemoved", [](AProceduralArea& A) { A.removedParts = {ECubeParts::top}; }, 45, 44, 45, {}, nullptr},
	{"TopAndLeftRemovedLoseTheirSharedEdge", [](AProceduralArea& A) { A.removedParts = {ECubeParts::top, ECubeParts::left}; }, 36, 41, 36, {},
		[](const AProceduralArea&, const FRoomInstances& Room)
		{
			// The edge shared by top and left is j = 4, k = 0. Its ends at i = 0 and i = 4 also
			// lie on backward and forward and stay, so 44 - 3 = 41 remain.
			for (const FCell& EdgeCell : Cells({1, 2, 3}, {4}, {0}))
			{
				EXPECT_FALSE(Translations(Room.Corners).Contains(FVector(EdgeCell.I * CellSize, 0.0f, 4 * CellSize)));
			}
		}},
	{"AllFacesRemoved",
		[](AProceduralArea& A)
		{ A.removedParts = {ECubeParts::top, ECubeParts::bottom, ECubeParts::left, ECubeParts::right, ECubeParts::forward, ECubeParts::backward}; },
		0, 0, 0, {}, nullptr},
	{"LeftOpening", [](AProceduralArea& A) { A.doorParts = {Door(ECubeParts::left, 2.0f, 3.0f)}; }, 48, 44, 54, Cells({1, 2}, {1, 2, 3}, {0}),
		nullptr},
	{"ForwardOpeningRunsAlongY", [](AProceduralArea& A) { A.doorParts = {Door(ECubeParts::forward, 2.0f, 3.0f)}; }, 48, 44, 54,
		Cells({4}, {1, 2, 3}, {1, 2}), nullptr},
	{"OddOpeningOnAnEvenWidth",
		[](AProceduralArea& A)
		{
			// Six cells along X give 2 * (4 * 3 + 4 * 3 + 3 * 3) = 66 face cells and 4 * (4 + 3 +
			// 3) + 8 = 48 edge and corner cells. The opening takes 3 * 2 = 6, leaving 60 face
			// cubes. Its columns 2, 3 and 4 lie around index 3, half the width.
			A.width = 6;
			A.doorParts = {Door(ECubeParts::left, 3.0f, 2.0f)};
		},
		60, 48, 66, Cells({2, 3, 4}, {1, 2}, {0}), nullptr},
	{"FloorStripAcrossY", [](AProceduralArea& A) { A.doorParts = {Door(ECubeParts::bottom, 1.0f, 0.0f)}; }, 51, 44, 54, Cells({2}, {0}, {1, 2, 3}),
		nullptr},
	{"OpeningsOnSeveralFaces",
		[](AProceduralArea& A)
		{ A.doorParts = {Door(ECubeParts::left, 2.0f, 3.0f), Door(ECubeParts::forward, 2.0f, 3.0f), Door(ECubeParts::bottom, 1.0f, 0.0f)}; },
		39, 44, 54, Join(Join(Cells({1, 2}, {1, 2, 3}, {0}), Cells({4}, {1, 2, 3}, {1, 2})), Cells({2}, {0}, {1, 2, 3})), nullptr},
	{"OpeningBeyondTheBorderKeepsTheEdges", [](AProceduralArea& A) { A.doorParts = {Door(ECubeParts::left, 20.0f, 20.0f)}; }, 45, 44, 54,
		Cells({1, 2, 3}, {1, 2, 3}, {0}), nullptr},
	{"SecondOpeningOfAFaceIgnored",
		[](AProceduralArea& A) { A.doorParts = {Door(ECubeParts::left, 2.0f, 3.0f), Door(ECubeParts::left, 20.0f, 20.0f)}; }, 48, 44, 54,
		Cells({1, 2}, {1, 2, 3}, {0}), nullptr},
	{"NegativeOpeningTakesNothing", [](AProceduralArea& A) { A.doorParts = {Door(ECubeParts::left, -2.0f, 3.0f)}; }, 54, 44, 54, {}, nullptr},
	{"ForwardRound", [](AProceduralArea& A) { A.roundParts = {ECubeParts::forward}; }, 54, 44, 54, {},
		[](const AProceduralArea&, const FRoomInstances& Room)
		{
			// Shows that rounding one face leaves the opposite one alone. A single draw may be 0,
			// so the check asks for at least one moved cube, not for all nine.
			int32 OffsetBackwardCells = 0;
			for (const FTransform& Instance : Room.Face)
			{
				const FCell Cell = CellOf(Instance.GetTranslation());
				const FVector Offset = OffsetOf(Instance.GetTranslation());
				// Face instances at i = 4 can only belong to the forward face, since the edges
				// around it are in the other component.
				if (Cell.I == 4)
				{
					EXPECT_EQ(Offset, FVector::ZeroVector);
				}
				else if (Cell.I == 0 && Offset.X > 0.0f)
				{
					++OffsetBackwardCells;
				}
			}
			EXPECT_GT(OffsetBackwardCells, 0);
		}},
	{"AllRoundStayOnTheGrid",
		[](AProceduralArea& A)
		{ A.roundParts = {ECubeParts::top, ECubeParts::bottom, ECubeParts::left, ECubeParts::right, ECubeParts::forward, ECubeParts::backward}; },
		54, 44, 54, {},
		[](const AProceduralArea&, const FRoomInstances& Room)
		{
			// Round faces still draw and discard the result: the row expects 54 draws although no
			// cube moves. The stream therefore advances as far as it would without rounding.
			for (const FTransform& Instance : Room.Face)
			{
				EXPECT_EQ(OffsetOf(Instance.GetTranslation()), FVector::ZeroVector);
			}
		}},
	{"WidthOne", [](AProceduralArea& A) { A.width = 1; }, 9, 16, 9, {},
		[](const AProceduralArea&, const FRoomInstances& Room) { ExpectOffsetsAlongXOnly(Room); }},
	{"WidthOneBackwardRemovedKeptByForward",
		[](AProceduralArea& A)
		{
			// With one cell along X, i = 0 is also width - 1, so each inner cell lies on both
			// backward and forward. It stays while either face does, and is built and drawn for
			// once: 3 * 3 = 9.
			A.width = 1;
			A.removedParts = {ECubeParts::backward};
		},
		9, 16, 9, {}, nullptr},
	{"WidthOneBothSidesRemoved",
		[](AProceduralArea& A)
		{
			// Now nothing holds the 9 inner cells. The rim of 25 - 9 = 16 cells also lies on top,
			// bottom, left or right and stays.
			A.width = 1;
			A.removedParts = {ECubeParts::backward, ECubeParts::forward};
		},
		0, 16, 0, {}, nullptr},
	{"WidthOneBackwardRoundStillOffsetByForward",
		[](AProceduralArea& A)
		{
			// A cell on two opposite faces is still pushed by the one that is not round.
			A.width = 1;
			A.roundParts = {ECubeParts::backward};
		},
		9, 16, 9, {}, [](const AProceduralArea&, const FRoomInstances& Room) { ExpectOffsetsAlongXOnly(Room); }},
	{"WidthOneBothSidesRound",
		[](AProceduralArea& A)
		{
			// Only when both faces are round does the shared cell stay on the grid, and it still
			// uses its draw.
			A.width = 1;
			A.roundParts = {ECubeParts::backward, ECubeParts::forward};
		},
		9, 16, 9, {},
		[](const AProceduralArea&, const FRoomInstances& Room)
		{
			for (const FTransform& Instance : Room.Face)
			{
				EXPECT_EQ(OffsetOf(Instance.GetTranslation()), FVector::ZeroVector);
			}
		}},
	{"TwoCubed",
		[](AProceduralArea& A)
		{
			// Every cell of a 2 x 2 x 2 room is a corner, so there is no face cube and no draw.
			A.width = 2;
			A.height = 2;
			A.depth = 2;
		},
		0, 8, 0, {}, nullptr},
	{"ThreeCubed",
		[](AProceduralArea& A)
		{
			// Of 27 cells one is inside and gets nothing; the others are 6 face centres and 12 + 8
			// = 20 edge and corner cells.
			A.width = 3;
			A.height = 3;
			A.depth = 3;
		},
		6, 20, 6, {}, nullptr},
	{"OneCell",
		[](AProceduralArea& A)
		{
			// The single cell lies on all six faces but must yield one corner instance, not
			// several.
			A.width = 1;
			A.height = 1;
			A.depth = 1;
		},
		0, 1, 0, {}, nullptr},
	{"ZeroWidth", [](AProceduralArea& A) { A.width = 0; }, 0, 0, 0, {}, nullptr},
	{"NegativeDepth", [](AProceduralArea& A) { A.depth = -3; }, 0, 0, 0, {}, nullptr},
	{"CornerOf100UnitCells", nullptr, 54, 44, 54, {},
		[](const AProceduralArea&, const FRoomInstances& Room) { ExpectCorner(Room, FVector(400.0f, 0.0f, 400.0f)); }},
	{"CellSizeTruncates", [](AProceduralArea& A) { A.mesh = MakeMesh(49.95f); }, 54, 44, 54, {},
		[](const AProceduralArea&, const FRoomInstances& Room) { ExpectCorner(Room, FVector(396.0f, 0.0f, 396.0f)); }},
	{"CellSizeFollowsExtendedBounds",
		[](AProceduralArea& A)
		{
			// The 100-unit mesh grows by 10 on either side along X, so the cell size becomes 120
			// and the last cell starts at 4 * 120 = 480.
			A.mesh = MakeMesh(50.0f);
			A.mesh->PositiveBoundsExtension = FVector(10.0f, 0.0f, 0.0f);
			A.mesh->NegativeBoundsExtension = FVector(10.0f, 0.0f, 0.0f);
		},
		54, 44, 54, {}, [](const AProceduralArea&, const FRoomInstances& Room) { ExpectCorner(Room, FVector(480.0f, 0.0f, 480.0f)); }},
	{"CellsAroundTheActorLocation", [](AProceduralArea& A) { A.SetActorLocation(RoomLocation); }, 54, 44, 54, {},
		[](const AProceduralArea&, const FRoomInstances& Room) { ExpectCorner(Room, RoomLocation + FVector(400.0f, 0.0f, 400.0f)); }},
	{"WithoutMeshEverythingAtTheActor",
		[](AProceduralArea& A)
		{
			// Without a mesh the cell size is 0 and the whole grid collapses onto the actor. Only
			// the random push still separates face cubes from it.
			A.mesh = nullptr;
			A.SetActorLocation(RoomLocation);
		},
		54, 44, 54, {},
		[](const AProceduralArea&, const FRoomInstances& Room)
		{
			for (const FTransform& Instance : Room.Corners)
			{
				EXPECT_EQ(Instance.GetTranslation(), RoomLocation);
			}
			for (const FTransform& Instance : Room.Face)
			{
				const FVector Offset = Instance.GetTranslation() - RoomLocation;
				// Each comparison adds 0 or 1. With at most one axis moved, the sum of the
				// components below equals that one push, whichever axis it took.
				const int32 MovedAxes = int32(Offset.X != 0.0f) + int32(Offset.Y != 0.0f) + int32(Offset.Z != 0.0f);
				EXPECT_LE(MovedAxes, 1) << testing::PrintToString(Offset);
				EXPECT_LT(Offset.X + Offset.Y + Offset.Z, 20.0f);
				EXPECT_GE(Offset.X + Offset.Y + Offset.Z, 0.0f);
			}
		}},
};

class CubeShellTest : public testing::TestWithParam<FShellCase>
{
protected:
	// GoogleTest builds a new fixture for each row, so no actors carry over between cases.
	FTestWorld World;
};

TEST_P(CubeShellTest, BuildsTheShell)
{
	const FShellCase& Case = GetParam();
	// The seed has to be set through the spawn callback, because the stream is initialised while
	// the actor is created. The other properties can wait, since they are read when the cubes are
	// generated.
	ACountingProceduralArea* Area = Cast<ACountingProceduralArea>(
		SpawnArea(World, [](AProceduralArea& A) { A.seed = 42; }, FVector::ZeroVector, ESpawnKind::Spawned, ACountingProceduralArea::StaticClass()));
	ASSERT_NE(Area, nullptr);
	// Set before Configure so that a row can replace the mesh or clear it.
	Area->mesh = MakeMesh(50.0f);
	if (Case.Configure)
	{
		Case.Configure(*Area);
	}

	// Both copies must be taken before GenerateCubes advances the area's stream: one feeds the
	// reference walk, the other measures how far the stream moved.
	FRandomStream ReferenceStream = Area->randomStream;
	const FRandomStream Before = Area->randomStream;
	Area->GenerateCubes();
	const FRoomInstances Room = ReadInstances(*Area);

	EXPECT_EQ(Room.Face.Num(), Case.FaceInstances);
	EXPECT_EQ(Room.Corners.Num(), Case.CornerInstances);
	// The first count is of calls to the offset law, the second of steps taken by the stream.
	// Together they catch a draw made outside the law.
	EXPECT_EQ(Area->Draws, Case.Draws);
	EXPECT_EQ(DrawsBetween(Before, Area->randomStream), Case.Draws);
	for (const FTransform& Instance : Room.Face)
	{
		EXPECT_FALSE(Case.Opening.Contains(CellOf(Instance.GetTranslation()))) << "a face cube in the opening at "
																			   << testing::PrintToString(Instance.GetTranslation());
	}
	if (Case.Check)
	{
		Case.Check(*Area, Room);
	}

	// The reference reads the same configured area but starts from the saved stream, so offsets
	// must agree as well as cells.
	const FRoomInstances Expected = ReferenceGeneration(*Area, ReferenceStream);
	EXPECT_TRUE(SameInstances(Expected.Face, Room.Face));
	EXPECT_TRUE(SameInstances(Expected.Corners, Room.Corners));
}

INSTANTIATE_TEST_SUITE_P(Rooms, CubeShellTest, testing::ValuesIn(ShellCases), [](const testing::TestParamInfo<FShellCase>& Info) { return Info.param.Name; });

// A derived class's offset law replaces the draw; each face takes the component along its normal.
TEST(CubeShellOffsets, TakeTheNormalComponentOfTheOffsetLaw)
{
	FTestWorld World;
	ACountingProceduralArea* Area = Cast<ACountingProceduralArea>(SpawnArea(World, nullptr, FVector::ZeroVector, ESpawnKind::Spawned, ACountingProceduralArea::StaticClass()));
	ASSERT_NE(Area, nullptr);
	Area->mesh = MakeMesh(50.0f);
	// Three different components make it visible which one a face used. The argument, the draw's
	// number, is not needed here.
	Area->OffcetLaw = [](int32) { return FVector(1.0f, 2.0f, 3.0f); };
	const FRandomStream Before = Area->randomStream;

	Area->GenerateCubes();

	const FRoomInstances Room = ReadInstances(*Area);
	ASSERT_EQ(Room.Face.Num(), 54);
	EXPECT_EQ(Area->Draws, 54);
	// The replaced law never touches randomStream, so an unchanged seed shows that generation
	// itself draws nothing from it.
	EXPECT_EQ(Area->randomStream.GetCurrentSeed(), Before.GetCurrentSeed());
	for (const FTransform& Instance : Room.Face)
	{
		const FCell Cell = CellOf(Instance.GetTranslation());
		const bool bAlongX = Cell.I == 0 || Cell.I == 4;
		const bool bAlongY = Cell.K == 0 || Cell.K == 4;
		// A face cell lies on the border along exactly one axis, so just one component is
		// expected: 1 on backward and forward, 2 on left and right, 3 on top and bottom. Cell (0,
		// 2, 2), for example, must be off by (1, 0, 0).
		const FVector Expected(bAlongX ? 1.0f : 0.0f, bAlongY ? 2.0f : 0.0f, !bAlongX && !bAlongY ? 3.0f : 0.0f);
		EXPECT_EQ(OffsetOf(Instance.GetTranslation()), Expected) << testing::PrintToString(Instance.GetTranslation());
	}
}

// Random rooms against the walk over every cell: same instances in the same order, same draws,
// both for a first generation and for one that continues the stream.
TEST(CubeShellEquivalence, MatchesTheWalkOverEveryCell)
{
	FTestWorld World;
	// The fixed seed repeats the same sequence of rooms on each run, so a reported room number can
	// be reproduced.
	std::mt19937 Random(20240611u);
	auto Chance = [&Random](double P) { return std::bernoulli_distribution(P)(Random); };
	auto Uniform = [&Random](float Min, float Max) { return std::uniform_real_distribution<float>(Min, Max)(Random); };
	auto Count = [&Random](int32 Min, int32 Max) { return std::uniform_int_distribution<int32>(Min, Max)(Random); };
	const ECubeParts AllParts[] = {ECubeParts::top, ECubeParts::bottom, ECubeParts::left, ECubeParts::right, ECubeParts::forward, ECubeParts::backward};

	for (int32 Room = 0; Room < 400; ++Room)
	{
		// Goes past both ends of 0 ... 10000 so that clamped seeds occur too.
		const int32 Seed = Count(-100, 10100);
		AProceduralArea* Area = SpawnArea(
			World, [Seed](AProceduralArea& A) { A.seed = Seed; }, FVector(Uniform(-1000.0f, 1000.0f), Uniform(-1000.0f, 1000.0f), Uniform(-1000.0f, 1000.0f)));
		ASSERT_NE(Area, nullptr);
		// Sizes include 0, which builds nothing, and 1 and 2, where opposite faces coincide or no
		// inner cells are left.
		Area->width = Count(0, 8);
		Area->height = Count(0, 8);
		Area->depth = Count(0, 8);
		for (const ECubeParts Part : AllParts)
		{
			if (Chance(0.2))
			{
				Area->removedParts.Add(Part);
			}
			if (Chance(0.3))
			{
				Area->roundParts.Add(Part);
			}
		}
		for (int32 Doors = Count(0, 4); Doors > 0; --Doors)
		{
			// Up to four openings over six faces sometimes repeat a face, and sizes from -1 to 9
			// cover empty openings as well as ones larger than the room.
			Area->doorParts.Add(Door(AllParts[Count(0, 5)], Uniform(-1.0f, 9.0f), Uniform(-1.0f, 9.0f)));
		}
		Area->offcet.minOffcet = Uniform(-30.0f, 30.0f);
		// The two limits are drawn independently, so the minimum may exceed the maximum; one time
		// in ten they are equal.
		Area->offcet.maxOffcet = Chance(0.1) ? Area->offcet.minOffcet : Uniform(-30.0f, 30.0f);
		Area->mesh = Chance(0.15) ? nullptr : MakeMesh(Uniform(0.5f, 80.0f));

		SCOPED_TRACE(testing::Message() << "room " << Room << ": " << Area->width << "x" << Area->height << "x" << Area->depth);
		// Copied once per room, not once per generation: the reference has to carry its own stream
		// on into the second pass, in step with the area's.
		FRandomStream ReferenceStream = Area->randomStream;
		for (int32 Generation = 0; Generation < 2; ++Generation)
		{
			SCOPED_TRACE(testing::Message() << "generation " << Generation);
			Area->GenerateCubes();
			const FRoomInstances Actual = ReadInstances(*Area);
			const FRoomInstances Expected = ReferenceGeneration(*Area, ReferenceStream);
			// Fatal checks stop at the first differing room, since later generations would only
			// repeat the mismatch.
			ASSERT_TRUE(SameInstances(Expected.Face, Actual.Face));
			ASSERT_TRUE(SameInstances(Expected.Corners, Actual.Corners));
			ASSERT_EQ(Area->randomStream.GetCurrentSeed(), ReferenceStream.GetCurrentSeed());
		}
		// Keeps the 400 rooms from piling up in the shared world.
		Area->Destroy();
	}
}
}

// A derived law may move the actor; every instance then takes the location of its own moment.
TEST(CubeShellOffsets, ReadTheActorLocationForEveryInstance)
{
	FTestWorld World;
	ACountingProceduralArea* Area = Cast<ACountingProceduralArea>(SpawnArea(World, nullptr, FVector::ZeroVector, ESpawnKind::Spawned, ACountingProceduralArea::StaticClass()));
	ASSERT_NE(Area, nullptr);
	Area->mesh = MakeMesh(50.0f);
	// An end slab has 9 face cells, draws 0 to 8, so draw 10 falls after the first slab and well
	// before the last.
	constexpr int32 MovingDraw = 10;
	Area->OffcetLaw = [Area](int32 Draw)
	{
		if (Draw == MovingDraw)
		{
			// The instanced components are not attached to the root, so cubes placed earlier keep
			// their world positions when the actor moves.
			Area->SetActorLocation(FVector(0.0f, 0.0f, 1000.0f));
		}
		return FVector::ZeroVector;
	};
	Area->GenerateCubes();

	const FRoomInstances Room = ReadInstances(*Area);
	ASSERT_EQ(Room.Face.Num(), 54);
	for (int32 Index = 0; Index < Room.Face.Num(); ++Index)
	{
		// Nothing is removed or opened, so draw n belongs to face instance n. Index 10 must
		// already be raised, which means the location is read after the offset is drawn. Unmoved
		// cubes reach only Z = 400, so 1000 separates the two groups.
		EXPECT_EQ(Room.Face[Index].GetTranslation().Z >= 1000.0f, Index >= MovingDraw) << "face instance " << Index;
	}
	// The corners in walk order: those of the first slab come before the move, the last slab's after it.
	EXPECT_LT(Room.Corners[0].GetTranslation().Z, 1000.0f);
	EXPECT_GE(Room.Corners.Last().GetTranslation().Z, 1000.0f);
}

// A content class of the area draws with the area's own law, as the plain walk does.
TEST(CubeShellEquivalence, ContentClassesMatchTheWalkOverEveryCell)
{
	const FString Package = TEXT("/Game/RoomsTests/BP_Room");
	// Looks for the class first, so that repeating the test in one process reuses the class
	// already built.
	UClass* Class = FindObject<UClass>(nullptr, *(Package + TEXT(".BP_Room_C")));
	if (Class == nullptr)
	{
		FString Error;
		// The depth of 7 comes from the content class's defaults and differs from the native 5, so
		// the room is not a cube.
		Class = FContentClassBuilder(AProceduralArea::StaticClass(), Package, TEXT("BP_Room_C")).SetDefault(TEXT("depth"), TEXT("7")).Create(&Error);
		ASSERT_NE(Class, nullptr) << ToUtf8(Error);
	}
	FTestWorld World;
	// Spawned from the content class rather than the counting test class, so GetRandomOffcet is
	// the area's own.
	AProceduralArea* Area = SpawnArea(World, [](AProceduralArea& A) { A.seed = 77; }, FVector(10.0f, 20.0f, 30.0f), ESpawnKind::Spawned, Class);
	ASSERT_NE(Area, nullptr);
	Area->mesh = MakeMesh(50.0f);
	Area->doorParts.Add(Door(ECubeParts::forward, 3.0f, 2.0f));
	FRandomStream ReferenceStream = Area->randomStream;
	Area->GenerateCubes();

	const FRoomInstances Room = ReadInstances(*Area);
	const FRoomInstances Expected = ReferenceGeneration(*Area, ReferenceStream);
	EXPECT_TRUE(SameInstances(Expected.Face, Room.Face));
	EXPECT_TRUE(SameInstances(Expected.Corners, Room.Corners));
	// Equal seeds at the end also reveal a surplus draw whose value was never used, which
	// comparing instances would miss.
	EXPECT_EQ(Area->randomStream.GetCurrentSeed(), ReferenceStream.GetCurrentSeed());
}
}
