/*
 * Builds a character from a capsule root, a movement component that moves the capsule, and a
 * skeletal mesh attached to it. Crouch and UnCrouch only record a wish on the movement component.
 * OnStartCrouch and OnEndCrouch place the mesh relative to the offset saved in
 * PostInitializeComponents. The replicated bIsCrouched reaches the movement component through
 * OnRep_IsCrouched.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Net/UnrealNetwork.h"

const FName ACharacter::MeshComponentName(TEXT("CharacterMesh0"));
const FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));
const FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));

namespace
{
const FName PawnProfileName(TEXT("Pawn"));
const FName CharacterMeshProfileName(TEXT("CharacterMesh"));
}

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	// Radius, then half-height; the half-height includes the rounded ends, so the capsule is 176
	// units tall.
	CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
	CapsuleComponent->SetCollisionProfileName(PawnProfileName);
	CapsuleComponent->SetCollisionObjectType(ECC_Pawn);
	RootComponent = CapsuleComponent;

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	CharacterMovement->UpdatedComponent = CapsuleComponent;

	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
	Mesh->SetupAttachment(CapsuleComponent);
	Mesh->SetCollisionProfileName(CharacterMeshProfileName);
	Mesh->SetCollisionObjectType(ECC_Pawn);
}

void ACharacter::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ACharacter, bIsCrouched);
}

void ACharacter::PostInitializeComponents()
{
	if (Mesh != nullptr)
	{
		// Taken before a crouch can move the mesh. A relative location set on the mesh later is
		// overwritten at the next crouch or uncrouch.
		BaseTranslationOffset = Mesh->GetRelativeLocation();
	}
	// A movement mode chosen earlier is kept; only MOVE_None is replaced by the default.
	if (CharacterMovement != nullptr && CharacterMovement->MovementMode == MOVE_None)
	{
		CharacterMovement->SetDefaultMovementMode();
	}
	// Last: automatic possession (APawn) sees a character that is ready.
	Super::PostInitializeComponents();
}

bool ACharacter::CanCrouch() const
{
	return !bIsCrouched && CharacterMovement != nullptr && CharacterMovement->CanEverCrouch() && CapsuleComponent != nullptr;
}

void ACharacter::Crouch(bool)
{
	if (CharacterMovement != nullptr && CanCrouch())
	{
		CharacterMovement->bWantsToCrouch = true;
	}
}

void ACharacter::UnCrouch(bool)
{
	if (CharacterMovement != nullptr)
	{
		// Clearing needs no CanCrouch test, so it also cancels a wish that has not been acted on
		// yet.
		CharacterMovement->bWantsToCrouch = false;
	}
}

void ACharacter::OnStartCrouch(float HalfHeightAdjust, float)
{
	if (Mesh != nullptr)
	{
		// Measured from the saved offset, not the current location, so repeated calls do not add
		// up: offset Z -88 with an adjustment of 28 gives -60 each time.
		Mesh->SetRelativeLocation(BaseTranslationOffset + FVector(0.0f, 0.0f, HalfHeightAdjust));
	}
}

void ACharacter::OnEndCrouch(float, float)
{
	if (Mesh != nullptr)
	{
		Mesh->SetRelativeLocation(BaseTranslationOffset);
	}
}

void ACharacter::OnRep_IsCrouched()
{
	if (CharacterMovement == nullptr)
	{
		return;
	}
	// By now bIsCrouched holds the received value, so the movement component is told to match it.
	if (bIsCrouched)
	{
		CharacterMovement->Crouch(true);
	}
	else
	{
		CharacterMovement->UnCrouch(true);
	}
}
