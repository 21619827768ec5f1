/*
 * Checks a parsed level file against the reflection data, spawns its actors into a world and plays
 * its timeline of calls and event bindings, printing a line for each step. Create runs
 * FLevelChecker over the actors, the player and the timeline, and returns a level only when
 * nothing was reported. Values are kept as text and imported twice: first into scratch memory to
 * find malformed text early, later into the real object or parameter block. SpawnActors has to run
 * before RunFrame, because timeline entries find their actor by its index in PlacedActors.
 * RunFrame then moves NextEntry forward through the sorted timeline, and CurrentFrame stamps the
 * printed lines.
 */
#include "Levels/Level.h"

#include "LevelErrors.h"
#include "LevelEventPrinter.h"

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Containers/StringConv.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HAL/UnrealMemory.h"
#include "PakFile/ContentMounts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

using UE::Levels::Private::FLevelErrors;

// A property value that passed CheckProperty. SpawnActors imports Text again, this time into the
// spawned object.
struct FLevel::FResolvedProperty
{
	// Where the value stands in the level file, used to begin the message if the import fails at
	// spawn time.
	FString Field;
	// The default subobject that holds the property; None for the object itself.
	FName Subobject;
	FProperty* Property = nullptr;
	FString Text;
};

struct FLevel::FResolvedComponent
{
	UClass* Class = nullptr;
	FName Name;
	// True when the file gives at least one of location, rotation and scale. Only the checker
	// reads it; spawning uses Transform, which is the identity when none was given.
	bool bHasTransform = false;
	FTransform Transform;
	TArray<FResolvedProperty> Properties;
};

struct FLevel::FResolvedActor
{
	// Null when the class is missing or was refused. Create returns no level when an error was
	// reported, so SpawnActors can use it without a test.
	UClass* Class = nullptr;
	FName Name;
	FTransform Transform;
	TArray<FResolvedProperty> Properties;
	TArray<FResolvedComponent> Components;
};

struct FLevel::FResolvedEntry
{
	int32 Frame = 0;
	ELevelTimelineAction Action = ELevelTimelineAction::Call;
	// Index into FLevel::Actors and also into PlacedActors, which SpawnActors fills in the same
	// order.
	int32 ActorIndex = INDEX_NONE;
	// None: the actor itself.
	FName ComponentName;
	// "Room" or "Room.InstancedCubes".
	FString TargetLabel;
	// Set for a call and null for a binding, where Event is set instead. RunFrame relies on one of
	// the two being there when it takes the member's name.
	UFunction* Function = nullptr;
	FMulticastDelegateProperty* Event = nullptr;
	// Parameters with their text, in the order they are imported: those the file gives first, then
	// the C++ defaults that could be read.
	TArray<TPair<FProperty*, FString>> Args;
};

namespace
{
// A block of memory laid out as a function's parameters, constructed and destroyed with them.
class FParameterBlock
{
public:
	explicit FParameterBlock(const UFunction* InFunction) : Function(InFunction)
	{
		// The size is raised to at least 1, so a function without parameters still gets a block
		// with an address of its own.
		Memory = FMemory::Malloc(static_cast<SIZE_T>(FMath::Max(Function->GetPropertiesSize(), 1)),
			static_cast<uint32>(FMath::Max(Function->GetMinAlignment(), 1)));
		Function->InitializeStruct(Memory);
	}
	~FParameterBlock()
	{
		// The values are destroyed before the memory goes, since parameters such as strings and
		// arrays own memory of their own.
		Function->DestroyStruct(Memory);
		FMemory::Free(Memory);
	}
	// A copy would destroy the same values and free the same memory a second time.
	FParameterBlock(const FParameterBlock&) = delete;
	FParameterBlock& operator=(const FParameterBlock&) = delete;

	void* Get() const { return Memory; }

private:
	const UFunction* Function;
	void* Memory = nullptr;
};

// One value of a property, for trial imports.
class FScratchValue
{
public:
	explicit FScratchValue(const FProperty* InProperty) : Property(InProperty)
	{
		const SIZE_T Size = static_cast<SIZE_T>(FMath::Max(Property->GetSize(), 1));
		Memory = FMemory::Malloc(Size, static_cast<uint32>(FMath::Max(Property->GetMinAlignment(), 1)));
		// Zeroed first, so that no byte is left undefined, padding between members included. The
		// loop then constructs each element of a fixed-size array property, at steps of
		// ElementSize.
		FMemory::Memzero(Memory, Size);
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->InitializeValue(static_cast<uint8*>(Memory) + Index * Property->ElementSize);
		}
	}
	~FScratchValue()
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->DestroyValue(static_cast<uint8*>(Memory) + Index * Property->ElementSize);
		}
		FMemory::Free(Memory);
	}
	FScratchValue(const FScratchValue&) = delete;
	FScratchValue& operator=(const FScratchValue&) = delete;

	void* Get() const { return Memory; }

private:
	const FProperty* Property;
	void* Memory = nullptr;
};

// Imports Text into a copy of the value that Template holds, leaving Template untouched.
bool TryImport(const FProperty* Property, UObject* Template, const FString& Text, FString& OutError)
{
	FScratchValue Value(Property);
	// Starting from the template's value matters for text that names only some members of a
	// struct: the import then works on the same starting values as it will on the spawned object.
	if (Template)
	{
		Property->CopySingleValue(Value.Get(), Property->ContainerPtrToValuePtr<void>(Template));
	}
	return Property->ImportValueFromText(Text, Value.Get(), Template, OutError);
}

// Wraps a plain struct such as FVector in a temporary property, so that transforms and the camera
// are read by the same text import as reflected properties. OutValue is the import's target
// itself, so it may be changed even when the import fails.
template <typename T>
bool ImportStruct(const FString& Text, T& OutValue, FString& OutError)
{
	FStructProperty Property(FName(TEXT("Value")), 0, CPF_None, TBaseStructure<T>::Get());
	return Property.ImportValueFromText(Text, &OutValue, nullptr, OutError);
}

