// TArray: the engine's ordered, contiguous array. Storage comes from FMemory.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>

// Keeps elements in one contiguous block from FMemory: slots below ArrayNum count as elements, and
// slots from there up to ArrayMax are raw memory. Adding constructs into raw slots, after
// CalculateGrowth has sized a larger block if needed; removing moves survivors over the hole,
// destroys the tail and may hand slack back through ShrinkIfWasteful. Private helpers do the bulk
// copying and relocating, switching to byte copies for trivially copyable types. Reallocation
// invalidates element pointers and references, so several methods first copy arguments that may
// lie inside the block, while the index-based iterator carries on. Searches that return an index
// report a miss as INDEX_NONE, which no valid index can equal.
#define INDEX_NONE (-1)

namespace UE::Core::Private
{
// Sorting an array of pointers compares the pointed-to objects, as the engine does.
template <typename T, typename PredicateType>
struct TDereferencingLess
{
	// Held by reference, so the predicate must outlive this wrapper; Sort and StableSort use the
	// wrapper only within the call that received the predicate.
	const PredicateType& Predicate;

	bool operator()(const T& A, const T& B) const
	{
		if constexpr (std::is_pointer_v<T>)
		{
			// For a TArray<Foo*> the predicate receives two Foo references, so sorting requires
			// every stored pointer to be dereferenceable.
			return Predicate(*A, *B);
		}
		else
		{
			return Predicate(A, B);
		}
	}
};

struct FDefaultLess
{
	template <typename A, typename B>
	bool operator()(const A& Lhs, const B& Rhs) const
	{
		return Lhs < Rhs;
	}
};
}

// Index-based iterator with the engine's RemoveCurrent: after removing, ++ lands on the element
// that followed the removed one.
template <typename ContainerType, typename ElementType>
class TIndexedContainerIterator
{
public:
	TIndexedContainerIterator(ContainerType& InContainer, int32 StartIndex = 0)
		: Container(InContainer), Index(StartIndex)
	{
	}

	TIndexedContainerIterator& operator++()
	{
		++Index;
		return *this;
	}
	TIndexedContainerIterator& operator--()
	{
		--Index;
		return *this;
	}
	TIndexedContainerIterator& operator+=(int32 Offset)
	{
		Index += Offset;
		return *this;
	}

	ElementType& operator*() const { return Container[Index]; }
	ElementType* operator->() const { return &Container[Index]; }
	// False both at Num() and at -1, so the same test ends forward and backward loops.
	explicit operator bool() const { return Container.IsValidIndex(Index); }
	int32 GetIndex() const { return Index; }
	void Reset() { Index = 0; }
	// This is one past the last element: decrement before dereferencing.
	void SetToEnd() { Index = Container.Num(); }

	void RemoveCurrent()
	{
		// Removal may reallocate the block, which is harmless here because the position is an
		// index and not a pointer.
		Container.RemoveAt(Index);
		// Removing at 2 shifts the old element 3 into slot 2; stepping back to 1 makes the next ++
		// land on it. Removing at 0 leaves -1, so do not dereference before advancing.
		--Index;
	}

	friend bool operator==(const TIndexedContainerIterator& A, const TIndexedContainerIterator& B)
	{
		return &A.Container == &B.Container && A.Index == B.Index;
	}

private:
	// A reference, so the container must outlive the iterator.
	ContainerType& Container;
	int32 Index;
};

// Each array is the sole owner of its block: copies allocate their own, moves hand the block over
// and leave the source empty.
template <typename InElementType>
class TArray
{
public:
	typedef InElementType ElementType;
	typedef int32 SizeType;
	typedef TIndexedContainerIterator<TArray, ElementType> TIterator;
	typedef TIndexedContainerIterator<const TArray, const ElementType> TConstIterator;

	TArray() = default;

	TArray(std::initializer_list<ElementType> InitList)
	{
		CopyFrom(InitList.begin(), static_cast<int32>(InitList.size()));
	}

	TArray(const ElementType* Ptr, int32 Count)
	{
		check(Count >= 0);
		CopyFrom(Ptr, Count);
	}

