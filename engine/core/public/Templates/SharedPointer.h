// TSharedPtr, TSharedRef, TWeakPtr: reference-counted ownership with an atomic count, as the
// engine's thread-safe mode (the only mode here; the ESPMode argument is accepted and ignored).
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <atomic>
#include <new>
#include <type_traits>

// Shared ownership works through a separate control block holding two atomic counts, to which each
// non-empty handle points beside its own object pointer. Shared handles keep the object alive,
// while weak handles keep just the block alive and must be pinned into a shared one before the
// object can be used. When the shared count reaches zero the block destroys the object, and when
// the weak count follows it deletes itself. Blocks come either from a raw pointer plus deleter or
// from MakeShared. The counts are atomic, but a single handle's two pointers are plain fields, so
// concurrent writes to one handle need outside locking.
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	Fast = 0,
	ThreadSafe = 1,
};

namespace UE::Core::Private
{
class FSharedReferencer
{
public:
	virtual ~FSharedReferencer() = default;
	virtual void DestroyObject() = 0;

	// Relaxed order is enough because the caller already holds a reference, so the count cannot
	// reach zero meanwhile.
	void AddShared() { SharedCount.fetch_add(1, std::memory_order_relaxed); }
	void AddWeak() { WeakCount.fetch_add(1, std::memory_order_relaxed); }

	// Takes a shared reference only if the object is still alive (for TWeakPtr::Pin).
	bool TryAddShared()
	{
		// A plain increment could raise the count from 0 to 1 after destruction has begun. The
		// loop adds one only to a positive count it has just seen: if it read 2 and another thread
		// made it 1, the exchange fails, reloads Count with 1 and tries 1 to 2.
		int32 Count = SharedCount.load(std::memory_order_relaxed);
		while (Count > 0)
		{
			if (SharedCount.compare_exchange_weak(Count, Count + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
			{
				return true;
			}
		}
		return false;
	}

	void ReleaseShared()
	{
		// fetch_sub returns the value before the subtraction, so 1 means this was the last owner.
		// The acquire-release order makes the other owners' earlier writes to the object visible
		// before it is destroyed.
		if (SharedCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			DestroyObject();
			// The shared owners together hold one weak reference.
			ReleaseWeak();
		}
	}

	// With one shared and one weak handle the weak count is 2. Dropping the shared one destroys
	// the object and leaves 1; dropping the weak one then reaches 0 and frees the block. The block
	// must not be touched after this call.
	void ReleaseWeak()
	{
		if (WeakCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			delete this;
		}
	}

	// A snapshot that other threads may change at once; fit for a hint, not for synchronization.
	int32 GetSharedCount() const { return SharedCount.load(std::memory_order_relaxed); }

private:
	// Both counts start at 1, so whoever creates the block already owns a shared reference and
	// must not add another.
	std::atomic<int32> SharedCount{1};
	std::atomic<int32> WeakCount{1};
};

// Keeps the pointer type given at creation, so the deleter receives that type even when the last
// handle is typed as a base class. With the default deleter, the base then needs no virtual
// destructor.
template <typename ObjectType, typename DeleterType>
class TReferencerWithDeleter final : public FSharedReferencer
{
public:
	TReferencerWithDeleter(ObjectType* InObject, DeleterType&& InDeleter)
		: Object(InObject), Deleter(MoveTemp(InDeleter))
	{
	}
	void DestroyObject() override { Deleter(Object); }

private:
	ObjectType* Object;
	DeleterType Deleter;
};

// MakeShared keeps the object and its counts in one allocation.
template <typename ObjectType>
class TIntrusiveReferencer final : public FSharedReferencer
{
public:
	template <typename... ArgTypes>
	explicit TIntrusiveReferencer(ArgTypes&&... Args)
	{
		new (static_cast<void*>(Storage)) ObjectType(Forward<ArgTypes>(Args)...);
	}
	ObjectType* GetObject() { return reinterpret_cast<ObjectType*>(Storage); }
	// Runs only the destructor. The storage is part of this block, so its memory stays allocated
	// until the last weak handle is gone too.
	void DestroyObject() override { GetObject()->~ObjectType(); }

private:
	alignas(ObjectType) unsigned char Storage[sizeof(ObjectType)];
};

struct FDefaultDeleter
{
	template <typename ObjectType>
	void operator()(ObjectType* Object) const
	{
		delete Object;
	}
};
}

// The default Mode is given here because a default template argument may not be repeated in the
// later definitions. Handles convert only between equal Mode arguments.
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TWeakPtr;

// A raw pointer on its way to becoming shared; made by MakeShareable.
template <typename ObjectType, typename DeleterType = UE::Core::Private::FDefaultDeleter>
struct TRawPtrProxy
{
	ObjectType* Object;
	DeleterType Deleter;
};

// Creates no counts and owns nothing yet: the object gets an owner only when the proxy is turned
// into a TSharedPtr or TSharedRef, and dropping the proxy leaks it.
template <typename ObjectType>
FORCEINLINE TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object)
{
	return TRawPtrProxy<ObjectType>{Object, UE::Core::Private::FDefaultDeleter()};
}

template <typename ObjectType, typename DeleterType>
FORCEINLINE TRawPtrProxy<ObjectType, DeleterType> MakeShareable(ObjectType* Object, DeleterType&& Deleter)
{
	return TRawPtrProxy<ObjectType, DeleterType>{Object, Forward<DeleterType>(Deleter)};
}

template <typename ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
	FORCEINLINE TSharedPtr() = default;
	FORCEINLINE TSharedPtr(std::nullptr_t) {}

