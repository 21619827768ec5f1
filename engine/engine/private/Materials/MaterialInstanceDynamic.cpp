/*
 * Creates instances at run time and opens the inherited setters to callers. Values land in the
 * instance's own lists, while reads go up the parent chain.
 */
#include "Materials/MaterialInstanceDynamic.h"

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter)
{
	return Create(ParentMaterial, InOuter, NAME_None);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name, RF_Transient);
	if (Instance)
	{
		// A null parent is accepted: the instance then answers from its own overrides alone and
		// GetMaterial returns null.
		Instance->Parent = ParentMaterial;
	}
	return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	SetScalarParameterValueInternal(ParameterName, Value);
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName)
{
	// The lookup's result is dropped, so an unknown name reads the same as a parameter set to 0.
	float Value = 0.0f;
	GetScalarParameterValue(ParameterName, Value);
	return Value;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	SetVectorParameterValueInternal(ParameterName, Value);
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName)
{
	FLinearColor Value(0.0f, 0.0f, 0.0f);
	GetVectorParameterValue(ParameterName, Value);
	return Value;
}
