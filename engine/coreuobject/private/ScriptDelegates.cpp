/*
 * Stores callbacks as a weak object pointer plus a function name and runs them through
 * ProcessEvent. A single delegate looks the name up on first use and caches the function;
 * rebinding or unbinding clears that cache. A multicast delegate keeps a list of single ones and,
 * when broadcasting, copies the calls out of the list before it runs them. Calls whose object is
 * gone are skipped silently, while the list itself is compacted only when a binding is added.
 */
#include "UObject/ScriptDelegates.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include "UObjectInternal.h"

#include <new>
#include <type_traits>

using UE::CoreUObject::Private::ReportError;

// ---------------------------------------------------------------------------------------------
// Weak pointers

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object)
	{
		// The index alone could later refer to another object in the same slot. The serial number
		// stored with it tells the two apart.
		const FUObjectItem* Item = GUObjectArray.IndexToObject(Object->GetUniqueID());
		check(Item && Item->Object == Object);
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = Item->SerialNumber;
	}
	else
	{
		Reset();
	}
	return *this;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill) const
{
	// Serial number 0 means that nothing was assigned, so an empty pointer is not stale. The
	// argument is negated because Get asks whether to accept objects pending kill, not whether to
	// reject them.
	return ObjectSerialNumber != 0 && Get(!bIncludingIfPendingKill) == nullptr;
}

// ---------------------------------------------------------------------------------------------
// FScriptDelegate

bool FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	// On failure the delegate keeps whatever binding it had before.
	if (!InObject || !InObject->FindFunction(InFunctionName))
	{
		ReportError(FString::Printf(TEXT("BindUFunction: %s has no reflected function '%s'; nothing was bound"),
			InObject ? *InObject->GetName() : TEXT("(null object)"), *InFunctionName.ToString()));
		return false;
	}
	Object = InObject;
	FunctionName = InFunctionName;
	// The cached function belongs to the previous object and name, and would otherwise be called
	// on the new target.
	CachedFunction = nullptr;
	return true;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
	CachedFunction = nullptr;
}

// Target must not be null. A failed lookup leaves the cache null, so it is tried again on the next
// call.
UFunction* FScriptDelegate::ResolveFunction(const UObject* Target) const
{
	// The weak pointer names one object for good, and an object's class (and so the function it
	// finds by a name) never changes: the first lookup holds for every later call.
	if (!CachedFunction)
	{
		CachedFunction = Target->FindFunction(FunctionName);
	}
	return CachedFunction;
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && ResolveFunction(Target);
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	// Accepts objects pending kill, so a binding can still be matched while its object is going
	// away. A null argument never matches.
	return InUserObject && Object.Get(true) == InUserObject;
}

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	UObject* Target = Object.Get();
	if (!Target)
	{
		return;
	}
	if (UFunction* Function = ResolveFunction(Target))
	{
		Target->ProcessEvent(Function, Parameters);
	}
}

FString FScriptDelegate::ToString() const
{
	UObject* Target = Object.Get(true);
	if (!Target || FunctionName.IsNone())
	{
		return TEXT("None");
	}
	return Target->GetPathName() + TEXT(".") + FunctionName.ToString();
}

// ---------------------------------------------------------------------------------------------
// FMulticastScriptDelegate

bool FMulticastScriptDelegate::IsBound() const
{
	// Checks only for a living object and does not look the function up, unlike the single
	// delegate's IsBound.
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (Binding.Object.Get())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const
{
	return InvocationList.Contains(InDelegate);
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (Binding.FunctionName == InFunctionName && Binding.Object.Get(true) == InObject)
		{
			return true;
		}
	}
	return false;
}

void FMulticastScriptDelegate::CompactInvocationList()
{
	// Runs backwards so that removing an entry shifts only those already visited.
	for (int32 I = InvocationList.Num() - 1; I >= 0; --I)
	{
		if (InvocationList[I].IsCompactable())
		{
			InvocationList.RemoveAt(I);
		}
	}
}

