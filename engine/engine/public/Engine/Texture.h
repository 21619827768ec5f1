// UTexture: the base of texture assets.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Texture.generated.h"

UCLASS(abstract)
class ENGINE_API UTexture : public UObject
{
	GENERATED_BODY()
};
