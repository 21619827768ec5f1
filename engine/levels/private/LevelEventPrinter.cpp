/*
 * Gives each event signature its own UClass, whose one function forwards calls to the C++ handler
 * held by the object. The transient package doubles as the cache: numbered names are tried in turn
 * until one holds the class for this signature or is free to build it under.
 */
#include "LevelEventPrinter.h"

#include "UObject/ContentClass.h"
#include "UObject/Package.h"

ULevelEventPrinter::ULevelEventPrinter(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UClass* ULevelEventPrinter::GetPrinterClass(UFunction* Signature, FString& OutError)
{
	if (!Signature)
	{
		OutError = TEXT("the event has no signature");
		return nullptr;
	}
	UPackage* Package = GetTransientPackage();
	const FName FunctionName(GetPrintFunctionName());
	// The first free name, or the class made earlier for this signature.
	for (int32 Index = 0;; ++Index)
	{
		const FString ClassName = FString::Printf(TEXT("LevelEventPrinter_%d_C"), Index);
		UObject* Existing = StaticFindObjectFast(nullptr, Package, FName(*ClassName));
		if (!Existing)
		{
			FContentClassBuilder Builder(StaticClass(), Package->GetName(), ClassName);
			Builder.AddFunction(FunctionName, Signature, [](FContentCall& Call) {
				ULevelEventPrinter* Printer = Cast<ULevelEventPrinter>(Call.Self);
				if (Printer && Printer->Handler)
				{
					Printer->Handler(Call.Function, Call.Parms);
				}
			});
			return Builder.Create(&OutError);
		}
		UClass* Class = Cast<UClass>(Existing);
		const UFunction* Function = Class && Class->IsChildOf(StaticClass()) ? Class->FindFunctionByName(FunctionName) : nullptr;
		// The match is by pointer, so two signatures with equal parameters get separate classes.
		if (Function && Function->GetSuperStruct() == Signature)
		{
			return Class;
		}
	}
}
