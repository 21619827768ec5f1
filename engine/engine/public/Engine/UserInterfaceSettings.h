// UUserInterfaceSettings: the project's user interface settings (config Engine, section
// [/Script/Engine.UserInterfaceSettings]). The class default object is what code reads
// (GetDefault<UUserInterfaceSettings>()).
//
// The DPI scale of a viewport size: the side that UIScaleRule picks (the shortest by default)
// looked up on UIScaleCurve. The default curve has the keys (480, 0.444), (720, 0.666),
// (1080, 1.0), (8640, 8.0); config can replace it, for example
//   UIScaleCurve=(EditorCurveData=(Keys=((Time=480,Value=0.444),(Time=1080,Value=1.0))))
#pragma once

#include "CoreMinimal.h"
#include "Curves/CurveFloat.h"
#include "UObject/Object.h"

#include "UserInterfaceSettings.generated.h"

// Which side of the viewport the DPI curve is looked up with.
UENUM()
enum class EUIScalingRule : uint8
{
	ShortestSide,
	LongestSide,
	Horizontal,
	Vertical,
};

UCLASS(config = Engine, defaultconfig)
class ENGINE_API UUserInterfaceSettings : public UObject
{
	GENERATED_BODY()

public:
	UUserInterfaceSettings(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY(config, EditAnywhere, Category = "DPI Scaling")
	EUIScalingRule UIScaleRule = EUIScalingRule::ShortestSide;

	// Side length in pixels -> scale.
	UPROPERTY(config, EditAnywhere, Category = "DPI Scaling")
	FRuntimeFloatCurve UIScaleCurve;

	// The scale for a viewport of that size in pixels; 1.0 when the curve has no keys.
	float GetDPIScaleBasedOnSize(FIntPoint Size) const;
};
