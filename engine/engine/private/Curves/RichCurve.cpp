/*
 * Keeps curve keys in ascending time and interpolates linearly between them, holding the end
 * values outside their range. Eval relies on the order AddKey maintains.
 */
#include "Curves/RichCurve.h"

int32 FRichCurve::AddKey(float InTime, float InValue)
{
	int32 Index = 0;
	// Equal times are passed over, so a new key lands after existing ones at its time.
	while (Index < Keys.Num() && Keys[Index].Time <= InTime)
	{
		++Index;
	}
	Keys.Insert(FRichCurveKey(InTime, InValue), Index);
	return Index;
}

float FRichCurve::Eval(float InTime, float InDefaultValue) const
{
	const int32 NumKeys = Keys.Num();
	if (NumKeys == 0)
	{
		return InDefaultValue;
	}
	if (InTime <= Keys[0].Time)
	{
		return Keys[0].Value;
	}
	if (InTime >= Keys[NumKeys - 1].Time)
	{
		return Keys[NumKeys - 1].Value;
	}
	for (int32 Index = 1; Index < NumKeys; ++Index)
	{
		const FRichCurveKey& Next = Keys[Index];
		if (InTime < Next.Time)
		{
			const FRichCurveKey& Previous = Keys[Index - 1];
			const float Span = Next.Time - Previous.Time;
			if (Span <= 0.0f)
			{
				return Next.Value;
			}
			const float Alpha = (InTime - Previous.Time) / Span;
			// Between keys (0, 10) and (4, 30), time 1 gives alpha 0.25 and value 15.
			return Previous.Value + (Next.Value - Previous.Value) * Alpha;
		}
	}
	return Keys[NumKeys - 1].Value;
}
