// Classes for the gameplay framework tests.
#pragma once

#include "AIController.h"
#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"

#include "GameFrameworkTestTypes.generated.h"

// A computer's controller with a player state (a bot).
UCLASS()
class ATestBotController : public AAIController
{
	GENERATED_BODY()

public:
	ATestBotController();
};

// A pawn with a scene root, so that it has a place and a rotation; no automatic possession.
UCLASS()
class ATestRootPawn : public APawn
{
	GENERATED_BODY()

public:
	ATestRootPawn();

	UPROPERTY()
	USceneComponent* Root = nullptr;
};

// Players get a ATestRootPawn.
UCLASS()
class ATestRootPawnGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestRootPawnGameMode();
};

// Players get a character.
UCLASS()
class ATestCharacterGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestCharacterGameMode();
};
