#include "ProceduralArea.h"

#include <limits>

namespace
{
constexpr int32 MinSeed = 0;
constexpr int32 MaxSeed = 10000;
constexpr int32 NumCubeParts = 6;

// Which faces an array of parts names, so the walk looks each face up once per generation
// instead of searching the array for every cell.
struct FCubePartSet
{
	bool bContains[NumCubeParts] = {};

	explicit FCubePartSet(const TArray<ECubeParts>& Parts)
	{
		for (const ECubeParts Part : Parts)
		{
			// A value outside the enumeration names no face; Contains would never match it either.
			if (static_cast<int32>(Part) < NumCubeParts)
			{
				bContains[static_cast<int32>(Part)] = true;
			}
		}
	}

	bool Contains(ECubeParts Part) const { return bContains[static_cast<int32>(Part)]; }
};

// Cell index times cell size as a 32-bit product. Huge rooms or meshes may wrap, as 32-bit
// arithmetic does; the unsigned product keeps that defined.
FORCEINLINE float CellCoordinate(int32 Index, int32 CellSize)
{
	return static_cast<float>(static_cast<int32>(static_cast<uint32>(Index) * static_cast<uint32>(CellSize)));
}

// Cells of a count along one axis that lie on its boundary, and inside it.
int32 BoundaryCells(int32 Count)
{
	return FMath::Clamp(Count, 0, 2);
}

int32 InnerCells(int32 Count)
{
	return FMath::Max(Count, 0) - BoundaryCells(Count);
}

// A product of cell counts. In double it cannot overflow, and it is exact as long as it could
// be an instance count.
double CellProduct(int32 A, int32 B, int32 C)
{
	return static_cast<double>(A) * static_cast<double>(B) * static_cast<double>(C);
}

// Room for Count more instances, so that adding them one by one does not regrow the storage.
void ReserveInstances(UInstancedStaticMeshComponent& Component, double Count)
{
	// Beyond what the instance array can index, growing on demand is all there is.
	const int32 Existing = Component.GetInstanceCount();
	if (Count > 0.0 && Count <= static_cast<double>(std::numeric_limits<int32>::max() - Existing))
	{
		Component.PreAllocateInstancesMemory(static_cast<int32>(Count));
	}
}

// What a face does with its face cells: whether its offset moves them, and its opening.
struct FFaceRules
{
	bool bOffset = false;
	bool bHasDoor = false;
	bool bDoorRunAlongK = false;
	float DoorRunMin = 0.0f;
	float DoorRunEnd = 0.0f;
	float DoorTop = 0.0f;
};

// The offset law: one draw r from the stream in [minOffcet, maxOffcet), as (r, r, r).
FORCEINLINE FVector DrawOffcet(const FRandomStream& Stream, const FCubesOffcet& Range)
{
	const float Offcet = Stream.FRandRange(Range.minOffcet, Range.maxOffcet);
	return FVector(Offcet, Offcet, Offcet);
}

// What the walk reads from the actor as it goes: the draws, the location and the face component.
// GetRandomOffcet is not reflected, so only a native subclass can replace it, and a native
// subclass always has a class of its own. For an actor whose nearest native class is
// AProceduralArea the draws are this class's own law, and nothing the walk calls can change the
// actor: its location and face component are read once, and the walk draws from a copy of the
// stream that it can keep in registers, handing the stream back at the end. Any other actor
// draws through the virtual table, and since its draws might change the actor, the location and
// the component are read anew for every instance.
class FOwnOffcetLaw
{
public:
	explicit FOwnOffcetLaw(const AProceduralArea& Area)
		: Stream(Area.randomStream)
		, Range(Area.offcet)
		, Location(Area.GetActorLocation())
		, FaceCubes(Area.InstancedCubes)
	{
	}

	FORCEINLINE FVector Draw(AProceduralArea&) const { return DrawOffcet(Stream, Range); }
	FORCEINLINE FVector GetLocation(const AProceduralArea&) const { return Location; }
	FORCEINLINE UInstancedStaticMeshComponent* GetFaceCubes(const AProceduralArea&) const { return FaceCubes; }
	void Finish(AProceduralArea& Area) const { Area.randomStream = Stream; }

private:
	FRandomStream Stream;
	FCubesOffcet Range;
	FVector Location;
	UInstancedStaticMeshComponent* FaceCubes;
};

class FVirtualOffcetLaw
{
public:
	explicit FVirtualOffcetLaw(const AProceduralArea&) {}

