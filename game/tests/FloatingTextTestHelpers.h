// What the floating text tests share: a content text class that logs what it sees, and access to
// the component's content-set text class and its list of texts.
#pragma once

#include "Components/SceneComponent.h"
#include "Containers/StringConv.h"
#include "FloatingTextActor.h"
#include "FloatingTextComponent.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <vector>

namespace FloatingTextTest
{
// What the content text classes saw, in order.
inline std::vector<FString>& Events()
{
	static std::vector<FString> Log;
	return Log;
}

// A content text class that logs its initialize and begin play; DestroyInBeginPlay makes one that
// ends its own display at once.
inline UClass* MakeTextClass(const TCHAR* Name, bool bDestroyInBeginPlay = false)
{
	FString Error;
	UClass* Class = FContentClassBuilder(AFloatingTextActor::StaticClass(), FString(TEXT("/Game/Tests/")) + Name, FString(Name) + TEXT("_C"))
						.AddConstructionStep(
							[](UObject* Object)
							{
								// Content's text actor has a scene root (its text renderer).
								AActor* Actor = static_cast<AActor*>(Object);
								Actor->SetRootComponent(NewObject<USceneComponent>(Actor, TEXT("TextRoot")));
							})
						.Implement(TEXT("initialize"),
							[](FContentCall& Call) { Events().push_back(TEXT("initialize ") + Call.Param<FText>(TEXT("text")).ToString()); })
						.Implement(TEXT("ReceiveBeginPlay"),
							[bDestroyInBeginPlay](FContentCall& Call)
							{
								Events().push_back(TEXT("begin play"));
								if (bDestroyInBeginPlay)
								{
									static_cast<AActor*>(Call.Self)->Destroy();
								}
							})
						.Create(&Error);
	EXPECT_NE(Class, nullptr) << TCHAR_TO_UTF8(*Error);
	return Class;
}

inline UClass* TextClass()
{
	static UClass* Class = MakeTextClass(TEXT("BP_FloatingText"));
	return Class;
}

inline void SetTextClass(UFloatingTextComponent* Component, UClass* Class)
{
	FProperty* Property = UFloatingTextComponent::StaticClass()->FindPropertyByName(TEXT("FloatingTextActorClass"));
	ASSERT_NE(Property, nullptr);
	*Property->ContainerPtrToValuePtr<TSubclassOf<AFloatingTextActor>>(Component) = Class;
}

inline const TArray<AFloatingTextActor*>& ActiveTexts(UFloatingTextComponent* Component)
{
	FProperty* Property = UFloatingTextComponent::StaticClass()->FindPropertyByName(TEXT("ActiveTextActors"));
	check(Property != nullptr);
	return *Property->ContainerPtrToValuePtr<TArray<AFloatingTextActor*>>(Component);
}

// Lift of entry Index at a given anchor, as the stacking computes it.
inline float ExpectedLift(const FVector& Anchor, const FVector& Camera, int32 Index, float ViewportWidth = 1920.0f, float DPIScale = 1.0f)
{
	return FVector::Dist(Anchor, Camera) * (static_cast<float>(Index) / (ViewportWidth / DPIScale)) * 40.0f;
}
}
