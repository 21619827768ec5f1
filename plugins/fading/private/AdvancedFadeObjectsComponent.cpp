/*
 * Makes objects between the camera and the characters translucent by swapping their materials, in
 * two timer passes that BeginPlay sets up. GatherFadeObjects collects sweep hits in
 * fadeObjectsHit, opens an entry for each new component and marks entries that were not hit for
 * fading back. UpdateFadeObjects then steps the values and closes entries that reach 1.0 through
 * RestoreFadeObject. fadingObjects and fadeObjectsTemp are parallel arrays, so an add or remove on
 * one must be matched at the same index in the other. EndPlay restores whatever is still faded.
 */
#include "AdvancedFadeObjectsComponent.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "TimerManager.h"

namespace
{
// The scalar parameter that fadeMaterial must expose for the fade to show.
const FName FadeParameterName(TEXT("Fade"));
const FName FadeTraceTag(TEXT("FadeObjectsTrace"));
}

UAdvancedFadeObjectsComponent::UAdvancedFadeObjectsComponent()
{
	// The timers do the work; TickComponent just forwards to the base class.
	PrimaryComponentTick.bCanEverTick = false;
	objectTypes.Add(ECC_WorldStatic);
}

UAdvancedFadeObjectsComponent::~UAdvancedFadeObjectsComponent() = default;

void UAdvancedFadeObjectsComponent::BeginPlay()
{
	Super::BeginPlay();

	UWorld* World = GetOwner() != nullptr ? GetOwner()->GetWorld() : nullptr;
	if (World == nullptr)
	{
		return;
	}
	FTimerManager& TimerManager = World->GetTimerManager();
	// The periods are handed over here, so changing them later does not affect running timers. The
	// first delay of -1 means the first call comes after one full period.
	TimerManager.SetTimer(gatherTimerHandle, this, &UAdvancedFadeObjectsComponent::GatherFadeObjects, addObjectInterval, true, -1.0f);
	TimerManager.SetTimer(fadeTimerHandle, this, &UAdvancedFadeObjectsComponent::UpdateFadeObjects, calcFadeInterval, true, -1.0f);
	// Both timers are created even when inactive, so that SetActivate has something to resume
	// later.
	TimerManager.PauseTimer(fadeTimerHandle);
	TimerManager.PauseTimer(gatherTimerHandle);
	if (bIsActivate)
	{
		TimerManager.UnPauseTimer(fadeTimerHandle);
		TimerManager.UnPauseTimer(gatherTimerHandle);
	}
	else
	{
		TimerManager.PauseTimer(fadeTimerHandle);
		TimerManager.PauseTimer(gatherTimerHandle);
	}
}

void UAdvancedFadeObjectsComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Left faded, the components would keep the fade materials, and a later fade component would
	// take those for their own materials.
	if (UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearTimer(fadeTimerHandle);
		World->GetTimerManager().ClearTimer(gatherTimerHandle);
	}
	for (const FFadeObjStruct& Entry : fadingObjects)
	{
		// RestoreFadeObject dereferences the component unchecked, so destroyed or collected ones
		// are filtered out here.
		if (IsValid(Entry.primitiveComp))
		{
			RestoreFadeObject(Entry);
		}
	}
	fadingObjects.Empty();
	fadeObjectsTemp.Empty();

	Super::EndPlay(EndPlayReason);
}

void UAdvancedFadeObjectsComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

void UAdvancedFadeObjectsComponent::GatherFadeObjects()
{
	UWorld* World = GetOwner() != nullptr ? GetOwner()->GetWorld() : nullptr;
	if (World == nullptr)
	{
		return;
	}

	UGameplayStatics::GetAllActorsOfClass(this, playerClass, characterArray);
	for (AActor* Character : characterArray)
	{
		// With no local controller or camera, no character is swept. Nothing counts as hit then,
		// and the entries already open start fading back below.
		APlayerController* PlayerController = GEngine != nullptr ? GEngine->GetFirstLocalPlayerController(World) : nullptr;
		if (PlayerController == nullptr || !IsValid(PlayerController->PlayerCameraManager))
		{
			continue;
		}
		const FVector CameraLocation = PlayerController->PlayerCameraManager->GetCameraLocation();
		const FVector CharacterLocation = Character->GetActorLocation();
		const FQuat CharacterRotation = Character->GetActorQuat();
		if (FVector::Dist(CameraLocation, CharacterLocation) >= workDistance)
		{
			continue;
		}

		FCollisionQueryParams TraceParams(FadeTraceTag, TStatId(), bIsTraceComplex, GetOwner());
		TraceParams.AddIgnoredActors(actorsIgnore);

		TArray<TEnumAsByte<EObjectTypeQuery>> TraceObjectTypes;
		for (const TEnumAsByte<ECollisionChannel>& Channel : objectTypes)
		{
			TraceObjectTypes.Add(UEngineTypes::ConvertToObjectType(Channel));
		}

		TArray<FHitResult> Hits;
		World->SweepMultiByObjectType(Hits, CameraLocation, CharacterLocation, CharacterRotation, FCollisionObjectQueryParams(TraceObjectTypes),
			FCollisionShape::MakeCapsule(capsuleRadius, capsuleHalfHeight), TraceParams);
		for (const FHitResult& Hit : Hits)
		{
			UPrimitiveComponent* HitComponent = Hit.GetComponent();
			if (Hit.bBlockingHit && IsValid(HitComponent))
			{
				// Several characters' sweeps can hit the same component; it must get one entry.
				fadeObjectsHit.AddUnique(HitComponent);
			}
		}
	}

	for (UPrimitiveComponent* Component : fadeObjectsHit)
	{
		// Already faded: its slots hold fade materials now, and recording those as base materials
		// would lose the real ones.
		if (fadeObjectsTemp.Contains(Component))
		{
			continue;
		}
		fadeObjectsTemp.Add(Component);

		TArray<UMaterialInterface*> BaseMaterials;
		TArray<UMaterialInstanceDynamic*> FadeMaterials;
		for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot)
		{
			UMaterialInstanceDynamic* FadeMaterial = UMaterialInstanceDynamic::Create(fadeMaterial, Component);
			// Must be read before SetMaterial below replaces it.
			BaseMaterials.Add(Component->GetMaterial(Slot));
			FadeMaterials.Add(FadeMaterial);
			Component->SetMaterial(Slot, FadeMaterial);
		}

		FFadeObjStruct Entry;
		Entry.primitiveComp = Component;
		Entry.baseMatInterface = BaseMaterials;
		Entry.fadeMID = FadeMaterials;
		// Stored in the entry only. The material receives its first value from the next fading
		// pass, already one step away from this one.
		Entry.fadeCurrent = immediatelyFade;
		Entry.bToHide = true;
		Entry.baseCameraResponse = Component->GetCollisionResponseToChannel(ECC_Camera);
		fadingObjects.Add(Entry);

		// Lets camera collision tests pass through the faded object. The sweep above still finds
		// it, because it selects by object type and not by this response.
		Component->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
	}

	for (int32 Index = 0; Index < fadeObjectsTemp.Num(); ++Index)
	{
		if (!fadeObjectsHit.Contains(fadeObjectsTemp[Index]))
		{
			fadingObjects[Index].bToHide = false;
		}
	}

	fadeObjectsHit.Empty();
}