// Needs an Edit flag and neither of the two flags that forbid editing an instance. A property that
// can be edited on defaults only is therefore refused for a level.
bool IsEditableOnInstance(const FProperty* Property)
{
	return Property->HasAnyPropertyFlags(CPF_Edit) && !Property->HasAnyPropertyFlags(CPF_EditConst | CPF_DisableEditOnInstance);
}

// A non-const reference counts as an output. A const reference carries the out flag too, but
// CPF_ConstParm marks it as an input, so a level can pass it as an argument.
bool IsOutput(const FProperty* Parameter)
{
	return Parameter->HasAnyPropertyFlags(CPF_ReturnParm) || (Parameter->HasAnyPropertyFlags(CPF_OutParm) && !Parameter->HasAnyPropertyFlags(CPF_ConstParm));
}

// The header tool keeps a parameter's C++ default as written ("true", "1.0f", "nullptr"); the
// plain cases read in text form once the float suffix and the null spellings are mapped.
FString NormaliseCppDefault(const FString& CppDefault)
{
	FString Text = CppDefault.TrimStartAndEnd();
	if (Text == TEXT("nullptr") || Text == TEXT("NULL") || Text == TEXT("NAME_None"))
	{
		return TEXT("None");
	}
	// Text counts as a number only if each character may occur in one: "-1.0f" does and becomes
	// "-1.0", while "true" does not and stays as it is. This keeps the suffix step from cutting a
	// final f off other text.
	bool bNumber = !Text.IsEmpty();
	for (const TCHAR Char : Text)
	{
		bNumber &= FChar::IsDigit(Char) || Char == '.' || Char == '-' || Char == '+' || Char == 'e' || Char == 'E' || Char == 'f' || Char == ' ';
	}
	if (bNumber)
	{
		Text.ReplaceInline(TEXT(" "), TEXT(""));
		if (Text.EndsWith(TEXT("f")))
		{
			Text.LeftChopInline(1);
		}
	}
	return Text;
}

// "/Script/Engine.StaticMeshComponent" or "StaticMeshComponent". Classes queued by static
// registration are built first, so a name finds them.
UClass* FindClassByPathOrName(const FString& Name)
{
	// Has to run before both lookups, or a class that is still queued would be reported as
	// unknown.
	ProcessNewlyLoadedUObjects();
	if (Name.StartsWith(TEXT("/")))
	{
		return FindObject<UClass>(nullptr, *Name);
	}
	return FindFirstObject<UClass>(*Name);
}

FString ListNames(const TArray<FName>& Names)
{
	FString List;
	for (const FName& Name : Names)
	{
		List += (List.IsEmpty() ? TEXT("") : TEXT(", ")) + Name.ToString();
	}
	return List.IsEmpty() ? FString(TEXT("none")) : List;
}

// "A" gives A and an empty Inner; "A.B" gives A and B. False for empty parts or more than two.
bool SplitName(const FString& Text, FString& OutOuter, FString& OutInner)
{
	int32 Dot = INDEX_NONE;
	if (!Text.FindChar('.', Dot))
	{
		// Without a dot the whole text is the outer name. CheckProperty relies on this and swaps
		// the two parts to get a property name.
		OutOuter = Text;
		OutInner.Empty();
		return !Text.IsEmpty();
	}
	OutOuter = Text.Left(Dot);
	OutInner = Text.Mid(Dot + 1);
	int32 Another = INDEX_NONE;
	// The search starts behind the first dot, so "A.B.C" leaves "B.C" as the inner part and fails
	// on its dot. The outputs are filled in on failure too, so callers must look at the result
	// first.
	return !OutOuter.IsEmpty() && !OutInner.IsEmpty() && !OutInner.FindChar('.', Another);
}

// The checks of one level file against the reflection layer.
class FLevelChecker
{
public:
	// Keeps a reference to the error list, which must outlive the checker. Checks add to it and
	// carry on where they can, so one run reports several problems.
	explicit FLevelChecker(FLevelErrors& InErrors) : Errors(InErrors) {}

