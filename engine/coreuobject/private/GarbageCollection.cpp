/*
 * Runs a mark-and-sweep collection over the global object array. CollectGarbage flags the objects
 * unreachable, clears the flag on roots and on what root providers report, then follows references
 * from a work queue until it is empty; what is still flagged is destroyed. FMarkingCollector holds
 * that queue and nulls references to pending-kill objects as it meets them. The flags live in the
 * shared object array, so a second collection may not start inside a running one.
 */
#include "UObject/GarbageCollection.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include "UObjectInternal.h"

namespace
{
struct FRootProviders
{
	TArray<TPair<int32, FGCRootProvider>> Providers;
	// Handles count up and are not reused, so an old handle cannot remove a newer provider.
	int32 NextHandle = 1;
};

FRootProviders& RootProviders()
{
	static FRootProviders* Providers = new FRootProviders();
	return *Providers;
}

int32 GLastFreedCount = 0;
bool GCollecting = false;

class FMarkingCollector final : public FReferenceCollector
{
public:
	TArray<UObject*> Queue;

	// Marks Object reachable (queues it once).
	void Mark(UObject* Object)
	{
		FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(Object);
		// The cleared flag doubles as the visited mark, which is what ends reference cycles.
		if (Item && Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
		{
			Item->ClearFlags(EInternalObjectFlags::Unreachable);
			Queue.Add(Object);
		}
	}

	void HandleObjectReference(UObject*& Object, const UObject*, const FProperty*) override
	{
		if (!Object)
		{
			return;
		}
		FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(Object);
		if (!Item || Item->Object != Object)
		{
			return;
		}
		// Object is the holder's own pointer, so writing null here removes it before the target is
		// freed. A rooted target is kept, and so is the reference.
		if (Item->HasAnyFlags(EInternalObjectFlags::PendingKill) && !Item->HasAnyFlags(EInternalObjectFlags::RootSet))
		{
			Object = nullptr;
			return;
		}
		Mark(Object);
	}
};

bool IsRoot(const FUObjectItem& Item, EObjectFlags KeepFlags)
{
	if (Item.HasAnyFlags(EInternalObjectFlags::RootSet))
	{
		return true;
	}
	// Root-set membership was tested first, so it wins over pending kill; pending kill in turn
	// wins over KeepFlags and the default-object flag.
	if (Item.HasAnyFlags(EInternalObjectFlags::PendingKill))
	{
		return false;
	}
	return Item.Object->HasAnyFlags(RF_ClassDefaultObject | KeepFlags);
}
}

int32 RegisterGCRootProvider(FGCRootProvider Provider)
{
	FRootProviders& P = RootProviders();
	const int32 Handle = P.NextHandle++;
	P.Providers.Add(TPair<int32, FGCRootProvider>(Handle, MoveTemp(Provider)));
	return Handle;
}

void UnregisterGCRootProvider(int32 Handle)
{
	FRootProviders& P = RootProviders();
	for (int32 I = 0; I < P.Providers.Num(); ++I)
	{
		if (P.Providers[I].Key == Handle)
		{
			P.Providers.RemoveAt(I);
			return;
		}
	}
}

int32 GetLastGarbageCollectionFreedCount()
{
	return GLastFreedCount;
}

void FUObjectInternals::Destroy(UObject* Object)
{
	// Read while the object still exists; the index is needed after its memory is gone.
	const int32 Index = Object->GetUniqueID();
	GetObjectHash().Remove(Object);
	Object->~UObject();
	FMemory::Free(Object);
	GUObjectArray.FreeIndex(Index);
}

void CollectGarbage(EObjectFlags KeepFlags, bool)
{
	if (GCollecting)
	{
		UE::CoreUObject::Private::ReportError(TEXT("CollectGarbage called during a collection; ignored"));
		return;
	}
	GCollecting = true;
	FUObjectArray& Array = GUObjectArray;
	FMarkingCollector Collector;

	for (int32 I = 0; I < Array.Num(); ++I)
	{
		FUObjectItem* Item = Array.IndexToObject(I);
		if (Item->Object)
		{
			Item->SetFlags(EInternalObjectFlags::Unreachable);
		}
	}
	for (int32 I = 0; I < Array.Num(); ++I)
	{
		FUObjectItem* Item = Array.IndexToObject(I);
		if (Item->Object && IsRoot(*Item, KeepFlags))
		{
			Collector.Mark(Item->Object);
		}
	}
	// A copy: a provider may unregister itself.
	const TArray<TPair<int32, FGCRootProvider>> Providers = RootProviders().Providers;
	for (const auto& Provider : Providers)
	{
		Provider.Value(Collector);
	}

	// Default subobjects by owner, found once per collection.
	TMap<const UObject*, TArray<UObject*>> Subobjects;
	for (int32 I = 0; I < Array.Num(); ++I)
	{
		FUObjectItem* Item = Array.IndexToObject(I);
		if (Item->Object && Item->Object->HasAnyFlags(RF_DefaultSubObject) && Item->Object->GetOuter())
		{
			Subobjects.FindOrAdd(Item->Object->GetOuter()).Add(Item->Object);
		}
	}

	while (Collector.Queue.Num() > 0)
	{
		UObject* Object = Collector.Queue.Pop();
		UClass* Class = Object->GetClass();
		if (Class)
		{
			// Class and outer are marked directly, not through HandleObjectReference: a live
			// object needs both, even when one is pending kill.
			Collector.Mark(Class);
		}
		if (UObject* Outer = Object->GetOuter())
		{
			Collector.Mark(Outer);
		}
		if (const TArray<UObject*>* Owned = Subobjects.Find(Object))
		{
			for (UObject* Subobject : *Owned)
			{
				// A local copy, so a pending-kill subobject is skipped without changing the list.
				UObject* Ref = Subobject;
				Collector.HandleObjectReference(Ref, Object, nullptr);
			}
		}
		if (!Class)
		{
			continue;
		}
		for (FProperty* Property : Class->GetReferenceProperties())
		{
			Property->CollectReferences(Property->ContainerPtrToValuePtr<void>(Object), Collector, Object);
		}
		if (Class->ClassAddReferencedObjects)
		{
			Class->ClassAddReferencedObjects(Object, Collector);
		}
	}

	TArray<UObject*> Unreachable;
	for (int32 I = 0; I < Array.Num(); ++I)
	{
		FUObjectItem* Item = Array.IndexToObject(I);
		if (Item->Object && Item->HasAnyFlags(EInternalObjectFlags::Unreachable))
		{
			Unreachable.Add(Item->Object);
		}
	}
	// Three separate passes: BeginDestroy and FinishDestroy run while all the doomed objects still
	// have their memory, so these may still refer to each other.
	for (UObject* Object : Unreachable)
	{
		Object->BeginDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		Object->FinishDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		FUObjectInternals::Destroy(Object);
	}
	GLastFreedCount = Unreachable.Num();
	GCollecting = false;
}