	FORCEINLINE FVector Draw(AProceduralArea& Area) const { return Area.GetRandomOffcet(); }
	FORCEINLINE FVector GetLocation(const AProceduralArea& Area) const { return Area.GetActorLocation(); }
	FORCEINLINE UInstancedStaticMeshComponent* GetFaceCubes(const AProceduralArea& Area) const { return Area.InstancedCubes; }
	void Finish(AProceduralArea&) const {}
};

bool DrawsWithOwnOffcetLaw(const AProceduralArea& Area)
{
	const UClass* Class = Area.GetClass();
	while (Class != nullptr && !Class->IsNative())
	{
		Class = Class->GetSuperClass();
	}
	return Class == AProceduralArea::StaticClass();
}

// The axis along which a face moves its face cells by the drawn offset: its normal, or none
// for a round face.
enum class EOffcetAxis : uint8
{
	None,
	X,
	Y,
	Z
};

// What the face cells of one face in one row (i, j) share.
struct FFaceRow
{
	EOffcetAxis Axis = EOffcetAxis::None;
	float CellX = 0.0f;
	float CellZ = 0.0f;
	// The opening takes the whole row (faces whose opening runs along i) ...
	bool bInDoor = false;
	// ... or cuts it along k, over [DoorRunMin, DoorRunEnd).
	bool bDoorAlongK = false;
	float DoorRunMin = 0.0f;
	float DoorRunEnd = 0.0f;
};

// One generation's view of the actor's properties. It only reads them; the draws, the actor
// location and the face component come through TOffcetLaw.
template <typename TOffcetLaw>
class TCubeShellBuilder
{
public:
	TCubeShellBuilder(AProceduralArea& InArea, int32 InCellSize)
		: Area(InArea)
		, Width(InArea.width)
		, Height(InArea.height)
		, Depth(InArea.depth)
		, CellSize(InCellSize)
		, Removed(InArea.removedParts)
	{
		const FCubePartSet Round(InArea.roundParts);
		// The offset goes along the face's normal unless the face is round. A face cell of
		// backward with a width of 1 also lies on forward (and bottom with a height of 1 on top),
		// so either face being not round is enough there.
		Faces[int32(ECubeParts::backward)].bOffset = !Round.Contains(ECubeParts::backward) || (Width == 1 && !Round.Contains(ECubeParts::forward));
		Faces[int32(ECubeParts::forward)].bOffset = !Round.Contains(ECubeParts::forward);
		Faces[int32(ECubeParts::left)].bOffset = !Round.Contains(ECubeParts::left);
		Faces[int32(ECubeParts::right)].bOffset = !Round.Contains(ECubeParts::right);
		Faces[int32(ECubeParts::bottom)].bOffset = !Round.Contains(ECubeParts::bottom) || (Height == 1 && !Round.Contains(ECubeParts::top));
		Faces[int32(ECubeParts::top)].bOffset = !Round.Contains(ECubeParts::top);

		// Only the first opening of each face counts. It spans [centre - half, centre + half) of
		// the face's horizontal run (k for forward and backward, i for the others) and reaches up
		// to height index doorSize.Y, inclusive.
		for (const FCubesDoor& Door : InArea.doorParts)
		{
			const int32 Part = static_cast<int32>(Door.part);
			if (Part >= NumCubeParts || Faces[Part].bHasDoor)
			{
				continue;
			}
			FFaceRules& Face = Faces[Part];
			Face.bHasDoor = true;
			Face.bDoorRunAlongK = Door.part == ECubeParts::forward || Door.part == ECubeParts::backward;
			const float Centre = static_cast<float>(Face.bDoorRunAlongK ? Depth / 2 : Width / 2);
			const float Half = Door.doorSize.X * 0.5f;
			Face.DoorRunMin = Centre - Half;
			Face.DoorRunEnd = Centre + Half;
			Face.DoorTop = Door.doorSize.Y;
		}
	}

