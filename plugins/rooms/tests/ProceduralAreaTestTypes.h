// A procedural area whose offset law the test chooses, and which counts its draws.
#pragma once

#include "CoreMinimal.h"
#include "ProceduralArea.h"

#include <functional>

#include "ProceduralAreaTestTypes.generated.h"

UCLASS()
class ACountingProceduralArea : public AProceduralArea
{
	GENERATED_BODY()

public:
	int32 Draws = 0;
	// Replaces the offset law when set; called with the number of the draw, from 0.
	std::function<FVector(int32 Draw)> OffcetLaw;

	virtual FVector GetRandomOffcet() override
	{
		const int32 Draw = Draws++;
		return OffcetLaw ? OffcetLaw(Draw) : Super::GetRandomOffcet();
	}
};
