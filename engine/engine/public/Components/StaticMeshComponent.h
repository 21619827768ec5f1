// UStaticMeshComponent: a primitive that shows a static mesh asset.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"

#include "StaticMeshComponent.generated.h"

class UStaticMesh;

UCLASS(ClassGroup = (Rendering, Common), BlueprintType)
class ENGINE_API UStaticMeshComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UStaticMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// True when the mesh changed; setting the mesh it already has returns false.
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	// Slots: the larger of the override count and the mesh's slot count.
	virtual int32 GetNumMaterials() const override;
	// The slot's override when set, else the mesh's material of that slot.
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;

private:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = StaticMesh, meta = (AllowPrivateAccess = "true"))
	UStaticMesh* StaticMesh = nullptr;
};
