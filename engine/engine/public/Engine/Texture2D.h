// UTexture2D: a two-dimensional texture. The stand-in keeps its size and no pixels.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"

#include "Texture2D.generated.h"

UCLASS()
class ENGINE_API UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	UPROPERTY(VisibleAnywhere, Category = Texture2D)
	int32 SizeX = 0;

	UPROPERTY(VisibleAnywhere, Category = Texture2D)
	int32 SizeY = 0;

	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }
};
