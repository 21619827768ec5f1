/*
 * Provides a base actor that gives its static mesh components a common blockout look. The
 * constructor finds the materials and copies the default look from the settings object, and
 * BlockoutSetMaterial turns the stored values into a material and applies it together with shadows
 * and collision. Storing a value changes nothing on the meshes, so BlockoutSetMaterial has to be
 * called after each change.
 */
#include "BlockoutToolsParent.h"

#include "Engine/Texture2D.h"
#include "UObject/ConstructorHelpers.h"

ABlockoutToolsParent::ABlockoutToolsParent()
{
	// Resolved on the first construction in the program (the class default object's) and kept
	// until exit, so every actor shares the loaded materials and a failed load is reported once.
	struct FBlockoutConstructorStatics
	{
		ConstructorHelpers::FObjectFinderOptional<UTexture2D> ActorIconFinder;
		ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> GridMaterialFinder;
		ConstructorHelpers::FObjectFinderOptional<UMaterialInterface> CustomMaterialFinder;

		FBlockoutConstructorStatics()
			: ActorIconFinder(TEXT("Texture2D'/BlockoutToolsPlugin/Textures/T_Blockout_Actor_Icon'"))
			, GridMaterialFinder(TEXT("MaterialInterface'/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Grid.MI_BlockoutTools_Grid'"))
			, CustomMaterialFinder(TEXT("MaterialInterface'/BlockoutToolsPlugin/Materials/MI_BlockoutTools_Custom.MI_BlockoutTools_Custom'"))
		{
		}
	};
	static FBlockoutConstructorStatics ConstructorStatics;

	PrimaryActorTick.bStartWithTickEnabled = false;
	PrimaryActorTick.bAllowTickOnDedicatedServer = false;

	// Get gives null for an asset that could not be loaded; BlockoutSetMaterial checks for that
	// before it uses the grid parent.
	BlockoutGridParent = ConstructorStatics.GridMaterialFinder.Get();
	BlockoutCustomMaterial = ConstructorStatics.CustomMaterialFinder.Get();

	// The values are copied, so a later change to the settings does not reach an actor already
	// constructed.
	if (const UBlockoutToolsSettings* Settings = GetDefault<UBlockoutToolsSettings>())
	{
		BlockoutMaterialType = Settings->BlockoutMaterialType;
		BlockoutMaterialColor = Settings->BlockoutMaterialColor;
		bBlockoutMaterialUseGrid = Settings->bBlockoutMaterialUseGrid;
		bBlockoutWorldAligned = Settings->bBlockoutWorldAligned;
		BlockoutMaterialGridSize = Settings->BlockoutMaterialGridSize;
		BlockoutMaterialCheckerLuminance = Settings->BlockoutMaterialCheckerLuminance;
		BlockoutMaterialRoughness = Settings->BlockoutMaterialRoughness;
		bBlockoutMaterialUseTopColor = Settings->bBlockoutMaterialUseTopColor;
		BlockoutMaterialTopColor = Settings->BlockoutMaterialTopColor;
	}

	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	// A component with static mobility cannot be attached to a movable parent, so the root has to
	// be static for static meshes to sit under it.
	Root->SetMobility(EComponentMobility::Static);
	RootComponent = Root;
}

ABlockoutToolsParent::~ABlockoutToolsParent()
{
}

void ABlockoutToolsParent::BeginPlay()
{
	Super::BeginPlay();
}

void ABlockoutToolsParent::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
}

// Can be called repeatedly: the grid instance is reused, and its parameters are written from the
// current properties.
void ABlockoutToolsParent::BlockoutSetMaterial()
{
	if (BlockoutGridParent != nullptr && BlockoutGridMID == nullptr)
	{
		// An instance per actor, with the actor as its outer, so its colours do not spill over to
		// other actors that share the parent material.
		BlockoutGridMID = UMaterialInstanceDynamic::Create(BlockoutGridParent, this);
	}

	// Compared as a byte: content may store any value, and only the two named ones do something.
	switch (BlockoutMaterialType.GetIntValue())
	{
	case BlockoutMaterialType_Grid:
		if (BlockoutGridMID != nullptr)
		{
			BlockoutGridMID->SetVectorParameterValue(TEXT("Color"), BlockoutMaterialColor);
			if (bBlockoutMaterialUseGrid)
			{
				BlockoutGridMID->SetScalarParameterValue(TEXT("GridAlpha"), 1.0f);
				BlockoutGridMID->SetScalarParameterValue(TEXT("WorldAligned"), bBlockoutWorldAligned ? 1.0f : 0.0f);
				BlockoutGridMID->SetScalarParameterValue(TEXT("GridSize"), BlockoutMaterialGridSize);
				BlockoutGridMID->SetScalarParameterValue(TEXT("CheckerLuminance"), BlockoutMaterialCheckerLuminance);
			}
			else
			{
				// The other grid parameters keep their last values while the grid is off.
				BlockoutGridMID->SetScalarParameterValue(TEXT("GridAlpha"), 0.0f);
			}
			BlockoutGridMID->SetScalarParameterValue(TEXT("Roughness"), BlockoutMaterialRoughness);
			BlockoutGridMID->SetScalarParameterValue(TEXT("TopColorAlpha"), bBlockoutMaterialUseTopColor ? 1.0f : 0.0f);
			BlockoutGridMID->SetVectorParameterValue(TEXT("TopColor"), BlockoutMaterialTopColor);
			BlockoutCurrentMaterial = BlockoutGridMID;
		}
		break;
	case BlockoutMaterialType_CustomMaterial:
		// Used as it is: the colour, grid and roughness properties have no effect on a custom
		// material.
		BlockoutCurrentMaterial = BlockoutCustomMaterial;
		break;
	// BlockoutCurrentMaterial keeps its earlier value, and the steps below still apply it.
	default:
		break;
	}

	// Collected on each call, so components added since the last one are included.
	GetComponents<UStaticMeshComponent>(BlockoutMeshComponents);
	for (UStaticMeshComponent* MeshComponent : BlockoutMeshComponents)
	{
		// Only slot 0 is set; a mesh with more slots keeps its other materials.
		MeshComponent->SetMaterial(0, BlockoutCurrentMaterial);
		MeshComponent->SetCastShadow(bBlockoutCastShadows);
		// When this is off the profile is left alone, including one set by an earlier call.
		if (bBlockoutEnableCustomCollision)
		{
			MeshComponent->SetCollisionProfileName(BlockoutCustomCollisionProfileName, true);
		}
		// Lets the network refer to the component by its name, which therefore has to match on
		// server and clients.
		MeshComponent->SetNetAddressable();
	}

	// The switch for the whole actor: when false, it overrides the collision profiles set above.
	SetActorEnableCollision(bBlockoutEnableCollisions);
}

// The engine call destroys the components made by construction scripts and builds them again, so
// pointers to them must not be kept across it.
void ABlockoutToolsParent::RerunConstructionScript()
{
	RerunConstructionScripts();
}
