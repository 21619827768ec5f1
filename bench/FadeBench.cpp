// The fade component's gathering pass: 16 characters among 2,000 static occluders, one pass per
// frame, against a baseline frame of the same world with the component switched off, measured in
// the same run. The difference is the pass; "per_character" gives the frame's time per swept
// character.
//
// The occluders are boxes standing on a grid; the camera looks down on the middle of it from
// above, and the characters stand among the boxes within its working distance, so each sweep
// crosses a few boxes. The first pass fades them; the measured passes find them faded already,
// as a running game does most of the time. No fading pass runs (its interval is zero), so the
// faded boxes stay faded.
#include "AdvancedFadeObjectsComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr int32 GridX = 50;
constexpr int32 GridY = 40;
constexpr float Spacing = 250.0f;
constexpr int32 NumCharacters = 16;
constexpr float FrameTime = 0.02f;

template <typename T>
T& PropertyOf(UObject* Object, const TCHAR* Name)
{
	return *Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Object);
}

class FFadeScene
{
public:
	explicit FFadeScene(bool bActive)
	{
		if (GEngine == nullptr)
		{
			GEngine = NewObject<UEngine>();
			GEngine->AddToRoot();
			bOwnsEngine = true;
		}
		World = UWorld::CreateWorld(EWorldType::Game);
		World->BeginPlay();

		UStaticMesh* Box = NewObject<UStaticMesh>();
		FKBoxElem& Elem = Box->AggGeom.BoxElems.AddDefaulted_GetRef();
		Elem.X = 120.0f;
		Elem.Y = 120.0f;
		Elem.Z = 600.0f;
		Box->StaticMaterials.Add(FStaticMaterial(nullptr));
		const FVector Centre((GridX - 1) * Spacing * 0.5f, (GridY - 1) * Spacing * 0.5f, 0.0f);
		for (int32 Y = 0; Y < GridY; ++Y)
		{
			for (int32 X = 0; X < GridX; ++X)
			{
				AActor* Occluder = World->SpawnActor<AActor>(AActor::StaticClass(), FTransform(FVector(X * Spacing, Y * Spacing, 300.0f)));
				UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Occluder);
				Occluder->SetRootComponent(Mesh);
				Mesh->SetWorldLocation(FVector(X * Spacing, Y * Spacing, 300.0f));
				Mesh->SetStaticMesh(Box);
				Mesh->SetCollisionObjectType(ECC_WorldStatic);
				Mesh->RegisterComponent();
			}
		}

		// Characters in the gaps between the boxes, up to 2,000 from the middle.
		std::mt19937 Random(1234);
		std::uniform_int_distribution<int32> Cell(-8, 7);
		for (int32 Index = 0; Index < NumCharacters; ++Index)
		{
			const FVector Gap(Cell(Random) * Spacing + Spacing * 0.5f, Cell(Random) * Spacing + Spacing * 0.5f, 100.0f);
			World->SpawnActor<ACharacter>(ACharacter::StaticClass(), FTransform(Centre + Gap));
		}

		APlayerController* Controller = World->SpawnActor<APlayerController>(APlayerController::StaticClass(), FTransform::Identity);
		Controller->PlayerCameraManager->SetCameraLocationOverride(Centre + FVector(0.0f, -600.0f, 1500.0f));

		AActor* Owner = World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity);
		Fader = NewObject<UAdvancedFadeObjectsComponent>(Owner);
		PropertyOf<TSubclassOf<AActor>>(Fader, TEXT("playerClass")) = ACharacter::StaticClass();
		PropertyOf<float>(Fader, TEXT("addObjectInterval")) = FrameTime;
		PropertyOf<float>(Fader, TEXT("calcFadeInterval")) = 0.0f;
		PropertyOf<bool>(Fader, TEXT("bIsActivate")) = bActive;
		Fader->RegisterComponent();
	}

	~FFadeScene()
	{
		World->DestroyWorld();
		if (bOwnsEngine)
		{
			GEngine->RemoveFromRoot();
			GEngine = nullptr;
		}
		CollectGarbage();
	}

	FFadeScene(const FFadeScene&) = delete;
	FFadeScene& operator=(const FFadeScene&) = delete;

	void Frame() { World->Tick(LEVELTICK_All, FrameTime); }
	int32 NumFaded() { return PropertyOf<TArray<UPrimitiveComponent*>>(Fader, TEXT("fadeObjectsTemp")).Num(); }

	UWorld* World = nullptr;
	UAdvancedFadeObjectsComponent* Fader = nullptr;
	bool bOwnsEngine = false;
};

void FadeFrameBaseline(benchmark::State& State)
{
	FFadeScene Scene(false);
	Scene.Frame();
	for (auto _ : State)
	{
		Scene.Frame();
	}
	State.counters["faded"] = Scene.NumFaded();
}

void FadeGatherPass(benchmark::State& State)
{
	FFadeScene Scene(true);
	Scene.Frame();
	for (auto _ : State)
	{
		Scene.Frame();
	}
	State.counters["faded"] = Scene.NumFaded();
	State.counters["per_character"] = benchmark::Counter(static_cast<double>(State.iterations()) * NumCharacters,
		benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}

BENCHMARK(FadeFrameBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(FadeGatherPass)->Unit(benchmark::kMicrosecond);
