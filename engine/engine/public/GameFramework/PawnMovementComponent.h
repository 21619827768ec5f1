// UPawnMovementComponent: moves a pawn's updated component (its root by default) and keeps its
// velocity, which APawn::GetVelocity reports.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"

#include "PawnMovementComponent.generated.h"

class APawn;
class USceneComponent;

// What a movement can do. Stored for content and navigation; crouching checks bCanCrouch.
USTRUCT(BlueprintType)
struct FMovementProperties
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	bool bCanCrouch = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	bool bCanJump = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	bool bCanWalk = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	bool bCanSwim = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	bool bCanFly = false;
};

// The movement properties as navigation sees an agent. Sizes below zero mean "not given".
USTRUCT(BlueprintType)
struct FNavAgentProperties : public FMovementProperties
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	float AgentRadius = -1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = MovementProperties)
	float AgentHeight = -1.0f;
};

UCLASS(abstract)
class ENGINE_API UPawnMovementComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UPawnMovementComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// In units per second; the updated component reports it as its velocity.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Velocity)
	FVector Velocity = FVector::ZeroVector;

	// The component that the movement moves; the owner's root when none is set at registration.
	UPROPERTY(BlueprintReadOnly, Transient, DuplicateTransient, Category = MovementComponent)
	USceneComponent* UpdatedComponent = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = NavMovement)
	FNavAgentProperties NavAgentProps;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	// The owner as a pawn; null when it is not one.
	APawn* GetPawnOwner() const;

	// The highest speed of the current movement; 0 by default.
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual float GetMaxSpeed() const { return 0.0f; }
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual void StopMovementImmediately();
	// Passes the velocity to the updated component.
	virtual void UpdateComponentVelocity();

	// The owner's movement input, which is cleared; zero without a pawn owner.
	FVector ConsumeInputVector();
	FVector GetPendingInputVector() const;

	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual bool IsFalling() const { return false; }
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual bool IsMovingOnGround() const { return false; }
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual bool IsCrouching() const { return false; }
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual bool IsSwimming() const { return false; }
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual bool IsFlying() const { return false; }

protected:
	virtual void OnRegister() override;
};
