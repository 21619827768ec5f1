#include "UObject/ScriptDelegates.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include "UObjectInternal.h"

using UE::CoreUObject::Private::ReportError;

// ---------------------------------------------------------------------------------------------
// Weak pointers

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object)
	{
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

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectSerialNumber == 0)
	{
		return nullptr;
	}
	const FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber)
	{
		return nullptr;
	}
	if (!bEvenIfPendingKill && Item->HasAnyFlags(EInternalObjectFlags::PendingKill | EInternalObjectFlags::Unreachable))
	{
		return nullptr;
	}
	return Item->Object;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill) const
{
	return ObjectSerialNumber != 0 && Get(!bIncludingIfPendingKill) == nullptr;
}

// ---------------------------------------------------------------------------------------------
// FScriptDelegate

bool FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	if (!InObject || !InObject->FindFunction(InFunctionName))
	{
		ReportError(FString::Printf(TEXT("BindUFunction: %s has no reflected function '%s'; nothing was bound"),
			InObject ? *InObject->GetName() : TEXT("(null object)"), *InFunctionName.ToString()));
		return false;
	}
	Object = InObject;
	FunctionName = InFunctionName;
	return true;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName);
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	return InUserObject && Object.Get(true) == InUserObject;
}

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	UObject* Target = Object.Get();
	if (!Target)
	{
		return;
	}
	if (UFunction* Function = Target->FindFunction(FunctionName))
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
	for (int32 I = InvocationList.Num() - 1; I >= 0; --I)
	{
		if (InvocationList[I].IsCompactable())
		{
			InvocationList.RemoveAt(I);
		}
	}
}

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
	// A copy: handlers may bind or unbind while the broadcast runs.
	const FInvocationList Bindings = InvocationList;
	for (const FScriptDelegate& Binding : Bindings)
	{
		Binding.ProcessDelegate(Parameters);
	}
}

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
FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	FString Name(InMacroFunctionName);
	Name.TrimStartAndEndInline();
	int32 Colon = INDEX_NONE;
	if (Name.FindLastChar(TEXT(':'), Colon))
	{
		Name.RightChopInline(Colon + 1);
	}
	Name.ReplaceInline(TEXT("&"), TEXT(""));
	Name.TrimStartAndEndInline();
	return FName(*Name);
}
}