	// Returns a class that can be spawned or made, or null after one error. The tests go from
	// existence to base, abstractness and default object, since the later ones need the class and
	// the callers read its default object.
	UClass* CheckClass(const FLevelValue& Value, UClass* RequiredBase, const TCHAR* What)
	{
		UClass* Class = FindClassByPathOrName(Value.Text);
		if (!Class)
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("unknown class \"%s\""), *Value.Text));
			return nullptr;
		}
		if (!Class->IsChildOf(RequiredBase))
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("%s is not %s class"), *Class->GetName(), What));
			return nullptr;
		}
		if (Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("%s is abstract"), *Class->GetName()));
			return nullptr;
		}
		if (!Class->GetDefaultObject())
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("the default object of %s is not available"), *Class->GetName()));
			return nullptr;
		}
		return Class;
	}

	bool CheckTransform(const FLevelTransformText& Text, FTransform& OutTransform)
	{
		FVector Location = FVector::ZeroVector;
		FRotator Rotation = FRotator::ZeroRotator;
		FVector Scale = FVector::OneVector;
		// The &= does not short-circuit, so a bad location does not hide a bad rotation or scale.
		// Parts that are not given keep zero location, zero rotation and unit scale.
		bool bOk = CheckStruct(Text.Location, Location);
		bOk &= CheckStruct(Text.Rotation, Rotation);
		bOk &= CheckStruct(Text.Scale, Scale);
		OutTransform = FTransform(Rotation, Location, Scale);
		return bOk;
	}

	void CheckPlayer(const FLevelPlayer& Player, std::optional<FVector>& OutCamera)
	{
		FVector Camera = FVector::ZeroVector;
		// An empty Field means the file gives no camera. OutCamera then stays unset, as it does
		// when the text is malformed.
		if (!Player.Camera.Field.IsEmpty() && CheckStruct(Player.Camera, Camera))
		{
			OutCamera = Camera;
		}
	}

	// One property value of Class (or of its default subobject when the key names one).
	void CheckProperty(UClass* Class, const FLevelValue& Value, bool bAllowSubobject, TArray<FLevel::FResolvedProperty>& OutProperties)
	{
		FString SubobjectName;
		FString PropertyName;
		if (!SplitName(Value.Key, SubobjectName, PropertyName) || (!bAllowSubobject && !PropertyName.IsEmpty()))
		{
			Errors.Add(Value.Field, bAllowSubobject ? TEXT("expected \"<Property>\" or \"<Subobject>.<Property>\"") : TEXT("expected a property name"));
			return;
		}
		// For "Mass" the split gives "Mass" and an empty second part, so the swap makes it the
		// property name and leaves the subobject empty. "Body.Mass" keeps its order.
		if (PropertyName.IsEmpty())
		{
			std::swap(SubobjectName, PropertyName);
		}
		// The default object stands in for the actor that does not exist yet: it supplies the
		// starting value for the trial import and the subobjects that a key may name.
		UObject* Template = Class->GetDefaultObject();
		UClass* OwnerClass = Class;
		if (!SubobjectName.IsEmpty())
		{
			// FNAME_Find looks a name up without adding it, so misspelt keys do not fill the name
			// table. A name not yet known becomes None.
			Template = Template->GetDefaultSubobjectByName(FName(*SubobjectName, FNAME_Find));
			if (!Template)
			{
				TArray<FName> Names;
				for (const UClass::FDefaultSubobjectInfo& Info : Class->GetDefaultSubobjectInfos())
				{
					Names.Add(Info.Name);
				}
				Errors.Add(Value.Field, FString::Printf(TEXT("%s has no default subobject \"%s\" (it has: %s)"), *Class->GetName(),
					*SubobjectName, *ListNames(Names)));
				return;
			}
			// From here on the property is looked up on the subobject's own class, since
			// "Body.Mass" names a property of Body and not of the actor.
			OwnerClass = Template->GetClass();
		}
		FProperty* Property = OwnerClass->FindPropertyByName(FName(*PropertyName, FNAME_Find));
		if (!Property)
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("unknown property \"%s\" of %s"), *PropertyName, *OwnerClass->GetName()));
			return;
		}
		// The flags are tested before the import, so a property that a level may not touch is
		// reported as such, whatever its text looks like.
		if (!IsEditableOnInstance(Property))
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("%s of %s cannot be set by a level (it is not EditAnywhere or EditInstanceOnly)"),
				*Property->GetName(), *OwnerClass->GetName()));
			return;
		}
		FString ImportError;
		if (!TryImport(Property, Template, Value.Text, ImportError))
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("malformed value \"%s\" for %s %s (%s)"), *Value.Text, *Property->GetCPPType(),
				*Property->GetName(), *ImportError));
			return;
		}
		// An empty subobject name turns into None, which SpawnActors reads as the object itself.
		OutProperties.Add(FLevel::FResolvedProperty{ Value.Field, FName(*SubobjectName), Property, Value.Text });
	}

	void CheckActor(const FLevelActor& Actor, FLevel::FResolvedActor& Out)
	{
		Out.Name = FName(*Actor.Name.Text);
		// An empty Field means the file gives no class. No error is added here for that; the actor
		// just stays without a class.
		Out.Class = Actor.Class.Field.IsEmpty() ? nullptr : CheckClass(Actor.Class, AActor::StaticClass(), TEXT("an actor"));
		// The transform is checked before the early return, so its mistakes are listed even when
		// the class is unknown. Properties and components need the class and are left out then.
		CheckTransform(Actor.Transform, Out.Transform);
		if (!Out.Class)
		{
			return;
		}
		for (const FLevelValue& Value : Actor.Properties)
		{
			CheckProperty(Out.Class, Value, true, Out.Properties);
		}

		// Names in use within the actor. Default subobjects come first, so an added component
		// cannot take the name of a built-in one, and each named component then joins the list for
		// those after it.
		TArray<FName> Taken;
		for (const UClass::FDefaultSubobjectInfo& Info : Out.Class->GetDefaultSubobjectInfos())
		{
			Taken.Add(Info.Name);
		}
		const bool bHasRoot = Out.Class->GetDefaultObject<AActor>()->GetRootComponent() != nullptr;
		// Follows what SpawnActors will do: on an actor without a root, the first scene component
		// becomes the root. With two scene components on such an actor, the first may not have a
		// transform and the second may, relative to the first.
		bool bRootTaken = bHasRoot;
		for (const FLevelComponent& Component : Actor.Components)
		{
			// Added before the checks, so a component whose class is refused still has its name in
			// the list that CheckTarget searches. That avoids a second, misleading error about a
			// missing component.
			FLevel::FResolvedComponent& Resolved = Out.Components.AddDefaulted_GetRef();
			Resolved.Name = FName(*Component.Name.Text);
			if (!Component.Name.Text.IsEmpty())
			{
				if (Taken.Contains(Resolved.Name))
				{
					Errors.Add(Component.Name.Field, FString::Printf(TEXT("the actor already has a component named \"%s\""), *Component.Name.Text));
				}
				Taken.Add(Resolved.Name);
			}
			Resolved.bHasTransform = !Component.Transform.Location.Field.IsEmpty() || !Component.Transform.Rotation.Field.IsEmpty()
				|| !Component.Transform.Scale.Field.IsEmpty();
			CheckTransform(Component.Transform, Resolved.Transform);
			if (Component.Class.Field.IsEmpty())
			{
				// The loop goes on with the next component after a missing or refused class, so
				// later components are still checked.
				continue;
			}
			Resolved.Class = CheckClass(Component.Class, UActorComponent::StaticClass(), TEXT("a component"));
			if (!Resolved.Class)
			{
				continue;
			}
			const bool bScene = Resolved.Class->IsChildOf(USceneComponent::StaticClass());
			if (Resolved.bHasTransform && !bScene)
			{
				Errors.Add(Component.Field, FString::Printf(TEXT("%s is no scene component, so it has no transform"), *Resolved.Class->GetName()));
			}
			else if (Resolved.bHasTransform && !bRootTaken)
			{
				Errors.Add(Component.Field, TEXT("this component becomes the root of an actor that has none, so it takes the actor's transform; give the transform to the actor"));
			}
			// Updated after the transform test, because this component must be judged by the root
			// that exists before it is added.
			bRootTaken |= bScene;
			for (const FLevelValue& Value : Component.Properties)
			{
				// A component's keys may not name a subobject, so "A.B" is refused here while it
				// is allowed for actors.
				CheckProperty(Resolved.Class, Value, false, Resolved.Properties);
			}
		}
	}

	// The class of "<Actor>" or "<Actor>.<Component>".
	UClass* CheckTarget(const FLevelValue& Target, const TArray<FLevelActor>& Actors, const TArray<FLevel::FResolvedActor>& Resolved,
		FLevel::FResolvedEntry& Out)
	{
		FString ActorName;
		FString ComponentName;
		if (!SplitName(Target.Text, ActorName, ComponentName))
		{
			Errors.Add(Target.Field, FString::Printf(TEXT("\"%s\" is not \"<Actor>\" or \"<Actor>.<Component>\""), *Target.Text));
			return nullptr;
		}
		Out.TargetLabel = Target.Text;
		const FName Name(*ActorName, FNAME_Find);
		for (int32 Index = 0; Index < Resolved.Num(); ++Index)
		{
			if (Resolved[Index].Name != Name)
			{
				continue;
			}
			Out.ActorIndex = Index;
			UClass* ActorClass = Resolved[Index].Class;
			if (!ActorClass)
			{
				// The actor is found but its class was refused or missing, so a further message
				// about the target would only repeat the problem.
				return nullptr; // already reported
			}
			if (ComponentName.IsEmpty())
			{
				return ActorClass;
			}
			Out.ComponentName = FName(*ComponentName, FNAME_Find);
			// Collects the component names passed on the way, so the error can list what the actor
			// does have. Default subobjects that are no components are left out, as FindTarget
			// could not find them among the actor's components.
			TArray<FName> Names;
			for (const UClass::FDefaultSubobjectInfo& Info : ActorClass->GetDefaultSubobjectInfos())
			{
				if (Info.Name == Out.ComponentName && Info.Class->IsChildOf(UActorComponent::StaticClass()))
				{
					return Info.Class;
				}
				if (Info.Class->IsChildOf(UActorComponent::StaticClass()))
				{
					Names.Add(Info.Name);
				}
			}
			for (const FLevel::FResolvedComponent& Component : Resolved[Index].Components)
			{
				if (Component.Name == Out.ComponentName)
				{
					return Component.Class;
				}
				Names.Add(Component.Name);
			}
			Errors.Add(Target.Field, FString::Printf(TEXT("%s has no component \"%s\" (it has: %s)"), *ActorName, *ComponentName, *ListNames(Names)));
			return nullptr;
		}
		TArray<FName> Names;
		for (const FLevelActor& Actor : Actors)
		{
			Names.Add(FName(*Actor.Name.Text));
		}
		Errors.Add(Target.Field, FString::Printf(TEXT("the level places no actor named \"%s\" (it places: %s)"), *ActorName, *ListNames(Names)));
		return nullptr;
	}

	void CheckEntry(const FLevelTimelineEntry& Entry, const TArray<FLevelActor>& Actors, const TArray<FLevel::FResolvedActor>& Resolved,
		FLevel::FResolvedEntry& Out)
	{
		Out.Frame = Entry.Frame;
		Out.Action = Entry.Action;
		UClass* TargetClass = Entry.Target.Field.IsEmpty() ? nullptr : CheckTarget(Entry.Target, Actors, Resolved, Out);
		// Without a target class there is nothing to look the member up on. The entry keeps its
		// frame and action but has neither function nor event.
		if (!TargetClass || Entry.Member.Field.IsEmpty())
		{
			return;
		}
		const FName MemberName(*Entry.Member.Text, FNAME_Find);
		if (Entry.Action == ELevelTimelineAction::Bind)
		{
			// The property is looked up first and cast second, which lets the messages tell an
			// unknown name from a property that is no event. The signature function is required
			// because RunBind picks the printer class by it.
			FProperty* Property = TargetClass->FindPropertyByName(MemberName);
			FMulticastDelegateProperty* Event = CastField<FMulticastDelegateProperty>(Property);
			if (!Property)
			{
				Errors.Add(Entry.Member.Field, FString::Printf(TEXT("unknown event \"%s\" of %s"), *Entry.Member.Text, *TargetClass->GetName()));
			}
			else if (!Event || !Event->SignatureFunction)
			{
				Errors.Add(Entry.Member.Field, FString::Printf(TEXT("%s of %s is not an event (a dynamic multicast delegate)"), *Property->GetName(), *TargetClass->GetName()));
			}
			else if (!Event->HasAnyPropertyFlags(CPF_BlueprintAssignable))
			{
				Errors.Add(Entry.Member.Field, FString::Printf(TEXT("%s of %s is not BlueprintAssignable"), *Property->GetName(), *TargetClass->GetName()));
			}
			else
			{
				Out.Event = Event;
			}
			return;
		}

		UFunction* Function = TargetClass->FindFunctionByName(MemberName);
		if (!Function)
		{
			Errors.Add(Entry.Member.Field, FString::Printf(TEXT("unknown function \"%s\" of %s"), *Entry.Member.Text, *TargetClass->GetName()));
			return;
		}
		// A pure function is accepted too: one of the two flags is enough.
		if (!Function->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure))
		{
			Errors.Add(Entry.Member.Field, FString::Printf(TEXT("%s of %s is not BlueprintCallable"), *Function->GetName(), *TargetClass->GetName()));
			return;
		}
		Out.Function = Function;
		UObject* Template = TargetClass->GetDefaultObject();
		for (const FLevelValue& Arg : Entry.Args)
		{
			FProperty* Parameter = Function->FindPropertyByName(FName(*Arg.Key, FNAME_Find));
			// The lookup also finds properties of the function that are not parameters, such as
			// locals, so the flag is tested as well.
			if (!Parameter || !Parameter->HasAnyPropertyFlags(CPF_Parm))
			{
				TArray<FName> Names;
				for (TFieldIterator<FProperty> It(Function); It; ++It)
				{
					if (It->HasAnyPropertyFlags(CPF_Parm) && !IsOutput(*It))
					{
						Names.Add(It->GetFName());
					}
				}
				Errors.Add(Arg.Field, FString::Printf(TEXT("%s has no parameter \"%s\" (its parameters: %s)"), *Function->GetName(), *Arg.Key, *ListNames(Names)));
				// One bad argument does not end the check; the remaining ones are still looked at.
				continue;
			}
			if (IsOutput(Parameter))
			{
				Errors.Add(Arg.Field, FString::Printf(TEXT("%s is an output of %s, not an argument"), *Parameter->GetName(), *Function->GetName()));
				continue;
			}
			// A fresh block for each argument, thrown away after the trial. Only the text is kept,
			// and RunCall imports it again with the live target as owner.
			FParameterBlock Parms(Function);
			FString ImportError;
			if (!Parameter->ImportValueFromText(Arg.Text, Parameter->ContainerPtrToValuePtr<void>(Parms.Get()), Template, ImportError))
			{
				Errors.Add(Arg.Field, FString::Printf(TEXT("malformed value \"%s\" for %s %s (%s)"), *Arg.Text, *Parameter->GetCPPType(),
					*Parameter->GetName(), *ImportError));
				continue;
			}
			Out.Args.Add(TPair<FProperty*, FString>(Parameter, Arg.Text));
		}

		// Parameters left out take the function's C++ default when it has one that reads in text
		// form, as content's calls do; the others keep their zero value.
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			FProperty* Parameter = *It;
			const FString Key = TEXT("CPP_Default_") + Parameter->GetName();
			// Leaves out properties that are no parameters, outputs, parameters without a recorded
			// default, and those the file has named itself. A named argument with malformed text
			// is left out too, since its error is already reported.
			if (!Parameter->HasAnyPropertyFlags(CPF_Parm) || IsOutput(Parameter) || !Function->HasMetaData(*Key)
				|| Entry.Args.ContainsByPredicate([Parameter](const FLevelValue& Arg) { return FName(*Arg.Key, FNAME_Find) == Parameter->GetFName(); }))
			{
				continue;
			}
			const FString Text = NormaliseCppDefault(Function->GetMetaData(*Key));
			FParameterBlock Parms(Function);
			FString Ignored;
			// A default that does not read as text is no mistake of the level file, so the import
			// error is dropped and the parameter keeps its initial value.
			if (Parameter->ImportValueFromText(Text, Parameter->ContainerPtrToValuePtr<void>(Parms.Get()), Template, Ignored))
			{
				Out.Args.Add(TPair<FProperty*, FString>(Parameter, Text));
			}
		}
	}