	TArray(const TArray& Other)
	{
		// Allocates for the element count, not the source's capacity, so a copy starts without
		// slack.
		CopyFrom(Other.Data, Other.ArrayNum);
	}

	TArray(TArray&& Other) noexcept
		: Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		// The source must give up the pointer, or both destructors would free the same block.
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	template <typename OtherElementType>
		requires(!std::is_same_v<OtherElementType, ElementType> && std::is_constructible_v<ElementType, const OtherElementType&>)
	explicit TArray(const TArray<OtherElementType>& Other)
	{
		// Reserving up front keeps every Emplace below on the path that does not grow.
		Reserve(Other.Num());
		for (const OtherElementType& Item : Other)
		{
			Emplace(Item);
		}
	}

	~TArray()
	{
		DestructRange(0, ArrayNum);
		FreeStorage();
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			DestructRange(0, ArrayNum);
			ArrayNum = 0;
			// The existing block is reused when it is large enough, so the capacity may stay above
			// the source's.
			if (ArrayMax < Other.ArrayNum)
			{
				FreeStorage();
				AllocateExact(Other.ArrayNum);
			}
			// The old elements are already destroyed, so the slots are raw memory and need
			// construction rather than assignment.
			ConstructCopies(Data, Other.Data, Other.ArrayNum);
			ArrayNum = Other.ArrayNum;
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			// The old elements and block must go before Data is overwritten, since nothing else
			// refers to them.
			DestructRange(0, ArrayNum);
			FreeStorage();
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		// Leaves an empty array with enough raw room, so the copies below can be constructed
		// straight into Data.
		Reset(static_cast<int32>(InitList.size()));
		ConstructCopies(Data, InitList.begin(), static_cast<int32>(InitList.size()));
		ArrayNum = static_cast<int32>(InitList.size());
		return *this;
	}

	// Size and storage

	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE int32 GetSlack() const { return ArrayMax - ArrayNum; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	FORCEINLINE static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(ElementType); }

	FORCEINLINE void CheckInvariants() const { check(ArrayNum >= 0 && ArrayMax >= ArrayNum); }
	FORCEINLINE void RangeCheck(int32 Index) const { check(Index >= 0 && Index < ArrayNum); }

	void Reserve(int32 Number)
	{
		check(Number >= 0);
		if (Number > ArrayMax)
		{
			Reallocate(Number);
		}
	}

	// Destroys the elements and keeps room for Slack elements; Empty() releases the memory.
	void Empty(int32 Slack = 0)
	{
		check(Slack >= 0);
		DestructRange(0, ArrayNum);
		// Must precede Reallocate, which would otherwise relocate elements that have just been
		// destroyed.
		ArrayNum = 0;
		// Capacity is adjusted in both directions: with ArrayMax at 100, Empty(10) moves to a
		// block of 10, whereas Reset(10) keeps the 100.
		if (ArrayMax != Slack)
		{
			Reallocate(Slack);
		}
	}

	// Destroys the elements and keeps the allocation (grows it to NewSize if needed).
	void Reset(int32 NewSize = 0)
	{
		check(NewSize >= 0);
		DestructRange(0, ArrayNum);
		ArrayNum = 0;
		if (NewSize > ArrayMax)
		{
			Reallocate(NewSize);
		}
	}

