/*
 * Common ground for components that move a pawn: it keeps the component to move and passes on the
 * pawn's pending input. It changes no location itself, which is left to derived classes.
 */
#include "GameFramework/PawnMovementComponent.h"

#include "Components/SceneComponent.h"
#include "GameFramework/Pawn.h"

UPawnMovementComponent::UPawnMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UPawnMovementComponent::OnRegister()
{
	Super::OnRegister();
	// A component chosen before registration is kept; otherwise the owner's root is moved.
	if (UpdatedComponent == nullptr && GetOwner() != nullptr)
	{
		SetUpdatedComponent(GetOwner()->GetRootComponent());
	}
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
}

APawn* UPawnMovementComponent::GetPawnOwner() const
{
	return Cast<APawn>(GetOwner());
}

void UPawnMovementComponent::StopMovementImmediately()
{
	Velocity = FVector::ZeroVector;
	UpdateComponentVelocity();
}

void UPawnMovementComponent::UpdateComponentVelocity()
{
	if (UpdatedComponent != nullptr)
	{
		// The component holds a copy, so this must run again after Velocity changes.
		UpdatedComponent->ComponentVelocity = Velocity;
	}
}

// Empties the pawn's pending input, whereas GetPendingInputVector only reads it.
FVector UPawnMovementComponent::ConsumeInputVector()
{
	APawn* Pawn = GetPawnOwner();
	return Pawn != nullptr ? Pawn->ConsumeMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
	const APawn* Pawn = GetPawnOwner();
	return Pawn != nullptr ? Pawn->GetPendingMovementInputVector() : FVector::ZeroVector;
}