	// Takes ownership and starts a new count, so a raw pointer may be handed over only once; a
	// second handle made from it would delete the object twice. Null creates no block and leaves
	// the handle empty.
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedPtr(OtherType* InObject)
	{
		if (InObject)
		{
			Object = InObject;
			Referencer = new UE::Core::Private::TReferencerWithDeleter<OtherType, UE::Core::Private::FDefaultDeleter>(InObject, UE::Core::Private::FDefaultDeleter());
		}
	}

	template <typename OtherType, typename DeleterType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(TRawPtrProxy<OtherType, DeleterType>&& Proxy)
	{
		if (Proxy.Object)
		{
			Object = Proxy.Object;
			Referencer = new UE::Core::Private::TReferencerWithDeleter<OtherType, DeleterType>(Proxy.Object, MoveTemp(Proxy.Deleter));
		}
	}

	TSharedPtr(const TSharedPtr& Other) : Object(Other.Object), Referencer(Other.Referencer)
	{
		if (Referencer)
		{
			Referencer->AddShared();
		}
	}

	TSharedPtr(TSharedPtr&& Other) noexcept : Object(Other.Object), Referencer(Other.Referencer)
	{
		Other.Object = nullptr;
		Other.Referencer = nullptr;
	}

	// Upcasting may adjust Object, but the block still holds the original pointer, so destruction
	// is unaffected.
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
	{
		if (Referencer)
		{
			Referencer->AddShared();
		}
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Object(Other.Object), Referencer(Other.Referencer)
	{
		Other.Object = nullptr;
		Other.Referencer = nullptr;
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
	{
		// No null test is needed, since a TSharedRef holds a block.
		Referencer->AddShared();
	}

	~TSharedPtr()
	{
		if (Referencer)
		{
			Referencer->ReleaseShared();
		}
	}

	TSharedPtr& operator=(const TSharedPtr& Other)
	{
		// The new value is in place before Copy, now holding the old one, releases it at scope
		// exit. This also covers self-assignment and an Other that lives inside the object being
		// released.
		TSharedPtr Copy(Other);
		Swap(Copy);
		return *this;
	}

	TSharedPtr& operator=(TSharedPtr&& Other) noexcept
	{
		// Going through Moved keeps self-move harmless: the value leaves this handle and is
		// swapped straight back.
		TSharedPtr Moved(MoveTemp(Other));
		Swap(Moved);
		return *this;
	}

	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	template <typename OtherType, typename DeleterType>
	TSharedPtr& operator=(TRawPtrProxy<OtherType, DeleterType>&& Proxy)
	{
		TSharedPtr Made(MoveTemp(Proxy));
		Swap(Made);
		return *this;
	}

	FORCEINLINE bool IsValid() const { return Object != nullptr; }
	FORCEINLINE explicit operator bool() const { return Object != nullptr; }
	FORCEINLINE ObjectType* Get() const { return Object; }
	FORCEINLINE ObjectType* operator->() const
	{
		check(IsValid());
		return Object;
	}
	FORCEINLINE ObjectType& operator*() const
	{
		check(IsValid());
		return *Object;
	}

	void Reset()
	{
		// The handle is already null when Empty releases the old object, so a destructor that
		// looks back at this handle sees it empty.
		TSharedPtr Empty;
		Swap(Empty);
	}

	FORCEINLINE int32 GetSharedReferenceCount() const { return Referencer ? Referencer->GetSharedCount() : 0; }
	// Weak handles are not counted, so a Pin on another thread can end uniqueness right after the
	// test.
	FORCEINLINE bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	// Must be valid.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		// The constructor below adopts a reference instead of adding one, so it has to be counted
		// first.
		Referencer->AddShared();
		return TSharedRef<ObjectType, Mode>(Referencer, Object);
	}

	friend bool operator==(const TSharedPtr& A, const TSharedPtr& B) { return A.Get() == B.Get(); }
	friend bool operator==(const TSharedPtr& A, std::nullptr_t) { return !A.IsValid(); }

	// Hashes the address, in step with operator==, which compares addresses and not the objects'
	// contents.
	friend uint32 GetTypeHash(const TSharedPtr& Ptr) { return ::GetTypeHash(static_cast<const void*>(Ptr.Object)); }

private:
	template <typename, ESPMode>
	friend class TSharedPtr;
	template <typename, ESPMode>
	friend class TSharedRef;
	template <typename, ESPMode>
	friend class TWeakPtr;

	// Adopts a shared reference the caller has already counted, as Pin does through TryAddShared.
	TSharedPtr(ObjectType* InObject, UE::Core::Private::FSharedReferencer* InReferencer)
		: Object(InObject), Referencer(InReferencer)
	{
	}

	void Swap(TSharedPtr& Other)
	{
		::Swap(Object, Other.Object);
		::Swap(Referencer, Other.Referencer);
	}

	ObjectType* Object = nullptr;
	UE::Core::Private::FSharedReferencer* Referencer = nullptr;
};

// Never null.
template <typename ObjectType, ESPMode Mode>
class TSharedRef
{
public:
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedRef(OtherType* InObject)
		: Object(InObject)
	{
		check(InObject != nullptr);
		Referencer = new UE::Core::Private::TReferencerWithDeleter<OtherType, UE::Core::Private::FDefaultDeleter>(InObject, UE::Core::Private::FDefaultDeleter());
	}

