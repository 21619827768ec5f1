// Garbage collection. CollectGarbage marks everything reachable from the roots and frees the rest.
//
// Roots: rooted objects (AddToRoot), class default objects, the reflection objects themselves
// (classes, structs, enums, functions, packages) and whatever the registered root providers
// report (worlds register one).
// Edges: an object reaches its class, its outer, its default subobjects, the objects in its
// reflected properties (object and class pointers, arrays, sets and maps of them, fields of
// structs, recursively) and what its class's AddReferencedObjects reports. Weak pointers and
// unreflected members are not followed.
// Pending kill: references to pending-kill objects in reflected properties of reachable objects
// are cleared (set to null; a map pair whose key is one is removed, as is such a set element),
// and pending-kill objects are freed even when something referred to them, unless rooted.
// Freeing calls BeginDestroy, then FinishDestroy, then the destructor, for all unreachable
// objects in that order, and returns the memory to FMemory. Weak pointers to them read null.
#pragma once

#include "UObject/Object.h"

#include <functional>

class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	// Reports a strong reference. The collector may clear it (set it to null) when the object is
	// pending kill.
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) = 0;

	template <typename T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		UObject* Ref = Object;
		HandleObjectReference(Ref, ReferencingObject, nullptr);
		Object = static_cast<T*>(Ref);
	}
	template <typename T>
	void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
	{
		UObject* Ref = const_cast<T*>(Object);
		HandleObjectReference(Ref, ReferencingObject, nullptr);
		Object = static_cast<const T*>(Ref);
	}
	template <typename T>
	void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T*& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
};

// Roots from outside the object system. A provider is called at the start of every collection
// and reports its objects through AddReferencedObject. Returns a handle for removal.
using FGCRootProvider = std::function<void(FReferenceCollector& Collector)>;
int32 RegisterGCRootProvider(FGCRootProvider Provider);
void UnregisterGCRootProvider(int32 Handle);

// Number of objects the last collection freed.
int32 GetLastGarbageCollectionFreedCount();
