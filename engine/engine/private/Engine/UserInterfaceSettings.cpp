/*
 * Turns a size into a UI scale: the configured rule picks one side, and a curve maps it to the
 * scale.
 */
#include "Engine/UserInterfaceSettings.h"

UUserInterfaceSettings::UUserInterfaceSettings(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// The engine's default DPI curve; the project's config may replace it.
	FRichCurve& Curve = *UIScaleCurve.GetRichCurve();
	// With these keys a side of 900, halfway between 720 and 1080, gives 0.833; below 480 the
	// scale stays 0.444.
	Curve.AddKey(480.0f, 0.444f);
	Curve.AddKey(720.0f, 0.666f);
	Curve.AddKey(1080.0f, 1.0f);
	Curve.AddKey(8640.0f, 8.0f);
}

float UUserInterfaceSettings::GetDPIScaleBasedOnSize(FIntPoint Size) const
{
	int32 Side = 0;
	switch (UIScaleRule)
	{
	case EUIScalingRule::LongestSide:
		Side = FMath::Max(Size.X, Size.Y);
		break;
	case EUIScalingRule::Horizontal:
		Side = Size.X;
		break;
	case EUIScalingRule::Vertical:
		Side = Size.Y;
		break;
	case EUIScalingRule::ShortestSide:
	default:
		Side = FMath::Min(Size.X, Size.Y);
		break;
	}
	// The 1.0 applies only when the curve has no keys.
	return UIScaleCurve.GetRichCurveConst()->Eval(static_cast<float>(Side), 1.0f);
}
