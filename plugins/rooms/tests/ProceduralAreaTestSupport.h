// Shared pieces of the procedural area tests: a world with an area in it, meshes of a chosen size,
// instance read-back, and a reference generation that walks every cell of the box.
#pragma once

#include "ProceduralArea.h"

#include "Containers/StringConv.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "Materials/Material.h"
#include "Tests/EngineTestHelpers.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const FString& String, std::ostream* Out)
{
	*Out << '"' << ToUtf8(String) << '"';
}

inline void PrintTo(const FName& Name, std::ostream* Out)
{
	*Out << ToUtf8(Name.ToString());
}

inline void PrintTo(const FVector& Vector, std::ostream* Out)
{
	*Out << "(" << Vector.X << ", " << Vector.Y << ", " << Vector.Z << ")";
}

namespace ProceduralRoomsTest
{
using UE::Engine::Test::FTestWorld;

// Sets properties between a deferred spawn and its finish, as a level or a spawner does.
using FConfigure = std::function<void(AProceduralArea&)>;

enum class ESpawnKind
{
	// Spawned at run time: PostActorCreated runs.
	Spawned,
	// Placed in a level and loaded: PostLoad runs.
	Loaded,
};

inline const char* ToString(ESpawnKind Kind)
{
	return Kind == ESpawnKind::Spawned ? "Spawned" : "Loaded";
}

inline AProceduralArea* SpawnArea(FTestWorld& World, const FConfigure& Configure = nullptr, const FVector& Location = FVector::ZeroVector,
	ESpawnKind Kind = ESpawnKind::Spawned, UClass* Class = AProceduralArea::StaticClass())
{
	FActorSpawnParameters Parameters;
	Parameters.bDeferConstruction = true;
	if (Kind == ESpawnKind::Loaded)
	{
		Parameters.ObjectFlags = Parameters.ObjectFlags | RF_WasLoaded;
	}
	const FTransform Transform(Location);
	AProceduralArea* Area = World.Spawn<AProceduralArea>(Class, Transform, Parameters);
	if (Area == nullptr)
	{
		return nullptr;
	}
	if (Configure)
	{
		Configure(*Area);
	}
	Area->FinishSpawning(Transform);
	return Area;
}

// A mesh asset whose bounds are a box of the given half size (its full size is the cell size).
inline UStaticMesh* MakeMesh(float HalfSize, UMaterialInterface* OwnMaterial = nullptr)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	Mesh->MeshBounds = FBoxSphereBounds(FVector::ZeroVector, FVector(HalfSize, HalfSize, HalfSize), HalfSize * 1.7320508f);
	Mesh->StaticMaterials.Add(FStaticMaterial(OwnMaterial, TEXT("Material")));
	return Mesh;
}

struct FRoomInstances
{
	TArray<FTransform> Face;
	TArray<FTransform> Corners;
};

inline TArray<FTransform> ReadInstances(const UInstancedStaticMeshComponent& Component)
{
	TArray<FTransform> Transforms;
	for (int32 Index = 0; Index < Component.GetInstanceCount(); ++Index)
	{
		FTransform Transform;
		Component.GetInstanceTransform(Index, Transform);
		Transforms.Add(Transform);
	}
	return Transforms;
}

inline FRoomInstances ReadInstances(const AProceduralArea& Area)
{
	return {ReadInstances(*Area.InstancedCubes), ReadInstances(*Area.CornersInstancedCubes)};
}

inline TArray<FVector> Translations(const TArray<FTransform>& Transforms)
{
	TArray<FVector> Result;
	for (const FTransform& Transform : Transforms)
	{
		Result.Add(Transform.GetTranslation());
	}
	return Result;
}