private:
	// Reads one optional struct value. A value that is not given counts as success and leaves
	// OutValue at the default the caller put there.
	template <typename T>
	bool CheckStruct(const FLevelValue& Value, T& OutValue)
	{
		if (Value.Field.IsEmpty())
		{
			return true;
		}
		FString ImportError;
		if (!ImportStruct(Value.Text, OutValue, ImportError))
		{
			Errors.Add(Value.Field, FString::Printf(TEXT("malformed value \"%s\" (%s)"), *Value.Text, *ImportError));
			return false;
		}
		return true;
	}

	FLevelErrors& Errors;
};

// Lists either the inputs or the outputs as "Name=Value" pairs. RunCall uses it both ways: inputs
// before the call and outputs after it, from the same block.
FString ExportParameters(const UFunction* Function, void* Parms, bool bOutputs, UObject* Owner)
{
	FString Text;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		if (!It->HasAnyPropertyFlags(CPF_Parm) || IsOutput(*It) != bOutputs)
		{
			continue;
		}
		// Delimited, as inside a struct: strings and names are quoted, so commas in them do not
		// read as separators.
		Text += (Text.IsEmpty() ? TEXT("") : TEXT(", ")) + It->GetName() + TEXT("=");
		It->ExportTextItem(Text, It->ContainerPtrToValuePtr<void>(Parms), nullptr, Owner, PPF_Delimited);
	}
	return Text;
}
}

