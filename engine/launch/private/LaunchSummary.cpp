/*
 * Builds the text lines of a world's summary by walking its actors and, for each, its static mesh
 * components; DescribeMaterial and DescribeColor supply the material part of a mesh line. It only
 * returns lines and leaves printing to the caller. A null world gives an empty list, and actors or
 * components that fail IsValid are left out.
 */
#include "LaunchSummary.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInstanceDynamic.h"

namespace UE::Launch::Private
{
namespace
{
FString DescribeColor(const FLinearColor& Color)
{
	// The temporary strings live until the end of the full expression, so the pointers taken from
	// them stay valid during Printf.
	return FString::Printf(TEXT("(R=%s,G=%s,B=%s,A=%s)"), *LexToSanitizedString(Color.R), *LexToSanitizedString(Color.G),
		*LexToSanitizedString(Color.B), *LexToSanitizedString(Color.A));
}

FString DescribeMaterial(UMaterialInterface* Material)
{
	if (!Material)
	{
		return TEXT("none");
	}
	FString Text = Material->GetName();
	const UMaterialInstance* Instance = Cast<UMaterialInstance>(Material);
	// A material that is not an instance has no parent or parameter values to list, so its name is
	// enough.
	if (!Instance)
	{
		return Text;
	}
	Text += TEXT(" (instance of ") + GetNameSafe(Instance->Parent) + TEXT(")");
	// Only a dynamic instance's values were applied at run time; an asset's are its own.
	if (Material->IsA<UMaterialInstanceDynamic>())
	{
		FString Parameters;
		for (const FVectorParameterValue& Value : Instance->VectorParameterValues)
		{
			// Parameters is empty only before the first entry, so the same test places the commas
			// in both loops and scalars continue the list that the vectors began.
			Parameters += (Parameters.IsEmpty() ? TEXT("") : TEXT(", ")) + Value.ParameterName.ToString() + TEXT("=") + DescribeColor(Value.ParameterValue);
		}
		for (const FScalarParameterValue& Value : Instance->ScalarParameterValues)
		{
			Parameters += (Parameters.IsEmpty() ? TEXT("") : TEXT(", ")) + Value.ParameterName.ToString() + TEXT("=") + LexToSanitizedString(Value.ParameterValue);
		}
		Text += TEXT(" with ") + (Parameters.IsEmpty() ? FString(TEXT("no parameters set")) : Parameters);
	}
	return Text;
}
}

TArray<FString> DescribeWorld(const UWorld* World)
{
	TArray<FString> Lines;
	if (!World)
	{
		return Lines;
	}
	for (AActor* Actor : World->GetActors())
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		Lines.Add(FString::Printf(TEXT("%s (%s) at %s"), *Actor->GetName(), *Actor->GetClass()->GetName(), *Actor->GetActorLocation().ToString()));
		TArray<UStaticMeshComponent*> Meshes;
		Actor->GetComponents(Meshes);
		for (UStaticMeshComponent* Mesh : Meshes)
		{
			if (!IsValid(Mesh))
			{
				continue;
			}
			FString Line = TEXT("  ") + Mesh->GetName() + TEXT(": ");
			// Instanced components derive from UStaticMeshComponent, so the search above finds
			// them too; the cast adds their count in front of the common part.
			if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(Mesh))
			{
				Line += FString::Printf(TEXT("%d instances, "), Instanced->GetInstanceCount());
			}
			Line += TEXT("mesh ") + GetNameSafe(Mesh->GetStaticMesh()) + TEXT(", material ") + DescribeMaterial(Mesh->GetMaterial(0));
			Lines.Add(Line);
		}
	}
	return Lines;
}
}
