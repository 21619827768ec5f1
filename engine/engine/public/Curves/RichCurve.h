// FRichCurve: a float curve of keys (time, value), evaluated by straight lines between keys and
// held flat before the first and after the last key. Keys are kept in time order; a curve read
// from text or config is expected in that order too.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#include "RichCurve.generated.h"

USTRUCT(BlueprintType)
struct FRichCurveKey
{
	GENERATED_BODY()

	FRichCurveKey() = default;
	FRichCurveKey(float InTime, float InValue)
		: Time(InTime), Value(InValue)
	{
	}

	UPROPERTY(EditAnywhere, Category = Key)
	float Time = 0.0f;

	UPROPERTY(EditAnywhere, Category = Key)
	float Value = 0.0f;
};

USTRUCT()
struct ENGINE_API FRichCurve
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Curve)
	TArray<FRichCurveKey> Keys;

	// Inserts the key after the keys of the same or an earlier time; returns its index.
	int32 AddKey(float InTime, float InValue);
	void Reset() { Keys.Reset(); }
	int32 GetNumKeys() const { return Keys.Num(); }

	// DefaultValue for a curve without keys. Between two keys of the same time, the later one's
	// value.
	float Eval(float InTime, float InDefaultValue = 0.0f) const;
};
