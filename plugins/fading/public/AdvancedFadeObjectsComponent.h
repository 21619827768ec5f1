// UAdvancedFadeObjectsComponent: fades the objects that stand between the local player's camera
// and a set of characters.
//
// Two looping timers drive it. The gathering pass sweeps a capsule from the camera to every actor
// of playerClass and gives each primitive that blocks a sweep dynamic instances of fadeMaterial
// in all its material slots; the fading pass moves their "Fade" parameter toward farObjectFade
// while they block and back to 1.0 once they no longer do, and then gives them their own
// materials and camera response back.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Templates/SubclassOf.h"

#include "AdvancedFadeObjectsComponent.generated.h"

class AActor;
class UMaterialInstance;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UPrimitiveComponent;

// One faded component and what it showed before the fade.
USTRUCT()
struct ADVANCEDFADEOBJECTS_API FFadeObjStruct
{
	GENERATED_BODY()

	UPROPERTY()
	UPrimitiveComponent* primitiveComp = nullptr;

	// By slot index.
	UPROPERTY()
	TArray<UMaterialInterface*> baseMatInterface;

	// By slot index.
	UPROPERTY()
	TArray<UMaterialInstanceDynamic*> fadeMID;

	UPROPERTY()
	float fadeCurrent = 0.0f;

	// True while the component blocks: its value moves toward farObjectFade; false once it no
	// longer blocks: its value moves back to 1.0.
	UPROPERTY()
	bool bToHide = true;

	// The component's response to the camera channel before the fade; restoring puts it back.
	UPROPERTY()
	TEnumAsByte<ECollisionResponse> baseCameraResponse = ECR_Block;
};

UCLASS()
class ADVANCEDFADEOBJECTS_API UAdvancedFadeObjectsComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UAdvancedFadeObjectsComponent();
	virtual ~UAdvancedFadeObjectsComponent() override;

protected:
	virtual void BeginPlay() override;
	// Stops both passes and gives every faded component that still exists its own materials and
	// camera response back.
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

public:
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

protected:
	// Actors that every sweep ignores, besides the owner.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<AActor*> actorsIgnore;

	// Stores the flag and resumes (true) or pauses (false) both passes.
	UFUNCTION(BlueprintCallable)
	void SetActivate(bool setActivate);

	// Stores the flag; nothing reads it.
	UFUNCTION(BlueprintCallable)
	void SetEnable(bool setEnable);

private:
	// One entry per faded component; entry i belongs to element i of fadeObjectsTemp. Reflected so
	// that the entries keep their materials alive and lose a destroyed component to the collector.
	UPROPERTY(Transient)
	TArray<FFadeObjStruct> fadingObjects;

	FTimerHandle fadeTimerHandle;
	FTimerHandle gatherTimerHandle;
	// The "Fade" value the fading pass wrote last, whichever entry it belonged to.
	float lastFadeValue = 0.0f;

	// The components that are faded now.
	UPROPERTY()
	TArray<UPrimitiveComponent*> fadeObjectsTemp;

	// The components that blocked a sweep in the current gathering pass; empty between passes.
	UPROPERTY()
	TArray<UPrimitiveComponent*> fadeObjectsHit;

	UPROPERTY(EditAnywhere)
	UMaterialInstance* fadeMaterial = nullptr;

	UPROPERTY(EditAnywhere)
	bool bIsEnabled = true;

	// Whether both passes run after BeginPlay.
	UPROPERTY(EditAnywhere)
	bool bIsActivate = true;

	UPROPERTY(EditAnywhere)
	bool bIsTraceComplex = false;

	// Period of the gathering pass, seconds; read at BeginPlay.
	UPROPERTY(EditAnywhere)
	float addObjectInterval = 0.1f;

	// Period of the fading pass, seconds; read at BeginPlay.
	UPROPERTY(EditAnywhere)
	float calcFadeInterval = 0.05f;

	// A character this far from the camera or farther is not swept.
	UPROPERTY(EditAnywhere)
	float workDistance = 5000.0f;

	UPROPERTY(EditAnywhere)
	float nearCameraRadius = 300.0f;

	// The characters the camera must see.
	UPROPERTY(EditAnywhere)
	TSubclassOf<AActor> playerClass;

	// The object types the sweeps find, as collision channels.
	UPROPERTY(EditAnywhere)
	TArray<TEnumAsByte<ECollisionChannel>> objectTypes;

	// A fading step moves a value by at most fadeRate times the world's frame time.
	UPROPERTY(EditAnywhere)
	float fadeRate = 10.0f;

	UPROPERTY(EditAnywhere)
	float capsuleHalfHeight = 88.0f;

	UPROPERTY(EditAnywhere)
	float capsuleRadius = 34.0f;

	// The characters found by the latest gathering pass.
	UPROPERTY()
	TArray<AActor*> characterArray;

	UPROPERTY(EditAnywhere)
	float nearObjectFade = 0.3f;

	// The value a blocking component fades toward.
	UPROPERTY(EditAnywhere)
	float farObjectFade = 0.1f;

	// The value a newly blocking component starts from.
	UPROPERTY(EditAnywhere)
	float immediatelyFade = 0.5f;

	// The passes, called only by their timers.
	void GatherFadeObjects();
	void UpdateFadeObjects();

	// Puts the entry's materials and camera response back on its component, which must exist.
	void RestoreFadeObject(const FFadeObjStruct& Entry);
};
