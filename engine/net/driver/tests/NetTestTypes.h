// Reflected types for the replication tests: one of every kind of replicated value.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "NetTestTypes.generated.h"

// The values are 0, 1 and 5. The gap lets a test send 3, which fits the byte but is no enumerator.
UENUM()
enum class ENetTestMode : uint8
{
	Idle,
	Walk,
	Run = 5,
};

USTRUCT()
struct FNetTestPlain
{
	GENERATED_BODY()

	UPROPERTY()
	float A = 0.0f;

	UPROPERTY()
	int32 B = 0;
};

// An array element that mixes a name, an object reference, a nested array and a field that stays
// local.
USTRUCT()
struct FNetTestEntry
{
	GENERATED_BODY()

	UPROPERTY()
	FName Id;

	UPROPERTY()
	UObject* Item = nullptr;

	UPROPERTY()
	TArray<FName> Tags;

	// Left out of the update: when an array arrives, an element that the receiver already had
	// keeps its own value here.
	UPROPERTY(NotReplicated)
	int32 LocalOnly = 0;
};

UCLASS()
class UNetTestBase : public UObject
{
	GENERATED_BODY()

public:
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	UPROPERTY(Replicated)
	int32 BaseValue = 0;

	// Lacks the Replicated mark, so it must get no handle in the layout.
	UPROPERTY()
	int32 NotReplicated = 0;
};

UCLASS()
class UNetTestObject : public UNetTestBase
{
	GENERATED_BODY()

public:
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	UPROPERTY(ReplicatedUsing = OnRep_Speed)
	float Speed = 0.0f;

	UPROPERTY(Replicated)
	bool bFlag = false;

	// Shares a byte with bOtherBit, so applying one bit must leave its neighbour as it was.
	UPROPERTY(Replicated)
	uint8 bBit : 1;

	UPROPERTY(Replicated)
	uint8 bOtherBit : 1;

	UPROPERTY(Replicated)
	int16 Small = 0;

	UPROPERTY(Replicated)
	uint32 Big = 0;

	UPROPERTY(Replicated)
	double Precise = 0.0;

	UPROPERTY(Replicated)
	FName Tag;

	UPROPERTY(Replicated)
	FString Label;

	UPROPERTY(Replicated)
	FText Caption;

	UPROPERTY(Replicated)
	ENetTestMode Mode = ENetTestMode::Idle;

	UPROPERTY(Replicated)
	FVector Where = FVector::ZeroVector;

	UPROPERTY(Replicated)
	FRotator Facing = FRotator::ZeroRotator;

	UPROPERTY(Replicated)
	FGuid Id;

	UPROPERTY(Replicated)
	FNetTestPlain Plain;

	UPROPERTY(Replicated)
	TArray<FNetTestEntry> Entries;

	UPROPERTY(Replicated)
	UObject* Target = nullptr;

	UPROPERTY(Replicated)
	UNetTestBase* Partner = nullptr;

	UPROPERTY(Replicated)
	TMap<FName, int32> Lookup;

	// Receives the value that the property had before the update.
	UFUNCTION()
	void OnRep_Speed(float OldSpeed);

	// Four parameters of different kinds, which the layout numbers 1 to 4 in declaration order.
	UFUNCTION(Client, Reliable)
	void ClientShow(const FText& Text, FVector Location, float Scale, ENetTestMode InMode);
};

// Registers only some of its replicated properties, out of their declaration order, one twice.
UCLASS()
class UNetTestRegistered : public UObject
{
	GENERATED_BODY()

public:
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	UPROPERTY(Replicated)
	int32 First = 0;

	UPROPERTY(Replicated)
	int32 Second = 0;

	// Marked as replicated but never registered, which is enough to keep it out of the layout.
	UPROPERTY(Replicated)
	int32 Unregistered = 0;
};
