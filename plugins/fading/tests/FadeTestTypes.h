// Actors for the fade tests: the actor that carries the fade component, the characters the
// camera must see and the occluders in between.
#pragma once

#include "AdvancedFadeObjectsComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "FadeTestTypes.generated.h"

UCLASS()
class AFadeTestOwner : public AActor
{
	GENERATED_BODY()

public:
	AFadeTestOwner();

	UPROPERTY()
	UAdvancedFadeObjectsComponent* Fade = nullptr;

	// Without a mesh it has no collision; a test may give it one.
	UPROPERTY()
	UStaticMeshComponent* Mesh = nullptr;
};

UCLASS()
class AFadeTestCharacter : public AActor
{
	GENERATED_BODY()

public:
	AFadeTestCharacter();

	UPROPERTY()
	USceneComponent* Root = nullptr;

	// Without a mesh it has no collision; a test may give it one.
	UPROPERTY()
	UStaticMeshComponent* Body = nullptr;
};

UCLASS()
class AFadeTestOccluder : public AActor
{
	GENERATED_BODY()

public:
	AFadeTestOccluder();

	UPROPERTY()
	UStaticMeshComponent* Mesh = nullptr;
};
