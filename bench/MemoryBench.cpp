// FMemory (mimalloc) against glibc's malloc, on the same work in the same run.
//
// Debian's libmimalloc.so replaces malloc, free and even __libc_malloc for the whole process once it
// is linked, so std::malloc here would be mimalloc a second time. The baseline therefore calls the
// malloc and free that glibc itself defines, looked up in libc.so.6 by dlsym.
//
// Churn/<allocator>/threads:N (N = 1 and 8): every thread keeps 4096 live blocks of 8..512 bytes
//   and, per iteration, frees a random one of them and allocates its replacement. Sizes and victims
//   come from a script drawn beforehand per thread, identical for both allocators.
//
// Cross-thread: blocks allocated (and written to) on one thread are freed on another. The producer
//   fills a batch of 256 blocks and publishes the whole batch in a single-producer/single-consumer
//   ring of 8 batch slots; the consumer frees the batch and hands the slot back. One ring operation
//   per 256 blocks keeps the hand-off out of the figure; the HandOff rows run the same rig with an
//   allocator that does nothing, as the ceiling the rig allows. No thread is pinned; a waiting side
//   spins briefly, then yields. Cross-thread figures therefore swing with where the scheduler puts
//   the two sides (cores sharing a cache or not): compare medians of repetitions, ideally with
//   --benchmark_enable_random_interleaving so that both allocators meet the same conditions.
//   - CrossThreadPairs/threads:2 and :8: 1 and 4 independent producer/consumer pairs.
//   - CrossThreadFanOut/threads:5: one producer feeding 4 freeing threads in turn, so that several
//     threads free into the same owner at once.
//   Sizes come from a script per producer, identical for every allocator.
//
// items_per_second is blocks replaced (Churn) or blocks freed (cross-thread) per second of wall time.
// Cross-thread rows also report alloc_ns and free_ns: the time spent inside the allocator (allocating
// and writing a block, or freeing one), summed over all threads and divided by the blocks. They leave
// out waiting for the other side, which on a busy machine is mostly the scheduler's doing.
#include "HAL/UnrealMemory.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

using FMallocFn = void* (*)(size_t);
using FFreeFn = void (*)(void*);

template <typename FunctionType>
FunctionType FindInLibc(const char* Name)
{
	// Searching the libc handle skips the replacements that mimalloc interposes in front of it.
	void* Libc = ::dlopen("libc.so.6", RTLD_NOLOAD | RTLD_LAZY);
	void* Symbol = Libc != nullptr ? ::dlsym(Libc, Name) : nullptr;
	if (Symbol == nullptr)
	{
		std::fprintf(stderr, "MemoryBench: cannot find glibc's %s in libc.so.6\n", Name);
		std::abort();
	}
	return reinterpret_cast<FunctionType>(Symbol);
}

const FMallocFn GGlibcMalloc = FindInLibc<FMallocFn>("malloc");
const FFreeFn GGlibcFree = FindInLibc<FFreeFn>("free");

struct FLibcAllocator
{
	static void* Alloc(size_t Size) { return GGlibcMalloc(Size); }
	static void Free(void* Ptr) { GGlibcFree(Ptr); }
};

std::vector<uint32_t> DrawSizes(uint32_t Seed, size_t Count)
{
	std::mt19937 Random(Seed);
	std::uniform_int_distribution<uint32_t> Size(8, 512);
	std::vector<uint32_t> Sizes(Count);
	for (uint32_t& S : Sizes)
	{
		S = Size(Random);
	}
	return Sizes;
}

constexpr int LiveBlocks = 4096;
constexpr size_t ScriptLength = 1 << 16;