	// Upper bounds of the instances: the face cells, and the edge and corner cells, of the box.
	double CountFaceCells() const
	{
		const int32 BW = BoundaryCells(Width), BH = BoundaryCells(Height), BD = BoundaryCells(Depth);
		const int32 IW = InnerCells(Width), IH = InnerCells(Height), ID = InnerCells(Depth);
		return CellProduct(BW, IH, ID) + CellProduct(IW, BH, ID) + CellProduct(IW, IH, BD);
	}

	double CountEdgeCells() const
	{
		const int32 BW = BoundaryCells(Width), BH = BoundaryCells(Height), BD = BoundaryCells(Depth);
		const int32 IW = InnerCells(Width), IH = InnerCells(Height), ID = InnerCells(Depth);
		return CellProduct(BW, BH, ID) + CellProduct(BW, IH, BD) + CellProduct(IW, BH, BD) + CellProduct(BW, BH, BD);
	}

	// Adds the instances in walk order: i outermost, then j, then k. Interior cells add nothing,
	// so a row (i, j) with neither i nor j on the boundary is visited at k = 0 and k = depth - 1
	// only: the cost follows the shell, while the instances, their order and the draws are those
	// of a walk over every cell.
	void Build()
	{
		if (Width <= 0 || Height <= 0 || Depth <= 0)
		{
			return;
		}
		TOffcetLaw Law(Area);
		for (int32 I = 0; I < Width; ++I)
		{
			if (I == 0 || I == Width - 1 || Height <= 2 || Depth == 1)
			{
				for (int32 J = 0; J < Height; ++J)
				{
					VisitRow(I, J, Law);
				}
				continue;
			}
			VisitRow(I, 0, Law);
			// A local through the rows, so that the law can stay in registers.
			TOffcetLaw SlabLaw = Law;
			const bool bLeftOffset = Faces[int32(ECubeParts::left)].bOffset;
			const bool bRightOffset = Faces[int32(ECubeParts::right)].bOffset;
			if (bLeftOffset && bRightOffset)
			{
				AddSlabEndCubes<true, true>(I, SlabLaw);
			}
			else if (bLeftOffset)
			{
				AddSlabEndCubes<true, false>(I, SlabLaw);
			}
			else if (bRightOffset)
			{
				AddSlabEndCubes<false, true>(I, SlabLaw);
			}
			else
			{
				AddSlabEndCubes<false, false>(I, SlabLaw);
			}
			Law = SlabLaw;
			VisitRow(I, Height - 1, Law);
		}
		Law.Finish(Area);
	}

private:
	// Whether a cell takes part: it lies on a face that is not removed.
	bool IsInShell(int32 I, int32 J, int32 K) const
	{
		return (I == 0 && !Removed.Contains(ECubeParts::backward)) || (J == 0 && !Removed.Contains(ECubeParts::bottom))
			|| (K == 0 && !Removed.Contains(ECubeParts::left)) || (J == Height - 1 && !Removed.Contains(ECubeParts::top))
			|| (I == Width - 1 && !Removed.Contains(ECubeParts::forward)) || (K == Depth - 1 && !Removed.Contains(ECubeParts::right));
	}

	static bool IsOnBoundary(int32 Index, int32 Count) { return Index == 0 || Index == Count - 1; }

	// Every cell of the row (i, j) that takes part. Of the cells 0 < k < depth - 1, k plays no
	// part in the shell test, the kind of cell or its face, so those are settled once.
	void VisitRow(int32 I, int32 J, TOffcetLaw& Law)
	{
		const int32 RowBoundaries = (IsOnBoundary(I, Width) ? 1 : 0) + (IsOnBoundary(J, Height) ? 1 : 0);
		VisitCell(I, J, 0, RowBoundaries + 1, Law);
		if (Depth == 1)
		{
			return;
		}
		if (RowBoundaries > 0 && Depth > 2 && IsInShell(I, J, 1))
		{
			if (RowBoundaries >= 2)
			{
				for (int32 K = 1; K < Depth - 1; ++K)
				{
					AddEdgeCube(I, J, K);
				}
			}
			else
			{
				// A local through the run, so that the law can stay in registers.
				TOffcetLaw RowLaw = Law;
				AddFaceCubes(MakeFaceRow(FaceOf(I, J, 1), I, J), 1, Depth - 1, RowLaw);
				Law = RowLaw;
			}
		}
		VisitCell(I, J, Depth - 1, RowBoundaries + 1, Law);
	}

