// FMemory (mimalloc) against glibc malloc on the same workloads:
//  - Churn: small blocks of 8..512 bytes allocated and freed in random order, on 1 and 8 threads.
//  - CrossThread: blocks allocated on one thread and freed on another.
#include "HAL/UnrealMemory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
struct FEngineAllocator
{
	static void* Alloc(size_t Size) { return FMemory::Malloc(Size); }
	static void Free(void* Ptr) { FMemory::Free(Ptr); }
};

struct FLibcAllocator
{
	static void* Alloc(size_t Size) { return std::malloc(Size); }
	static void Free(void* Ptr) { std::free(Ptr); }
};

constexpr int LiveBlocks = 4096;

// One pre-drawn script per thread so that both allocators see the same sizes and order.
struct FChurnScript
{
	std::vector<uint32_t> Sizes;
	std::vector<uint32_t> Victims;

	explicit FChurnScript(uint32_t Seed)
	{
		std::mt19937 Random(Seed);
		std::uniform_int_distribution<uint32_t> Size(8, 512);
		std::uniform_int_distribution<uint32_t> Victim(0, LiveBlocks - 1);
		Sizes.resize(1 << 16);
		Victims.resize(1 << 16);
		for (size_t I = 0; I < Sizes.size(); ++I)
		{
			Sizes[I] = Size(Random);
			Victims[I] = Victim(Random);
		}
	}
};

template <typename Allocator>
void Churn(benchmark::State& State)
{
	const FChurnScript Script(1234u + static_cast<uint32_t>(State.thread_index()));
	std::vector<void*> Live(LiveBlocks);
	for (int I = 0; I < LiveBlocks; ++I)
	{
		Live[I] = Allocator::Alloc(Script.Sizes[I]);
	}
	size_t Step = 0;
	const size_t Mask = Script.Sizes.size() - 1;
	for (auto _ : State)
	{
		// Free a random live block and replace it: frees come in random order.
		const uint32_t Victim = Script.Victims[Step & Mask];
		Allocator::Free(Live[Victim]);
		void* Block = Allocator::Alloc(Script.Sizes[Step & Mask]);
		static_cast<char*>(Block)[0] = 1;
		Live[Victim] = Block;
		++Step;
	}
	for (void* Block : Live)
	{
		Allocator::Free(Block);
	}
	State.SetItemsProcessed(State.iterations());
}

// Blocks travel from an allocating thread to a freeing thread through a lock-free ring, so the
// figure is the allocators' cross-thread cost, not the hand-off's. State.range(0) pairs run at once.
class FBlockRing
{
public:
	bool Push(void* Block)
	{
		const size_t Head = HeadIndex.load(std::memory_order_relaxed);
		if (Head - TailIndex.load(std::memory_order_acquire) == Capacity)
		{
			return false;
		}
		Slots[Head & (Capacity - 1)] = Block;
		HeadIndex.store(Head + 1, std::memory_order_release);
		return true;
	}
	void* Pop()
	{
		const size_t Tail = TailIndex.load(std::memory_order_relaxed);
		if (Tail == HeadIndex.load(std::memory_order_acquire))
		{
			return nullptr;
		}
		void* Block = Slots[Tail & (Capacity - 1)];
		TailIndex.store(Tail + 1, std::memory_order_release);
		return Block;
	}

private:
	static constexpr size_t Capacity = 8192;
	void* Slots[Capacity];
	alignas(64) std::atomic<size_t> HeadIndex{0};
	alignas(64) std::atomic<size_t> TailIndex{0};
};

template <typename Allocator>
void CrossThread(benchmark::State& State)
{
	constexpr int BlocksPerPair = 1 << 17;
	const int Pairs = static_cast<int>(State.range(0));
	std::vector<uint32_t> Sizes(4096);
	std::mt19937 Random(42);
	std::uniform_int_distribution<uint32_t> Size(8, 512);
	for (uint32_t& S : Sizes)
	{
		S = Size(Random);
	}
	for (auto _ : State)
	{
		std::vector<std::unique_ptr<FBlockRing>> Rings;
		for (int P = 0; P < Pairs; ++P)
		{
			Rings.push_back(std::make_unique<FBlockRing>());
		}
		std::vector<std::thread> Threads;
		for (int P = 0; P < Pairs; ++P)
		{
			FBlockRing& Ring = *Rings[P];
			Threads.emplace_back([&Ring, &Sizes] {
				for (int I = 0; I < BlocksPerPair; ++I)
				{
					void* Block = Allocator::Alloc(Sizes[I & 4095]);
					static_cast<char*>(Block)[0] = 1;
					while (!Ring.Push(Block))
					{
						std::this_thread::yield();
					}
				}
			});
			Threads.emplace_back([&Ring] {
				for (int Freed = 0; Freed < BlocksPerPair;)
				{
					if (void* Block = Ring.Pop())
					{
						Allocator::Free(Block);
						++Freed;
					}
					else
					{
						std::this_thread::yield();
					}
				}
			});
		}
		for (std::thread& Thread : Threads)
		{
			Thread.join();
		}
	}
	State.SetItemsProcessed(State.iterations() * BlocksPerPair * Pairs);
}
}

BENCHMARK(Churn<FEngineAllocator>)->Name("Churn/FMemory")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(Churn<FLibcAllocator>)->Name("Churn/glibc")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(CrossThread<FEngineAllocator>)->Name("CrossThread/FMemory")->Arg(1)->Arg(4)->UseRealTime();
BENCHMARK(CrossThread<FLibcAllocator>)->Name("CrossThread/glibc")->Arg(1)->Arg(4)->UseRealTime();