template <typename Allocator>
void Churn(benchmark::State& State)
{
	const uint32_t Seed = 1234u + static_cast<uint32_t>(State.thread_index());
	const std::vector<uint32_t> Sizes = DrawSizes(Seed, ScriptLength);
	std::vector<uint32_t> Victims(ScriptLength);
	std::mt19937 Random(~Seed); // a stream of its own, not the sizes' one
	std::uniform_int_distribution<uint32_t> Victim(0, LiveBlocks - 1);
	for (uint32_t& V : Victims)
	{
		V = Victim(Random);
	}

	std::vector<void*> Live(LiveBlocks);
	for (int I = 0; I < LiveBlocks; ++I)
	{
		Live[I] = Allocator::Alloc(Sizes[I]);
	}
	size_t Step = 0;
	for (auto _ : State)
	{
		const size_t At = Step++ & (ScriptLength - 1);
		const uint32_t Index = Victims[At];
		Allocator::Free(Live[Index]);
		void* Block = Allocator::Alloc(Sizes[At]);
		static_cast<char*>(Block)[0] = 1;
		Live[Index] = Block;
	}
	for (void* Block : Live)
	{
		Allocator::Free(Block);
	}
	State.SetItemsProcessed(State.iterations());
}

constexpr int BatchSize = 256;
constexpr size_t RingSlots = 8;
constexpr int MaxRings = 4;

void Wait(int& Spins)
{
	if (++Spins < 64)
	{
		__builtin_ia32_pause();
	}
	else
	{
		std::this_thread::yield();
	}
}

