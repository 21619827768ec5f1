// Timers of one world: one-shot and looping calls after a delay, measured in the world's time.
//
// Rules:
// - SetTimer on a handle that names a timer clears that timer first. A rate of 0 or less sets no
//   timer and leaves the handle invalid.
// - The first call comes FirstDelay seconds after SetTimer when FirstDelay >= 0, else one rate
//   later; a looping timer then comes every rate seconds.
// - Tick advances the manager's time and runs due timers in order of due time (ties: the timer set
//   first). A looping timer that fell behind is called once per elapsed period; those calls take
//   their place among the other due timers by the time each period ended.
// - A timer bound to an object (a member function or a weak lambda) does not fire once its object
//   is gone: freed or pending kill. It is then removed.
// - A timer set or reset while the timers run (from a callback) never fires in that same pass; its
//   delay counts from the manager's time in that pass. A timer set during the frame's actor ticks
//   is due in that frame's pass when its delay has passed by then (a 0.001 s timer set during a
//   tick of 1/60 s fires at the end of the same frame).
// - Pausing keeps the remaining time; unpausing restarts the countdown from it.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

#include <concepts>
#include <functional>
#include <tuple>
#include <type_traits>

// A single-cast call without parameters: a member function of an object, a lambda, or a lambda
// tied to an object (which stops being bound once the object is gone).
class ENGINE_API FTimerDelegate
{
public:
	template <typename UserClass>
	using TMethodPtr = void (UserClass::*)();
	template <typename UserClass>
	using TConstMethodPtr = void (UserClass::*)() const;

	FTimerDelegate() = default;

	template <typename UserClass, typename... MethodArgs, typename... PayloadTypes>
	static FTimerDelegate CreateUObject(UserClass* InObject, void (UserClass::*InMethod)(MethodArgs...), PayloadTypes&&... Payload)
	{
		FTimerDelegate Delegate;
		Delegate.BindUObject(InObject, InMethod, Forward<PayloadTypes>(Payload)...);
		return Delegate;
	}
	template <typename UserClass, typename... MethodArgs, typename... PayloadTypes>
	static FTimerDelegate CreateUObject(const UserClass* InObject, void (UserClass::*InMethod)(MethodArgs...) const, PayloadTypes&&... Payload)
	{
		FTimerDelegate Delegate;
		Delegate.BindUObject(InObject, InMethod, Forward<PayloadTypes>(Payload)...);
		return Delegate;
	}
	template <typename FunctorType>
	static FTimerDelegate CreateLambda(FunctorType&& InFunctor)
	{
		FTimerDelegate Delegate;
		Delegate.BindLambda(Forward<FunctorType>(InFunctor));
		return Delegate;
	}
	template <typename FunctorType>
	static FTimerDelegate CreateWeakLambda(const UObject* InObject, FunctorType&& InFunctor)
	{
		FTimerDelegate Delegate;
		Delegate.BindWeakLambda(InObject, Forward<FunctorType>(InFunctor));
		return Delegate;
	}

	// Payload values are copied and passed after the call's own (absent) parameters.
	template <typename UserClass, typename... MethodArgs, typename... PayloadTypes>
	void BindUObject(UserClass* InObject, void (UserClass::*InMethod)(MethodArgs...), PayloadTypes&&... Payload)
	{
		static_assert(std::is_base_of_v<UObject, UserClass>, "BindUObject needs a UObject class");
		BindToObject(InObject, [InMethod, ... Values = std::decay_t<PayloadTypes>(Forward<PayloadTypes>(Payload))](UObject* Object) mutable
			{ (static_cast<UserClass*>(Object)->*InMethod)(Values...); });
	}
	template <typename UserClass, typename... MethodArgs, typename... PayloadTypes>
	void BindUObject(const UserClass* InObject, void (UserClass::*InMethod)(MethodArgs...) const, PayloadTypes&&... Payload)
	{
		static_assert(std::is_base_of_v<UObject, UserClass>, "BindUObject needs a UObject class");
		BindToObject(InObject, [InMethod, ... Values = std::decay_t<PayloadTypes>(Forward<PayloadTypes>(Payload))](UObject* Object) mutable
			{ (static_cast<const UserClass*>(Object)->*InMethod)(Values...); });
	}
	template <typename FunctorType>
		requires std::invocable<std::decay_t<FunctorType>&>
	void BindLambda(FunctorType&& InFunctor)
	{
		Unbind();
		Invoker = [Functor = std::decay_t<FunctorType>(Forward<FunctorType>(InFunctor))](UObject*) mutable { Functor(); };
	}
	template <typename FunctorType>
		requires std::invocable<std::decay_t<FunctorType>&>
	void BindWeakLambda(const UObject* InObject, FunctorType&& InFunctor)
	{
		BindToObject(InObject, [Functor = std::decay_t<FunctorType>(Forward<FunctorType>(InFunctor))](UObject*) mutable { Functor(); });
	}

