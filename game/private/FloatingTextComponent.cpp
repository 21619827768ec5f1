/*
 * Spawns a text actor for each request and spreads the live ones upward on every tick. New texts
 * enter ActiveTextActors at the front, so older texts have higher indices and are lifted further
 * above their anchors. When a text is destroyed, its entry goes and the older ones move down a
 * step.
 */
#include "FloatingTextComponent.h"

#include "Blueprint/WidgetLayoutLibrary.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"
#include "FloatingTextActor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

UFloatingTextComponent::UFloatingTextComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UFloatingTextComponent::BeginPlay()
{
	Super::BeginPlay();
}

void UFloatingTextComponent::AddFloatingText_CLIENT_Implementation(const FText& text, FVector world_location)
{
	UClass* TextClass = FloatingTextActorClass.Get();
	if (TextClass == nullptr || !TextClass->IsChildOf(AFloatingTextActor::StaticClass()))
	{
		return;
	}

	const FTransform SpawnTransform(FRotator::ZeroRotator,
		FVector(world_location.X, world_location.Y, world_location.Z + TextVerticalOffset), FVector(1.0f, 1.0f, 1.0f));

	UWorld* World = GetWorld();
	if (World == nullptr)
	{
		return;
	}
	FActorSpawnParameters SpawnParameters;
	SpawnParameters.Owner = GetOwner();
	SpawnParameters.Instigator = nullptr;
	SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	// Holds back begin play until FinishSpawningActor, so the text is set and OnDestroyed is bound
	// before any of the actor's own logic runs.
	SpawnParameters.bDeferConstruction = true;

	AFloatingTextActor* NewText = Cast<AFloatingTextActor>(World->SpawnActor(TextClass, &SpawnTransform, SpawnParameters));
	if (NewText == nullptr)
	{
		return;
	}

	NewText->initialize(text);
	NewText->OnDestroyed.AddDynamic(this, &UFloatingTextComponent::OnTextDestroyed);
	UGameplayStatics::FinishSpawningActor(NewText, SpawnTransform);

	// Content may destroy the text in its own begin play; a dead text is never listed.
	if (IsValid(NewText))
	{
		ActiveTextActors.Insert(NewText, 0);
	}
}

void UFloatingTextComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);

	APawn* OwnerPawn = Cast<APawn>(GetOwner());
	// The lift depends on the local player's camera and viewport, so other pawns are skipped.
	if (OwnerPawn == nullptr || !OwnerPawn->IsLocallyControlled())
	{
		return;
	}

	const FVector2D ViewportSize = UWidgetLayoutLibrary::GetViewportSize(this);
	if (ViewportSize.X <= 0.0f || ViewportSize.Y <= 0.0f)
	{
		return;
	}

	const float DPIScale = GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(
		FIntPoint(FMath::FloorToInt(ViewportSize.X), FMath::FloorToInt(ViewportSize.Y)));
	if (DPIScale <= 0.0f)
	{
		return;
	}

	APlayerController* PlayerController = Cast<APlayerController>(OwnerPawn->GetController());
	if (PlayerController == nullptr || PlayerController->PlayerCameraManager == nullptr)
	{
		return;
	}
	const FVector CameraLocation = PlayerController->PlayerCameraManager->GetCameraLocation();

	// Index 0 is the newest text and is not moved here.
	for (int32 Index = 1; Index < ActiveTextActors.Num(); ++Index)
	{
		AFloatingTextActor* TextActor = ActiveTextActors[Index];
		if (!IsValid(TextActor))
		{
			continue;
		}
		const FVector Anchor = TextActor->AnchorLocation;
		const float Distance = FMath::Sqrt(FMath::Square(Anchor.X - CameraLocation.X) + FMath::Square(Anchor.Y - CameraLocation.Y) +
										   FMath::Square(Anchor.Z - CameraLocation.Z));
		const float ViewportWidth = ViewportSize.X * (1.0f / DPIScale);
		// With distance 960, index 2, a viewport 1920 wide and DPI scale 1, the lift is 960 * 2 /
		// 1920 = 1 times TextVerticalSpacing. It grows with distance, which offsets perspective.
		// Starting from the anchor, not the current location, keeps it from adding up each tick.
		const FVector NewLocation(Anchor.X, Anchor.Y,
			Anchor.Z + Distance * (static_cast<float>(Index) / ViewportWidth) * TextVerticalSpacing);
		TextActor->SetActorLocation(NewLocation, false, nullptr, ETeleportType::None);
	}
}

void UFloatingTextComponent::OnTextDestroyed(AActor* destroyed_actor)
{
	// The destroyed text's own entry leaves the list; the others keep stacking.
	const int32 Index = ActiveTextActors.IndexOfByKey(destroyed_actor);
	// A text destroyed during its own begin play was not listed yet and is not found.
	if (Index != INDEX_NONE)
	{
		ActiveTextActors.RemoveAt(Index);
	}
}
