/*
 * Fixes the setup of the test actors in constructors, so each instance starts with its player
 * state, root or pawn class and tests need no further configuration.
 */
#include "GameFrameworkTestTypes.h"

#include "GameFramework/Character.h"

ATestBotController::ATestBotController()
{
	bWantsPlayerState = true;
}

ATestRootPawn::ATestRootPawn()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;
	AutoPossessAI = EAutoPossessAI::Disabled;
}

ATestRootPawnGameMode::ATestRootPawnGameMode()
{
	DefaultPawnClass = ATestRootPawn::StaticClass();
}

ATestCharacterGameMode::ATestCharacterGameMode()
{
	DefaultPawnClass = ACharacter::StaticClass();
}