	void Unbind();

	// Bound, and for an object binding the object is still there (not freed, not pending kill).
	bool IsBound() const;
	// Runs the call when IsBound; returns whether it ran.
	bool ExecuteIfBound() const;
	// The object of an object binding while it is there; null otherwise.
	UObject* GetUObject() const;
	// Whether this delegate is bound to that object (also once the object is gone).
	bool IsBoundToObject(const void* InObject) const { return InObject != nullptr && ObjectKey == InObject; }

private:
	void BindToObject(const UObject* InObject, std::function<void(UObject*)>&& InInvoker);

	mutable std::function<void(UObject*)> Invoker;
	FWeakObjectPtr Object;
	const void* ObjectKey = nullptr;
	bool bObjectBound = false;
};

class ENGINE_API FTimerManager
{
public:
	FTimerManager() = default;
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, FTimerDelegate::TMethodPtr<UserClass> InTimerMethod, float InRate, bool InbLoop = false, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	template <class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, const UserClass* InObj, FTimerDelegate::TConstMethodPtr<UserClass> InTimerMethod, float InRate, bool InbLoop = false, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.0f);
	// A plain callable, bound to no object: it fires whatever objects it refers to.
	template <typename FunctorType>
		requires std::invocable<std::decay_t<FunctorType>&>
	void SetTimer(FTimerHandle& InOutHandle, FunctorType&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateLambda(Forward<FunctorType>(Callback)), InRate, InbLoop, InFirstDelay);
	}

	// A one-shot timer due at the next pass of the timers (this frame's pass when set outside it).
	template <class UserClass>
	FTimerHandle SetTimerForNextTick(UserClass* InObj, FTimerDelegate::TMethodPtr<UserClass> InTimerMethod)
	{
		return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObj, InTimerMethod));
	}
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
	template <typename FunctorType>
		requires std::invocable<std::decay_t<FunctorType>&>
	FTimerHandle SetTimerForNextTick(FunctorType&& Callback)
	{
		return SetTimerForNextTick(FTimerDelegate::CreateLambda(Forward<FunctorType>(Callback)));
	}

	// Removes the timer (if any) and invalidates the handle.
	void ClearTimer(FTimerHandle& InHandle);
	// Removes every timer bound to that object.
	void ClearAllTimersForObject(const void* Object);

	// No effect on a handle that names no timer or on a timer already paused / running.
	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);

	// Exists and is not paused.
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const;
	// -1 for a handle that names no timer.
	float GetTimerRate(FTimerHandle InHandle) const;
	// Time since the timer was set or last fired; -1 for a handle that names no timer.
	float GetTimerElapsed(FTimerHandle InHandle) const;
	// Time until the next call; -1 for a handle that names no timer.
	float GetTimerRemaining(FTimerHandle InHandle) const;

	// Advances the manager's time and runs the due timers. A negative or non-finite time counts
	// as zero.
	void Tick(float DeltaTime);

	// The manager's own clock: the sum of the ticks so far.
	double GetCurrentTime() const { return InternalTime; }
	int32 GetNumTimers() const { return Timers.Num(); }

private:
	struct FTimerData
	{
		uint64 Id = 0;
		FTimerDelegate Delegate;
		float Rate = 0.0f;
		bool bLoop = false;
		bool bPaused = false;
		// The length of the current interval: the first delay, then the rate.
		float IntervalLength = 0.0f;
		double ExpireTime = 0.0;
		// While paused: the time that was left.
		double RemainingWhenPaused = 0.0;
		// Timers set during a pass wait for the next one.
		uint64 SetInPass = 0;
	};

	FTimerHandle AddTimer(const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float FirstInterval);
	int32 FindTimerIndex(FTimerHandle InHandle) const;
	const FTimerData* FindTimer(FTimerHandle InHandle) const;
	int32 FindNextDueTimer() const;
	void RemoveTimerAt(int32 Index);

	TArray<FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 LastAssignedId = 0;
	// Serial of the running pass; zero outside Tick.
	uint64 CurrentPass = 0;
	uint64 LastPass = 0;
};
