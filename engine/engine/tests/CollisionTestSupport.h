// A world with the engine's collision presets, and boxes, spheres and capsules placed in it by
// name.
#pragma once

#include "CollisionTestTypes.h"
#include "CoreMinimal.h"
#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"
#include "Misc/ConfigCacheIni.h"
#include "Tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace UE::Collision::Test
{
using UE::Engine::Test::FTestWorld;

// The checkout: engine/engine/tests/ is three folders below it.
inline FString GetEngineConfigDir()
{
	// The first parent_path drops the file name and the other three climb out of tests, engine and
	// engine. __FILE__ is fixed when compiling, so the sources must still be at that place when
	// the tests run.
	const std::filesystem::path Project = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
	return FString((Project / "engine" / "config").string().c_str());
}

inline UStaticMesh* MakeBoxMesh(const FVector& HalfSize)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	FKBoxElem& Box = Mesh->AggGeom.BoxElems.AddDefaulted_GetRef();
	// The element stores full edge lengths, so a half size of 20 becomes 40.
	Box.X = HalfSize.X * 2.0f;
	Box.Y = HalfSize.Y * 2.0f;
	Box.Z = HalfSize.Z * 2.0f;
	return Mesh;
}

inline UStaticMesh* MakeSphereMesh(float Radius)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>();
	Mesh->AggGeom.SphereElems.AddDefaulted_GetRef().Radius = Radius;
	return Mesh;
}

// Gives each test the config, the reloaded presets and a world of its own.
class FCollisionTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// GConfig is global and may already be set up. The flag records whether this fixture
		// created it, so that TearDown closes only what SetUp opened.
		if (GConfig == nullptr)
		{
			FConfigCacheIni::InitializeConfigSystem(GetEngineConfigDir(), FString());
			bOwnsConfig = true;
		}
		ASSERT_GT(UCollisionProfile::Get()->ReloadProfiles(), 0);
	}

	void TearDown() override
	{
		// The world goes first, so that its objects do not outlive the config they may read.
		World.Destroy();
		if (bOwnsConfig)
		{
			FConfigCacheIni::ShutdownConfigSystem();
		}
	}

	template <class T>
	T* SpawnNamed(const TCHAR* Name, const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
	{
		FActorSpawnParameters Parameters;
		// DescribeHits prints the actor's name, so the name given here is the word expected in a
		// hit list.
		Parameters.Name = FName(Name);
		return World->SpawnActor<T>(T::StaticClass(), Location, Rotation, Parameters);
	}

	// A box of simple collision with the given preset.
	UStaticMeshComponent* AddBox(const TCHAR* Name, const FVector& Location, const FVector& HalfSize, const TCHAR* Profile = TEXT("BlockAll"))
	{
		ACollisionTestMeshActor* Actor = SpawnNamed<ACollisionTestMeshActor>(Name, Location);
		if (Actor == nullptr)
		{
			// GoogleTest's fatal assertions need a function that returns void, so the failure is
			// recorded and null is returned.
			ADD_FAILURE() << "no actor spawned";
			return nullptr;
		}
		Actor->Mesh->SetStaticMesh(MakeBoxMesh(HalfSize));
		Actor->Mesh->SetCollisionProfileName(FName(Profile));
		return Actor->Mesh;
	}

	UStaticMeshComponent* AddSphere(const TCHAR* Name, const FVector& Location, float Radius, const TCHAR* Profile = TEXT("BlockAll"))
	{
		ACollisionTestMeshActor* Actor = SpawnNamed<ACollisionTestMeshActor>(Name, Location);
		if (Actor == nullptr)
		{
			ADD_FAILURE() << "no actor spawned";
			return nullptr;
		}
		Actor->Mesh->SetStaticMesh(MakeSphereMesh(Radius));
		Actor->Mesh->SetCollisionProfileName(FName(Profile));
		return Actor->Mesh;
	}

	FTestWorld World;
	bool bOwnsConfig = false;
};

// "Wall", "Glass", ...: the names of the hit actors, in order, with "(overlap)" for a hit that
// does not block and "(start)" for an initial overlap.
inline FString DescribeHits(const TArray<FHitResult>& Hits)
{
	FString Result;
	for (const FHitResult& Hit : Hits)
	{
		if (!Result.IsEmpty())
		{
			Result += TEXT(" ");
		}
		// A hit whose actor is gone, or that never had one, prints "?" and so still counts in the
		// list.
		Result += Hit.GetActor() != nullptr ? Hit.GetActor()->GetName() : FString(TEXT("?"));
		if (!Hit.bBlockingHit)
		{
			Result += TEXT("(overlap)");
		}
		// Checked apart from blocking, so both marks can appear: an overlap at the start gives
		// "Glass(overlap)(start)", a blocking one "Wall(start)".
		if (Hit.bStartPenetrating)
		{
			Result += TEXT("(start)");
		}
	}
	return Result;
}
}
