/*
 * Answers parameter queries from the material's own two lists. A miss returns false and leaves
 * OutValue as the caller set it, so a default put there beforehand survives.
 */
#include "Materials/Material.h"

#include "Materials/MaterialParameters.h"

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	if (const FScalarParameterValue* Parameter = UE::Materials::FindParameter(ScalarParameterValues, ParameterName))
	{
		OutValue = Parameter->ParameterValue;
		return true;
	}
	return false;
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	if (const FVectorParameterValue* Parameter = UE::Materials::FindParameter(VectorParameterValues, ParameterName))
	{
		OutValue = Parameter->ParameterValue;
		return true;
	}
	return false;
}
