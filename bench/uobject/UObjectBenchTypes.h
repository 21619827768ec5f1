// The reflected class of the object system's benchmark: one body reached through a UFUNCTION,
// through a virtual function and through a multicast delegate.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"
#include "UObjectBenchTypes.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnBenchValue, int32, Value);

UCLASS()
class UBenchTarget : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void AddValue(int32 Value);

	// Called as game code calls events: the generated stub goes through ProcessEvent.
	UFUNCTION(BlueprintNativeEvent)
	void AddValueEvent(int32 Value);

	virtual void AddValueVirtual(int32 Value);

	UPROPERTY()
	FOnBenchValue OnValue;

	int64 Sum = 0;
};
