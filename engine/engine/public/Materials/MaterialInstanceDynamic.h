// UMaterialInstanceDynamic: a material instance made and changed at run time.
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"

#include "MaterialInstanceDynamic.generated.h"

UCLASS()
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	// A new instance of ParentMaterial inside InOuter (the transient package when null), with a
	// unique name or the given one. A null parent is allowed: the instance then reads back only
	// the values set on it.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name);

	// Kept on this instance even when the parent does not expose the parameter.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material", meta = (Keywords = "SetFloatParameterValue"))
	void SetScalarParameterValue(FName ParameterName, float Value);

	// The value from this instance or its parent chain; 0 when none has the parameter.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material", meta = (DisplayName = "Get Scalar Parameter Value", Keywords = "GetFloatParameterValue"))
	float K2_GetScalarParameterValue(FName ParameterName);

	// Kept on this instance even when the parent does not expose the parameter.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material", meta = (Keywords = "SetColorParameterValue"))
	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);

	// The value from this instance or its parent chain; opaque black when none has the parameter.
	UFUNCTION(BlueprintCallable, Category = "Rendering|Material", meta = (DisplayName = "Get Vector Parameter Value", Keywords = "GetColorParameterValue"))
	FLinearColor K2_GetVectorParameterValue(FName ParameterName);
};
