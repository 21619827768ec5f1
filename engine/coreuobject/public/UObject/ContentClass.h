// Content classes: classes made at run time that derive from a native class, as Blueprint classes
// do. A content class lives in a content package ("/Game/Blueprints/BP_Foo", class "BP_Foo_C"),
// sets default property values in text form and implements the parent's events
// (BlueprintImplementableEvent and BlueprintNativeEvent) with C++ callables. It works wherever a
// class does: NewObject, TSubclassOf, IsA, Cast, GetDefault, FindFunction, ProcessEvent.
//
//   UClass* TextClass = FContentClassBuilder(AFloatingTextActor::StaticClass(), TEXT("/Game/UI/BP_Text"), TEXT("BP_Text_C"))
//       .SetDefault(TEXT("Lifetime"), TEXT("2.5"))
//       .Implement(TEXT("initialize"), [](FContentCall& Call) { Show(Call.Param<FText>(TEXT("text"))); })
//       .Create(&Error);
//
// Rules:
// - Objects of a content class are built by the parent's native constructor (so they get its
//   default subobjects, under the same names and in the same order), then the construction steps
//   run, then the content defaults of the class chain are copied in (from the class default
//   object, which imported them from text).
// - An event the content class implements replaces the native _Implementation of a
//   BlueprintNativeEvent (FContentCall::CallParent runs it) or gives a BlueprintImplementableEvent
//   its body. Events it does not implement keep the parent's behaviour.
// - CLASS_Abstract is not inherited: a content class of an abstract native class can be
//   instantiated unless SetAbstract(true) is asked.
// - Content classes are never freed by the garbage collector.
#pragma once

#include "UObject/UnrealType.h"

#include <functional>

// One call of a content function: the object, the function and its parameter block.
struct FContentCall
{
	UObject* Self = nullptr;
	const UFunction* Function = nullptr;
	void* Parms = nullptr;

	// The parameter (or "ReturnValue") of that name, as T. A missing name or a size that does
	// not match is a programming error.
	template <typename T>
	T& Param(const TCHAR* Name) const
	{
		FProperty* Property = FindParam(Name);
		check(Property && Property->ElementSize == static_cast<int32>(sizeof(T)));
		return *Property->ContainerPtrToValuePtr<T>(Parms);
	}
	FProperty* FindParam(const TCHAR* Name) const;

	// Runs the overridden parent function (the native _Implementation of a native event) with the
	// same parameters; nothing for an implementable event.
	void CallParent() const;
};

using FContentFunction = std::function<void(FContentCall& Call)>;

class FContentClassBuilder
{
public:
	FContentClassBuilder(UClass* InParentClass, const FString& InPackageName, const FString& InClassName);

	// A default value of a property of the parent chain, in text form.
	FContentClassBuilder& SetDefault(FName PropertyName, const FString& ValueText);
	// The body of an event (BlueprintImplementableEvent or BlueprintNativeEvent) of the parent chain.
	FContentClassBuilder& Implement(FName EventName, FContentFunction Body);
	// A new function that content can call or bind by name; its parameters are laid out as
	// Signature's (a delegate signature, or null for none).
	FContentClassBuilder& AddFunction(FName FunctionName, UFunction* Signature, FContentFunction Body);
	// Runs on every object of the class after the native constructor.
	FContentClassBuilder& AddConstructionStep(UClass::FConstructionStep Step);
	FContentClassBuilder& SetAbstract(bool bInAbstract);

	// The class, or null with the reason in OutError (and on stderr): no parent, a name already
	// taken, an unknown property, a default that does not import, a name that is not an event.
	UClass* Create(FString* OutError = nullptr);

private:
	struct FFunctionSpec
	{
		FName Name;
		UFunction* Signature = nullptr;
		FContentFunction Body;
		bool bOverride = false;
	};

	UClass* ParentClass;
	FString PackageName;
	FString ClassName;
	TArray<TPair<FName, FString>> Defaults;
	TArray<FFunctionSpec> Functions;
	TArray<UClass::FConstructionStep> Steps;
	bool bAbstract = false;
};
