// Reflected calls against the C++ calls they stand for, in one run: a UFUNCTION called through
// ProcessEvent against a virtual call, and a broadcast to 8 listeners against 8 virtual calls.
#include "UObjectBenchTypes.h"

#include <benchmark/benchmark.h>

void UBenchTarget::AddValue(int32 Value)
{
	Sum += Value;
}

void UBenchTarget::AddValueVirtual(int32 Value)
{
	Sum += Value;
}

void UBenchTarget::AddValueEvent_Implementation(int32 Value)
{
	Sum += Value;
}

namespace
{
constexpr int32 NumListeners = 8;

// The parameter block of AddValue.
struct FAddValueParms
{
	int32 Value;
};

UBenchTarget* MakeTarget()
{
	UBenchTarget* Target = NewObject<UBenchTarget>();
	Target->AddToRoot();
	return Target;
}

void DirectVirtualCall(benchmark::State& State)
{
	UBenchTarget* Target = MakeTarget();
	for (auto _ : State)
	{
		// Hides the object's type, so the call stays virtual.
		benchmark::DoNotOptimize(Target);
		Target->AddValueVirtual(1);
	}
	benchmark::DoNotOptimize(Target->Sum);
}

void ProcessEventCall(benchmark::State& State)
{
	UBenchTarget* Target = MakeTarget();
	UFunction* Function = Target->FindFunctionChecked(TEXT("AddValue"));
	FAddValueParms Parms{1};
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Target);
		Target->ProcessEvent(Function, &Parms);
	}
	benchmark::DoNotOptimize(Target->Sum);
}

// The function looked up by name on every call.
void ProcessEventByNameCall(benchmark::State& State)
{
	UBenchTarget* Target = MakeTarget();
	const FName Name(TEXT("AddValue"));
	FAddValueParms Parms{1};
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Target);
		Target->ProcessEvent(Target->FindFunctionChecked(Name), &Parms);
	}
	benchmark::DoNotOptimize(Target->Sum);
}

// A BlueprintNativeEvent called from C++: the generated stub, ProcessEvent, the native body.
void EventStubCall(benchmark::State& State)
{
	UBenchTarget* Target = MakeTarget();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Target);
		Target->AddValueEvent(1);
	}
	benchmark::DoNotOptimize(Target->Sum);
}

void DirectCallsToListeners(benchmark::State& State)
{
	UBenchTarget* Listeners[NumListeners];
	for (UBenchTarget*& Listener : Listeners)
	{
		Listener = MakeTarget();
	}
	for (auto _ : State)
	{
		for (UBenchTarget* Listener : Listeners)
		{
			benchmark::DoNotOptimize(Listener);
			Listener->AddValueVirtual(1);
		}
	}
	benchmark::DoNotOptimize(Listeners[0]->Sum);
}

void BroadcastToListeners(benchmark::State& State)
{
	UBenchTarget* Source = MakeTarget();
	UBenchTarget* Listeners[NumListeners];
	for (UBenchTarget*& Listener : Listeners)
	{
		Listener = MakeTarget();
		Source->OnValue.AddDynamic(Listener, &UBenchTarget::AddValue);
	}
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Source);
		Source->OnValue.Broadcast(1);
	}
	benchmark::DoNotOptimize(Listeners[0]->Sum);
}
}

BENCHMARK(DirectVirtualCall);
BENCHMARK(ProcessEventCall);
BENCHMARK(ProcessEventByNameCall);
BENCHMARK(EventStubCall);
BENCHMARK(DirectCallsToListeners);
BENCHMARK(BroadcastToListeners);
