/*
 * Resolves an instance's parameters and its base material by walking up the parent chain with
 * VisitChain. The getters take the first override they meet, nearest instance first, and otherwise
 * ask whatever ends the chain. The setters write only to this instance's own lists: with 0.2 in
 * the parent and 0.8 set here, this instance reads 0.8 and the parent still 0.2.
 */
#include "Materials/MaterialInstance.h"

#include "Materials/Material.h"
#include "Materials/MaterialParameters.h"
#include "Templates/Casts.h"

namespace
{
// Walks the parent chain from Start: instances first, then the material that ends it, calling
// Visit on each until it returns true. A parent loop ends the walk once it comes round.
template <typename VisitorType>
bool VisitChain(const UMaterialInstance* Start, VisitorType&& Visit)
{
	// Holds the visited objects by address; without it a chain such as A, B, A would be walked for
	// ever.
	TArray<const UMaterialInterface*> Seen;
	for (const UMaterialInterface* Current = Start; Current; )
	{
		if (Seen.Contains(Current))
		{
			return false;
		}
		Seen.Add(Current);
		if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current))
		{
			if (Visit(Instance))
			{
				return true;
			}
			Current = Instance->Parent;
		}
		else
		{
			// A material, or another kind of interface: it answers for itself.
			return Visit(Current);
		}
	}
	return false;
}
}

UMaterial* UMaterialInstance::GetMaterial()
{
	UMaterial* Result = nullptr;
	// Returning false passes over the instances, so only the object that ends the chain is asked.
	// A null parent or a loop leaves Result null.
	VisitChain(this, [&Result](const UMaterialInterface* Current) {
		if (Current->IsA<UMaterialInstance>())
		{
			return false;
		}
		Result = const_cast<UMaterialInterface*>(Current)->GetMaterial();
		return true;
	});
	return Result;
}

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
	return VisitChain(this, [&](const UMaterialInterface* Current) {
		if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current))
		{
			// Reads the list directly: calling the instance's own getter would start a new walk
			// with an empty Seen list, and a parent loop would then recurse without end.
			if (const FScalarParameterValue* Parameter = UE::Materials::FindParameter(Instance->ScalarParameterValues, ParameterName))
			{
				OutValue = Parameter->ParameterValue;
				return true;
			}
			return false;
		}
		return Current->GetScalarParameterValue(ParameterName, OutValue);
	});
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	return VisitChain(this, [&](const UMaterialInterface* Current) {
		if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current))
		{
			if (const FVectorParameterValue* Parameter = UE::Materials::FindParameter(Instance->VectorParameterValues, ParameterName))
			{
				OutValue = Parameter->ParameterValue;
				return true;
			}
			return false;
		}
		return Current->GetVectorParameterValue(ParameterName, OutValue);
	});
}

void UMaterialInstance::SetScalarParameterValueInternal(FName ParameterName, float Value)
{
	UE::Materials::SetParameter(ScalarParameterValues, ParameterName, Value);
}

void UMaterialInstance::SetVectorParameterValueInternal(FName ParameterName, const FLinearColor& Value)
{
	UE::Materials::SetParameter(VectorParameterValues, ParameterName, Value);
}
