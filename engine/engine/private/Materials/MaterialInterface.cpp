/*
 * Default answers for interfaces without parameters: not found, with OutValue left untouched.
 */
#include "Materials/MaterialInterface.h"

bool UMaterialInterface::GetScalarParameterValue(FName /*ParameterName*/, float& /*OutValue*/) const
{
	return false;
}

bool UMaterialInterface::GetVectorParameterValue(FName /*ParameterName*/, FLinearColor& /*OutValue*/) const
{
	return false;
}
