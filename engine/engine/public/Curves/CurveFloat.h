// FRuntimeFloatCurve: a float curve held in a property (settings, content defaults).
#pragma once

#include "CoreMinimal.h"
#include "Curves/RichCurve.h"

#include "CurveFloat.generated.h"

USTRUCT(BlueprintType)
struct ENGINE_API FRuntimeFloatCurve
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Curve)
	FRichCurve EditorCurveData;

	FRichCurve* GetRichCurve() { return &EditorCurveData; }
	const FRichCurve* GetRichCurveConst() const { return &EditorCurveData; }
};
