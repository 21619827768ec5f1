// TObjectIterator<T>: every live object of class T (or derived) in object-array order.
#pragma once

#include "UObject/Class.h"

// Walks the global object array by slot index and stops at each non-empty slot whose object is a T
// or derives from it. Construction already moves to the first match, so the iterator is tested
// before its first use. The array size is read again at each step, so objects appended meanwhile
// are visited too.
template <typename T>
class TObjectIterator
{
public:
	// Pending-kill objects are skipped unless bIncludePendingKill.
	explicit TObjectIterator(bool bInIncludePendingKill = false) : bIncludePendingKill(bInIncludePendingKill) { Advance(); }

	explicit operator bool() const { return Current != nullptr; }
	bool operator!() const { return Current == nullptr; }
	T* operator*() const { return Current; }
	T* operator->() const { return Current; }
	TObjectIterator& operator++()
	{
		Advance();
		return *this;
	}

private:
	void Advance()
	{
		Current = nullptr;
		UClass* Class = T::StaticClass();
		while (++Index < GUObjectArray.Num())
		{
			UObject* Object = GUObjectArray.IndexToObject(Index)->Object;
			if (Object && Object->IsA(Class) && (bIncludePendingKill || !Object->IsPendingKill()))
			{
				Current = static_cast<T*>(Object);
				return;
			}
		}
	}

	bool bIncludePendingKill;
	int32 Index = -1;
	T* Current = nullptr;
};
