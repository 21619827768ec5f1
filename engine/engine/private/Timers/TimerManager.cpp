#include "TimerManager.h"

#include <cmath>

void FTimerDelegate::BindToObject(const UObject* InObject, std::function<void(UObject*)>&& InInvoker)
{
	Unbind();
	if (InObject == nullptr)
	{
		// Nothing to call on: stays unbound, as the engine's object bindings do.
		return;
	}
	Invoker = MoveTemp(InInvoker);
	Object = FWeakObjectPtr(InObject);
	ObjectKey = InObject;
	bObjectBound = true;
}

void FTimerDelegate::Unbind()
{
	Invoker = nullptr;
	Object.Reset();
	ObjectKey = nullptr;
	bObjectBound = false;
}

bool FTimerDelegate::IsBound() const
{
	if (!Invoker)
	{
		return false;
	}
	return !bObjectBound || Object.Get() != nullptr;
}

UObject* FTimerDelegate::GetUObject() const
{
	return bObjectBound ? Object.Get() : nullptr;
}

bool FTimerDelegate::ExecuteIfBound() const
{
	if (!IsBound())
	{
		return false;
	}
	Invoker(bObjectBound ? Object.Get() : nullptr);
	return true;
}

namespace
{
float SanitizeDelta(float DeltaTime)
{
	return std::isfinite(DeltaTime) && DeltaTime > 0.0f ? DeltaTime : 0.0f;
}
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	ClearTimer(InOutHandle);
	if (!(InRate > 0.0f) || !std::isfinite(InRate))
	{
		return;
	}
	const float FirstInterval = InFirstDelay >= 0.0f && std::isfinite(InFirstDelay) ? InFirstDelay : InRate;
	InOutHandle = AddTimer(InDelegate, InRate, InbLoop, FirstInterval);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	return AddTimer(InDelegate, 0.0f, false, 0.0f);
}

FTimerHandle FTimerManager::AddTimer(const FTimerDelegate& InDelegate, float InRate, bool bInLoop, float FirstInterval)
{
	FTimerData& Data = Timers.Emplace_GetRef();
	Data.Id = ++LastAssignedId;
	Data.Delegate = InDelegate;
	Data.Rate = InRate;
	Data.bLoop = bInLoop;
	Data.IntervalLength = FirstInterval;
	Data.ExpireTime = InternalTime + FirstInterval;
	Data.SetInPass = CurrentPass;

	FTimerHandle Handle;
	Handle.Handle = Data.Id;
	return Handle;
}

int32 FTimerManager::FindTimerIndex(FTimerHandle InHandle) const
{
	if (!InHandle.IsValid())
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Timers.Num(); ++Index)
	{
		if (Timers[Index].Id == InHandle.Handle)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
	const int32 Index = FindTimerIndex(InHandle);
	return Index == INDEX_NONE ? nullptr : &Timers[Index];
}

void FTimerManager::RemoveTimerAt(int32 Index)
{
	// Keeps the order of setting, which breaks ties between timers due at the same time.
	Timers.RemoveAt(Index);
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	const int32 Index = FindTimerIndex(InHandle);
	if (Index != INDEX_NONE)
	{
		RemoveTimerAt(Index);
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	if (Object == nullptr)
	{
		return;
	}
	for (int32 Index = Timers.Num() - 1; Index >= 0; --Index)
	{
		if (Timers[Index].Delegate.IsBoundToObject(Object))
		{
			RemoveTimerAt(Index);
		}
	}
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	const int32 Index = FindTimerIndex(InHandle);
	if (Index == INDEX_NONE || Timers[Index].bPaused)
	{
		return;
	}
	FTimerData& Data = Timers[Index];
	Data.bPaused = true;
	Data.RemainingWhenPaused = Data.ExpireTime - InternalTime;
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	const int32 Index = FindTimerIndex(InHandle);
	if (Index == INDEX_NONE || !Timers[Index].bPaused)
	{
		return;
	}
	FTimerData& Data = Timers[Index];
	Data.bPaused = false;
	Data.ExpireTime = InternalTime + Data.RemainingWhenPaused;
	// Resumed from a callback: like a timer set there, it waits for the next pass.
	Data.SetInPass = CurrentPass;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindTimer(InHandle);
	return Data != nullptr && !Data->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindTimer(InHandle);
	return Data != nullptr && Data->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return FindTimer(InHandle) != nullptr;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindTimer(InHandle);
	return Data != nullptr ? Data->Rate : -1.0f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindTimer(InHandle);
	if (Data == nullptr)
	{
		return -1.0f;
	}
	return static_cast<float>(Data->bPaused ? Data->RemainingWhenPaused : Data->ExpireTime - InternalTime);
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Data = FindTimer(InHandle);
	if (Data == nullptr)
	{
		return -1.0f;
	}
	return Data->IntervalLength - GetTimerRemaining(InHandle);
}

int32 FTimerManager::FindNextDueTimer() const
{
	int32 Best = INDEX_NONE;
	for (int32 Index = 0; Index < Timers.Num(); ++Index)
	{
		const FTimerData& Data = Timers[Index];
		if (Data.bPaused || Data.SetInPass == CurrentPass || Data.ExpireTime > InternalTime)
		{
			continue;
		}
		// Timers keep the order in which they were set, so the first of equal times wins.
		if (Best == INDEX_NONE || Data.ExpireTime < Timers[Best].ExpireTime)
		{
			Best = Index;
		}
	}
	return Best;
}

void FTimerManager::Tick(float DeltaTime)
{
	if (CurrentPass != 0)
	{
		// Ticked again from one of its own callbacks: the running pass handles everything due.
		return;
	}
	InternalTime += SanitizeDelta(DeltaTime);
	CurrentPass = ++LastPass;

	// One call per iteration, always the earliest due one, so the catch-up calls of a looping timer
	// interleave with other timers by due time. Callbacks may set, clear or pause timers (this one
	// included), which moves the array: nothing is held across a call but a copy of the delegate.
	for (int32 Index = FindNextDueTimer(); Index != INDEX_NONE; Index = FindNextDueTimer())
	{
		FTimerData& Data = Timers[Index];
		if (!Data.Delegate.IsBound())
		{
			RemoveTimerAt(Index);
			continue;
		}
		const FTimerDelegate Delegate = Data.Delegate;
		if (Data.bLoop)
		{
			Data.ExpireTime += Data.Rate;
			Data.IntervalLength = Data.Rate;
		}
		else
		{
			RemoveTimerAt(Index);
		}
		Delegate.ExecuteIfBound();
	}

	CurrentPass = 0;
}