// Lines go to standard output as UTF-8 until SetOutput replaces the function.
FLevel::FLevel()
	: Output([](const FString& Line) {
		std::fputs(ToUtf8(Line).c_str(), stdout);
		std::fputc('\n', stdout);
	})
{
}

FLevel::~FLevel()
{
	// The printers hold a handler that points back to this level, so they must be cut off before
	// it goes. Placed actors are not destroyed here; they belong to their world.
	StopPrinters();
}

FString FLevel::GetLevelFilePath(const FString& LevelName)
{
	return TEXT("/Game/Levels/") + LevelName + TEXT(".json");
}

bool FLevel::ReadLevelFile(const FContentMounts& Mounts, const FString& LevelName, FString& OutFileName, std::string& OutText, FString& OutError)
{
	// Filled in before anything can fail, so the caller has the file name for a message too.
	OutFileName = GetLevelFilePath(LevelName);
	if (LevelName.IsEmpty())
	{
		OutError = TEXT("no level name given");
		return false;
	}
	TArray<uint8> Data;
	FString Error;
	if (!Mounts.LoadFile(OutFileName, Data, Error))
	{
		OutError = FString::Printf(TEXT("cannot read the level \"%s\": %s"), *LevelName, *Error);
		return false;
	}
	// The bytes are copied as they are, with their count, so a zero byte in the file does not cut
	// the text short.
	OutText.assign(reinterpret_cast<const char*>(Data.GetData()), static_cast<size_t>(Data.Num()));
	return true;
}

