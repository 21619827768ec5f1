// TSet: a hashed set whose elements live in a slot array. Iteration follows the slots; a
// removal leaves a hole that the next addition fills (the most recently freed slot first), and
// nothing is ever reordered.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <initializer_list>
#include <new>
#include <type_traits>

// Slot index of an element; stays valid until that element is removed.
class FSetElementId
{
public:
	FSetElementId() = default;
	// Does not check that the index names a live element; TSet::IsValidId does that. Ids carry no
	// generation, so once a slot is refilled its old id names the new element.
	static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }

	FORCEINLINE bool IsValidId() const { return Index != INDEX_NONE; }
	FORCEINLINE int32 AsInteger() const { return Index; }
	friend bool operator==(FSetElementId A, FSetElementId B) { return A.Index == B.Index; }

private:
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}
	int32 Index = INDEX_NONE;
};

// Default policy, where the whole element is its own key. Any replacement must give matching keys
// the same hash, since lookups compare hashes before calling Matches.
template <typename ElementType>
struct DefaultKeyFuncs
{
	typedef ElementType KeyType;
	typedef const ElementType& KeyInitType;

	static FORCEINLINE const KeyType& GetSetKey(const ElementType& Element) { return Element; }
	static FORCEINLINE bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static FORCEINLINE uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

// Elements sit in Slots, and Buckets holds the head slot of one chain per hash bucket. Live slots
// are chained through HashNext and freed ones through NextFree. All these links are indices rather
// than pointers, so they stay correct when the slot array moves. Additions go through AddOrReplace
// and single removals through RemoveAtSlot, which keep chains, free list and counters in step.
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>>
class TSet
{
	// Raw storage plus bookkeeping, so a slot can exist without an element in it. Slots come from
	// Malloc with no constructor run, so the fields hold nothing meaningful until they are
	// written.
	struct FSlot
	{
		alignas(InElementType) unsigned char Storage[sizeof(InElementType)];
		// Kept in full so that rehashing and removal never have to hash the key again, and lookups
		// can reject most chain neighbours without comparing keys.
		uint32 Hash;
		int32 HashNext; // next slot in the bucket's chain
		int32 NextFree; // next slot in the free list, while free
		bool bAllocated;

		// Only valid while bAllocated is true. The launder is there because different objects are
		// constructed in the same bytes over the slot's life.
		FORCEINLINE InElementType& Get() { return *std::launder(reinterpret_cast<InElementType*>(Storage)); }
		FORCEINLINE const InElementType& Get() const { return *std::launder(reinterpret_cast<const InElementType*>(Storage)); }
	};

public:
	typedef InElementType ElementType;
	typedef typename KeyFuncs::KeyType KeyType;

	TSet() = default;

	TSet(std::initializer_list<ElementType> InitList)
	{
		Reserve(static_cast<int32>(InitList.size()));
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}

	TSet(const TSet& Other) { CopyFrom(Other); }

	// Takes over the memory blocks, so elements keep their addresses and Other is left empty and
	// reusable.
	TSet(TSet&& Other) noexcept { TakeFrom(Other); }

	~TSet() { Release(); }

