// Two reflected classes in two headers, for the registration order.
#pragma once

#include "UObject/Object.h"
#include "TestTextActor.generated.h"

UCLASS(Abstract)
class ATestTextActor : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent)
	void initialize(const FText& text);
};