	template <typename OtherType, typename DeleterType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(TRawPtrProxy<OtherType, DeleterType>&& Proxy)
		: Object(Proxy.Object)
	{
		check(Proxy.Object != nullptr);
		Referencer = new UE::Core::Private::TReferencerWithDeleter<OtherType, DeleterType>(Proxy.Object, MoveTemp(Proxy.Deleter));
	}

	// No move constructor is declared, so moving a TSharedRef copies it and the source stays
	// usable. That is what keeps every ref non-null.
	TSharedRef(const TSharedRef& Other) : Object(Other.Object), Referencer(Other.Referencer) { Referencer->AddShared(); }

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Referencer(Other.Referencer)
	{
		Referencer->AddShared();
	}

	~TSharedRef() { Referencer->ReleaseShared(); }

	TSharedRef& operator=(const TSharedRef& Other)
	{
		// Adding before releasing matters on self-assignment: a sole owner goes from 1 to 2 and
		// back to 1, where the reverse order would destroy the object.
		Other.Referencer->AddShared();
		Referencer->ReleaseShared();
		Object = Other.Object;
		Referencer = Other.Referencer;
		return *this;
	}

	FORCEINLINE bool IsValid() const { return true; }
	FORCEINLINE ObjectType& Get() const { return *Object; }
	FORCEINLINE ObjectType* operator->() const { return Object; }
	FORCEINLINE ObjectType& operator*() const { return *Object; }
	FORCEINLINE int32 GetSharedReferenceCount() const { return Referencer->GetSharedCount(); }
	FORCEINLINE bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }

