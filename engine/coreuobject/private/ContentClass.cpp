/*
 * Builds a UClass at run time from settings gathered by a chained builder: default values as text,
 * function bodies and construction steps. The setters only record; Create first tests the recorded
 * defaults and functions against the parent class, then makes the class in its package, hands over
 * the recorded data and adds the functions. The new class adds no properties, so it shares its
 * parent's size and constructor. At call time a body gets an FContentCall, through which it can
 * look up parameters or run the function it overrides. Create moves bodies and steps out, so one
 * builder serves one class.
 */
#include "UObject/ContentClass.h"
#include "UObject/Package.h"

#include "UObjectInternal.h"

FProperty* FContentCall::FindParam(const TCHAR* Name) const
{
	return Function ? Function->FindPropertyByName(FName(Name)) : nullptr;
}

void FContentCall::CallParent() const
{
	// The parent runs on the same Self and Parms, so it sees parameters this body has changed and
	// writes its results into the same buffer. Nothing happens when there is no super function.
	if (UFunction* Parent = Function ? Function->GetSuperFunction() : nullptr)
	{
		Parent->Invoke(Self, Parms);
	}
}

FContentClassBuilder::FContentClassBuilder(UClass* InParentClass, const FString& InPackageName, const FString& InClassName)
	: ParentClass(InParentClass), PackageName(InPackageName), ClassName(InClassName)
{
}

FContentClassBuilder& FContentClassBuilder::SetDefault(FName PropertyName, const FString& ValueText)
{
	// Kept as text and not parsed until Create. Setting one property twice keeps both entries, and
	// they are applied in order.
	Defaults.Add(TPair<FName, FString>(PropertyName, ValueText));
	return *this;
}

FContentClassBuilder& FContentClassBuilder::Implement(FName EventName, FContentFunction Body)
{
	Functions.Add(FFunctionSpec{ EventName, nullptr, MoveTemp(Body), true });
	return *this;
}

FContentClassBuilder& FContentClassBuilder::AddFunction(FName FunctionName, UFunction* Signature, FContentFunction Body)
{
	Functions.Add(FFunctionSpec{ FunctionName, Signature, MoveTemp(Body), false });
	return *this;
}

FContentClassBuilder& FContentClassBuilder::AddConstructionStep(UClass::FConstructionStep Step)
{
	Steps.Add(MoveTemp(Step));
	return *this;
}

FContentClassBuilder& FContentClassBuilder::SetAbstract(bool bInAbstract)
{
	bAbstract = bInAbstract;
	return *this;
}

namespace
{
// Adapts a body to the raw call form of UFunction. The lambda owns the body and builds a fresh
// FContentCall for each call.
UFunction::FContentBody WrapBody(FContentFunction Body)
{
	return [Body = MoveTemp(Body)](UObject* Self, void* Parms, const UFunction* Function) {
		FContentCall Call{ Self, Function, Parms };
		Body(Call);
	};
}
}

