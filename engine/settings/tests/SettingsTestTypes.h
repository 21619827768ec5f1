#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SettingsTestTypes.generated.h"

// Project settings: edits belong to the project's Default file.
UCLASS(config = Game, defaultconfig)
class USettingsTestProjectSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config)
	int32 Count = 3;

	UPROPERTY(EditAnywhere, Config)
	FString Label = TEXT("Start");

	UPROPERTY(EditAnywhere, Config)
	TArray<int32> Values;

	UPROPERTY(VisibleAnywhere, Config)
	float Fixed = 1.0f;

	UPROPERTY(EditInstanceOnly, Config)
	int32 InstanceOnly = 0;

	UPROPERTY(Config)
	int32 NotEditable = 0;

	UPROPERTY(EditAnywhere)
	bool bNotSaved = false;
};

// Per-user settings: edits belong to the user's file.
UCLASS(config = EditorPerProjectUserSettings)
class USettingsTestUserSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config)
	int32 Level = 1;
};

// A settings object without config: edits stay in memory.
UCLASS()
class USettingsTestPlainSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	int32 Value = 0;
};