// The generation as a plain walk over every cell of the box, interior cells included, reading
// the properties for each cell. Draws from Stream in place of the actor's own stream.
inline FRoomInstances ReferenceGeneration(const AProceduralArea& Area, FRandomStream& Stream)
{
	// The full size along X of the mesh's box grown by its bounds extensions.
	int32 CellSize = 0;
	if (IsValid(Area.mesh))
	{
		const UStaticMesh& Mesh = *Area.mesh;
		CellSize = static_cast<int32>(2.0f * Mesh.MeshBounds.BoxExtent.X + Mesh.PositiveBoundsExtension.X + Mesh.NegativeBoundsExtension.X);
	}
	const FVector L = Area.GetActorLocation();
	const int32 W = Area.width;
	const int32 H = Area.height;
	const int32 D = Area.depth;
	auto Removed = [&Area](ECubeParts Part) { return Area.removedParts.Contains(Part); };
	auto Round = [&Area](ECubeParts Part) { return Area.roundParts.Contains(Part); };
	auto Make = [](float X, float Y, float Z) { return FTransform(FQuat::Identity, FVector(X, Y, Z), FVector(1.0f, 1.0f, 1.0f)); };

	FRoomInstances Result;
	for (int32 i = 0; i < W; ++i)
	{
		for (int32 j = 0; j < H; ++j)
		{
			for (int32 k = 0; k < D; ++k)
			{
				const bool bInShell = (i == 0 && !Removed(ECubeParts::backward)) || (j == 0 && !Removed(ECubeParts::bottom))
					|| (k == 0 && !Removed(ECubeParts::left)) || (j == H - 1 && !Removed(ECubeParts::top))
					|| (i == W - 1 && !Removed(ECubeParts::forward)) || (k == D - 1 && !Removed(ECubeParts::right));
				if (!bInShell)
				{
					continue;
				}
				const int32 OnBoundary = (i == 0 || i == W - 1) + (j == 0 || j == H - 1) + (k == 0 || k == D - 1);
				if (OnBoundary >= 2)
				{
					Result.Corners.Add(Make(L.X + float(i * CellSize), L.Y + float(k * CellSize), L.Z + float(j * CellSize)));
					continue;
				}

				const float r = Stream.FRandRange(Area.offcet.minOffcet, Area.offcet.maxOffcet);
				const ECubeParts Face = k == 0 ? ECubeParts::left
					: k == D - 1               ? ECubeParts::right
					: i == 0                   ? ECubeParts::backward
					: i == W - 1               ? ECubeParts::forward
					: j == 0                   ? ECubeParts::bottom
											   : ECubeParts::top;

				bool bInOpening = false;
				for (const FCubesDoor& Door : Area.doorParts)
				{
					if (Door.part != Face)
					{
						continue;
					}
					const float half = Door.doorSize.X * 0.5f;
					const bool bAlongK = Face == ECubeParts::forward || Face == ECubeParts::backward;
					const float c = float(bAlongK ? k : i);
					const float centre = float(bAlongK ? D / 2 : W / 2);
					bInOpening = float(j) <= Door.doorSize.Y && centre - half <= c && c < centre + half;
					break;
				}
				if (bInOpening)
				{
					continue;
				}

				const float ox = ((i == 0 && !Round(ECubeParts::backward)) || (i == W - 1 && !Round(ECubeParts::forward))) ? r : 0.0f;
				const float oy = ((Face == ECubeParts::left || Face == ECubeParts::right) && !Round(Face)) ? r : 0.0f;
				const float oz = ((j == 0 && !Round(ECubeParts::bottom)) || (j == H - 1 && !Round(ECubeParts::top))) ? r : 0.0f;
				Result.Face.Add(Make((L.X + ox) + float(i * CellSize), (L.Y + oy) + float(k * CellSize), (L.Z + oz) + float(j * CellSize)));
			}
		}
	}
	return Result;
}

// Every transform equal, bit for bit, in the same order.
inline testing::AssertionResult SameInstances(const TArray<FTransform>& Expected, const TArray<FTransform>& Actual)
{
	if (Expected.Num() != Actual.Num())
	{
		return testing::AssertionFailure() << "expected " << Expected.Num() << " instances, got " << Actual.Num();
	}
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		const FTransform& E = Expected[Index];
		const FTransform& A = Actual[Index];
		if (!(E.GetTranslation() == A.GetTranslation()) || !(E.GetRotation() == A.GetRotation()) || !(E.GetScale3D() == A.GetScale3D()))
		{
			return testing::AssertionFailure() << "instance " << Index << ": expected translation " << testing::PrintToString(E.GetTranslation())
											   << ", got " << testing::PrintToString(A.GetTranslation());
		}
	}
	return testing::AssertionSuccess();
}

// Number of draws between two states of a stream (up to Limit).
inline int32 DrawsBetween(FRandomStream Before, const FRandomStream& After, int32 Limit = 1 << 20)
{
	for (int32 Draws = 0; Draws <= Limit; ++Draws)
	{
		if (Before.GetCurrentSeed() == After.GetCurrentSeed())
		{
			return Draws;
		}
		Before.GetFraction();
	}
	return -1;
}
}
