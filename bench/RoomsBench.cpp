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

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
int64 ShellCells(int64 Side)
{
	const int64 Inner = Side > 2 ? Side - 2 : 0;
	return Side * Side * Side - Inner * Inner * Inner;
}

struct FRoomFixture
{
	explicit FRoomFixture(int32 Side)
	{
		World = UWorld::CreateWorld(EWorldType::Game);
		World->BeginPlay();
		Area = World->SpawnActor<AProceduralArea>();
		UStaticMesh* Mesh = NewObject<UStaticMesh>();
		Mesh->MeshBounds = FBoxSphereBounds(FVector::ZeroVector, FVector(50.0f, 50.0f, 50.0f), 86.6f);
		Area->mesh = Mesh;
		Area->width = Side;
		Area->height = Side;
		Area->depth = Side;
	}

	~FRoomFixture()
	{
		World->DestroyWorld();
		CollectGarbage();
	}

	int64 Generate()
	{
		Area->GenerateCubes();
		return Area->InstancedCubes->GetInstanceCount() + Area->CornersInstancedCubes->GetInstanceCount();
	}

	UWorld* World = nullptr;
	AProceduralArea* Area = nullptr;
};

// The baseline: the same number of transforms written into a preallocated array.
void WriteTransforms(std::vector<FTransform>& Transforms)
{
	const int64 Count = static_cast<int64>(Transforms.size());
	for (int64 Index = 0; Index < Count; ++Index)
	{
		const float Coordinate = static_cast<float>(Index);
		Transforms[static_cast<size_t>(Index)] = FTransform(FQuat::Identity, FVector(Coordinate, Coordinate, Coordinate), FVector::OneVector);
	}
	benchmark::DoNotOptimize(Transforms.data());
	benchmark::ClobberMemory();
}

void RoomsGenerateCubes(benchmark::State& State)
{
	FRoomFixture Room(static_cast<int32>(State.range(0)));
	int64 Instances = 0;
	for (auto _ : State)
	{
		Instances += Room.Generate();
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(Instances);
	State.counters["instances"] = static_cast<double>(ShellCells(State.range(0)));
}

void RoomsBaselineTransforms(benchmark::State& State)
{
	const int64 Count = ShellCells(State.range(0));
	std::vector<FTransform> Transforms(static_cast<size_t>(Count));
	for (auto _ : State)
	{
		WriteTransforms(Transforms);
	}
	State.SetItemsProcessed(State.iterations() * Count);
	State.counters["instances"] = static_cast<double>(Count);
}

double Median(std::vector<double> Values)
{
	std::sort(Values.begin(), Values.end());
	return Values.empty() ? 0.0 : Values[Values.size() / 2];
}

// Generation and baseline timed back to back in every iteration, so that both see the same
// machine: "ratio" is the median generation time over the median baseline time, and the ns
// counters are the medians per shell instance. Each is timed on its second run in a row, so
// that each finds its own storage as warm as when it runs alone, not evicted by the other.
void RoomsGenerationOverBaseline(benchmark::State& State)
{
	using FClock = std::chrono::steady_clock;
	FRoomFixture Room(static_cast<int32>(State.range(0)));
	const int64 Count = ShellCells(State.range(0));
	std::vector<FTransform> Transforms(static_cast<size_t>(Count));
	std::vector<double> GenerationTimes;
	std::vector<double> BaselineTimes;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Room.Generate());
		const FClock::time_point GenerationStart = FClock::now();
		benchmark::DoNotOptimize(Room.Generate());
		benchmark::ClobberMemory();
		const FClock::time_point GenerationEnd = FClock::now();
		WriteTransforms(Transforms);
		const FClock::time_point BaselineStart = FClock::now();
		WriteTransforms(Transforms);
		const FClock::time_point BaselineEnd = FClock::now();
		GenerationTimes.push_back(std::chrono::duration<double, std::nano>(GenerationEnd - GenerationStart).count());
		BaselineTimes.push_back(std::chrono::duration<double, std::nano>(BaselineEnd - BaselineStart).count());
	}
	const double Generation = Median(GenerationTimes);
	const double Baseline = Median(BaselineTimes);
	State.counters["generation_ns"] = Generation / static_cast<double>(Count);
	State.counters["baseline_ns"] = Baseline / static_cast<double>(Count);
	State.counters["ratio"] = Baseline > 0.0 ? Generation / Baseline : 0.0;
}
}

BENCHMARK(RoomsGenerateCubes)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomsBaselineTransforms)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomsGenerationOverBaseline)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
