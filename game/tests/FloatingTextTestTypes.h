#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "FloatingTextTestTypes.generated.h"

class UFloatingTextComponent;

// A player pawn carrying the floating text component, as content would set one up.
UCLASS()
class AFloatingTextTestPawn : public APawn
{
	GENERATED_BODY()

public:
	AFloatingTextTestPawn();

	UPROPERTY()
	UFloatingTextComponent* FloatingText = nullptr;
};