// Allows duplicates: a delegate added twice is called twice. AddUnique is the form that refuses
// them.
void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	if (!InvocationList.Contains(InDelegate))
	{
		InvocationList.Add(InDelegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate)
{
	const int32 Index = InvocationList.Find(InDelegate);
	if (Index != INDEX_NONE)
	{
		InvocationList.RemoveAt(Index);
	}
}

// Removes the first match only, so a binding added twice needs two calls.
void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	for (int32 I = 0; I < InvocationList.Num(); ++I)
	{
		if (InvocationList[I].FunctionName == InFunctionName && InvocationList[I].Object.Get(true) == InObject)
		{
			InvocationList.RemoveAt(I);
			return;
		}
	}
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	for (int32 I = InvocationList.Num() - 1; I >= 0; --I)
	{
		if (InvocationList[I].Object.Get(true) == Object)
		{
			InvocationList.RemoveAt(I);
		}
	}
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	// The calls are taken before any runs: handlers may bind or unbind while the broadcast runs.
	// Most lists are short, so the snapshot lives on the stack.
	struct FPendingCall
	{
		FWeakObjectPtr Object;
		UFunction* Function = nullptr;
	};
	// Entries in the inline buffer are made with placement new and never destroyed, which is
	// correct only while there is nothing to destroy.
	static_assert(std::is_trivially_destructible_v<FPendingCall>);
	constexpr int32 NumInlineCalls = 16;
	// Raw storage: the entries are made as they are filled.
	alignas(FPendingCall) uint8 InlineCalls[sizeof(FPendingCall) * NumInlineCalls];
	TArray<FPendingCall> MoreCalls;
	FPendingCall* Calls = reinterpret_cast<FPendingCall*>(InlineCalls);
	// Sized by the full list, so the index cannot run past the end even if every binding is live.
	// 16 bindings stay on the stack; 17 use the array.
	if (InvocationList.Num() > NumInlineCalls)
	{
		MoreCalls.SetNum(InvocationList.Num());
		Calls = MoreCalls.GetData();
	}
	int32 NumCalls = 0;
	for (const FScriptDelegate& Binding : InvocationList)
	{
		// A cached function is taken without checking the object here, because the loop below
		// checks each object just before its call.
		UFunction* Function = Binding.CachedFunction;
		if (!Function)
		{
			UObject* Target = Binding.Object.Get();
			Function = Target ? Binding.ResolveFunction(Target) : nullptr;
		}
		if (Function)
		{
			new (&Calls[NumCalls++]) FPendingCall{Binding.Object, Function};
		}
	}
	// Works on the snapshot alone: a handler unbound during the broadcast is still called, and one
	// bound during it waits for the next. All handlers get the same parameter block, so one can
	// see what an earlier one wrote to it.
	for (int32 Index = 0; Index < NumCalls; ++Index)
	{
		// An earlier handler may have destroyed this one's object.
		if (UObject* Target = Calls[Index].Object.Get())
		{
			Target->ProcessEvent(Calls[Index].Function, Parameters);
		}
	}
}

// Gives one entry per living binding, so an object bound twice appears twice.
TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (UObject* Object = Binding.Object.Get())
		{
			Objects.Add(Object);
		}
	}
	return Objects;
}

// Yields "()" for an empty list, and "None" in place of a binding whose object is gone.
FString FMulticastScriptDelegate::ToString() const
{
	FString Result(TEXT("("));
	bool bFirst = true;
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (!bFirst)
		{
			Result += TEXT(",");
		}
		bFirst = false;
		Result += Binding.ToString();
	}
	Result += TEXT(")");
	return Result;
}

bool FMulticastScriptDelegate::operator==(const FMulticastScriptDelegate& Other) const
{
	if (InvocationList.Num() != Other.InvocationList.Num())
	{
		return false;
	}
	// Compares position by position, so the same bindings in another order are not equal.
	for (int32 I = 0; I < InvocationList.Num(); ++I)
	{
		if (InvocationList[I] != Other.InvocationList[I])
		{
			return false;
		}
	}
	return true;
}

void FMulticastScriptDelegate::AddDynamicByName(UObject* InObject, FName InFunctionName, bool bUnique)
{
	// Checked here because Add and AddUnique take a delegate as it is, without looking for its
	// function.
	if (!InObject || !InObject->FindFunction(InFunctionName))
	{
		ReportError(FString::Printf(TEXT("AddDynamic: %s has no reflected function '%s' (declare it with UFUNCTION()); nothing was bound"),
			InObject ? *InObject->GetClass()->GetName() : TEXT("(null object)"), *InFunctionName.ToString()));
		return;
	}
	FScriptDelegate Binding;
	Binding.Object = InObject;
	Binding.FunctionName = InFunctionName;
	if (bUnique)
	{
		AddUnique(Binding);
	}
	else
	{
		Add(Binding);
	}
}

namespace UE::CoreUObject::Private
{
// Reduces the text of a member function pointer to its bare name. In "&AFoo::OnHit" the last colon
// is at index 6, so seven characters are dropped and "OnHit" remains.
FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	FString Name(InMacroFunctionName);
	Name.TrimStartAndEndInline();
	int32 Colon = INDEX_NONE;
	if (Name.FindLastChar(TEXT(':'), Colon))
	{
		Name.RightChopInline(Colon + 1);
	}
	// Still needed for text without a class part, such as "&OnHit", where no colon was found. The
	// second trim removes spaces that stood after the ampersand or the colons.
	Name.ReplaceInline(TEXT("&"), TEXT(""));
	Name.TrimStartAndEndInline();
	return FName(*Name);
}
}
