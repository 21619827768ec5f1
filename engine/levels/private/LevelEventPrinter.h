// The object a level binds to an event. Each event signature gets a content class derived from
// this one with a single function, PrintEvent, whose parameters are the signature's; its body
// hands the parameter block to Handler. So one native class serves every signature, and the
// binding goes through the reflection layer like any content binding.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <functional>

#include "LevelEventPrinter.generated.h"

UCLASS(Transient)
class LEVELS_API ULevelEventPrinter : public UObject
{
	GENERATED_BODY()

public:
	ULevelEventPrinter(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	static const TCHAR* GetPrintFunctionName() { return TEXT("PrintEvent"); }

	// The printer class for events of Signature, made on first use (content classes live until
	// exit, so one per signature is enough). Null, with the reason, when it cannot be made.
	static UClass* GetPrinterClass(UFunction* Signature, FString& OutError);

	// Called with the function (laid out as the signature) and the broadcast's parameters.
	std::function<void(const UFunction* Function, void* Parms)> Handler;
};
