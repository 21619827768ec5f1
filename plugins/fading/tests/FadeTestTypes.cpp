/*
 * The constructors create each actor's components as default subobjects, with no mesh assigned and
 * a root that carries the spawn location.
 */
#include "FadeTestTypes.h"

AFadeTestOwner::AFadeTestOwner()
{
	Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
	RootComponent = Mesh;
	Fade = CreateDefaultSubobject<UAdvancedFadeObjectsComponent>(TEXT("Fade"));
}

AFadeTestCharacter::AFadeTestCharacter()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;
	Body = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Body"));
	// Attached so that the body follows the root when the character is placed.
	Body->SetupAttachment(Root);
}

AFadeTestOccluder::AFadeTestOccluder()
{
	Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
	RootComponent = Mesh;
}
