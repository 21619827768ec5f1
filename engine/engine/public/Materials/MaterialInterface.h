// UMaterialInterface: what a material slot holds, a material or an instance of one, and the
// parameter values that materials and instances carry.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "MaterialInterface.generated.h"

class UMaterial;

// One scalar parameter: a material's declared default, or an instance's override.
USTRUCT(BlueprintType)
struct FScalarParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ScalarParameterValue)
	FName ParameterName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = ScalarParameterValue)
	float ParameterValue = 0.0f;
};

// One vector parameter: a material's declared default, or an instance's override.
USTRUCT(BlueprintType)
struct FVectorParameterValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = VectorParameterValue)
	FName ParameterName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = VectorParameterValue)
	FLinearColor ParameterValue;
};

UCLASS(abstract)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	// The material at the root of the parent chain: the material itself, or an instance's
	// base material; null for an instance without one (no parent, or a parent loop).
	virtual UMaterial* GetMaterial() { return nullptr; }

	// The value the material shows for a parameter: its own, else its parents'. False, with
	// OutValue untouched, when nothing in the chain has the parameter.
	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
	virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;
};