bool FLevel::ReadLooseLevelFile(const FString& Path, std::string& OutText, FString& OutError)
{
	const std::filesystem::path File(ToUtf8(Path));
	std::error_code Error;
	// With an error code, the call reports a failure through its result and does not throw.
	// Directories and missing files both end here.
	if (!std::filesystem::is_regular_file(File, Error))
	{
		OutError = FString::Printf(TEXT("%s: no such level file"), *Path);
		return false;
	}
	const uintmax_t Size = std::filesystem::file_size(File, Error);
	// The size is tested before reading, so an oversized file is never loaded. Error comes first
	// because the size means nothing when the query failed.
	if (Error || Size > FLevelFile::MaxFileSize)
	{
		OutError = Error ? FString::Printf(TEXT("%s: cannot read the level file"), *Path)
						 : FString::Printf(TEXT("%s: %llu bytes; a level file may hold at most %llu"), *Path,
							   static_cast<unsigned long long>(Size), static_cast<unsigned long long>(FLevelFile::MaxFileSize));
		return false;
	}
	std::ifstream Stream(File, std::ios::binary);
	OutText.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	if (Stream.bad())
	{
		OutError = FString::Printf(TEXT("%s: cannot read the level file"), *Path);
		return false;
	}
	return true;
}

// Turns parsed data into a level ready to spawn, or returns null with the reasons in OutErrors.
// The timeline is checked last because its targets are looked up among the resolved actors.
std::unique_ptr<FLevel> FLevel::Create(const FLevelFile& File, TArray<FString>& OutErrors)
{
	std::unique_ptr<FLevel> Level(new FLevel());
	Level->FileName = File.FileName;
	Level->Frames = File.Frames;
	{
		FLevelErrors Errors(File.FileName, OutErrors);
		FLevelChecker Checker(Errors);

		TArray<FName> Names;
		for (const FLevelActor& Actor : File.Actors)
		{
			// An entry is added even for an actor that fails its checks, so a timeline target can
			// still find it by name and no second error is raised for it.
			FResolvedActor& Resolved = Level->Actors.AddDefaulted_GetRef();
			Checker.CheckActor(Actor, Resolved);
			if (!Actor.Name.Text.IsEmpty())
			{
				if (Names.Contains(Resolved.Name))
				{
					Errors.Add(Actor.Name.Field, FString::Printf(TEXT("the level already places an actor named \"%s\""), *Actor.Name.Text));
				}
				Names.Add(Resolved.Name);
			}
		}
		if (File.Player)
		{
			Checker.CheckPlayer(*File.Player, Level->PlayerCamera);
		}
		for (const FLevelTimelineEntry& Entry : File.Timeline)
		{
			Checker.CheckEntry(Entry, File.Actors, Level->Actors, Level->Timeline.AddDefaulted_GetRef());
		}
		// A single error discards the level, so the spawning and running code can rely on resolved
		// classes, properties and members.
		if (!Errors.IsEmpty())
		{
			return nullptr;
		}
	}
	// RunFrame stops at the first entry that lies in the future, so the order must be by frame. A
	// stable sort keeps the file's order within a frame: frames 5, 0, 5 become 0, then the first
	// 5, then the second.
	std::stable_sort(Level->Timeline.begin(), Level->Timeline.end(),
		[](const FResolvedEntry& A, const FResolvedEntry& B) { return A.Frame < B.Frame; });
	return Level;
}

std::unique_ptr<FLevel> FLevel::CreateFromText(const FString& FileName, const std::string& Text, TArray<FString>& OutErrors)
{
	FLevelFile File;
	const bool bParsed = FLevelFile::Parse(FileName, Text, File, OutErrors);
	// What did parse is checked too, so that one run lists every problem of the file.
	if (File.Version != FLevelFile::CurrentVersion)
	{
		return nullptr;
	}
	std::unique_ptr<FLevel> Level = Create(File, OutErrors);
	// Create may succeed on the part that did parse, but such a level is incomplete, so it is
	// dropped unless the parse succeeded as well.
	return bParsed ? std::move(Level) : nullptr;
}

void FLevel::SetOutput(FLevelOutput InOutput)
{
	Output = MoveTemp(InOutput);
}

void FLevel::Print(const FString& Line) const
{
	// An empty function is allowed and silences the level.
	if (Output)
	{
		Output(Line);
	}
}

FString FLevel::Prefix() const
{
	return FString::Printf(TEXT("[frame %d] "), CurrentFrame);
}

