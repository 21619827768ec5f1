// Dynamic delegates: bindings of an object and a reflected function name, called through
// ProcessEvent. The delegate types themselves are declared with DECLARE_DYNAMIC_* (see
// Delegates/DelegateCombinations.h); the header tool writes their Broadcast and Execute.
//
// Binding rules:
// - AddDynamic(Object, &UClass::Function) binds by the function's name; the name must be a
//   UFUNCTION of the object's class, else nothing is bound and a message goes to stderr.
// - AddDynamic of a binding that is already there adds it again (two calls per broadcast), as
//   the engine does; AddUniqueDynamic adds it only once.
// - Broadcast calls the bindings in binding order and skips objects that are gone (pending kill
//   or freed). Bindings added or removed by a handler take effect from the next broadcast.
#pragma once

#include "UObject/WeakObjectPtr.h"

class FScriptDelegate
{
public:
	FScriptDelegate() = default;

	// Binds by name. Refused (false, message on stderr) when the object has no such function.
	bool BindUFunction(UObject* InObject, const FName& InFunctionName);
	void Unbind();
	// The object is alive and has the function.
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	bool IsCompactable() const { return FunctionName.IsNone() || !Object.Get(true); }

	UObject* GetUObject() const { return Object.Get(); }
	UObject* GetUObjectEvenIfUnreachable() const { return Object.Get(true); }
	FName GetFunctionName() const { return FunctionName; }

	// Calls the bound function with Parameters laid out as its parameters; nothing when unbound.
	void ProcessDelegate(void* Parameters) const;

	FString ToString() const;

	bool operator==(const FScriptDelegate& Other) const
	{
		return Object == Other.Object && FunctionName == Other.FunctionName;
	}
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }

private:
	friend class FMulticastScriptDelegate;

	// The bound function on Target (the bound object), looked up by name on the first call.
	UFunction* ResolveFunction(const UObject* Target) const;

	FWeakObjectPtr Object;
	FName FunctionName;
	mutable UFunction* CachedFunction = nullptr;
};

class FMulticastScriptDelegate
{
public:
	typedef TArray<FScriptDelegate> FInvocationList;

	FMulticastScriptDelegate() = default;

	// Some binding's object is alive.
	bool IsBound() const;
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	// Appends, even when the same binding is there already.
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	// Removes the first matching binding; the others keep their order.
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }

	// Calls every live binding in order with the same parameter block.
	void ProcessMulticastDelegate(void* Parameters) const;

	TArray<UObject*> GetAllObjects() const;
	const FInvocationList& GetInvocationList() const { return InvocationList; }
	FString ToString() const;

	bool operator==(const FMulticastScriptDelegate& Other) const;

protected:
	// AddDynamic's work: checks that the object has the function, then adds.
	void AddDynamicByName(UObject* InObject, FName InFunctionName, bool bUnique);
	void RemoveDynamicByName(UObject* InObject, FName InFunctionName) { Remove(InObject, InFunctionName); }
	bool IsAlreadyBoundByName(const UObject* InObject, FName InFunctionName) const { return Contains(InObject, InFunctionName); }

private:
	void CompactInvocationList();

	FInvocationList InvocationList;
};

namespace UE::CoreUObject::Private
{
// "&UFoo::OnThing" -> "OnThing".
FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);

template <typename UserClass, typename Signature>
struct TDynamicMethodPtr;
template <typename UserClass, typename... ParamTypes>
struct TDynamicMethodPtr<UserClass, void(ParamTypes...)>
{
	typedef void (UserClass::*Type)(ParamTypes...);
};
}

#define STATIC_FUNCTION_FNAME(str) UE::CoreUObject::Private::GetTrimmedMemberFunctionName(str)

// Base of the multicast types that DECLARE_DYNAMIC_MULTICAST_DELEGATE_* declares.
template <typename Signature>
class TBaseDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	template <typename UserClass>
	void __Internal_AddDynamic(UserClass* InUserObject, typename UE::CoreUObject::Private::TDynamicMethodPtr<UserClass, Signature>::Type,
		FName InFunctionName)
	{
		AddDynamicByName(InUserObject, InFunctionName, false);
	}
	template <typename UserClass>
	void __Internal_AddUniqueDynamic(UserClass* InUserObject,
		typename UE::CoreUObject::Private::TDynamicMethodPtr<UserClass, Signature>::Type, FName InFunctionName)
	{
		AddDynamicByName(InUserObject, InFunctionName, true);
	}
	template <typename UserClass>
	void __Internal_RemoveDynamic(UserClass* InUserObject,
		typename UE::CoreUObject::Private::TDynamicMethodPtr<UserClass, Signature>::Type, FName InFunctionName)
	{
		RemoveDynamicByName(InUserObject, InFunctionName);
	}
	template <typename UserClass>
	bool __Internal_IsAlreadyBound(const UserClass* InUserObject,
		typename UE::CoreUObject::Private::TDynamicMethodPtr<UserClass, Signature>::Type, FName InFunctionName) const
	{
		return IsAlreadyBoundByName(InUserObject, InFunctionName);
	}
};

// Base of the single-cast types that DECLARE_DYNAMIC_DELEGATE_* declares.
template <typename Signature>
class TBaseDynamicDelegate : public FScriptDelegate
{
public:
	template <typename UserClass>
	void __Internal_BindDynamic(UserClass* InUserObject, typename UE::CoreUObject::Private::TDynamicMethodPtr<UserClass, Signature>::Type,
		FName InFunctionName)
	{
		BindUFunction(InUserObject, InFunctionName);
	}
};

#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