	// One cell with Boundaries of its coordinates on the boundary (at least one).
	void VisitCell(int32 I, int32 J, int32 K, int32 Boundaries, TOffcetLaw& Law)
	{
		if (!IsInShell(I, J, K))
		{
			return;
		}
		if (Boundaries >= 2)
		{
			AddEdgeCube(I, J, K);
		}
		else
		{
			AddFaceCubes(MakeFaceRow(FaceOf(I, J, K), I, J), K, K + 1, Law);
		}
	}

	// Between the first and last rows of a slab with i inside, only the rows' end cells take
	// part, as face cells of left and right: one face cell each per row, in row order. Whether
	// each is moved by its offset is settled for the slab.
	template <bool bLeftOffset, bool bRightOffset>
	void AddSlabEndCubes(int32 I, TOffcetLaw& Law)
	{
		const FSlabEnd Left = MakeSlabEnd(ECubeParts::left, I, 0);
		const FSlabEnd Right = MakeSlabEnd(ECubeParts::right, I, Depth - 1);
		const float CellX = CellCoordinate(I, CellSize);
		uint32 JCell = static_cast<uint32>(CellSize);
		for (int32 J = 1; J < Height - 1; ++J, JCell += static_cast<uint32>(CellSize))
		{
			const float CellZ = static_cast<float>(static_cast<int32>(JCell));
			AddSlabEndCube<bLeftOffset>(Left, J, CellX, CellZ, Law);
			AddSlabEndCube<bRightOffset>(Right, J, CellX, CellZ, Law);
		}
	}

	// One end of the rows of a slab: whether its cells take part, and the opening they may lie in.
	struct FSlabEnd
	{
		bool bInShell = false;
		// The slab lies in the face's opening along i; rows up to DoorTop are in it.
		bool bSlabInDoor = false;
		float DoorTop = 0.0f;
		float CellY = 0.0f;
	};

	FSlabEnd MakeSlabEnd(ECubeParts Face, int32 I, int32 K) const
	{
		const FFaceRules& Rules = Faces[static_cast<int32>(Face)];
		FSlabEnd End;
		End.bInShell = !Removed.Contains(Face);
		End.bSlabInDoor = Rules.bHasDoor && Rules.DoorRunMin <= static_cast<float>(I) && static_cast<float>(I) < Rules.DoorRunEnd;
		End.DoorTop = Rules.DoorTop;
		End.CellY = CellCoordinate(K, CellSize);
		return End;
	}

	template <bool bOffset>
	FORCEINLINE void AddSlabEndCube(const FSlabEnd& End, int32 J, float CellX, float CellZ, TOffcetLaw& Law)
	{
		if (!End.bInShell)
		{
			return;
		}
		const FVector Offcet = Law.Draw(Area);
		if (End.bSlabInDoor && static_cast<float>(J) <= End.DoorTop)
		{
			return;
		}
		// Left and right move along Y only; the zero offsets along X and Z are still added, as for
		// every face cell, which matters for a location component of -0.
		const FVector Location = Law.GetLocation(Area);
		Law.GetFaceCubes(Area)->AddInstance(MakeInstanceTransform(
			(Location.X + 0.0f) + CellX, (Location.Y + (bOffset ? Offcet.Y : 0.0f)) + End.CellY, (Location.Z + 0.0f) + CellZ));
	}

	// Edge and corner cubes sit on the grid: no draw, no opening, no offset.
	FORCEINLINE void AddEdgeCube(int32 I, int32 J, int32 K)
	{
		const FVector Location = Area.GetActorLocation();
		Area.CornersInstancedCubes->AddInstance(MakeInstanceTransform(
			Location.X + CellCoordinate(I, CellSize), Location.Y + CellCoordinate(K, CellSize), Location.Z + CellCoordinate(J, CellSize)));
	}

