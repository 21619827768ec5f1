// TMap: key/value pairs in a TSet. Iteration follows the slot array: a new key takes the most
// recently freed slot, else goes at the end; removal leaves a hole; adding an existing key
// replaces its value in its slot.
#pragma once

#include "Containers/Array.h"
#include "Containers/Set.h"
#include "CoreTypes.h"
#include "Templates/Tuple.h"
#include "Templates/UnrealTemplate.h"

#include <initializer_list>

// Maps keys to values by storing each pair as one element of a hashed set that looks only at the
// pair's key. Key functions reach the set through a small adapter, and additions end in the set's
// AddOrReplace, which hands back a slot id that is turned into a reference to the value. Lookups
// go through the set's Find or FindId. References and pointers to values last until the pair is
// removed or replaced, or the slot array grows, so do not hold them across additions.
template <typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs
{
	typedef KeyType SetKeyType;
	typedef TPair<KeyType, ValueType> ElementType;

	static FORCEINLINE const KeyType& GetSetKey(const ElementType& Element) { return Element.Key; }
	static FORCEINLINE bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static FORCEINLINE uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

namespace UE::Core::Private
{
// Adapts map key functions to what TSet expects. TSet reads a type named KeyType from its key
// functions, which TDefaultMapKeyFuncs does not declare, so a custom policy only has to supply the
// three static functions. Keys that match must return the same hash.
template <typename InKeyType, typename InValueType, typename MapKeyFuncs>
struct TMapSetKeyFuncs
{
	typedef InKeyType KeyType;
	typedef TPair<InKeyType, InValueType> ElementType;

	static FORCEINLINE const KeyType& GetSetKey(const ElementType& Element) { return MapKeyFuncs::GetSetKey(Element); }
	static FORCEINLINE bool Matches(const KeyType& A, const KeyType& B) { return MapKeyFuncs::Matches(A, B); }
	static FORCEINLINE uint32 GetKeyHash(const KeyType& Key) { return MapKeyFuncs::GetKeyHash(Key); }
};
}

template <typename InKeyType, typename InValueType, typename KeyFuncs = TDefaultMapKeyFuncs<InKeyType, InValueType>>
class TMap
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef TPair<KeyType, ValueType> ElementType;

private:
	typedef TSet<ElementType, UE::Core::Private::TMapSetKeyFuncs<KeyType, ValueType, KeyFuncs>> FPairSet;

public:
	TMap() = default;
	TMap(const TMap&) = default;
	TMap(TMap&&) noexcept = default;
	TMap& operator=(const TMap&) = default;
	TMap& operator=(TMap&&) noexcept = default;

	// With a repeated key the last value wins but the pair keeps the slot of the first: {A,1},
	// {B,2}, {A,3} iterates as A=3, B=2.
	TMap(std::initializer_list<ElementType> InitList)
	{
		Reserve(static_cast<int32>(InitList.size()));
		for (const ElementType& Element : InitList)
		{
			Add(Element.Key, Element.Value);
		}
	}

	// Size and storage

	FORCEINLINE int32 Num() const { return Pairs.Num(); }
	FORCEINLINE bool IsEmpty() const { return Pairs.IsEmpty(); }
	// Releases the memory (keeps room for ExpectedNumElements).
	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	// Keeps the memory.
	void Reset() { Pairs.Reset(); }
	// Number is the total pair count to make room for, not an amount on top of Num().
	void Reserve(int32 Number) { Pairs.Reserve(Number); }

	// Adding

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	// Adding a key without a value to a map that already holds it resets the value to a
	// default-constructed one. Use FindOrAdd to keep what is there.
	ValueType& Add(const KeyType& Key) { return Emplace(Key); }
	ValueType& Add(KeyType&& Key) { return Emplace(MoveTemp(Key)); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }

	template <typename KeyArg>
	ValueType& Emplace(KeyArg&& Key)
	{
		ElementType Pair(Forward<KeyArg>(Key), ValueType());
		// AddOrReplace may move the slot array, so the reference is looked up from the returned id
		// afterwards.
		return Pairs[Pairs.AddOrReplace(MoveTemp(Pair), nullptr)].Value;
	}

	template <typename KeyArg, typename ValueArg>
	ValueType& Emplace(KeyArg&& Key, ValueArg&& Value)
	{
		// The pair is complete before the set is touched, so a key or value copied from this same
		// map is read before its slot can be moved or destroyed.
		ElementType Pair(Forward<KeyArg>(Key), Forward<ValueArg>(Value));
		return Pairs[Pairs.AddOrReplace(MoveTemp(Pair), nullptr)].Value;
	}

	// Leaves an existing value alone, unlike Add. A miss hashes the key twice, once in Find and
	// once in Emplace.
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ElementType* Pair = Pairs.Find(Key))
		{
			return Pair->Value;
		}
		return Emplace(Key);
	}

	ValueType& FindOrAdd(KeyType&& Key)
	{
		if (ElementType* Pair = Pairs.Find(Key))
		{
			return Pair->Value;
		}
		// The key is moved from only on a miss; when the key was found, the caller's key is left
		// as it was.
		return Emplace(MoveTemp(Key));
	}

	// Value is used only when the key is absent. On a hit it is neither copied nor moved from, and
	// the stored value stays.
	template <typename ValueArg>
	ValueType& FindOrAdd(const KeyType& Key, ValueArg&& Value)
	{
		if (ElementType* Pair = Pairs.Find(Key))
		{
			return Pair->Value;
		}
		return Emplace(Key, Forward<ValueArg>(Value));
	}

	// For keys in both maps the value from Other wins, in the slot this map already uses. New keys
	// fill this map's holes first, so they need not follow the order of Other.
	void Append(const TMap& Other)
	{
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	// Searching

	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		// Null means the key is absent; a present key gives a non-null pointer even when its value
		// is a default one.
		return Pair ? &Pair->Value : nullptr;
	}

	const ValueType* Find(const KeyType& Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	// A copy of the value, or a default-constructed value when the key is absent.
	ValueType FindRef(const KeyType& Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? Pair->Value : ValueType();
	}

	ValueType& FindChecked(const KeyType& Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		check(Pair != nullptr);
		return Pair->Value;
	}

	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		check(Pair != nullptr);
		return Pair->Value;
	}

	// Reverse lookup by a linear walk over the slots, without help from the hash. With several
	// equal values it returns the key in the lowest slot, and null when none matches.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	FORCEINLINE bool Contains(const KeyType& Key) const { return Pairs.Contains(Key); }

	// The key must be present.
	FORCEINLINE ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	FORCEINLINE const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	// Removing (leaves a hole; never compacts)

	int32 Remove(const KeyType& Key) { return Pairs.Remove(Key); }

	// Looks the key up once and then works by id. On a miss it returns false and OutRemovedValue
	// is untouched.
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		if (!Id.IsValidId())
		{
			return false;
		}
		// The value has to be moved out first, because Remove destroys the pair.
		OutRemovedValue = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return true;
	}

	// The key must be present. The value is moved into a local before its pair is destroyed, so
	// the result does not refer to the map.
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		check(Id.IsValidId());
		ValueType Result = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return Result;
	}

	// Keys and values in iteration order.

	void GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		// Drops what the array held and makes room for all keys at once. GenerateValueArray walks
		// the same slots, so index N in both arrays belongs to the same pair while the map is
		// unchanged.
		OutArray.Empty(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}

	void GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Empty(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		GenerateKeyArray(OutKeys);
		return OutKeys.Num();
	}

	// Iteration

	template <bool bConst>
	class TBaseIterator
	{
		// Wraps the set's iterator, which does the hole skipping; this class only adds access to
		// the key and value.
		typedef typename FPairSet::template TBaseIterator<bConst> FSetIterator;
		typedef std::conditional_t<bConst, const TMap, TMap> MapType;
		typedef std::conditional_t<bConst, const ElementType, ElementType> ItElementType;
		typedef std::conditional_t<bConst, const ValueType, ValueType> ItValueType;

	public:
		explicit TBaseIterator(MapType& Map, int32 StartIndex = 0) : It(Map.Pairs, StartIndex) {}

		FORCEINLINE TBaseIterator& operator++()
		{
			++It;
			return *this;
		}
		FORCEINLINE explicit operator bool() const { return static_cast<bool>(It); }
		// The mutable form exposes the whole pair, but only Value may be changed. The slot keeps
		// the hash computed on insertion, so a changed Key would no longer be found in its bucket.
		FORCEINLINE ItElementType& operator*() const { return *It; }
		FORCEINLINE ItElementType* operator->() const { return &*It; }
		FORCEINLINE const KeyType& Key() const { return It->Key; }
		FORCEINLINE ItValueType& Value() const { return It->Value; }
		FORCEINLINE FSetElementId GetId() const { return It.GetId(); }
		FORCEINLINE friend bool operator==(const TBaseIterator& A, const TBaseIterator& B) { return A.It == B.It; }
		FORCEINLINE friend bool operator!=(const TBaseIterator& A, const TBaseIterator& B) { return A.It != B.It; }

		// The slot becomes a hole, so ++ moves on to the pair after it.
		void RemoveCurrent()
			requires(!bConst)
		{
			It.RemoveCurrent();
		}

	private:
		FSetIterator It;
	};

	typedef TBaseIterator<false> TIterator;
	typedef TBaseIterator<true> TConstIterator;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this); }
	// Starts at the slot count, where an iterator also ends up after skipping trailing holes, so
	// the two compare equal.
	TIterator end() { return TIterator(*this, Pairs.GetMaxIndex()); }
	TConstIterator begin() const { return TConstIterator(*this); }
	TConstIterator end() const { return TConstIterator(*this, Pairs.GetMaxIndex()); }

private:
	FPairSet Pairs;
};