UClass* FContentClassBuilder::Create(FString* OutError)
{
	using namespace UE::CoreUObject::Private;
	// Returns null so that a failed check can report, fill OutError when given and leave Create in
	// one statement.
	auto Refuse = [&](const FString& Message) -> UClass* {
		const FString Full = FString::Printf(TEXT("content class %s: %s"), *ClassName, *Message);
		ReportError(Full);
		if (OutError)
		{
			*OutError = Full;
		}
		return nullptr;
	};
	if (!ParentClass)
	{
		return Refuse(TEXT("no parent class"));
	}
	if (ClassName.IsEmpty() || !PackageName.StartsWith(TEXT("/")))
	{
		return Refuse(TEXT("needs a class name and a package path such as /Game/Blueprints/BP_Foo"));
	}
	if (!ParentClass->HasAnyClassFlags(CLASS_Constructed))
	{
		ProcessNewlyLoadedUObjects();
	}
	UPackage* Package = CreatePackage(*PackageName);
	if (!Package)
	{
		return Refuse(FString::Printf(TEXT("%s is not a package"), *PackageName));
	}
	if (StaticFindObjectFast(nullptr, Package, FName(*ClassName)))
	{
		return Refuse(FString::Printf(TEXT("%s already holds an object named %s"), *PackageName, *ClassName));
	}

	// Check everything before anything is made.
	TArray<UClass::FContentDefault> ContentDefaults;
	for (const TPair<FName, FString>& Default : Defaults)
	{
		FProperty* Property = ParentClass->FindPropertyByName(Default.Key);
		if (!Property)
		{
			return Refuse(FString::Printf(TEXT("%s has no property %s"), *ParentClass->GetName(), *Default.Key.ToString()));
		}
		// A trial import into a copy of the parent's default value.
		UObject* ParentDefault = ParentClass->GetDefaultObject();
		if (!ParentDefault)
		{
			return Refuse(FString::Printf(TEXT("the default object of %s is not available"), *ParentClass->GetName()));
		}
		FProperty* Probe = Property;
		TArray<uint8> Scratch;
		// The 16 spare bytes leave room to round the address up to a multiple of 16. Data at
		// 0x1008 gives 0x1017 & ~15 = 0x1010, 8 bytes in; a 12-byte value then ends at byte 20 of
		// 28.
		Scratch.SetNumZeroed(FMath::Max(Probe->ElementSize, 1) + 16);
		void* Aligned = reinterpret_cast<void*>((reinterpret_cast<UPTRINT>(Scratch.GetData()) + 15) & ~static_cast<UPTRINT>(15));
		// The copy assigns to a value, so one must be constructed first; DestroyValue below
		// releases it before Scratch goes, whether the import worked or not.
		Probe->InitializeValue(Aligned);
		Probe->CopySingleValue(Aligned, Probe->ContainerPtrToValuePtr<void>(ParentDefault));
		FString Error;
		const bool bOk = Probe->ImportValueFromText(Default.Value, Aligned, ParentDefault, Error);
		Probe->DestroyValue(Aligned);
		if (!bOk)
		{
			return Refuse(FString::Printf(TEXT("default %s: %s"), *Default.Key.ToString(), *Error));
		}
		ContentDefaults.Add(UClass::FContentDefault{ Property, Default.Value });
	}
	for (const FFunctionSpec& Spec : Functions)
	{
		if (!Spec.Body)
		{
			return Refuse(FString::Printf(TEXT("function %s has no body"), *Spec.Name.ToString()));
		}
		UFunction* Existing = ParentClass->FindFunctionByName(Spec.Name);
		if (Spec.bOverride)
		{
			if (!Existing || !Existing->HasAnyFunctionFlags(FUNC_BlueprintEvent))
			{
				return Refuse(FString::Printf(TEXT("%s is not an event of %s that content can implement"), *Spec.Name.ToString(),
					*ParentClass->GetName()));
			}
		}
		else if (Existing)
		{
			return Refuse(FString::Printf(TEXT("%s already has a function %s"), *ParentClass->GetName(), *Spec.Name.ToString()));
		}
	}

	UClass* Class = static_cast<UClass*>(ConstructObjectInternal(UClass::StaticClass(), Package, FName(*ClassName), RF_Public | RF_Standalone));
	Class->AddToRoot();
	Class->SetSuperStruct(ParentClass);
	Class->ClassFlags = (ParentClass->ClassFlags & CLASS_ScriptInherit) | CLASS_CompiledFromBlueprint | (bAbstract ? CLASS_Abstract : CLASS_None);
	Class->ClassConfigName = ParentClass->ClassConfigName;
	// Instances are built by the parent's constructor; what content adds is applied afterwards by
	// ApplyContentClass.
	Class->ClassConstructor = ParentClass->ClassConstructor;
	Class->ClassAddReferencedObjects = ParentClass->ClassAddReferencedObjects;
	Class->SetPropertiesSize(ParentClass->GetPropertiesSize(), ParentClass->GetMinAlignment());
	Class->SetPrefixCPP(ParentClass->GetPrefixCPP());
	Class->ContentDefaults = MoveTemp(ContentDefaults);
	Class->ContentConstructionSteps = MoveTemp(Steps);

	for (FFunctionSpec& Spec : Functions)
	{
		UFunction* Function = static_cast<UFunction*>(ConstructObjectInternal(UFunction::StaticClass(), Class, Spec.Name, RF_Public));
		Function->AddToRoot();
		if (Spec.bOverride)
		{
			UFunction* Parent = ParentClass->FindFunctionByName(Spec.Name);
			// The override keeps the parent's parameters (through its super function) and flags.
			Function->SetSuperStruct(Parent);
			// The body set below is content, not native code. ParmsSize must match the parent's
			// because callers fill a buffer laid out for the parent.
			Function->FunctionFlags = Parent->FunctionFlags & ~FUNC_Native;
			Function->ParmsSize = Parent->ParmsSize;
			Function->SetPropertiesSize(Parent->GetPropertiesSize(), Parent->GetMinAlignment());
		}
		else
		{
			Function->FunctionFlags = FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintEvent;
			if (Spec.Signature)
			{
				Function->SetSuperStruct(Spec.Signature);
				Function->ParmsSize = Spec.Signature->ParmsSize;
				Function->SetPropertiesSize(Spec.Signature->GetPropertiesSize(), Spec.Signature->GetMinAlignment());
			}
		}
		Function->FinishParameters();
		Function->SetContentBody(WrapBody(MoveTemp(Spec.Body)));
		Class->AddFunction(Function);
	}
	// Set last, when the functions are in place: StaticConstructObject takes this flag to mean the
	// class needs no further registration.
	Class->ClassFlags |= CLASS_Constructed;
	return Class;
}
