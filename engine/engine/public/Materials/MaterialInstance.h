// UMaterialInstance: a material that takes its parent's parameters and overrides some of them.
//
// The parent is any material interface, so instances chain (instance -> instance -> material).
// A parameter reads from the first object in the chain that has it. A parent loop ends the
// walk: the loop's objects are read once each, and GetMaterial gives null.
//
// Stand-in choice: the class is concrete, so an instance can be an asset of its own.
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"

#include "MaterialInstance.generated.h"

UCLASS()
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	// May be null: the instance then has only its own overrides and no base material.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = MaterialInstance)
	UMaterialInterface* Parent = nullptr;

	// The overrides, in the order they were first set; one entry per name.
	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FScalarParameterValue> ScalarParameterValues;

	UPROPERTY(EditAnywhere, Category = MaterialInstance)
	TArray<FVectorParameterValue> VectorParameterValues;

	virtual UMaterial* GetMaterial() override;
	virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
	virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;

protected:
	// Overwrites the instance's entry for the name, or appends one. Whether the parent exposes
	// the parameter does not matter: the value is kept and reads back from this instance.
	void SetScalarParameterValueInternal(FName ParameterName, float Value);
	void SetVectorParameterValueInternal(FName ParameterName, const FLinearColor& Value);
};