	FORCEINLINE FFaceRow MakeFaceRow(ECubeParts Face, int32 I, int32 J) const
	{
		const FFaceRules& Rules = Faces[static_cast<int32>(Face)];
		const bool bRowMeetsDoor = Rules.bHasDoor && static_cast<float>(J) <= Rules.DoorTop;
		FFaceRow Row;
		if (Rules.bOffset)
		{
			Row.Axis = (Face == ECubeParts::backward || Face == ECubeParts::forward) ? EOffcetAxis::X
				: (Face == ECubeParts::left || Face == ECubeParts::right)            ? EOffcetAxis::Y
																					  : EOffcetAxis::Z;
		}
		Row.CellX = CellCoordinate(I, CellSize);
		Row.CellZ = CellCoordinate(J, CellSize);
		Row.bInDoor = bRowMeetsDoor && !Rules.bDoorRunAlongK && Rules.DoorRunMin <= static_cast<float>(I) && static_cast<float>(I) < Rules.DoorRunEnd;
		Row.bDoorAlongK = bRowMeetsDoor && Rules.bDoorRunAlongK;
		Row.DoorRunMin = Rules.DoorRunMin;
		Row.DoorRunEnd = Rules.DoorRunEnd;
		return Row;
	}

	// The face cells (i, j, KBegin) ... (i, j, KEnd - 1) of one face.
	FORCEINLINE void AddFaceCubes(const FFaceRow& Row, int32 KBegin, int32 KEnd, TOffcetLaw& Law)
	{
		if (Row.bDoorAlongK || Row.bInDoor)
		{
			AddFaceCubesOnAxis<true>(Row, KBegin, KEnd, Law);
		}
		else
		{
			AddFaceCubesOnAxis<false>(Row, KBegin, KEnd, Law);
		}
	}

	template <bool bMeetsDoor>
	FORCEINLINE void AddFaceCubesOnAxis(const FFaceRow& Row, int32 KBegin, int32 KEnd, TOffcetLaw& Law)
	{
		switch (Row.Axis)
		{
		case EOffcetAxis::None:
			AddFaceCubesAlong<EOffcetAxis::None, bMeetsDoor>(Row, KBegin, KEnd, Law);
			break;
		case EOffcetAxis::X:
			AddFaceCubesAlong<EOffcetAxis::X, bMeetsDoor>(Row, KBegin, KEnd, Law);
			break;
		case EOffcetAxis::Y:
			AddFaceCubesAlong<EOffcetAxis::Y, bMeetsDoor>(Row, KBegin, KEnd, Law);
			break;
		case EOffcetAxis::Z:
			AddFaceCubesAlong<EOffcetAxis::Z, bMeetsDoor>(Row, KBegin, KEnd, Law);
			break;
		}
	}

	// bMeetsDoor: whether the row meets its face's opening at all; most rows do not.
	template <EOffcetAxis Axis, bool bMeetsDoor>
	FORCEINLINE void AddFaceCubesAlong(const FFaceRow& Row, int32 KBegin, int32 KEnd, TOffcetLaw& Law)
	{
		// K times the cell size, wrapping as CellCoordinate does.
		uint32 KCell = static_cast<uint32>(KBegin) * static_cast<uint32>(CellSize);
		for (int32 K = KBegin; K < KEnd; ++K, KCell += static_cast<uint32>(CellSize))
		{
			// Every face cell of the shell draws, even one that an opening takes or that stays
			// round, so the stream advances the same way whatever the openings and round faces are.
			const FVector Offcet = Law.Draw(Area);
			if (bMeetsDoor && (Row.bInDoor || (Row.bDoorAlongK && Row.DoorRunMin <= static_cast<float>(K) && static_cast<float>(K) < Row.DoorRunEnd)))
			{
				continue;
			}
			const FVector Location = Law.GetLocation(Area);
			Law.GetFaceCubes(Area)->AddInstance(MakeInstanceTransform(
				(Location.X + (Axis == EOffcetAxis::X ? Offcet.X : 0.0f)) + Row.CellX,
				(Location.Y + (Axis == EOffcetAxis::Y ? Offcet.Y : 0.0f)) + static_cast<float>(static_cast<int32>(KCell)),
				(Location.Z + (Axis == EOffcetAxis::Z ? Offcet.Z : 0.0f)) + Row.CellZ));
		}
	}

	// The face of a face cell; the order of the tests decides for a width, height or depth of 1.
	ECubeParts FaceOf(int32 I, int32 J, int32 K) const
	{
		if (K == 0)
		{
			return ECubeParts::left;
		}
		if (K == Depth - 1)
		{
			return ECubeParts::right;
		}
		if (I == 0)
		{
			return ECubeParts::backward;
		}
		if (I == Width - 1)
		{
			return ECubeParts::forward;
		}
		if (J == 0)
		{
			return ECubeParts::bottom;
		}
		return ECubeParts::top;
	}

