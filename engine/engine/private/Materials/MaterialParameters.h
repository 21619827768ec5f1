// Lookup in the parameter lists that materials and instances keep.
#pragma once

#include "Materials/MaterialInterface.h"

namespace UE::Materials
{
// Linear scan in which the first match wins. The pointer leads into the array, so it holds only
// until the array next changes size.
template <typename ParameterType>
const ParameterType* FindParameter(const TArray<ParameterType>& Parameters, FName ParameterName)
{
	for (const ParameterType& Parameter : Parameters)
	{
		if (Parameter.ParameterName == ParameterName)
		{
			return &Parameter;
		}
	}
	return nullptr;
}

// Overwrites the entry or appends one, so setting a name twice keeps one entry, the one
// FindParameter returns.
template <typename ParameterType, typename ValueType>
void SetParameter(TArray<ParameterType>& Parameters, FName ParameterName, const ValueType& Value)
{
	for (ParameterType& Parameter : Parameters)
	{
		if (Parameter.ParameterName == ParameterName)
		{
			Parameter.ParameterValue = Value;
			return;
		}
	}
	ParameterType& Added = Parameters.AddDefaulted_GetRef();
	Added.ParameterName = ParameterName;
	Added.ParameterValue = Value;
}
}
