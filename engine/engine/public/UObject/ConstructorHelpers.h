// Finding assets from constructors.
//
// The finders take an asset reference in any form the loader reads ("Texture2D'/Game/T.T'",
// "/Game/T.T", "/Game/T") and find the object in memory or load it. A failed load is reported
// once, by the loader, with the path and the reason. Loaded assets stay rooted until exit, so a
// finder needs no reference of its own and may outlive the object system (a function-local
// static is destroyed after the engine shuts down: the destructors touch no object).
#pragma once

#include "CoreMinimal.h"
#include "Engine/AssetRegistry.h"
#include "UObject/Object.h"

namespace ConstructorHelpersInternal
{
// Loading without the loader installed would fail silently; with it, a root that is not mounted
// is reported like any other failure.
template <class T>
T* FindOrLoadObject(const TCHAR* ObjectToFind)
{
	FAssetRegistry::Initialize();
	return LoadObject<T>(nullptr, ObjectToFind ? ObjectToFind : TEXT(""));
}
}

namespace ConstructorHelpers
{
// Loads in its constructor.
template <class T>
class FObjectFinder
{
public:
	T* Object = nullptr;

	explicit FObjectFinder(const TCHAR* ObjectToFind)
		: Object(ConstructorHelpersInternal::FindOrLoadObject<T>(ObjectToFind))
	{
	}

	bool Succeeded() const { return Object != nullptr; }
};

// Loads on the first Get() and remembers the result, null included: a failed load is never
// tried again, so it is reported once.
template <class T>
class FObjectFinderOptional
{
public:
	explicit FObjectFinderOptional(const TCHAR* InObjectToFind)
		: ObjectToFind(InObjectToFind ? InObjectToFind : TEXT(""))
	{
	}

	T* Get()
	{
		if (!bResolved)
		{
			bResolved = true;
			Object = ConstructorHelpersInternal::FindOrLoadObject<T>(*ObjectToFind);
		}
		return Object;
	}

	bool Succeeded() { return Get() != nullptr; }

private:
	FString ObjectToFind;
	T* Object = nullptr;
	bool bResolved = false;
};
}
