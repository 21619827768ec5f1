// Procedural room generation, per shell instance, for rooms of 50, 100 and 200 cells a side,
// against a baseline that only writes the same number of transforms into a preallocated array.
// The generation should cost in proportion to the shell, so its per-instance cost should hardly
// grow with the room while the interior grows with the cube of the side. The face mesh has no
// simple collision: the figure is the generation's and the instance storage's, without the cost
// of collision bodies for the instances.
#include "ProceduralArea.h"

#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
int64 ShellCells(int64 Side)
{
	const int64 Inner = Side > 2 ? Side - 2 : 0;
	return Side * Side * Side - Inner * Inner * Inner;
}

void RoomsGenerateCubes(benchmark::State& State)
{
	const int32 Side = static_cast<int32>(State.range(0));
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	World->BeginPlay();
	AProceduralArea* Area = World->SpawnActor<AProceduralArea>();
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	Mesh->MeshBounds = FBoxSphereBounds(FVector::ZeroVector, FVector(50.0f, 50.0f, 50.0f), 86.6f);
	Area->mesh = Mesh;
	Area->width = Side;
	Area->height = Side;
	Area->depth = Side;

	int64 Instances = 0;
	for (auto _ : State)
	{
		Area->GenerateCubes();
		Instances += Area->InstancedCubes->GetInstanceCount() + Area->CornersInstancedCubes->GetInstanceCount();
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(Instances);
	State.counters["instances"] = static_cast<double>(ShellCells(Side));

	World->DestroyWorld();
	CollectGarbage();
}

void RoomsBaselineTransforms(benchmark::State& State)
{
	const int64 Count = ShellCells(State.range(0));
	std::vector<FTransform> Transforms(static_cast<size_t>(Count));
	for (auto _ : State)
	{
		for (int64 Index = 0; Index < Count; ++Index)
		{
			const float Coordinate = static_cast<float>(Index);
			Transforms[static_cast<size_t>(Index)] = FTransform(FQuat::Identity, FVector(Coordinate, Coordinate, Coordinate), FVector::OneVector);
		}
		benchmark::DoNotOptimize(Transforms.data());
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(State.iterations() * Count);
	State.counters["instances"] = static_cast<double>(Count);
}
}

BENCHMARK(RoomsGenerateCubes)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomsBaselineTransforms)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
