// AAIController: a computer's controller. Pawns with AutoPossessAI get one of their
// AIControllerClass when they are placed or spawned on the server. It asks for no player state
// unless bWantsPlayerState is set; the state it then gets is a bot's.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"

#include "AIController.generated.h"

UCLASS(BlueprintType, Blueprintable, config = Game)
class ENGINE_API AAIController : public AController
{
	GENERATED_BODY()

public:
	AAIController(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
