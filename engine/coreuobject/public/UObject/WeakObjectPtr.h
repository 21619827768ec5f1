// Weak object pointers: an object array index and the serial number of that slot's use, so a
// pointer to a freed object reads null even after its slot is reused.
#pragma once

#include "UObject/Object.h"

// Holds only two integers, so it does not keep the object alive; each Get() looks the slot up
// again.
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	FWeakObjectPtr& operator=(const UObject* Object);

	// Null when the object was freed, or (unless bEvenIfPendingKill) is pending kill.
	FORCEINLINE UObject* Get(bool bEvenIfPendingKill = false) const
	{
		// Serial 0 marks a pointer that is unset or Reset(), so the default index of -1 is never
		// looked up.
		if (ObjectSerialNumber == 0)
		{
			return nullptr;
		}
		const FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
		// A pointer holding index 7, serial 12 reads null once slot 7 carries serial 13, even
		// though a live object sits there.
		if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber)
		{
			return nullptr;
		}
		// Passing bEvenIfPendingKill skips the Unreachable test as well as the PendingKill one.
		if (!bEvenIfPendingKill && Item->HasAnyFlags(EInternalObjectFlags::PendingKill | EInternalObjectFlags::Unreachable))
		{
			return nullptr;
		}
		return Item->Object;
	}
	bool IsValid(bool bEvenIfPendingKill = false) const { return Get(bEvenIfPendingKill) != nullptr; }
	// Was set to an object that is now freed (or pending kill).
	bool IsStale(bool bIncludingIfPendingKill = true) const;
	void Reset()
	{
		ObjectIndex = -1;
		ObjectSerialNumber = 0;
	}

	bool operator==(const FWeakObjectPtr& Other) const
	{
		// Compares stored identity, not Get() results: a stale pointer differs from a null one
		// although both read null.
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
	{
		// Hashes the same fields equality uses, so a key's hash does not change when its object is
		// freed.
		return HashCombine(GetTypeHash(Ptr.ObjectIndex), GetTypeHash(Ptr.ObjectSerialNumber));
	}

private:
	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};

// Private inheritance hides the untyped assignment, which would let in objects that are not a T.
template <typename T>
struct TWeakObjectPtr : private FWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template <typename U>
		requires std::is_convertible_v<U*, const T*>
	TWeakObjectPtr(U* Object) : FWeakObjectPtr(static_cast<const UObject*>(static_cast<const T*>(Object)))
	{
	}
	// Copies index and serial without resolving them, so a stale source gives a stale copy, not a
	// null one.
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : FWeakObjectPtr(Other.Base())
	{
	}

	template <typename U>
		requires std::is_convertible_v<U*, const T*>
	TWeakObjectPtr& operator=(U* Object)
	{
		FWeakObjectPtr::operator=(static_cast<const UObject*>(static_cast<const T*>(Object)));
		return *this;
	}
	TWeakObjectPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	// The downcast is unchecked and relies on the constraints on construction and assignment.
	T* Get(bool bEvenIfPendingKill = false) const { return static_cast<T*>(FWeakObjectPtr::Get(bEvenIfPendingKill)); }
	T* operator->() const { return Get(); }
	// Callers must know Get() is non-null here.
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	using FWeakObjectPtr::IsStale;
	using FWeakObjectPtr::IsValid;
	using FWeakObjectPtr::Reset;

	bool operator==(const TWeakObjectPtr& Other) const { return Base() == Other.Base(); }
	bool operator!=(const TWeakObjectPtr& Other) const { return Base() != Other.Base(); }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Base()); }

	const FWeakObjectPtr& Base() const { return *this; }
};

// Holds only while the typed wrapper adds no data members or virtual functions.
static_assert(sizeof(TWeakObjectPtr<UObject>) == sizeof(FWeakObjectPtr), "weak pointers share one layout");