	// Drops all slack; an empty array ends up with no block at all.
	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			Reallocate(ArrayNum);
		}
	}

	// New elements are value-initialised, so plain integers become 0. Shrinking destroys the tail,
	// and bAllowShrinking only decides whether memory may be released too.
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// Growth fills the new slots with zero bytes and runs no constructor, so it suits only types
	// for which that is a valid state.
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// After growing, the new slots already count as elements but hold raw memory; the caller must
	// fill them before they are read, moved or destroyed.
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddUninitialized(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void Init(const ElementType& Element, int32 Number)
	{
		check(Number >= 0);
		// Reset destroys the current elements, so an Element living in this array is copied out
		// first. The nested call sees a local copy and takes the normal path.
		if (Data <= &Element && &Element < Data + ArrayNum)
		{
			ElementType Copy(Element);
			Init(Copy, Number);
			return;
		}
		Reset(Number);
		for (int32 Index = 0; Index < Number; ++Index)
		{
			new (Data + Index) ElementType(Element);
		}
		ArrayNum = Number;
	}

	// Element access

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}
	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	ElementType& Last(int32 IndexFromTheEnd = 0)
	{
		// Counts back from the end: with 5 elements, 0 gives index 4 and 1 gives index 3. On an
		// empty array the index is -1 and the check fails.
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}
	const ElementType& Last(int32 IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	ElementType Pop(bool bAllowShrinking = true)
	{
		// Index 0 is valid only when the array has an element, so this rejects popping from an
		// empty array.
		RangeCheck(0);
		// The value is moved out before RemoveAt destroys its slot and possibly reallocates.
		ElementType Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	void Push(const ElementType& Item) { Add(Item); }
	void Push(ElementType&& Item) { Add(MoveTemp(Item)); }

	// Adding

	template <typename... ArgsType>
	FORCEINLINE int32 Emplace(ArgsType&&... Args)
	{
		if (ArrayNum == ArrayMax) [[unlikely]]
		{
			// Built before the storage moves, since the arguments may refer into it; built here, so
			// that the arguments themselves need not leave the caller's registers.
			return EmplaceGrow(ElementType(Forward<ArgsType>(Args)...));
		}
		// Spare capacity means nothing moves, so arguments that refer to existing elements stay
		// valid during construction.
		new (Data + ArrayNum) ElementType(Forward<ArgsType>(Args)...);
		// The count rises only after the constructor has finished; the old count is the new
		// element's index.
		return ArrayNum++;
	}

	template <typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		// Emplace may reallocate: read Data only after it returns.
		const int32 Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}

	FORCEINLINE int32 Add(const ElementType& Item) { return Emplace(Item); }
	FORCEINLINE int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	ElementType& Add_GetRef(const ElementType& Item)
	{
		const int32 Index = Emplace(Item);
		return Data[Index];
	}
	ElementType& Add_GetRef(ElementType&& Item)
	{
		const int32 Index = Emplace(MoveTemp(Item));
		return Data[Index];
	}

	// Costs a linear search per call and needs operator== on the element type. A duplicate returns
	// the existing index and leaves the array unchanged.
	int32 AddUnique(const ElementType& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}
	int32 AddUnique(ElementType&& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(MoveTemp(Item));
	}

	// Returns the index of the first new element.
	int32 AddUninitialized(int32 Count = 1)
	{
		check(Count >= 0);
		const int32 OldNum = ArrayNum;
		EnsureCapacity(GrownSize(ArrayNum, Count));
		// The raw slots count as elements from here on, so callers must construct or fill them
		// before any other operation touches them.
		ArrayNum += Count;
		return OldNum;
	}

	// Parentheses in the construction below value-initialise, so scalars are 0 rather than
	// indeterminate.
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		for (int32 I = Index; I < Index + Count; ++I)
		{
			new (Data + I) ElementType();
		}
		return Index;
	}

	ElementType& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted();
		return Data[Index];
	}

	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		if (Count > 0)
		{
			FMemory::Memzero(static_cast<void*>(Data + Index), sizeof(ElementType) * static_cast<SIZE_T>(Count));
		}
		return Index;
	}

	ElementType& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed();
		return Data[Index];
	}

	// Moves the elements from Index on one place up. Returns Index.
	int32 Insert(const ElementType& Item, int32 Index)
	{
		// Item may be an element of this array, so it is copied before the gap moves or
		// reallocates anything.
		ElementType Copy(Item);
		return EmplaceAt(Index, MoveTemp(Copy));
	}
	int32 Insert(ElementType&& Item, int32 Index) { return EmplaceAt(Index, MoveTemp(Item)); }

	int32 Insert(const TArray& Items, int32 Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		if (this == &Items)
		{
			// Opening the gap would move the very elements being read, so self-insertion works
			// from a separate copy.
			TArray Copy(Items);
			return Insert(Copy, Index);
		}
		OpenGap(Index, Items.ArrayNum);
		ConstructCopies(Data + Index, Items.Data, Items.ArrayNum);
		return Index;
	}

	int32 Insert(std::initializer_list<ElementType> Items, int32 Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		const int32 Count = static_cast<int32>(Items.size());
		OpenGap(Index, Count);
		ConstructCopies(Data + Index, Items.begin(), Count);
		return Index;
	}

	template <typename... ArgsType>
	int32 EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		check(Index >= 0 && Index <= ArrayNum);
		// Built before OpenGap because the arguments may refer to elements that are about to move.
		ElementType Temp(Forward<ArgsType>(Args)...);
		OpenGap(Index, 1);
		// The gap is raw memory, so the value is constructed there; assignment would treat garbage
		// as a live object.
		new (Data + Index) ElementType(MoveTemp(Temp));
		return Index;
	}

	void Append(const ElementType* Ptr, int32 Count)
	{
		check(Count >= 0);
		if (Count == 0)
		{
			return;
		}
		// A source range inside this array would dangle once EnsureCapacity reallocates, so it
		// goes through a temporary array.
		if (Ptr >= Data && Ptr < Data + ArrayNum)
		{
			TArray Copy(Ptr, Count);
			// The copy is moved from and discarded, sparing a second copy of each element.
			Append(MoveTemp(Copy));
			return;
		}
		EnsureCapacity(GrownSize(ArrayNum, Count));
		ConstructCopies(Data + ArrayNum, Ptr, Count);
		ArrayNum += Count;
	}

	void Append(const TArray& Source) { Append(Source.Data, Source.ArrayNum); }

	void Append(TArray&& Source)
	{
		if (this == &Source)
		{
			TArray Copy(Source);
			Append(MoveTemp(Copy));
			return;
		}
		// With nothing to preserve, the source's whole block is taken over and this array's own
		// capacity is freed.
		if (ArrayNum == 0)
		{
			*this = MoveTemp(Source);
			return;
		}
		EnsureCapacity(GrownSize(ArrayNum, Source.ArrayNum));
		for (int32 I = 0; I < Source.ArrayNum; ++I)
		{
			new (Data + ArrayNum + I) ElementType(MoveTemp(Source.Data[I]));
		}
		ArrayNum += Source.ArrayNum;
		// The loop leaves moved-from objects behind; this destroys them and frees the source's
		// block.
		Source.Empty();
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Append(InitList.begin(), static_cast<int32>(InitList.size()));
	}

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}
	TArray& operator+=(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
		return *this;
	}

	// Removing

	// Closes the gap; may release slack when bAllowShrinking.
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count <= 0)
		{
			// A zero count is a no-op, even with Index equal to ArrayNum. A negative count fails
			// the check.
			check(Count == 0 && Index >= 0 && Index <= ArrayNum);
			return;
		}
		// Written as a subtraction so that a huge Count cannot overflow, as Index + Count could.
		check(Index >= 0 && Count <= ArrayNum - Index);
		// Shifts the survivors down in ascending order, so each is read before it is overwritten.
		// Removing 2 at index 1 from [a,b,c,d,e] writes d to slot 1 and e to slot 2.
		for (int32 I = Index; I + Count < ArrayNum; ++I)
		{
			Data[I] = MoveTemp(Data[I + Count]);
		}
		// After the shift the surplus objects sit at the tail, whichever range was asked for: in
		// the example, slots 3 and 4.
		DestructRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfWasteful();
		}
	}

	// Fills the gap with the last elements instead of shifting: faster, order not kept.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count <= 0)
		{
			check(Count == 0 && Index >= 0 && Index <= ArrayNum);
			return;
		}
		check(Index >= 0 && Count <= ArrayNum - Index);
		const int32 NumAfterHole = ArrayNum - Index - Count;
		// Moves no more than the hole needs, and no more than exist behind it. With 6 elements,
		// removing 2 at index 1 moves 2; removing 2 at index 3 moves only the one at 5.
		const int32 NumToMove = NumAfterHole < Count ? NumAfterHole : Count;
		for (int32 I = 0; I < NumToMove; ++I)
		{
			// Sources start at ArrayNum - NumToMove: removing 2 at index 1 from [a,b,c,d,e,f]
			// gives [a,e,f,d].
			Data[Index + I] = MoveTemp(Data[ArrayNum - NumToMove + I]);
		}
		DestructRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfWasteful();
		}
	}

	// Removes every element for which Predicate is true, keeping the order. Returns the count.
	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		// Write is the next slot for a kept element and never passes Read, so one pass compacts
		// the array and tests each element once.
		int32 Write = 0;
		for (int32 Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Predicate(Data[Read]))
			{
				// Until something has been removed both indexes agree, and moving an element onto
				// itself is avoided.
				if (Write != Read)
				{
					Data[Write] = MoveTemp(Data[Read]);
				}
				++Write;
			}
		}
		const int32 Removed = ArrayNum - Write;
		// Everything from Write on is either a removed element or a moved-from one. The allocation
		// is kept; unlike RemoveAt, no shrinking follows.
		DestructRange(Write, ArrayNum);
		ArrayNum = Write;
		return Removed;
	}

	template <typename PredicateType>
	int32 RemoveAllSwap(const PredicateType& Predicate, bool bAllowShrinking = true)
	{
		int32 Removed = 0;
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Predicate(Data[Index]))
			{
				// Index does not advance, because the element swapped into this slot has not been
				// tested yet. Shrinking is held back so the loop cannot reallocate on each
				// removal.
				RemoveAtSwap(Index, 1, false);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		if (bAllowShrinking)
		{
			ShrinkIfWasteful();
		}
		return Removed;
	}

	// Removes every element equal to Item. Returns the count.
	int32 Remove(const ElementType& Item)
	{
		if (IsInStorage(&Item))
		{
			// Compaction would overwrite the value being compared against.
			ElementType Copy(Item);
			return Remove(Copy);
		}
		return RemoveAll([&Item](const ElementType& Element) { return Element == Item; });
	}

	int32 RemoveSwap(const ElementType& Item, bool bAllowShrinking = true)
	{
		if (IsInStorage(&Item))
		{
			// Swapping elements into holes could overwrite the value being compared against, so a
			// local copy is used.
			ElementType Copy(Item);
			return RemoveSwap(Copy, bAllowShrinking);
		}
		return RemoveAllSwap([&Item](const ElementType& Element) { return Element == Item; }, bAllowShrinking);
	}

	// Removes the first element equal to Item, keeping the order. Returns 0 or 1.
	int32 RemoveSingle(const ElementType& Item)
	{
		// Item is not used after this search, so it may safely be an element of this array.
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}

	int32 RemoveSingleSwap(const ElementType& Item, bool bAllowShrinking = true)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index, 1, bAllowShrinking);
		return 1;
	}

	// Searching

	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool Find(const ElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	int32 FindLast(const ElementType& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	// The key may be of another type, provided element == key compiles; this lets a struct be
	// looked up by an id without building a whole struct.
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename PredicateType>
	int32 IndexOfByPredicate(const PredicateType& Predicate) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// Returns nullptr on a miss. The pointer aims into the block and is invalid after a
	// reallocation, and after a removal it may refer to another element.
	template <typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}
	template <typename KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template <typename PredicateType>
	ElementType* FindByPredicate(const PredicateType& Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}
	template <typename PredicateType>
	const ElementType* FindByPredicate(const PredicateType& Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template <typename PredicateType>
	TArray FilterByPredicate(const PredicateType& Predicate) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
		{
			if (Predicate(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	template <typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		return IndexOfByKey(Item) != INDEX_NONE;
	}

	template <typename PredicateType>
	bool ContainsByPredicate(const PredicateType& Predicate) const
	{
		return IndexOfByPredicate(Predicate) != INDEX_NONE;
	}

	// Ordering

	void Sort() { Sort(UE::Core::Private::FDefaultLess()); }

	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		// Predicate must be a strict weak ordering, as std::sort requires: "less than", not "less
		// or equal". Equal elements may change their relative order.
		std::sort(Data, Data + ArrayNum, UE::Core::Private::TDereferencingLess<ElementType, PredicateType>{Predicate});
	}

	void StableSort() { StableSort(UE::Core::Private::FDefaultLess()); }

	// Keeps equal elements in their existing order, which Sort does not promise.
	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(Data, Data + ArrayNum, UE::Core::Private::TDereferencingLess<ElementType, PredicateType>{Predicate});
	}

	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		RangeCheck(FirstIndex);
		RangeCheck(SecondIndex);
		// Both indexes are checked first, so even a swap of a slot with itself requires a valid
		// index.
		if (FirstIndex != SecondIndex)
		{
			::Swap(Data[FirstIndex], Data[SecondIndex]);
		}
	}

	// Iteration

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	FORCEINLINE ElementType* begin() { return Data; }
	FORCEINLINE const ElementType* begin() const { return Data; }
	FORCEINLINE ElementType* end() { return Data + ArrayNum; }
	FORCEINLINE const ElementType* end() const { return Data + ArrayNum; }

	friend bool operator==(const TArray& A, const TArray& B)
	{
		if (A.ArrayNum != B.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < A.ArrayNum; ++Index)
		{
			// Only operator== is required of the element type; capacity plays no part in equality.
			if (!(A.Data[Index] == B.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}

	friend bool operator!=(const TArray& A, const TArray& B) { return !(A == B); }

private:
	// Alignments up to 16 use the allocator's default; only stricter types pass their own value.
	static constexpr uint32 StorageAlignment = alignof(ElementType) > 16 ? alignof(ElementType) : DEFAULT_ALIGNMENT;

	bool IsInStorage(const ElementType* Ptr) const
	{
		// Ptr may belong to an unrelated object, where the built-in < gives no dependable order;
		// std::less defines one over all pointers.
		return ArrayNum > 0 && std::less_equal<const ElementType*>()(Data, Ptr) && std::less<const ElementType*>()(Ptr, Data + ArrayNum);
	}

	static int32 GrownSize(int32 Current, int32 Extra)
	{
		// Past this, the int32 counts of the engine's containers would overflow.
		check(Extra <= 0x7fffffff - Current);
		return Current + Extra;
	}

	// Out of line so that adding to an array with room stays a few instructions.
	FORCENOINLINE int32 EmplaceGrow(ElementType&& Item)
	{
		// Chosen here rather than through EnsureCapacity, because the new element must be placed
		// before the old ones are relocated.
		const int32 NewMax = CalculateGrowth(ArrayNum + 1);
		ElementType* NewData = AllocateStorage(NewMax);
		new (NewData + ArrayNum) ElementType(MoveTemp(Item));
		// Relocates the first ArrayNum elements, so the count must still exclude the new one; it
		// is raised only in the return.
		RelocateInto(NewData);
		ArrayMax = NewMax;
		return ArrayNum++;
	}

	static int32 CalculateGrowth(int32 Needed)
	{
		if (Needed <= 4)
		{
			return 4;
		}
		// Adds three eighths plus 16, so repeated adds reallocate rarely. Needing 5 gives 5 + 1 +
		// 16 = 22; needing 23 gives 23 + 8 + 16 = 47. The sum is 64-bit so it can exceed the int32
		// range and be clamped below.
		const int64 Grown = static_cast<int64>(Needed) + 3 * static_cast<int64>(Needed) / 8 + 16;
		return Grown > 0x7fffffff ? 0x7fffffff : static_cast<int32>(Grown);
	}

	void EnsureCapacity(int32 Needed)
	{
		if (Needed > ArrayMax)
		{
			Reallocate(CalculateGrowth(Needed));
		}
	}

	void ShrinkIfWasteful()
	{
		const int32 Slack = ArrayMax - ArrayNum;
		// An empty array gives up any block. Otherwise more than 64 slots must be spare and under
		// two thirds in use: 100 of 170 shrinks (300 < 340), 200 of 280 does not (600 > 560), and
		// 100 of 150 has too little slack.
		if (ArrayNum == 0 ? ArrayMax > 0 : (Slack > 64 && ArrayNum * 3 < ArrayMax * 2))
		{
			Reallocate(ArrayNum);
		}
	}

	static ElementType* AllocateStorage(int32 Count)
	{
		if (Count == 0)
		{
			return nullptr;
		}
		return static_cast<ElementType*>(FMemory::Malloc(sizeof(ElementType) * static_cast<SIZE_T>(Count), StorageAlignment));
	}

	// Does not destroy elements or touch ArrayNum; callers deal with both.
	void FreeStorage()
	{
		FMemory::Free(Data);
		Data = nullptr;
		ArrayMax = 0;
	}

	// Overwrites Data without freeing it, so it may be called only when no block is held.
	void AllocateExact(int32 Count)
	{
		Data = AllocateStorage(Count);
		ArrayMax = Count;
	}

	// Moves the elements into NewData (already allocated) and frees the old storage.
	void RelocateInto(ElementType* NewData)
	{
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			// An empty array may have no source block, and there is nothing to copy in that case.
			if (NewData && Data && ArrayNum > 0)
			{
				FMemory::Memcpy(NewData, Data, sizeof(ElementType) * static_cast<SIZE_T>(ArrayNum));
			}
		}
		else
		{
			for (int32 I = 0; I < ArrayNum; ++I)
			{
				new (NewData + I) ElementType(MoveTemp(Data[I]));
				// Ends the moved-from object's lifetime, because the block is freed below without
				// running destructors.
				Data[I].~ElementType();
			}
		}
		FMemory::Free(Data);
		Data = NewData;
	}

	void Reallocate(int32 NewMax)
	{
		// Live elements must fit in the new block. Callers that discard elements lower ArrayNum
		// first.
		check(NewMax >= ArrayNum);
		if (NewMax == 0)
		{
			FreeStorage();
			return;
		}
		ElementType* NewData = AllocateStorage(NewMax);
		RelocateInto(NewData);
		ArrayMax = NewMax;
	}

	// Makes room for Count elements at Index; the gap is raw memory for the caller to construct.
	void OpenGap(int32 Index, int32 Count)
	{
		// Beyond saving work, this is required: with no offset the loop below would construct each
		// element onto itself and then destroy it.
		if (Count == 0)
		{
			return;
		}
		const int32 NewNum = GrownSize(ArrayNum, Count);
		EnsureCapacity(NewNum);
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			// Source and destination overlap whenever more elements move than the gap is wide,
			// hence Memmove rather than Memcpy.
			FMemory::Memmove(Data + Index + Count, Data + Index, sizeof(ElementType) * static_cast<SIZE_T>(ArrayNum - Index));
		}
		else
		{
			// Runs from the end so that no target slot still holds a live element. Opening 2 slots
			// at index 1 in [a,b,c] moves c to 4, then b to 3, leaving 1 and 2 raw.
			for (int32 I = ArrayNum - 1; I >= Index; --I)
			{
				new (Data + I + Count) ElementType(MoveTemp(Data[I]));
				Data[I].~ElementType();
			}
		}
		// The count now includes the gap, so the caller must construct it at once.
		ArrayNum = NewNum;
	}

	// For constructors only: it assumes the array holds neither elements nor a block.
	void CopyFrom(const ElementType* Source, int32 Count)
	{
		AllocateExact(Count);
		ConstructCopies(Data, Source, Count);
		ArrayNum = Count;
	}

	// Dest must be raw memory that does not overlap Source; existing objects there would be
	// overwritten without being destroyed.
	static void ConstructCopies(ElementType* Dest, const ElementType* Source, int32 Count)
	{
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			if (Count > 0)
			{
				FMemory::Memcpy(Dest, Source, sizeof(ElementType) * static_cast<SIZE_T>(Count));
			}
		}
		else
		{
			for (int32 I = 0; I < Count; ++I)
			{
				new (Dest + I) ElementType(Source[I]);
			}
		}
	}

	// Covers the half-open range [From, To) and leaves ArrayNum alone, so each caller must update
	// the count. Trivially destructible types cost nothing.
	void DestructRange(int32 From, int32 To)
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 I = From; I < To; ++I)
			{
				Data[I].~ElementType();
			}
		}
	}

	// Null exactly when ArrayMax is 0.
	ElementType* Data = nullptr;
	int32 ArrayNum = 0;
	// Capacity in elements, not bytes.
	int32 ArrayMax = 0;
};