// Single producer, single consumer; a slot is written in place and published whole.
class FBatchRing
{
public:
	void** BeginPush()
	{
		const size_t Head = HeadIndex.load(std::memory_order_relaxed);
		for (int Spins = 0; Head - TailIndex.load(std::memory_order_acquire) == RingSlots;)
		{
			Wait(Spins);
		}
		return Slots[Head % RingSlots].Blocks;
	}
	void EndPush() { HeadIndex.store(HeadIndex.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

	void** BeginPop()
	{
		const size_t Tail = TailIndex.load(std::memory_order_relaxed);
		for (int Spins = 0; Tail == HeadIndex.load(std::memory_order_acquire);)
		{
			Wait(Spins);
		}
		return Slots[Tail % RingSlots].Blocks;
	}
	void EndPop() { TailIndex.store(TailIndex.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

private:
	struct alignas(64) FSlot
	{
		void* Blocks[BatchSize];
	};
	FSlot Slots[RingSlots];
	alignas(64) std::atomic<size_t> HeadIndex{0};
	alignas(64) std::atomic<size_t> TailIndex{0};
};

// Every run of a cross-thread benchmark ends with its rings drained, so runs can share them.
std::array<FBatchRing, MaxRings> GRings;

// Hands out blocks from a per-thread pool larger than anything the rings can hold in flight, and
// frees nothing: what is left is the cost of the rig itself.
struct FNoAllocator
{
	static constexpr size_t PoolBlocks = 4 * MaxRings * RingSlots * BatchSize;
	struct alignas(64) FBlock
	{
		char Bytes[64];
	};
	static void* Alloc(size_t)
	{
		thread_local std::vector<FBlock> Pool(PoolBlocks);
		thread_local size_t Next = 0;
		return &Pool[Next++ % PoolBlocks];
	}
	static void Free(void*) {}
};

// Nanoseconds spent inside the allocator by all threads of the current run.
struct FAllocatorTime
{
	std::atomic<int64_t> AllocNs{0};
	std::atomic<int64_t> FreeNs{0};
};
FAllocatorTime GAllocatorTime;

int64_t NsSince(std::chrono::steady_clock::time_point Start)
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - Start).count();
}

// Thread 0 resets the sums before the start barrier and reads them after the stop barrier, when
// every thread has added its share.
void ResetAllocatorTime(const benchmark::State& State)
{
	if (State.thread_index() == 0)
	{
		GAllocatorTime.AllocNs = 0;
		GAllocatorTime.FreeNs = 0;
	}
}

void ReportAllocatorTime(benchmark::State& State, int64_t BlocksPerIteration)
{
	if (State.thread_index() == 0)
	{
		const double Blocks = static_cast<double>(State.iterations() * BlocksPerIteration);
		State.counters["alloc_ns"] = static_cast<double>(GAllocatorTime.AllocNs.load()) / Blocks;
		State.counters["free_ns"] = static_cast<double>(GAllocatorTime.FreeNs.load()) / Blocks;
	}
}

template <typename Allocator>
void Produce(FBatchRing& Ring, const std::vector<uint32_t>& Sizes, size_t& Step)
{
	void** Blocks = Ring.BeginPush();
	const auto Start = std::chrono::steady_clock::now();
	for (int I = 0; I < BatchSize; ++I)
	{
		void* Block = Allocator::Alloc(Sizes[Step++ & (ScriptLength - 1)]);
		static_cast<char*>(Block)[0] = 1;
		Blocks[I] = Block;
	}
	GAllocatorTime.AllocNs.fetch_add(NsSince(Start), std::memory_order_relaxed);
	Ring.EndPush();
}

template <typename Allocator>
void Consume(FBatchRing& Ring)
{
	void** Blocks = Ring.BeginPop();
	const auto Start = std::chrono::steady_clock::now();
	for (int I = 0; I < BatchSize; ++I)
	{
		Allocator::Free(Blocks[I]);
	}
	GAllocatorTime.FreeNs.fetch_add(NsSince(Start), std::memory_order_relaxed);
	Ring.EndPop();
}

// Even threads produce, odd threads free what the thread before them produced.
template <typename Allocator>
void CrossThreadPairs(benchmark::State& State)
{
	const int Pair = State.thread_index() / 2;
	FBatchRing& Ring = GRings[Pair];
	ResetAllocatorTime(State);
	if (State.thread_index() % 2 == 0)
	{
		const std::vector<uint32_t> Sizes = DrawSizes(42u + static_cast<uint32_t>(Pair), ScriptLength);
		size_t Step = 0;
		for (auto _ : State)
		{
			Produce<Allocator>(Ring, Sizes, Step);
		}
	}
	else
	{
		for (auto _ : State)
		{
			Consume<Allocator>(Ring);
		}
		State.SetItemsProcessed(State.iterations() * BatchSize);
	}
	ReportAllocatorTime(State, static_cast<int64_t>(State.threads() / 2) * BatchSize);
}

// Thread 0 produces one batch per freeing thread per iteration.
template <typename Allocator>
void CrossThreadFanOut(benchmark::State& State)
{
	const int Consumers = State.threads() - 1;
	ResetAllocatorTime(State);
	if (State.thread_index() == 0)
	{
		const std::vector<uint32_t> Sizes = DrawSizes(42u, ScriptLength);
		size_t Step = 0;
		for (auto _ : State)
		{
			for (int C = 0; C < Consumers; ++C)
			{
				Produce<Allocator>(GRings[C], Sizes, Step);
			}
		}
	}
	else
	{
		FBatchRing& Ring = GRings[State.thread_index() - 1];
		for (auto _ : State)
		{
			Consume<Allocator>(Ring);
		}
		State.SetItemsProcessed(State.iterations() * BatchSize);
	}
	ReportAllocatorTime(State, static_cast<int64_t>(Consumers) * BatchSize);
}
}

BENCHMARK(Churn<FEngineAllocator>)->Name("Churn/FMemory")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(Churn<FLibcAllocator>)->Name("Churn/glibc")->Threads(1)->Threads(8)->UseRealTime();

// Up to MaxRings pairs or freeing threads.
BENCHMARK(CrossThreadPairs<FEngineAllocator>)->Name("CrossThreadPairs/FMemory")->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK(CrossThreadPairs<FLibcAllocator>)->Name("CrossThreadPairs/glibc")->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK(CrossThreadPairs<FNoAllocator>)->Name("CrossThreadPairs/HandOff")->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK(CrossThreadFanOut<FEngineAllocator>)->Name("CrossThreadFanOut/FMemory")->Threads(5)->UseRealTime();
BENCHMARK(CrossThreadFanOut<FLibcAllocator>)->Name("CrossThreadFanOut/glibc")->Threads(5)->UseRealTime();
BENCHMARK(CrossThreadFanOut<FNoAllocator>)->Name("CrossThreadFanOut/HandOff")->Threads(5)->UseRealTime();