void UAdvancedFadeObjectsComponent::UpdateFadeObjects()
{
	UWorld* World = GetOwner() != nullptr ? GetOwner()->GetWorld() : nullptr;
	if (World == nullptr)
	{
		return;
	}

	int32 Index = 0;
	// After a removal the next entry slides into Index, so the index advances only when an entry
	// stays; otherwise that neighbour would miss this pass.
	while (Index < fadingObjects.Num())
	{
		FFadeObjStruct& Entry = fadingObjects[Index];
		// Destroyed (or already collected): nothing left to restore.
		if (!IsValid(Entry.primitiveComp))
		{
			fadingObjects.RemoveAt(Index);
			fadeObjectsTemp.RemoveAt(Index);
			continue;
		}

		const float Target = Entry.bToHide ? farObjectFade : 1.0f;
		for (int32 Slot = 0; Slot < Entry.fadeMID.Num(); ++Slot)
		{
			// Runs once per slot and feeds its result back, so an entry moves as many steps per
			// pass as it has materials. With fadeRate 10 and a 0.02 s frame a step is 0.2: two
			// slots take 0.5 to 0.3 and then 0.1. The interpolation stops at the target instead of
			// overshooting, which the exact comparison with 1.0 below depends on.
			const float NewFade = FMath::FInterpConstantTo(Entry.fadeCurrent, Target, World->GetDeltaSeconds(), fadeRate);
			if (UMaterialInstanceDynamic* FadeMaterial = Entry.fadeMID[Slot]; IsValid(FadeMaterial))
			{
				FadeMaterial->SetScalarParameterValue(FadeParameterName, NewFade);
			}
			lastFadeValue = NewFade;
			Entry.fadeCurrent = NewFade;
		}

		// lastFadeValue belongs to the component, not the entry. An entry without materials writes
		// nothing and is judged by the value written before it, possibly in an earlier pass.
		if (lastFadeValue == 1.0f)
		{
			// Entry refers into the array, so it has to be used before RemoveAt.
			RestoreFadeObject(Entry);
			fadingObjects.RemoveAt(Index);
			fadeObjectsTemp.RemoveAt(Index);
			continue;
		}
		++Index;
	}
}

void UAdvancedFadeObjectsComponent::RestoreFadeObject(const FFadeObjStruct& Entry)
{
	UPrimitiveComponent* Component = Entry.primitiveComp;
	for (int32 Slot = 0; Slot < Entry.baseMatInterface.Num(); ++Slot)
	{
		UMaterialInterface* BaseMaterial = Entry.baseMatInterface[Slot];
		// A recorded material that no longer exists leaves the slot with null.
		Component->SetMaterial(Slot, IsValid(BaseMaterial) ? BaseMaterial : nullptr);
	}
	Component->SetCollisionResponseToChannel(ECC_Camera, Entry.baseCameraResponse);
}

void UAdvancedFadeObjectsComponent::SetActivate(bool setActivate)
{
	// Stored before the world check, so a call made before play still decides how BeginPlay leaves
	// the timers. Pausing does not restore anything: faded components stay as they are.
	bIsActivate = setActivate;
	UWorld* World = GetOwner() != nullptr ? GetOwner()->GetWorld() : nullptr;
	if (World == nullptr)
	{
		return;
	}
	FTimerManager& TimerManager = World->GetTimerManager();
	if (setActivate)
	{
		TimerManager.UnPauseTimer(fadeTimerHandle);
		TimerManager.UnPauseTimer(gatherTimerHandle);
	}
	else
	{
		TimerManager.PauseTimer(fadeTimerHandle);
		TimerManager.PauseTimer(gatherTimerHandle);
	}
}

void UAdvancedFadeObjectsComponent::SetEnable(bool setEnable)
{
	bIsEnabled = setEnable;
}