bool FLevel::SpawnActors(UWorld* World, FString& OutError)
{
	if (bSpawned)
	{
		OutError = FString::Printf(TEXT("%s: the level is placed already"), *FileName);
		return false;
	}
	if (!World)
	{
		OutError = FString::Printf(TEXT("%s: no world to place the level in"), *FileName);
		return false;
	}
	// Set before the first spawn and not reset on failure, so a level gets a single attempt. A
	// second call is refused even when the first one placed nothing.
	bSpawned = true;
	// Undoes a partial placement: it destroys the actors spawned so far, empties the list and puts
	// the file name before the message. Weak pointers skip actors that have gone in the meantime.
	auto Fail = [this, &OutError](const FString& Message) {
		OutError = FileName + TEXT(": ") + Message;
		for (const TWeakObjectPtr<AActor>& Placed : PlacedActors)
		{
			if (AActor* Actor = Placed.Get())
			{
				Actor->Destroy();
			}
		}
		PlacedActors.Empty();
		return false;
	};

	for (int32 Index = 0; Index < Actors.Num(); ++Index)
	{
		const FResolvedActor& Resolved = Actors[Index];
		FActorSpawnParameters Parameters;
		Parameters.Name = Resolved.Name;
		// Construction is held back until FinishSpawning, so the level's properties and components
		// are in place before the actor is completed.
		Parameters.bDeferConstruction = true;
		Parameters.ObjectFlags = RF_WasLoaded;
		AActor* Actor = World->SpawnActor(Resolved.Class, &Resolved.Transform, Parameters);
		if (!Actor)
		{
			return Fail(FString::Printf(TEXT("actors[%d]: the world refused to spawn %s \"%s\""), Index, *Resolved.Class->GetName(),
				*Resolved.Name.ToString()));
		}
		// Added right after the spawn, before anything else can fail, so that Fail destroys this
		// actor too. It also keeps the index equal to the one in Actors, which FindTarget depends
		// on.
		PlacedActors.Add(Actor);

		// Imports one value into the object or its named subobject. The check passed on the
		// default object, but the spawned instance may differ, so a missing subobject and a failed
		// import are still handled.
		auto Apply = [&](UObject* Object, const FResolvedProperty& Property) {
			UObject* Target = Property.Subobject.IsNone() ? Object : Object->GetDefaultSubobjectByName(Property.Subobject);
			FString Error;
			if (!Target)
			{
				Error = FString::Printf(TEXT("%s has no subobject %s"), *Object->GetName(), *Property.Subobject.ToString());
			}
			else if (Property.Property->ImportValueFromText(Property.Text, Property.Property->ContainerPtrToValuePtr<void>(Target), Target, Error))
			{
				return true;
			}
			OutError = Property.Field + TEXT(": ") + Error;
			return false;
		};
		for (const FResolvedProperty& Property : Resolved.Properties)
		{
			if (!Apply(Actor, Property))
			{
				return Fail(OutError);
			}
		}

		FString ComponentList;
		for (const FResolvedComponent& ResolvedComponent : Resolved.Components)
		{
			UActorComponent* Component = NewObject<UActorComponent>(Actor, ResolvedComponent.Class, ResolvedComponent.Name);
			if (!Component)
			{
				return Fail(FString::Printf(TEXT("actors[%d]: cannot make the component %s"), Index, *ResolvedComponent.Name.ToString()));
			}
			Component->CreationMethod = EComponentCreationMethod::Instance;
			// Properties are set before RegisterComponent, so the component registers with the
			// level's values and not with its defaults.
			for (const FResolvedProperty& Property : ResolvedComponent.Properties)
			{
				if (!Apply(Component, Property))
				{
					return Fail(OutError);
				}
			}
			if (USceneComponent* Scene = Cast<USceneComponent>(Component))
			{
				// The root is read anew for each component, because an earlier one may have just
				// become it. Later scene components attach to it and keep their transform relative
				// to it.
				if (USceneComponent* Root = Actor->GetRootComponent())
				{
					Scene->SetRelativeTransform(ResolvedComponent.Transform);
					Scene->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
				}
				else
				{
					// The component's own transform is not applied here: the checker has refused
					// one, and the actor's transform goes in through FinishSpawning.
					Actor->SetRootComponent(Scene);
				}
			}
			Component->RegisterComponent();
			ComponentList += (ComponentList.IsEmpty() ? TEXT(", components ") : TEXT(", ")) + Component->GetName() + TEXT(" (")
				+ Component->GetClass()->GetName() + TEXT(")");
		}

		Actor->FinishSpawning(Resolved.Transform);
		Print(FString::Printf(TEXT("Spawned %s (%s) at %s%s"), *Actor->GetName(), *Actor->GetClass()->GetName(),
			*Actor->GetActorLocation().ToString(), *ComponentList));
	}
	return true;
}

UObject* FLevel::FindTarget(const FResolvedEntry& Entry) const
{
	// Gives null before SpawnActors, after a failed one, and once the actor has been destroyed.
	// RunFrame reports all of these as a skipped entry.
	AActor* Actor = PlacedActors.IsValidIndex(Entry.ActorIndex) ? PlacedActors[Entry.ActorIndex].Get() : nullptr;
	if (!IsValid(Actor))
	{
		return nullptr;
	}
	if (Entry.ComponentName.IsNone())
	{
		return Actor;
	}
	// Searched again for each entry, so a component removed during the run is noticed and no stale
	// pointer is kept.
	for (UActorComponent* Component : Actor->GetComponents())
	{
		if (IsValid(Component) && Component->GetFName() == Entry.ComponentName)
		{
			return Component;
		}
	}
	return nullptr;
}

void FLevel::RunFrame(int32 Frame)
{
	CurrentFrame = Frame;
	// Entries of frames that were passed over are caught up on: RunFrame(0) and then RunFrame(5)
	// runs those of frames 1 to 5 in order, all stamped with frame 5. Entries do not run twice,
	// even if an earlier frame is passed later.
	while (NextEntry < Timeline.Num() && Timeline[NextEntry].Frame <= Frame)
	{
		// The position moves on before the entry runs, so an entry that is skipped is not tried
		// again in the next frame.
		const FResolvedEntry& Entry = Timeline[NextEntry++];
		UObject* Target = FindTarget(Entry);
		const FString Member = Entry.Function ? Entry.Function->GetName() : Entry.Event->GetName();
		if (!Target)
		{
			Print(Prefix() + FString::Printf(TEXT("Skipped %s.%s: %s is gone"), *Entry.TargetLabel, *Member, *Entry.TargetLabel));
			continue;
		}
		if (Entry.Action == ELevelTimelineAction::Call)
		{
			RunCall(Entry, Target);
		}
		else
		{
			RunBind(Entry, Target);
		}
	}
}

