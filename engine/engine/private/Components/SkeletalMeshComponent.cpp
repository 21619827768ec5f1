/*
 * Leaves construction to the superclass; no skeletal-mesh defaults are set here.
 */
#include "Components/SkeletalMeshComponent.h"

USkeletalMeshComponent::USkeletalMeshComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
