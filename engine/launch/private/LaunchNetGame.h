// The --net run: a server world (dedicated or listen) and N client worlds in one process
// (FNetSession), a player per client. The level is placed on the server; the clients get what
// replicates. A level cannot declare content classes nor speak of players, so this run makes
// what the floating text needs itself, through the reflection layer (the launch knows no game
// class): a text actor content class of the game's FloatingTextActor that reports what it shows,
// and a player pawn content class that carries a replicated FloatingTextComponent using it. At
// frame SendFrame the server sends one floating text to client 1's player.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Engine/EngineBaseTypes.h"

#include <functional>
#include <memory>

class FNetSession;
class FProperty;
class UClass;
class UWorld;

namespace UE::Launch::Private
{
class FLaunchNetGame
{
public:
	static constexpr int32 SendFrame = 2;

	using FOutput = std::function<void(const FString& Line)>;

	// Null, with the reason, when the game's classes are missing or a client cannot join.
	static std::unique_ptr<FLaunchNetGame> Create(ENetMode ServerMode, int32 NumClients, FOutput Output, FString& OutError);
	~FLaunchNetGame();

	UWorld* GetServerWorld() const;
	// Runs one frame of every machine, sending the floating text at SendFrame.
	void Tick(int32 Frame, float DeltaSeconds);
	// Per machine: its players' pawns and the floating texts it shows.
	TArray<FString> Describe() const;

private:
	FLaunchNetGame() = default;
	void SendFloatingText(int32 ClientIndex, const FString& Text);

	// Where lines go and which world is which machine; shared with the content classes' reports,
	// since content classes outlive the run.
	struct FReport
	{
		TMap<const UWorld*, FString> Machines;
		FOutput Output;

		FString MachineOf(const UWorld* World) const;
		void Print(const UWorld* World, const FString& Line) const;
	};

	static UClass* MakeTextClass(UClass* NativeTextClass, const std::shared_ptr<FReport>& Report, FString& OutError);
	static UClass* MakePawnClass(UClass* ComponentClass, FProperty* TextClassProperty, UClass* TextClass, FString& OutError);
	static UClass* MakeGameModeClass(UClass* PawnClass, FString& OutError);

	std::unique_ptr<FNetSession> Session;
	std::shared_ptr<FReport> Report;
	UClass* TextActorClass = nullptr;
};
}