void FLevel::RunCall(const FResolvedEntry& Entry, UObject* Target)
{
	UFunction* Function = Entry.Function;
	FParameterBlock Parms(Function);
	for (const TPair<FProperty*, FString>& Arg : Entry.Args)
	{
		FString Error;
		// Imported into the block just before the call, with the live target as owner. If one
		// argument fails, the function is not called at all, so it never runs with only part of
		// its arguments.
		if (!Arg.Key->ImportValueFromText(Arg.Value, Arg.Key->ContainerPtrToValuePtr<void>(Parms.Get()), Target, Error))
		{
			Print(Prefix() + FString::Printf(TEXT("Skipped %s.%s: argument %s: %s"), *Entry.TargetLabel, *Function->GetName(), *Arg.Key->GetName(), *Error));
			return;
		}
	}
	// Printed before the call, so events fired by the function appear between its "Call" line and
	// its "Returned" line.
	Print(Prefix() + FString::Printf(TEXT("Call %s.%s(%s)"), *Entry.TargetLabel, *Function->GetName(),
		*ExportParameters(Function, Parms.Get(), false, Target)));
	Target->ProcessEvent(Function, Parms.Get());
	// Outputs are read from the same block after the call, so they must be exported before Parms
	// goes out of scope. A function without outputs prints no second line.
	const FString Outputs = ExportParameters(Function, Parms.Get(), true, Target);
	if (!Outputs.IsEmpty())
	{
		Print(Prefix() + FString::Printf(TEXT("Returned %s.%s: %s"), *Entry.TargetLabel, *Function->GetName(), *Outputs));
	}
}

void FLevel::RunBind(const FResolvedEntry& Entry, UObject* Target)
{
	FMulticastDelegateProperty* Event = Entry.Event;
	FString Error;
	UClass* PrinterClass = ULevelEventPrinter::GetPrinterClass(Event->SignatureFunction, Error);
	ULevelEventPrinter* Printer = PrinterClass ? NewObject<ULevelEventPrinter>(GetTransientPackage(), PrinterClass) : nullptr;
	if (!Printer)
	{
		Print(Prefix() + FString::Printf(TEXT("Skipped binding %s.%s: %s"), *Entry.TargetLabel, *Event->GetName(),
			Error.IsEmpty() ? TEXT("cannot make the printer") : *Error));
		return;
	}
	// The garbage collector does not see the level's own list of printers, so the root set keeps
	// each one alive until StopPrinters.
	Printer->AddToRoot();
	Printers.Add(Printer);
	const FString Label = Entry.TargetLabel + TEXT(".") + Event->GetName();
	// The handler captures this level by pointer and the label by value. Label is a local that
	// ends with this function, while the handler runs whenever the event fires.
	Printer->Handler = [this, Label](const UFunction* Function, void* Parms) { PrintEvent(Label, Function, Parms); };

	FScriptDelegate Delegate;
	if (!Delegate.BindUFunction(Printer, FName(ULevelEventPrinter::GetPrintFunctionName()))
		|| !Event->AddDelegate(Delegate, Event->ContainerPtrToValuePtr<void>(Target), &Error))
	{
		// A printer whose binding failed stays in Printers and is released with the others by
		// StopPrinters.
		Print(Prefix() + FString::Printf(TEXT("Skipped binding %s: %s"), *Label, *Error));
		return;
	}
	Print(Prefix() + TEXT("Bound ") + Label);
}

void FLevel::PrintEvent(const FString& Label, const UFunction* Function, void* Parms) const
{
	// The frame printed is the one RunFrame was last given, so an event fired between two calls
	// carries the earlier frame. There is no owner object for the export here.
	Print(Prefix() + FString::Printf(TEXT("Event %s(%s)"), *Label, *ExportParameters(Function, Parms, false, nullptr)));
}

void FLevel::StopPrinters()
{
	for (ULevelEventPrinter* Printer : Printers)
	{
		// The handler is cleared first, because it points to this level and the printer object may
		// outlive it until the next garbage collection. Only then is the printer given up and
		// taken out of the root set.
		Printer->Handler = nullptr;
		Printer->MarkPendingKill();
		Printer->RemoveFromRoot();
	}
	Printers.Empty();
}

int32 FLevel::GetDefaultFrameCount() const
{
	if (Frames)
	{
		return *Frames;
	}
	if (Timeline.IsEmpty())
	{
		return 1;
	}
	// One more than the last frame, because frames count from 0: a last entry at frame 10 needs 11
	// frames. The sum is made in 64 bits so that it cannot overflow before it is limited to
	// MaxFrame.
	return static_cast<int32>(FMath::Min<int64>(static_cast<int64>(Timeline.Last().Frame) + 1, FLevelFile::MaxFrame));
}

int32 FLevel::CountEntriesFrom(int32 Frame) const
{
	int32 Count = 0;
	for (const FResolvedEntry& Entry : Timeline)
	{
		// Counts by frame alone, whether or not the entries have run. With entries at frames 0, 5,
		// 5 and 9, counting from 5 gives 3.
		Count += Entry.Frame >= Frame ? 1 : 0;
	}
	return Count;
}

TArray<AActor*> FLevel::GetPlacedActors() const
{
	TArray<AActor*> Result;
	for (const TWeakObjectPtr<AActor>& Placed : PlacedActors)
	{
		// Destroyed actors are left out, so positions in the result need not match the indices
		// that timeline entries use.
		if (AActor* Actor = Placed.Get(); IsValid(Actor))
		{
			Result.Add(Actor);
		}
	}
	return Result;
}

AActor* FLevel::FindPlacedActor(FName Name) const
{
	// Searches living actors only, so the name of a destroyed one gives null.
	for (AActor* Actor : GetPlacedActors())
	{
		if (Actor->GetFName() == Name)
		{
			return Actor;
		}
	}
	return nullptr;
}
