/*
 * Each constructor creates the actor's one component as a default subobject and makes it the root,
 * so placing the actor places the component.
 */
#include "CollisionTestTypes.h"

ACollisionTestMeshActor::ACollisionTestMeshActor()
{
	Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
	RootComponent = Mesh;
}

ACollisionTestCapsuleActor::ACollisionTestCapsuleActor()
{
	Capsule = CreateDefaultSubobject<UCapsuleComponent>(TEXT("Capsule"));
	RootComponent = Capsule;
}

ACollisionTestInstancedActor::ACollisionTestInstancedActor()
{
	Instances = CreateDefaultSubobject<UInstancedStaticMeshComponent>(TEXT("Instances"));
	RootComponent = Instances;
}
