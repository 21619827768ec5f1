/*
 * Gives the test pawn its floating text component as a default subobject.
 */
#include "FloatingTextTestTypes.h"

#include "FloatingTextComponent.h"

AFloatingTextTestPawn::AFloatingTextTestPawn()
{
	FloatingText = CreateDefaultSubobject<UFloatingTextComponent>(TEXT("FloatingText"));
}
