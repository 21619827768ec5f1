// Actors for the collision tests: one primitive each, as the root.
#pragma once

#include "Components/CapsuleComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "CollisionTestTypes.generated.h"

// AddBox and AddSphere spawn this actor and afterwards give Mesh its shape and its preset; the
// constructor sets neither.
UCLASS()
class ACollisionTestMeshActor : public AActor
{
	GENERATED_BODY()

public:
	ACollisionTestMeshActor();

	// UPROPERTY makes the pointer visible to the garbage collector, which would otherwise not
	// count it as a reference.
	UPROPERTY()
	UStaticMeshComponent* Mesh = nullptr;
};

UCLASS()
class ACollisionTestCapsuleActor : public AActor
{
	GENERATED_BODY()

public:
	ACollisionTestCapsuleActor();

	UPROPERTY()
	UCapsuleComponent* Capsule = nullptr;
};

UCLASS()
class ACollisionTestInstancedActor : public AActor
{
	GENERATED_BODY()

public:
	ACollisionTestInstancedActor();

	UPROPERTY()
	UInstancedStaticMeshComponent* Instances = nullptr;
};
