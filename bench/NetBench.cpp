// A server's net tick for one connection: 1,000 replicated objects with 10 float properties each
// are compared with their shadows and what changed is written into packets and handed to the
// transport. The tick in which every property changed is the baseline; the tick in which nothing
// changed should cost at most a tenth of it. The receiving side (decode and apply) is measured too.
// Counter bytes_per_changed_float: payload bytes per changed float, without the per-object header
// (bunch type and size, net id, sub-object index, block terminator).
#include "Net/InMemoryTransport.h"
#include "Net/NetEndpoint.h"
#include "Net/RepLayout.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int32 NumObjects = 1000;
constexpr int32 NumProperties = 10;

struct FBenchObject
{
	float Values[NumProperties] = {};
	// Not replicated: keeps the replicated floats from being the whole object.
	int32 Unreplicated = 0;
};

struct FBenchSession
{
	FBenchSession()
		: Server(&Transport, ENetTransportEnd::Server), Client(&Transport, ENetTransportEnd::Client), Objects(NumObjects)
	{
		for (int32 Index = 0; Index < NumProperties; ++Index)
		{
			Layout.AddProperty<float>(static_cast<int32>(Index * sizeof(float)));
		}
		const FBenchObject Defaults;
		Shadows.reserve(NumObjects);
		for (int32 Index = 0; Index < NumObjects; ++Index)
		{
			Shadows.emplace_back(Layout, &Defaults);
		}
	}

	void ChangeEverything()
	{
		for (FBenchObject& Object : Objects)
		{
			for (float& Value : Object.Values)
			{
				Value += 1.0f;
			}
		}
	}

	// With the out parameters: adds the bytes of the (handle, value) pairs written, terminators
	// excluded, and the number of pairs.
	void NetTick(int64* OutPairBytes = nullptr, int64* OutPairs = nullptr)
	{
		for (int32 Index = 0; Index < NumObjects; ++Index)
		{
			if (!Layout.HasChanges(&Objects[Index], Shadows[Index]))
			{
				continue;
			}
			FNetWriter& Writer = Server.BeginPropertyUpdate(static_cast<uint32>(Index + 1), 0);
			const int32 Before = Writer.Num();
			const FRepWriteResult Result = Layout.CompareAndWrite(&Objects[Index], Shadows[Index], Writer);
			if (OutPairBytes && Result.NumWritten > 0)
			{
				*OutPairBytes += Writer.Num() - Before - 1;
				*OutPairs += Result.NumWritten;
			}
			Server.EndPropertyUpdate();
		}
		Server.Flush();
	}

	FRepLayout Layout;
	FInMemoryTransport Transport;
	FNetEndpoint Server;
	FNetEndpoint Client;
	std::vector<FBenchObject> Objects;
	std::vector<FRepShadowBuffer> Shadows;
};

void NetTickNothingChanged(benchmark::State& State)
{
	FBenchSession Session;
	Session.ChangeEverything();
	Session.NetTick();
	TArray<TArray<uint8>> Sink;
	Session.Transport.Receive(ENetTransportEnd::Client, Sink);
	const uint64 BytesBefore = Session.Server.GetStats().BytesSent;
	for (auto _ : State)
	{
		Session.NetTick();
		benchmark::ClobberMemory();
	}
	State.counters["bytes_per_tick"] = static_cast<double>(Session.Server.GetStats().BytesSent - BytesBefore) / static_cast<double>(State.iterations());
	State.SetItemsProcessed(State.iterations() * NumObjects);
}

void NetTickEverythingChangedBaseline(benchmark::State& State)
{
	FBenchSession Session;
	int64 PairBytes = 0;
	int64 Pairs = 0;
	TArray<TArray<uint8>> Sink;
	const uint64 BytesBefore = Session.Server.GetStats().BytesSent;
	const uint64 PacketsBefore = Session.Server.GetStats().PacketsSent;
	for (auto _ : State)
	{
		State.PauseTiming();
		Session.ChangeEverything();
		Sink.Reset();
		Session.Transport.Receive(ENetTransportEnd::Client, Sink);
		State.ResumeTiming();
		Session.NetTick();
		benchmark::ClobberMemory();
	}
	// One more tick, outside the timing, to count the bytes of each changed float.
	Session.ChangeEverything();
	Session.NetTick(&PairBytes, &Pairs);
	const double Ticks = static_cast<double>(State.iterations() + 1);
	State.counters["bytes_per_tick"] = static_cast<double>(Session.Server.GetStats().BytesSent - BytesBefore) / Ticks;
	State.counters["packets_per_tick"] = static_cast<double>(Session.Server.GetStats().PacketsSent - PacketsBefore) / Ticks;
	State.counters["bytes_per_changed_float"] = Pairs > 0 ? static_cast<double>(PairBytes) / static_cast<double>(Pairs) : 0.0;
	State.SetItemsProcessed(State.iterations() * NumObjects);
}

// The client's side of an everything-changed tick: decode the packets, read and apply each block.
void NetReceiveEverythingChanged(benchmark::State& State)
{
	FBenchSession Session;
	std::vector<FBenchObject> Received(NumObjects);
	FRepReceivedValues Values;
	TArray<int32> Changed;
	TArray<FNetBunch> Bunches;
	for (auto _ : State)
	{
		State.PauseTiming();
		Session.ChangeEverything();
		Session.NetTick();
		Bunches.Reset();
		State.ResumeTiming();
		Session.Client.Receive(Bunches);
		for (const FNetBunch& Bunch : Bunches)
		{
			FNetReader Reader(Bunch.Payload);
			if (Session.Layout.ReadBlock(Reader, Values))
			{
				Changed.Reset();
				Session.Layout.Apply(&Received[Bunch.NetId - 1], Values, Changed);
			}
		}
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(State.iterations() * NumObjects);
}
}

BENCHMARK(NetTickNothingChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetTickEverythingChangedBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetReceiveEverythingChanged)->Unit(benchmark::kMicrosecond);
