// Worlds and an engine object for tests, in a few lines:
//
//   FTestWorld World;                       // a game world that has begun play
//   AMyActor* Actor = World.Spawn<AMyActor>(FTransform(FVector(100, 0, 0)));
//   World.Tick(1.0f / 60.0f, 10);           // ten frames
//
// The world is destroyed and a garbage collection runs when the FTestWorld goes out of scope, so
// everything it held is freed (an address sanitizer build then catches anything that still
// points into it).
#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/UObjectGlobals.h"

namespace UE::Engine::Test
{
class FTestWorld
{
public:
	static constexpr float DefaultDeltaSeconds = 1.0f / 60.0f;

	explicit FTestWorld(bool bBeginPlay = true, ENetMode NetMode = NM_Standalone)
		: World(UWorld::CreateWorld(EWorldType::Game))
	{
		World->SetNetMode(NetMode);
		if (bBeginPlay)
		{
			World->BeginPlay();
		}
	}

	~FTestWorld()
	{
		Destroy();
	}

	FTestWorld(const FTestWorld&) = delete;
	FTestWorld& operator=(const FTestWorld&) = delete;

	UWorld* Get() const { return World; }
	UWorld* operator->() const { return World; }
	operator UWorld*() const { return World; }

	void BeginPlay() { World->BeginPlay(); }

	// Frames of equal length.
	void Tick(float DeltaSeconds = DefaultDeltaSeconds, int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			World->Tick(LEVELTICK_All, DeltaSeconds);
		}
	}

	template <class T>
	T* Spawn(const FTransform& Transform = FTransform::Identity, const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return World->SpawnActor<T>(T::StaticClass(), Transform, Parameters);
	}

	template <class T>
	T* Spawn(UClass* Class, const FTransform& Transform = FTransform::Identity, const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return World->SpawnActor<T>(Class, Transform, Parameters);
	}

	template <class T>
	T* SpawnDeferred(const FTransform& Transform = FTransform::Identity, UClass* Class = T::StaticClass())
	{
		return World->SpawnActorDeferred<T>(Class, Transform);
	}

	// Destroys the world and collects; the FTestWorld is empty afterwards.
	void Destroy()
	{
		if (World != nullptr)
		{
			World->DestroyWorld();
			World = nullptr;
			CollectGarbage();
		}
	}

private:
	UWorld* World = nullptr;
};

// Makes GEngine for the scope (when there is none) and removes it afterwards.
class FTestEngineScope
{
public:
	FTestEngineScope()
	{
		if (GEngine == nullptr)
		{
			GEngine = NewObject<UEngine>();
			GEngine->AddToRoot();
			bOwnsEngine = true;
		}
	}

	~FTestEngineScope()
	{
		if (bOwnsEngine && GEngine != nullptr)
		{
			GEngine->RemoveFromRoot();
			GEngine = nullptr;
			CollectGarbage();
		}
	}

	FTestEngineScope(const FTestEngineScope&) = delete;
	FTestEngineScope& operator=(const FTestEngineScope&) = delete;

	UEngine* operator->() const { return GEngine; }

private:
	bool bOwnsEngine = false;
};
}
