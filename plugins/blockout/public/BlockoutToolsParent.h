// ABlockoutToolsParent: a placeable actor for blocking out levels. Content adds static mesh
// components and calls BlockoutSetMaterial; every mesh the actor owns then shows the grid
// material (a dynamic instance parameterised from the properties below) or the custom material.
// The material and colour properties start from the project's UBlockoutToolsSettings.
#pragma once

#include "BlockoutToolsSettings.h"
#include "Components/BillboardComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"

#include "BlockoutToolsParent.generated.h"

UCLASS()
class BLOCKOUTTOOLSPLUGIN_API ABlockoutToolsParent : public AActor
{
	GENERATED_BODY()

public:
	ABlockoutToolsParent();
	virtual ~ABlockoutToolsParent() override;

protected:
	virtual void BeginPlay() override;

public:
	virtual void Tick(float DeltaTime) override;

	UPROPERTY(BlueprintReadOnly)
	USceneComponent* Root = nullptr;

	// Declared for content; nothing creates it.
	UPROPERTY(BlueprintReadOnly)
	UBillboardComponent* Billboard = nullptr;

	// The plug-in's grid material; null when it could not be loaded.
	UPROPERTY(BlueprintReadOnly)
	UMaterialInterface* BlockoutGridParent = nullptr;

	// Made by the first BlockoutSetMaterial that finds a grid parent, then reused.
	UPROPERTY(BlueprintReadOnly)
	UMaterialInstanceDynamic* BlockoutGridMID = nullptr;

	// The material the last BlockoutSetMaterial gave the meshes.
	UPROPERTY(BlueprintReadOnly)
	UMaterialInterface* BlockoutCurrentMaterial = nullptr;

	// The meshes the last BlockoutSetMaterial found.
	UPROPERTY(BlueprintReadOnly)
	TArray<UStaticMeshComponent*> BlockoutMeshComponents;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TEnumAsByte<EBlockoutMaterialType> BlockoutMaterialType = BlockoutMaterialType_Grid;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor BlockoutMaterialColor = FLinearColor(1.0f, 0.3f, 0.05f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlockoutMaterialUseGrid = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlockoutWorldAligned = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BlockoutMaterialGridSize = 100.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BlockoutMaterialCheckerLuminance = 0.3f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BlockoutMaterialRoughness = 0.3f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlockoutMaterialUseTopColor = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor BlockoutMaterialTopColor = FLinearColor(0.25f, 0.25f, 0.25f, 1.0f);

	// For content only.
	UPROPERTY(BlueprintReadOnly)
	bool bUseCustomMaterial = false;

	// For content only.
	UPROPERTY(BlueprintReadOnly)
	UMaterialInterface* CustomMaterial = nullptr;

	// The plug-in's custom material unless content picks another; null when it could not be loaded.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UMaterialInterface* BlockoutCustomMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlockoutEnableCollisions = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlockoutEnableCustomCollision = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName BlockoutCustomCollisionProfileName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlockoutCastShadows = true;

private:
	// Gives slot 0 of every owned static mesh the current blockout material and applies the
	// shadow, collision and net settings.
	UFUNCTION(BlueprintCallable)
	void BlockoutSetMaterial();

	UFUNCTION(BlueprintCallable)
	void RerunConstructionScript();
};
