// UMaterial: a base material. It declares the parameters that it exposes, each with a default;
// its instances override some of them.
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"

#include "Material.generated.h"

UCLASS()
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	// The exposed parameters and their defaults. Names are unique; were one repeated, the
	// first entry would count.
	UPROPERTY(EditAnywhere, Category = Material)
	TArray<FScalarParameterValue> ScalarParameterValues;

	UPROPERTY(EditAnywhere, Category = Material)
	TArray<FVectorParameterValue> VectorParameterValues;

	virtual UMaterial* GetMaterial() override { return this; }
	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
	virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
};
