// AProceduralArea: a box-shaped room of width x height x depth cube cells, built as a shell of
// cube instances. Face cubes and edge/corner cubes live in two instanced components so that they
// can carry different meshes and materials.
#pragma once

#include "Components/BillboardComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "Engine/Texture2D.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"

#include "ProceduralArea.generated.h"

// A face of the room box. Cells are (i, j, k) with i along X, j along Z and k along Y.
UENUM(BlueprintType)
enum class ECubeParts : uint8
{
	top,      // j = height - 1
	bottom,   // j = 0
	left,     // k = 0
	right,    // k = depth - 1
	forward,  // i = width - 1
	backward, // i = 0
};

UENUM(BlueprintType)
enum class ERenderType : uint8
{
	cube,
	texture,
};

// An opening in one face: X cells wide around the middle of the face's horizontal run, reaching
// up to height index Y (inclusive).
USTRUCT(BlueprintType)
struct FCubesDoor
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	ECubeParts part = ECubeParts::left;

	UPROPERTY(EditAnywhere)
	FVector2D doorSize = FVector2D(2.0f, 3.0f);
};

// The range, in engine units, of the random push of face cubes along their face's normal.
USTRUCT(BlueprintType)
struct FCubesOffcet
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	float minOffcet = 0.0f;

	UPROPERTY(EditAnywhere)
	float maxOffcet = 10.0f;
};

UCLASS()
class PROCEDURALROOMS_API AProceduralArea : public AActor
{
	GENERATED_BODY()

public:
	AProceduralArea();
	virtual ~AProceduralArea() override;

	// Seeded from `seed` once the configured values are in place; generation only draws from it.
	FRandomStream randomStream;

	// Face cubes. Unattached, so instance translations are world positions.
	UInstancedStaticMeshComponent* InstancedCubes = nullptr;

	// Edge and corner cubes. Unattached, like InstancedCubes.
	UInstancedStaticMeshComponent* CornersInstancedCubes = nullptr;

	// The root: it gives the room its location.
	UBillboardComponent* BullboardScene = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ERenderType Render = ERenderType::cube;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool regenerate = true;

	UPROPERTY(EditAnywhere)
	UTexture2D* texture = nullptr;

	// Cells along Z.
	UPROPERTY(EditAnywhere)
	int32 height = 5;

	// Cells along X.
	UPROPERTY(EditAnywhere)
	int32 width = 5;

	// Cells along Y.
	UPROPERTY(EditAnywhere)
	int32 depth = 5;

	// Kept within 0 ... 10000.
	UPROPERTY(EditAnywhere)
	int32 seed = 0;

	// Faces whose cubes get no random offset.
	UPROPERTY(EditAnywhere)
	TArray<ECubeParts> roundParts;

	// Faces left out of the shell.
	UPROPERTY(EditAnywhere)
	TArray<ECubeParts> removedParts;

	// Openings; only the first entry for a face counts.
	UPROPERTY(EditAnywhere)
	TArray<FCubesDoor> doorParts;

	// (0, 20) for the actor, unlike the structure's own default.
	UPROPERTY(EditAnywhere)
	FCubesOffcet offcet;

	// Face cube mesh; its size along X is the cell size.
	UPROPERTY(EditAnywhere)
	UStaticMesh* mesh = nullptr;

	UPROPERTY(EditAnywhere)
	UStaticMesh* cornersMesh = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	UMaterial* baseMaterial = nullptr;

	UPROPERTY(EditAnywhere)
	UMaterial* cornersMaterial = nullptr;

	// Builds what Render asks for.
	UFUNCTION(BlueprintCallable)
	void GenerateArea();

	// Rebuilds both components' instances from the properties.
	UFUNCTION(BlueprintCallable)
	void GenerateCubes();

	UFUNCTION(BlueprintCallable)
	void GenerateTexture();

	// Material 0 of the face cubes; a null or pending-kill material changes nothing.
	UFUNCTION(BlueprintCallable)
	void SetMeshMaterial(UMaterial* material);

	// One draw r from randomStream in [minOffcet, maxOffcet), as (r, r, r). Called once per face
	// cell of the shell, in walk order, so a derived class can replace the offset law.
	virtual FVector GetRandomOffcet();

protected:
	virtual void BeginPlay() override;

	// Placed and loaded actors take their seed here, spawned ones in PostActorCreated; both run
	// after the configured values are applied and before construction and begin play.
	virtual void PostLoad() override;
	virtual void PostActorCreated() override;

private:
	// Clamps seed into 0 ... 10000, writes it back and initialises randomStream from it.
	void SeedRandomStream();
};
