// FName creation (table lookup of an existing name, and of new names) and comparison, against
// the case-insensitive string comparison that FName replaces.
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

#include <benchmark/benchmark.h>

#include <cwctype>
#include <vector>

namespace
{
// Gives texts that differ only in the number, such as Existing_7_Component. Callers ask for 1024,
// a power of two, because they wrap their index with & 1023; a different count needs a different
// mask.
std::vector<FString> MakeNames(int Count, const TCHAR* Prefix)
{
	std::vector<FString> Names;
	Names.reserve(Count);
	for (int I = 0; I < Count; ++I)
	{
		Names.push_back(FString::Printf(TEXT("%s_%d_Component"), Prefix, I));
	}
	return Names;
}

void NameFindExisting(benchmark::State& State)
{
	const std::vector<FString> Names = MakeNames(1024, TEXT("Existing"));
	// Makes every name once before timing, so the timed loop only looks up names that already
	// exist.
	for (const FString& Name : Names)
	{
		FName Made(*Name);
	}
	size_t I = 0;
	for (auto _ : State)
	{
		FName Found(*Names[I++ & 1023]);
		benchmark::DoNotOptimize(Found);
	}
}

void NameCreateNew(benchmark::State& State)
{
	int Counter = 0;
	for (auto _ : State)
	{
		// Formatting the text stays outside the timing; the counter gives each iteration of a run
		// a different name.
		State.PauseTiming();
		const FString Text = FString::Printf(TEXT("Fresh_%d"), Counter++);
		State.ResumeTiming();
		FName Made(*Text);
		benchmark::DoNotOptimize(Made);
	}
}

void NameCompare(benchmark::State& State)
{
	const std::vector<FString> Texts = MakeNames(1024, TEXT("Compare"));
	std::vector<FName> Names;
	for (const FString& Text : Texts)
	{
		Names.emplace_back(*Text);
	}
	size_t I = 0;
	for (auto _ : State)
	{
		// The factor 7 pairs mostly different names: index 1 meets 7, 200 meets 376. Only 0 and
		// 512 meet themselves, so 2 of 1024 comparisons are equal.
		const bool bEqual = Names[I & 1023] == Names[(I * 7) & 1023];
		benchmark::DoNotOptimize(bEqual);
		++I;
	}
}

// Baseline: what comparing the names as strings would cost.
void StringCompareIgnoreCase(benchmark::State& State)
{
	const std::vector<FString> Texts = MakeNames(1024, TEXT("Compare"));
	size_t I = 0;
	for (auto _ : State)
	{
		// Same texts and index pairs as NameCompare, so the two figures can be compared directly.
		const bool bEqual = Texts[I & 1023].Equals(Texts[(I * 7) & 1023], ESearchCase::IgnoreCase);
		benchmark::DoNotOptimize(bEqual);
		++I;
	}
}
}

BENCHMARK(NameFindExisting);
BENCHMARK(NameCreateNew);
BENCHMARK(NameCompare);
BENCHMARK(StringCompareIgnoreCase);
