// Iteration over the actors of a world.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Walks the world's live actors of class T (or ActorClass, derived from T) in spawn order. The
// list is taken when the iterator is made: actors spawned meanwhile are not visited, and actors
// destroyed meanwhile are skipped.
template <typename T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass())
		: ActorClass(InClass)
	{
		if (InWorld != nullptr)
		{
			Actors = InWorld->GetActors();
		}
		Index = -1;
		Advance();
	}

	explicit operator bool() const { return Actors.IsValidIndex(Index); }
	T* operator*() const { return static_cast<T*>(Actors[Index]); }
	T* operator->() const { return static_cast<T*>(Actors[Index]); }
	TActorIterator& operator++()
	{
		Advance();
		return *this;
	}

private:
	void Advance()
	{
		const UClass* Class = ActorClass.Get();
		for (++Index; Index < Actors.Num(); ++Index)
		{
			AActor* Actor = Actors[Index];
			if (IsValid(Actor) && Class != nullptr && Actor->IsA(Class))
			{
				return;
			}
		}
	}

	TArray<AActor*> Actors;
	TSubclassOf<T> ActorClass;
	int32 Index = -1;
};

// Range-for over TActorIterator: for (AFoo* Foo : TActorRange<AFoo>(World)).
template <typename T>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass())
		: Iterator(InWorld, InClass)
	{
	}

	struct FSentinel
	{
	};
	struct FIterator
	{
		TActorIterator<T>* It;
		T* operator*() const { return **It; }
		FIterator& operator++()
		{
			++(*It);
			return *this;
		}
		bool operator!=(FSentinel) const { return static_cast<bool>(*It); }
	};

	FIterator begin() { return FIterator{&Iterator}; }
	FSentinel end() const { return FSentinel{}; }

private:
	TActorIterator<T> Iterator;
};
