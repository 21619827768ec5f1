// A world with a local player's camera at the origin, characters and occluders placed by the
// tests, and a fade component whose private state is read by reflection, as content would.
//
// By default the component runs both passes every 0.02 seconds and the tests step frames of
// 0.02 seconds, so each frame runs one gathering pass and then one fading pass (timers of equal
// due time run in the order they were set), and a fading step moves a value by 10 x 0.02 = 0.2.
#pragma once

#include "AdvancedFadeObjectsComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "Containers/StringConv.h"
#include "CoreMinimal.h"
#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"
#include "FadeTestTypes.h"
#include "GameFramework/PlayerController.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/ConfigCacheIni.h"
#include "Tests/EngineTestHelpers.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace UE::Fade::Test
{
using UE::Engine::Test::FTestEngineScope;
using UE::Engine::Test::FTestWorld;

inline constexpr float FrameTime = 0.02f;
// Behind the occluders on the X axis, where the default character stands.
inline const FVector CharacterSpot(1000.0f, 0.0f, 0.0f);

inline FString GetEngineConfigDir()
{
	// plugins/fading/tests/ is three folders below the checkout.
	const std::filesystem::path Project = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
	return FString((Project / "engine" / "config").string().c_str());
}

// A reflected property of an object, by name.
template <typename T>
T& PropertyOf(UObject* Object, const TCHAR* Name)
{
	FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
	if (Property == nullptr)
	{
		ADD_FAILURE() << "no property " << ToUtf8(Name);
		static T Missing{};
		return Missing;
	}
	return *Property->ContainerPtrToValuePtr<T>(Object);
}

inline TArray<FFadeObjStruct>& EntriesOf(UAdvancedFadeObjectsComponent* Fader)
{
	return PropertyOf<TArray<FFadeObjStruct>>(Fader, TEXT("fadingObjects"));
}

inline TArray<UPrimitiveComponent*>& FadedOf(UAdvancedFadeObjectsComponent* Fader)
{
	return PropertyOf<TArray<UPrimitiveComponent*>>(Fader, TEXT("fadeObjectsTemp"));
}

// The "Fade" value a fade material shows.
inline float FadeOf(UMaterialInstanceDynamic* Material)
{
	return Material->K2_GetScalarParameterValue(FName(TEXT("Fade")));
}

// Calls one of the component's reflected functions that take a bool, as content does.
inline void CallBoolFunction(UAdvancedFadeObjectsComponent* Fader, const TCHAR* Name, bool bValue)
{
	UFunction* Function = Fader->FindFunction(FName(Name));
	if (Function == nullptr)
	{
		ADD_FAILURE() << "no function " << ToUtf8(Name);
		return;
	}
	struct
	{
		bool bValue;
	} Parms{bValue};
	Fader->ProcessEvent(Function, &Parms);
}

class FFadeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		if (GConfig == nullptr)
		{
			FConfigCacheIni::InitializeConfigSystem(GetEngineConfigDir(), FString());
			bOwnsConfig = true;
		}
		ASSERT_GT(UCollisionProfile::Get()->ReloadProfiles(), 0);

		// A standalone world's player controller is local and has a camera manager.
		PlayerController = World->SpawnActor<APlayerController>(APlayerController::StaticClass(), FTransform::Identity);
		ASSERT_NE(PlayerController, nullptr);
		ASSERT_NE(PlayerController->PlayerCameraManager, nullptr);
		PlayerController->PlayerCameraManager->SetCameraLocationOverride(FVector::ZeroVector);

		FadeMaterial = NewObject<UMaterialInstance>();
		FadeMaterial->ScalarParameterValues.AddDefaulted_GetRef().ParameterName = FName(TEXT("Fade"));
		FadeMaterial->ScalarParameterValues[0].ParameterValue = 0.75f;
		FadeMaterial->AddToRoot();
	}

	void TearDown() override
	{
		World.Destroy();
		FadeMaterial->RemoveFromRoot();
		if (bOwnsConfig)
		{
			FConfigCacheIni::ShutdownConfigSystem();
		}
	}

	// The fade component of a new actor, configured by Configure before it begins play.
	UAdvancedFadeObjectsComponent* SpawnFader(const std::function<void(UAdvancedFadeObjectsComponent*)>& Configure = nullptr)
	{
		const FTransform Where(FVector(0.0f, -5000.0f, 0.0f));
		AFadeTestOwner* Owner = World.SpawnDeferred<AFadeTestOwner>(Where);
		if (Owner == nullptr)
		{
			ADD_FAILURE() << "no fade owner spawned";
			return nullptr;
		}
		UAdvancedFadeObjectsComponent* Fader = Owner->Fade;
		PropertyOf<TSubclassOf<AActor>>(Fader, TEXT("playerClass")) = AFadeTestCharacter::StaticClass();
		PropertyOf<UMaterialInstance*>(Fader, TEXT("fadeMaterial")) = FadeMaterial;
		PropertyOf<float>(Fader, TEXT("addObjectInterval")) = FrameTime;
		PropertyOf<float>(Fader, TEXT("calcFadeInterval")) = FrameTime;
		if (Configure)
		{
			Configure(Fader);
		}
		Owner->FinishSpawning(Where);
		return Fader;
	}

	AFadeTestCharacter* SpawnCharacter(const FVector& Location = CharacterSpot)
	{
		return World.Spawn<AFadeTestCharacter>(FTransform(Location));
	}

	// A world-static box between the camera and the characters, with one distinct material per
	// slot.
	UStaticMeshComponent* SpawnOccluder(const FVector& Location = FVector(500.0f, 0.0f, 0.0f), int32 NumSlots = 1,
		const FVector& HalfSize = FVector(20.0f, 200.0f, 200.0f))
	{
		AFadeTestOccluder* Occluder = World.Spawn<AFadeTestOccluder>(FTransform(Location));
		if (Occluder == nullptr)
		{
			ADD_FAILURE() << "no occluder spawned";
			return nullptr;
		}
		GiveBox(Occluder->Mesh, HalfSize, NumSlots);
		return Occluder->Mesh;
	}

	static void GiveBox(UStaticMeshComponent* Mesh, const FVector& HalfSize, int32 NumSlots = 1)
	{
		UStaticMesh* Box = NewObject<UStaticMesh>();
		FKBoxElem& Elem = Box->AggGeom.BoxElems.AddDefaulted_GetRef();
		Elem.X = HalfSize.X * 2.0f;
		Elem.Y = HalfSize.Y * 2.0f;
		Elem.Z = HalfSize.Z * 2.0f;
		for (int32 Slot = 0; Slot < NumSlots; ++Slot)
		{
			Box->StaticMaterials.Add(FStaticMaterial(NewObject<UMaterial>(Box)));
		}
		Mesh->SetStaticMesh(Box);
		Mesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
	}

	void Frames(int32 Count = 1, float DeltaSeconds = FrameTime) { World.Tick(DeltaSeconds, Count); }

	FTestEngineScope Engine;
	FTestWorld World;
	APlayerController* PlayerController = nullptr;
	UMaterialInstance* FadeMaterial = nullptr;
	bool bOwnsConfig = false;
};
}
