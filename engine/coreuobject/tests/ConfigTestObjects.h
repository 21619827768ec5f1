// Config classes for the config loading tests: one defaultconfig class with a property of every
// kind, one that saves to the user file.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "ConfigTestObjects.generated.h"

// Config files spell these enumerators by name, and the tests load both High and
// ETestQuality::Low. Ultra must stay undefined, because a test uses it as the bad value.
UENUM()
enum class ETestQuality : uint8
{
	Low,
	Medium,
	High,
};

USTRUCT()
struct FTestConfigEntry
{
	GENERATED_BODY()

	UPROPERTY()
	FName Id;

	// An imported entry that leaves Weight out gets this value: (Id=B) reads back with
	// Weight=1.000000.
	UPROPERTY()
	float Weight = 1.0f;
};

UCLASS(config=TestSettings, defaultconfig)
class UTestConfigSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	int32 Count = 1;

	UPROPERTY(Config)
	float Scale = 1.0f;

	UPROPERTY(Config)
	bool bEnabled = false;

	UPROPERTY(Config)
	FString Title = TEXT("Default");

	UPROPERTY(Config)
	FName Tag;

	UPROPERTY(Config)
	ETestQuality Quality = ETestQuality::Medium;

	UPROPERTY(Config)
	FLinearColor Color = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(Config)
	FVector Offset = FVector(0.0f, 0.0f, 0.0f);

	UPROPERTY(Config)
	FTestConfigEntry Entry;

	UPROPERTY(Config)
	TArray<int32> Levels;

	UPROPERTY(Config)
	TArray<FTestConfigEntry> Entries;

	UPROPERTY(Config)
	TMap<FName, int32> Limits;

	UPROPERTY(Config)
	TSubclassOf<UObject> SomeClass;

	// It has no Config specifier, so a NotConfig=9 line is reported instead of loaded, and saving
	// leaves it out.
	UPROPERTY()
	int32 NotConfig = 5;
};

// Without defaultconfig, SaveConfig writes to the user folder's TestUser.ini.
UCLASS(config=TestUser)
class UTestUserSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	int32 Volume = 50;

	UPROPERTY(Config)
	TArray<FString> Recent;
};
