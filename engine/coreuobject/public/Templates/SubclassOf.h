// TSubclassOf<T>: a class reference limited to T and its subclasses; null by default.
#pragma once

#include "UObject/Class.h"

template <typename TClass>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template <typename U>
		requires std::is_base_of_v<TClass, U>
	TSubclassOf(const TSubclassOf<U>& From) : Class(*From)
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	// The class, or null when it is not a TClass (or derived).
	UClass* Get() const
	{
		if (!Class || !Class->IsChildOf(TClass::StaticClass()))
		{
			return nullptr;
		}
		return Class;
	}
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }

	TClass* GetDefaultObject() const
	{
		UClass* C = Get();
		return C ? static_cast<TClass*>(C->GetDefaultObject()) : nullptr;
	}

	friend uint32 GetTypeHash(const TSubclassOf& In) { return GetTypeHash(In.Class); }
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	// Without these, comparing with null or a class pointer would be ambiguous between the
	// conversion to UClass* and the conversion to TSubclassOf.
	bool operator==(std::nullptr_t) const { return Get() == nullptr; }
	bool operator==(UClass* Other) const { return Get() == Other; }
	bool operator==(const UClass* Other) const { return Get() == Other; }

private:
	UClass* Class = nullptr;
};

static_assert(sizeof(TSubclassOf<UObject>) == sizeof(UClass*), "TSubclassOf is stored as a class pointer");