	TSet& operator=(const TSet& Other)
	{
		// Without this test, self-assignment would destroy the elements before copying them.
		if (this != &Other)
		{
			Release();
			CopyFrom(Other);
		}
		return *this;
	}

	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			Release();
			TakeFrom(Other);
		}
		return *this;
	}

	// Size and storage

	FORCEINLINE int32 Num() const { return NumSlots - NumFree; }
	FORCEINLINE bool IsEmpty() const { return Num() == 0; }
	// One past the highest slot in use, holes included.
	FORCEINLINE int32 GetMaxIndex() const { return NumSlots; }
	FORCEINLINE bool IsValidId(FSetElementId Id) const
	{
		const int32 Index = Id.AsInteger();
		// The range test must come first: slots from NumSlots on may never have been written.
		return Index >= 0 && Index < NumSlots && Slots[Index].bAllocated;
	}

	// Destroys the elements and releases the memory (keeps room for ExpectedNumElements).
	void Empty(int32 ExpectedNumElements = 0)
	{
		DestroyElements();
		// When the request equals the current capacity, both blocks are kept. Otherwise they are
		// freed and, for a positive request, allocated anew, which is how Empty can also shrink
		// the set.
		if (ExpectedNumElements != MaxSlots)
		{
			FMemory::Free(Slots);
			Slots = nullptr;
			MaxSlots = 0;
			FMemory::Free(Buckets);
			Buckets = nullptr;
			NumBuckets = 0;
			if (ExpectedNumElements > 0)
			{
				Reserve(ExpectedNumElements);
			}
		}
	}

	// Destroys the elements and keeps the memory.
	void Reset() { DestroyElements(); }

	// Sizes both arrays for a total of Number elements: on a new set Reserve(10) gives 10 slots
	// and 16 buckets, so ten additions need no further allocation. It never shrinks. Growing moves
	// the elements, which invalidates pointers and iterator references but not ids.
	void Reserve(int32 Number)
	{
		if (Number > MaxSlots)
		{
			GrowSlots(Number);
		}
		if (Number > NumBuckets)
		{
			Rehash(BucketCountFor(Number));
		}
	}

	// Adding

	// Adds the element, or replaces the equal one in place (its slot is kept).
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}

	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		// The element has to exist before its key can be hashed. It also means an argument copied
		// from this set is read before any slot moves.
		ElementType Element(Forward<ArgType>(Arg));
		return AddOrReplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}

	// Searching

	FSetElementId FindId(const KeyType& Key) const
	{
		return FSetElementId::FromInteger(FindIndex(Key, KeyFuncs::GetKeyHash(Key)));
	}

	// The pointer lasts until the element is removed or replaced, or the slots grow. Do not change
	// the part of the element that forms its key, because the stored hash would no longer fit.
	ElementType* Find(const KeyType& Key)
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		return Index != INDEX_NONE ? &Slots[Index].Get() : nullptr;
	}

	const ElementType* Find(const KeyType& Key) const
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		return Index != INDEX_NONE ? &Slots[Index].Get() : nullptr;
	}

	FORCEINLINE bool Contains(const KeyType& Key) const
	{
		return FindIndex(Key, KeyFuncs::GetKeyHash(Key)) != INDEX_NONE;
	}

	ElementType& operator[](FSetElementId Id)
	{
		check(IsValidId(Id));
		return Slots[Id.AsInteger()].Get();
	}

	const ElementType& operator[](FSetElementId Id) const
	{
		check(IsValidId(Id));
		return Slots[Id.AsInteger()].Get();
	}

	// Removing (leaves a hole; never compacts)

	int32 Remove(const KeyType& Key)
	{
		// Keys are unique, so the result can only be 0 or 1.
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSlot(Index);
		return 1;
	}

	void Remove(FSetElementId Id)
	{
		// An id that is unset, out of range or points at a hole is ignored.
		if (IsValidId(Id))
		{
			RemoveAtSlot(Id.AsInteger());
		}
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Iteration

	template <bool bConst>
	class TBaseIterator
	{
		typedef std::conditional_t<bConst, const TSet, TSet> SetType;
		typedef std::conditional_t<bConst, const ElementType, ElementType> ItElementType;

	public:
		explicit TBaseIterator(SetType& InSet, int32 StartIndex = 0)
			: Set(&InSet), Index(StartIndex)
		{
			// Slot 0 may be a hole, so even a fresh iterator has to advance to the first live
			// element.
			SkipHoles();
		}

		FORCEINLINE TBaseIterator& operator++()
		{
			++Index;
			SkipHoles();
			return *this;
		}
		FORCEINLINE explicit operator bool() const { return Index < Set->NumSlots; }
		FORCEINLINE ItElementType& operator*() const { return Set->Slots[Index].Get(); }
		FORCEINLINE ItElementType* operator->() const { return &Set->Slots[Index].Get(); }
		FORCEINLINE FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		FORCEINLINE friend bool operator==(const TBaseIterator& A, const TBaseIterator& B) { return A.Set == B.Set && A.Index == B.Index; }
		FORCEINLINE friend bool operator!=(const TBaseIterator& A, const TBaseIterator& B) { return !(A == B); }

		// The slot becomes a hole, so ++ moves on to the element after it.
		void RemoveCurrent()
			requires(!bConst)
		{
			// Fails on a second call without ++ in between, since the slot is a hole by then.
			check(*this && Set->Slots[Index].bAllocated);
			// Removal moves no other element and does not lower NumSlots, so this iterator and a
			// saved end() both stay usable.
			Set->RemoveAtSlot(Index);
		}

	private:
		FORCEINLINE void SkipHoles()
		{
			while (Index < Set->NumSlots && !Set->Slots[Index].bAllocated)
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

	typedef TBaseIterator<false> TIterator;
	typedef TBaseIterator<true> TConstIterator;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this); }
	TIterator end() { return TIterator(*this, NumSlots); }
	TConstIterator begin() const { return TConstIterator(*this); }
	TConstIterator end() const { return TConstIterator(*this, NumSlots); }

private:
	// TMap calls the private AddOrReplace with pairs it has already built.
	template <typename, typename, typename>
	friend class TMap;

	// Smallest power of two, at least 8, that covers NumElements: 8 gives 8 and 9 gives 16. The
	// power of two is required because buckets are picked with a mask.
	static int32 BucketCountFor(int32 NumElements)
	{
		int32 Count = 8;
		while (Count < NumElements)
		{
			Count *= 2;
		}
		return Count;
	}

	int32 FindIndex(const KeyType& Key, uint32 Hash) const
	{
		// A set that has not allocated yet has no bucket array to read.
		if (NumBuckets == 0)
		{
			return INDEX_NONE;
		}
		// The mask keeps the low bits of the hash: with 16 buckets, hash 37 & 15 selects bucket 5.
		for (int32 Index = Buckets[Hash & static_cast<uint32>(NumBuckets - 1)]; Index != INDEX_NONE; Index = Slots[Index].HashNext)
		{
			// Different hashes can share a bucket, so the full hash is compared first and Matches
			// runs only when it agrees.
			if (Slots[Index].Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slots[Index].Get()), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	FSetElementId AddOrReplace(ElementType&& Element, bool* bIsAlreadyInSetPtr)
	{
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		// Hash and lookup both read the key from Element, so they must come before it is moved
		// from.
		const int32 Existing = FindIndex(KeyFuncs::GetSetKey(Element), Hash);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			ElementType& Old = Slots[Existing].Get();
			// Rebuilding in place needs only a move constructor, not assignment. The key is
			// replaced too: with FString keys, which ignore case, adding "foo" over "Foo" leaves
			// "foo". Matching keys share a hash, so the slot's Hash and chain links remain right.
			Old.~ElementType();
			new (&Old) ElementType(MoveTemp(Element));
			return FSetElementId::FromInteger(Existing);
		}

		int32 Index;
		// Holes are filled last-freed first: after removing slot 1 and then slot 3, the next two
		// new elements take 3 and then 1.
		if (FirstFree != INDEX_NONE)
		{
			Index = FirstFree;
			FirstFree = Slots[Index].NextFree;
			--NumFree;
		}
		else
		{
			if (NumSlots == MaxSlots)
			{
				check(NumSlots < 0x7fffffff);
				// Grows by half plus four, so a set filled one by one goes through 4, 10, 19 and
				// 32 slots.
				GrowSlots(NumSlots < 4 ? 4 : NumSlots + NumSlots / 2 + 4);
			}
			Index = NumSlots++;
		}
		// Taken only now, because GrowSlots may have replaced the array.
		FSlot& Slot = Slots[Index];
		new (Slot.Storage) ElementType(MoveTemp(Element));
		Slot.bAllocated = true;
		Slot.Hash = Hash;
		Slot.NextFree = INDEX_NONE;
		// Num() already counts the new element. The first addition finds zero buckets and creates
		// 8; the ninth live element raises them to 16. Rehash links every allocated slot, so
		// bAllocated and Hash must be set before this point, and linking here as well would enter
		// the slot twice.
		if (Num() > NumBuckets)
		{
			// Rebuilding the chains includes the new slot.
			Rehash(BucketCountFor(Num()));
		}
		else
		{
			LinkIntoBucket(Index);
		}
		return FSetElementId::FromInteger(Index);
	}

	// Puts the slot at the front of its chain. Needs a non-empty bucket array and a slot whose
	// Hash is set and which is not linked yet.
	FORCEINLINE void LinkIntoBucket(int32 Index)
	{
		int32& Head = Buckets[Slots[Index].Hash & static_cast<uint32>(NumBuckets - 1)];
		Slots[Index].HashNext = Head;
		Head = Index;
	}

	// Index must be a live, linked slot: the search along the chain has no other way to stop.
	void RemoveAtSlot(int32 Index)
	{
		FSlot& Slot = Slots[Index];
		// Points at the link itself, either the bucket head or a HashNext, so removing the first
		// slot of a chain needs no special case.
		int32* Link = &Buckets[Slot.Hash & static_cast<uint32>(NumBuckets - 1)];
		while (*Link != Index)
		{
			Link = &Slots[*Link].HashNext;
		}
		*Link = Slot.HashNext;
		Slot.Get().~ElementType();
		Slot.bAllocated = false;
		// Pushes the slot onto the front of the free list, which is what makes the latest hole the
		// first to be reused.
		Slot.NextFree = FirstFree;
		FirstFree = Index;
		++NumFree;
	}

	void Rehash(int32 NewBucketCount)
	{
		// The old chains can be thrown away first, because everything is rebuilt from the hashes
		// stored in the slots.
		FMemory::Free(Buckets);
		NumBuckets = NewBucketCount;
		Buckets = static_cast<int32*>(FMemory::Malloc(sizeof(int32) * static_cast<SIZE_T>(NumBuckets)));
		for (int32 Bucket = 0; Bucket < NumBuckets; ++Bucket)
		{
			Buckets[Bucket] = INDEX_NONE;
		}
		for (int32 Index = 0; Index < NumSlots; ++Index)
		{
			if (Slots[Index].bAllocated)
			{
				LinkIntoBucket(Index);
			}
		}
	}

	// Moves the slots to a larger block. NewMax must be at least NumSlots. Indices are unchanged,
	// so ids, bucket heads and the free list stay valid, while element addresses do not.
	void GrowSlots(int32 NewMax)
	{
		FSlot* NewSlots = static_cast<FSlot*>(FMemory::Malloc(sizeof(FSlot) * static_cast<SIZE_T>(NewMax), alignof(FSlot) > 16 ? alignof(FSlot) : 0));
		for (int32 Index = 0; Index < NumSlots; ++Index)
		{
			FSlot& From = Slots[Index];
			FSlot& To = NewSlots[Index];
			To.Hash = From.Hash;
			To.HashNext = From.HashNext;
			To.NextFree = From.NextFree;
			To.bAllocated = From.bAllocated;
			// Holes have only their bookkeeping copied, since their storage contains no object.
			if (From.bAllocated)
			{
				new (To.Storage) ElementType(MoveTemp(From.Get()));
				// A moved-from element is still an object and must be destroyed before its memory
				// is freed.
				From.Get().~ElementType();
			}
		}
		FMemory::Free(Slots);
		Slots = NewSlots;
		MaxSlots = NewMax;
	}

	void DestroyElements()
	{
		for (int32 Index = 0; Index < NumSlots; ++Index)
		{
			if (Slots[Index].bAllocated)
			{
				Slots[Index].Get().~ElementType();
				Slots[Index].bAllocated = false;
			}
		}
		// Clears the heads so that no lookup follows a chain into destroyed slots.
		for (int32 Bucket = 0; Bucket < NumBuckets; ++Bucket)
		{
			Buckets[Bucket] = INDEX_NONE;
		}
		// The holes are forgotten as well, so the next additions start again at slot 0.
		NumSlots = 0;
		NumFree = 0;
		FirstFree = INDEX_NONE;
	}

	// Returns the set to its default-constructed state, which CopyFrom and TakeFrom rely on when
	// they are called from the assignment operators.
	void Release()
	{
		DestroyElements();
		FMemory::Free(Slots);
		FMemory::Free(Buckets);
		Slots = nullptr;
		Buckets = nullptr;
		MaxSlots = 0;
		NumBuckets = 0;
	}

	// Copies the slot layout too, holes and free list included, so a copy iterates and fills
	// holes exactly as the original would.
	void CopyFrom(const TSet& Other)
	{
		if (Other.NumSlots == 0)
		{
			return;
		}
		// The target has no slots at this point, so this only allocates, sized to the slots Other
		// has used rather than to its capacity.
		GrowSlots(Other.NumSlots);
		for (int32 Index = 0; Index < Other.NumSlots; ++Index)
		{
			const FSlot& From = Other.Slots[Index];
			FSlot& To = Slots[Index];
			// HashNext is left out because the Rehash at the end rebuilds the chains.
			To.Hash = From.Hash;
			To.NextFree = From.NextFree;
			To.bAllocated = From.bAllocated;
			if (From.bAllocated)
			{
				new (To.Storage) ElementType(From.Get());
			}
		}
		// Must be set before Rehash, which walks the slots up to NumSlots.
		NumSlots = Other.NumSlots;
		NumFree = Other.NumFree;
		FirstFree = Other.FirstFree;
		// Sized by live elements, not slots: 20 slots with 12 holes need only 8 buckets.
		Rehash(BucketCountFor(Num()));
	}

	// Overwrites the members without freeing anything, so this set must own no memory when it is
	// called.
	void TakeFrom(TSet& Other)
	{
		Slots = Other.Slots;
		Buckets = Other.Buckets;
		NumSlots = Other.NumSlots;
		MaxSlots = Other.MaxSlots;
		NumFree = Other.NumFree;
		FirstFree = Other.FirstFree;
		NumBuckets = Other.NumBuckets;
		// Other has to let go of the blocks, or both destructors would free them.
		Other.Slots = nullptr;
		Other.Buckets = nullptr;
		Other.NumSlots = 0;
		Other.MaxSlots = 0;
		Other.NumFree = 0;
		Other.FirstFree = INDEX_NONE;
		Other.NumBuckets = 0;
	}

	FSlot* Slots = nullptr;
	int32 NumSlots = 0; // slots in use or freed, from the start
	int32 MaxSlots = 0;
	// Length of the free list that starts at FirstFree; the two must change together, since Num()
	// is derived from this count.
	int32 NumFree = 0;
	int32 FirstFree = INDEX_NONE; // most recently freed slot
	int32* Buckets = nullptr;
	int32 NumBuckets = 0; // zero or a power of two
};
