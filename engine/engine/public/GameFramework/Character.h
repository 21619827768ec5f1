// ACharacter: a walking pawn: a capsule as its root (collision profile "Pawn"), a skeletal mesh
// (Mesh) attached to it and a character movement component (CharacterMovement) that moves the
// capsule. Created in that order: capsule, movement, mesh, so each frame the movement runs before
// the mesh's tick.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"

#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

UCLASS(config = Game, BlueprintType, Blueprintable)
class ENGINE_API ACharacter : public APawn
{
	GENERATED_BODY()

public:
	ACharacter(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The default subobjects' names.
	static const FName MeshComponentName;
	static const FName CharacterMovementComponentName;
	static const FName CapsuleComponentName;

	USkeletalMeshComponent* GetMesh() const { return Mesh; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

	// Set while the character is crouched (by its movement component).
	UPROPERTY(BlueprintReadOnly, ReplicatedUsing = OnRep_IsCrouched, Category = Character)
	bool bIsCrouched = false;

	// Asks the movement to crouch (or stand up) on its next step; nothing when it cannot.
	UFUNCTION(BlueprintCallable, Category = Character)
	virtual void Crouch(bool bClientSimulation = false);
	UFUNCTION(BlueprintCallable, Category = Character)
	virtual void UnCrouch(bool bClientSimulation = false);
	UFUNCTION(BlueprintCallable, Category = Character)
	virtual bool CanCrouch() const;

	// Called by the movement when the capsule got lower (or back): the mesh keeps its place.
	virtual void OnStartCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust);
	virtual void OnEndCrouch(float HalfHeightAdjust, float ScaledHalfHeightAdjust);

	// The mesh's relative location as the character was initialised.
	FVector GetBaseTranslationOffset() const { return BaseTranslationOffset; }

	virtual void PostInitializeComponents() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	UFUNCTION()
	virtual void OnRep_IsCrouched();

protected:
	FVector BaseTranslationOffset = FVector::ZeroVector;

private:
	UPROPERTY(Category = Character, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	USkeletalMeshComponent* Mesh = nullptr;

	UPROPERTY(Category = Character, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	UCharacterMovementComponent* CharacterMovement = nullptr;

	UPROPERTY(Category = Character, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	UCapsuleComponent* CapsuleComponent = nullptr;
};