	static FORCEINLINE FTransform MakeInstanceTransform(float X, float Y, float Z)
	{
		return FTransform(FQuat::Identity, FVector(X, Y, Z), FVector::OneVector);
	}

	AProceduralArea& Area;
	const int32 Width;
	const int32 Height;
	const int32 Depth;
	const int32 CellSize;
	const FCubePartSet Removed;
	FFaceRules Faces[NumCubeParts];
};

template <typename TBuilder>
void BuildCubeShell(TBuilder&& Builder, AProceduralArea& Area)
{
	ReserveInstances(*Area.InstancedCubes, Builder.CountFaceCells());
	ReserveInstances(*Area.CornersInstancedCubes, Builder.CountEdgeCells());
	Builder.Build();
}

// Gives the component its mesh and material 0: the chosen material when valid, else the mesh's own.
void ApplyMesh(UInstancedStaticMeshComponent& Component, UStaticMesh* Mesh, UMaterial* Material)
{
	if (!IsValid(Mesh))
	{
		return;
	}
	Component.SetStaticMesh(Mesh);
	Component.SetMaterial(0, IsValid(Material) ? Material : Mesh->GetMaterial(0));
}
}

AProceduralArea::AProceduralArea()
{
	offcet.minOffcet = 0.0f;
	offcet.maxOffcet = 20.0f;

	PrimaryActorTick.bCanEverTick = false;

	BullboardScene = CreateDefaultSubobject<UBillboardComponent>(TEXT("BullboardScene"));
	InstancedCubes = CreateDefaultSubobject<UInstancedStaticMeshComponent>(TEXT("InstancedCubes"));
	CornersInstancedCubes = CreateDefaultSubobject<UInstancedStaticMeshComponent>(TEXT("CornersInstancedCubes"));

	// The instanced components stay unattached, at the world origin, so instance translations
	// (which include the actor's location) are world positions.
	RootComponent = BullboardScene;
}

AProceduralArea::~AProceduralArea()
{
}

void AProceduralArea::BeginPlay()
{
	Super::BeginPlay();
}

void AProceduralArea::PostLoad()
{
	Super::PostLoad();
	SeedRandomStream();
}

void AProceduralArea::PostActorCreated()
{
	Super::PostActorCreated();
	SeedRandomStream();
}

void AProceduralArea::SeedRandomStream()
{
	seed = FMath::Clamp(seed, MinSeed, MaxSeed);
	randomStream.Initialize(seed);
}

FVector AProceduralArea::GetRandomOffcet()
{
	return DrawOffcet(randomStream, offcet);
}

void AProceduralArea::GenerateArea()
{
	switch (Render)
	{
	case ERenderType::cube:
		GenerateCubes();
		break;
	case ERenderType::texture:
		break;
	}
}

void AProceduralArea::GenerateCubes()
{
	// Both are required default subobjects; without them there is nothing to build into.
	if (InstancedCubes == nullptr || CornersInstancedCubes == nullptr)
	{
		return;
	}

	ApplyMesh(*InstancedCubes, mesh, baseMaterial);
	ApplyMesh(*CornersInstancedCubes, cornersMesh, cornersMaterial);

	InstancedCubes->ClearInstances();
	CornersInstancedCubes->ClearInstances();

	// The face mesh's full size along X is the cell size of both kinds of cube.
	int32 CellSize = 0;
	if (IsValid(mesh))
	{
		mesh->CalculateExtendedBounds();
		const FBoxSphereBounds Bounds = mesh->GetBounds();
		CellSize = FMath::TruncToInt(Bounds.BoxExtent.X + Bounds.BoxExtent.X);
	}

	if (DrawsWithOwnOffcetLaw(*this))
	{
		BuildCubeShell(TCubeShellBuilder<FOwnOffcetLaw>(*this, CellSize), *this);
	}
	else
	{
		BuildCubeShell(TCubeShellBuilder<FVirtualOffcetLaw>(*this, CellSize), *this);
	}
}

void AProceduralArea::GenerateTexture()
{
}

void AProceduralArea::SetMeshMaterial(UMaterial* material)
{
	if (IsValid(material) && InstancedCubes != nullptr)
	{
		InstancedCubes->SetMaterial(0, material);
	}
}
