// Collision queries and body updates among 100 and among 10,000 static boxes: the broadphase keeps
// the cost near logarithmic, so the 10,000-box figures should stay within a small factor of the
// 100-box baseline measured in the same run.
//
// The boxes stand on a square grid, 100 apart; each trace crosses the same stretch of grid
// whatever its size (a drop onto one box, or a run along a row past three boxes).
#include "Physics/PhysScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr float Spacing = 100.0f;

struct FGrid
{
	std::unique_ptr<FPhysScene> Scene = std::make_unique<FPhysScene>();
	std::vector<FPhysBodyId> Bodies;
	std::vector<FVector> Centres;
	int32 Side = 0;

	explicit FGrid(int32 NumBoxes)
	{
		Side = static_cast<int32>(std::lround(std::sqrt(static_cast<double>(NumBoxes))));
		for (int32 Y = 0; Y < Side; ++Y)
		{
			for (int32 X = 0; X < Side; ++X)
			{
				FPhysBodyDesc Desc;
				Desc.UserHandle = static_cast<uint64>(Bodies.size() + 1);
				Desc.Shapes.Add(FPhysShapeElem{FCollisionShape::MakeBox(FVector(20.0f)), FTransform()});
				const FVector Centre(X * Spacing, Y * Spacing, 0.0f);
				Desc.Transform = FTransform(Centre);
				Bodies.push_back(Scene->AddBody(Desc));
				Centres.push_back(Centre);
			}
		}
	}

	// Cells away from the edge, so a run along a row stays on the grid.
	std::vector<FVector> DrawCells(uint32 Seed) const
	{
		std::mt19937 Random(Seed);
		std::uniform_int_distribution<int32> Cell(1, Side - 5);
		std::vector<FVector> Cells(4096);
		for (FVector& Point : Cells)
		{
			Point = FVector(Cell(Random) * Spacing, Cell(Random) * Spacing, 0.0f);
		}
		return Cells;
	}
};

void LineTraceSingleDrop(benchmark::State& State)
{
	const FGrid Grid(static_cast<int32>(State.range(0)));
	const std::vector<FVector> Cells = Grid.DrawCells(1);
	size_t Index = 0;
	for (auto _ : State)
	{
		const FVector& Cell = Cells[Index++ & 4095];
		FPhysHit Hit;
		const bool bHit = Grid.Scene->LineTraceSingleByChannel(Hit, Cell + FVector(0.0f, 0.0f, 200.0f), Cell - FVector(0.0f, 0.0f, 200.0f), ECC_Visibility);
		benchmark::DoNotOptimize(bHit);
	}
}

void LineTraceMultiAlongRow(benchmark::State& State)
{
	const FGrid Grid(static_cast<int32>(State.range(0)));
	const std::vector<FVector> Cells = Grid.DrawCells(2);
	FPhysQueryParams Params;
	FCollisionResponseParams Overlapping(ECR_Overlap);
	TArray<FPhysHit> Hits;
	size_t Index = 0;
	for (auto _ : State)
	{
		const FVector& Cell = Cells[Index++ & 4095];
		// Overlap responses keep the trace going past every box on its way.
		Grid.Scene->LineTraceMultiByChannel(Hits, Cell - FVector(50.0f, 0.0f, 0.0f), Cell + FVector(250.0f, 0.0f, 0.0f), ECC_Visibility, Params, Overlapping);
		benchmark::DoNotOptimize(Hits.Num());
	}
}

void SweepCapsuleMultiByObjectType(benchmark::State& State)
{
	const FGrid Grid(static_cast<int32>(State.range(0)));
	const std::vector<FVector> Cells = Grid.DrawCells(3);
	const FCollisionObjectQueryParams Objects(ECC_WorldStatic);
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(34.0f, 88.0f);
	TArray<FPhysHit> Hits;
	size_t Index = 0;
	for (auto _ : State)
	{
		const FVector& Cell = Cells[Index++ & 4095];
		Grid.Scene->SweepMultiByObjectType(Hits, Cell - FVector(50.0f, 0.0f, 0.0f), Cell + FVector(250.0f, 0.0f, 0.0f), FQuat::Identity, Objects, Capsule);
		benchmark::DoNotOptimize(Hits.Num());
	}
}

void UpdateTransform(benchmark::State& State)
{
	const FGrid Grid(static_cast<int32>(State.range(0)));
	std::mt19937 Random(4);
	std::uniform_int_distribution<size_t> Body(0, Grid.Bodies.size() - 1);
	std::vector<size_t> Order(4096);
	for (size_t& Entry : Order)
	{
		Entry = Body(Random);
	}
	size_t Index = 0;
	for (auto _ : State)
	{
		const size_t Which = Order[Index & 4095];
		// A small step back and forth, as a moving component takes each frame.
		const float Offset = (Index++ & 1) ? 0.0f : 5.0f;
		Grid.Scene->UpdateTransform(Grid.Bodies[Which], FTransform(Grid.Centres[Which] + FVector(Offset, 0.0f, 0.0f)));
	}
}
}

BENCHMARK(LineTraceSingleDrop)->Arg(100)->Arg(10000);
BENCHMARK(LineTraceMultiAlongRow)->Arg(100)->Arg(10000);
BENCHMARK(SweepCapsuleMultiByObjectType)->Arg(100)->Arg(10000);
BENCHMARK(UpdateTransform)->Arg(100)->Arg(10000);
