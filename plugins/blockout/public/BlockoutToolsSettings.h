/*
 * Holds the project's starting values for blockout actors and the choice between the grid and the
 * custom material. The values live on the class default object: the constructor fills them in, the
 * engine then loads the config file over them, and readers fetch them with GetDefault.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlockoutToolsSettings.generated.h"

// Which material a blockout actor's meshes get.
UENUM(BlueprintType)
enum EBlockoutMaterialType
{
	// The first enumerator, value 0, so a zeroed property also reads as the grid type.
	BlockoutMaterialType_Grid UMETA(DisplayName = "Grid"),
	BlockoutMaterialType_CustomMaterial UMETA(DisplayName = "Custom Material"),
};

// Project-wide material defaults, copied into every blockout actor when it is constructed. They
// come from DefaultBlockoutTools.ini.
UCLASS(config = BlockoutTools, defaultconfig)
class BLOCKOUTTOOLSPLUGIN_API UBlockoutToolsSettings : public UObject
{
	GENERATED_BODY()

public:
	UBlockoutToolsSettings(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, config)
	TEnumAsByte<EBlockoutMaterialType> BlockoutMaterialType;

	UPROPERTY(EditAnywhere, config)
	FLinearColor BlockoutMaterialColor;

	UPROPERTY(EditAnywhere, config)
	bool bBlockoutMaterialUseGrid;

	UPROPERTY(EditAnywhere, config)
	bool bBlockoutWorldAligned;

	UPROPERTY(EditAnywhere, config)
	float BlockoutMaterialGridSize;

	UPROPERTY(EditAnywhere, config)
	float BlockoutMaterialCheckerLuminance;

	UPROPERTY(EditAnywhere, config)
	float BlockoutMaterialRoughness;

	UPROPERTY(EditAnywhere, config)
	bool bBlockoutMaterialUseTopColor;

	UPROPERTY(EditAnywhere, config)
	FLinearColor BlockoutMaterialTopColor;
};