	friend bool operator==(const TSharedRef& A, const TSharedRef& B) { return A.Object == B.Object; }
	friend uint32 GetTypeHash(const TSharedRef& Ref) { return ::GetTypeHash(static_cast<const void*>(Ref.Object)); }

private:
	template <typename, ESPMode>
	friend class TSharedPtr;
	template <typename, ESPMode>
	friend class TSharedRef;
	template <typename, ESPMode>
	friend class TWeakPtr;

public:
	// Adopts one shared reference already counted in InReferencer (for MakeShared).
	TSharedRef(UE::Core::Private::FSharedReferencer* InReferencer, ObjectType* InObject)
		: Object(InObject), Referencer(InReferencer)
	{
	}

private:

	ObjectType* Object;
	UE::Core::Private::FSharedReferencer* Referencer;
};

template <typename ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Object(Shared.Object), Referencer(Shared.Referencer)
	{
		if (Referencer)
		{
			Referencer->AddWeak();
		}
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Object(Shared.Object), Referencer(Shared.Referencer)
	{
		Referencer->AddWeak();
	}

	TWeakPtr(const TWeakPtr& Other) : Object(Other.Object), Referencer(Other.Referencer)
	{
		if (Referencer)
		{
			Referencer->AddWeak();
		}
	}

	TWeakPtr(TWeakPtr&& Other) noexcept : Object(Other.Object), Referencer(Other.Referencer)
	{
		Other.Object = nullptr;
		Other.Referencer = nullptr;
	}

	~TWeakPtr()
	{
		if (Referencer)
		{
			Referencer->ReleaseWeak();
		}
	}

	TWeakPtr& operator=(const TWeakPtr& Other)
	{
		TWeakPtr Copy(Other);
		::Swap(Object, Copy.Object);
		::Swap(Referencer, Copy.Referencer);
		return *this;
	}

	TWeakPtr& operator=(TWeakPtr&& Other) noexcept
	{
		TWeakPtr Moved(MoveTemp(Other));
		::Swap(Object, Moved.Object);
		::Swap(Referencer, Moved.Referencer);
		return *this;
	}

	// A shared pointer to the object, or null when it is gone.
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		// The weak reference held here keeps the block readable even after the object has died, so
		// its count can be tested.
		if (Referencer && Referencer->TryAddShared())
		{
			return TSharedPtr<ObjectType, Mode>(Object, Referencer);
		}
		return TSharedPtr<ObjectType, Mode>();
	}

	// True may be outdated by the time the caller acts on it; to use the object, call Pin and test
	// the result.
	FORCEINLINE bool IsValid() const { return Referencer && Referencer->GetSharedCount() > 0; }

	void Reset()
	{
		// The move assignment hands the old pointers to its temporary, which drops the weak
		// reference.
		TWeakPtr Empty;
		*this = MoveTemp(Empty);
	}

	// Identity of the object, whether or not it is still alive.
	bool HasSameObject(const void* Other) const { return Object == Other; }

private:
	ObjectType* Object = nullptr;
	UE::Core::Private::FSharedReferencer* Referencer = nullptr;
};

template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	// The new block's initial count of 1 passes to the returned ref, so no AddShared is called.
	auto* Referencer = new UE::Core::Private::TIntrusiveReferencer<ObjectType>(Forward<ArgTypes>(Args)...);
	return TSharedRef<ObjectType, Mode>(Referencer, Referencer->GetObject());
}
