// UStaticMesh: a mesh asset with bounds, material slots and simple collision shapes.
//
// The stand-in has no geometry: the asset gives the bounds of its vertices (MeshBounds), and
// the shapes that collision uses (AggGeom).
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "StaticMesh.generated.h"

class UMaterialInterface;

// One material slot of a mesh.
USTRUCT(BlueprintType)
struct FStaticMaterial
{
	GENERATED_BODY()

	FStaticMaterial() = default;
	explicit FStaticMaterial(UMaterialInterface* InMaterialInterface, FName InMaterialSlotName = NAME_None)
		: MaterialInterface(InMaterialInterface), MaterialSlotName(InMaterialSlotName)
	{
	}

	// May be null: the slot then shows no material of its own.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh)
	UMaterialInterface* MaterialInterface = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh)
	FName MaterialSlotName;
};

// A sphere of simple collision, in the mesh's space.
USTRUCT()
struct FKSphereElem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Shape)
	FVector Center;

	UPROPERTY(EditAnywhere, Category = Shape)
	float Radius = 1.0f;
};

// A box of simple collision, in the mesh's space. X, Y and Z are the box's full size along its
// own axes, as the engine stores them: a cube of half size 50 has X = Y = Z = 100.
USTRUCT()
struct FKBoxElem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Shape)
	FVector Center;

	UPROPERTY(EditAnywhere, Category = Shape)
	FRotator Rotation;

	UPROPERTY(EditAnywhere, Category = Shape)
	float X = 1.0f;

	UPROPERTY(EditAnywhere, Category = Shape)
	float Y = 1.0f;

	UPROPERTY(EditAnywhere, Category = Shape)
	float Z = 1.0f;
};

// A capsule ("sphyl") of simple collision, in the mesh's space: a cylinder of Length along its
// local Z axis with a hemisphere of Radius on each end, so its half height is Length / 2 + Radius.
USTRUCT()
struct FKSphylElem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Shape)
	FVector Center;

	UPROPERTY(EditAnywhere, Category = Shape)
	FRotator Rotation;

	UPROPERTY(EditAnywhere, Category = Shape)
	float Radius = 1.0f;

	UPROPERTY(EditAnywhere, Category = Shape)
	float Length = 1.0f;
};

// The simple collision of a mesh: every shape of every list together.
USTRUCT()
struct FKAggregateGeom
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = AggregateGeom)
	TArray<FKSphereElem> SphereElems;

	UPROPERTY(EditAnywhere, Category = AggregateGeom)
	TArray<FKBoxElem> BoxElems;

	UPROPERTY(EditAnywhere, Category = AggregateGeom)
	TArray<FKSphylElem> SphylElems;

	int32 GetElementCount() const { return SphereElems.Num() + BoxElems.Num() + SphylElems.Num(); }
};

UCLASS()
class ENGINE_API UStaticMesh : public UObject
{
	GENERATED_BODY()

public:
	// The bounds of the mesh's vertices, as the asset gives them.
	UPROPERTY(EditAnywhere, Category = StaticMesh)
	FBoxSphereBounds MeshBounds;

	// Added to the bounds' box on the positive and the negative side of each axis.
	UPROPERTY(EditAnywhere, Category = StaticMesh)
	FVector PositiveBoundsExtension;

	UPROPERTY(EditAnywhere, Category = StaticMesh)
	FVector NegativeBoundsExtension;

	// MeshBounds with the extensions applied, as of the last CalculateExtendedBounds.
	UPROPERTY(Transient)
	FBoxSphereBounds ExtendedBounds;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh)
	TArray<FStaticMaterial> StaticMaterials;

	UPROPERTY(EditAnywhere, Category = Collision)
	FKAggregateGeom AggGeom;

	// Recomputes ExtendedBounds from MeshBounds and the extensions. Without extensions the
	// bounds are MeshBounds unchanged; with them, the extended box with a sphere through its
	// corners.
	void CalculateExtendedBounds();

	// The extended bounds (CalculateExtendedBounds runs when the asset has loaded).
	UFUNCTION(BlueprintPure, Category = StaticMesh)
	FBoxSphereBounds GetBounds() const { return ExtendedBounds; }

	// The material of a slot; null for a slot without one or an index out of range.
	UFUNCTION(BlueprintPure, Category = StaticMesh)
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;

	TArray<FStaticMaterial>& GetStaticMaterials() { return StaticMaterials; }
	const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }

	virtual void PostLoad() override;
};
