// Registration of replicated properties with DOREPLIFETIME.

#include "Net/UnrealNetwork.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The lookup has to reach parent classes too: the first test asks UTestReplicated for Label, which
// UTestObject declares.
FProperty* Prop(UClass* Class, const TCHAR* Name)
{
	return Class->FindPropertyByName(Name);
}
}

TEST(Replication, ClassesRegisterTheirOwnAndTheirParentsProperties)
{
	TArray<FLifetimeProperty> Props;
	// Registration only appends, so the array starts empty and its order is the order of the
	// calls. The class default object is enough, as no instance state is read.
	GetDefault<UTestReplicated>()->GetLifetimeReplicatedProps(Props);

	UClass* Class = UTestReplicated::StaticClass();
	struct FCase
	{
		const TCHAR* Name;
		ELifetimeRepNotifyCondition Notify;
		bool bPushBased;
	};
	// Parent's first, then its own in registration order; Health once, with its first parameters.
	const FCase Expected[] = {
		{ TEXT("Label"), REPNOTIFY_OnChanged, false },
		{ TEXT("bFlag"), REPNOTIFY_OnChanged, false },
		{ TEXT("Health"), REPNOTIFY_Always, false },
		{ TEXT("bArmed"), REPNOTIFY_OnChanged, false },
		{ TEXT("Secret"), REPNOTIFY_OnChanged, true },
	};
	// A fatal check, because the loop below indexes Expected by the length of Props and would run
	// past its end if more entries had been registered.
	ASSERT_EQ(Props.Num(), static_cast<int32>(std::size(Expected)));
	for (int32 Index = 0; Index < Props.Num(); ++Index)
	{
		const FCase& Case = Expected[Index];
		// Checked before the comparison, since a null entry would equal the null that a failed
		// name lookup returns.
		ASSERT_NE(Props[Index].Property, nullptr) << Index;
		EXPECT_EQ(Props[Index].Property, Prop(Class, Case.Name)) << Index;
		EXPECT_EQ(Props[Index].Condition, COND_None) << Index;
		EXPECT_EQ(Props[Index].RepNotifyCondition, Case.Notify) << Index;
		EXPECT_EQ(Props[Index].bIsPushBased, Case.bPushBased) << Index;
	}

	// A class without registrations of its own has its parent's.
	TArray<FLifetimeProperty> Inherited;
	GetDefault<UTestNetObject>()->GetLifetimeReplicatedProps(Inherited);
	// These two are Label and bFlag, registered by UTestObject; UTestNetObject marks nothing of
	// its own as replicated.
	ASSERT_EQ(Inherited.Num(), 2);
	EXPECT_EQ(Inherited[0].Property, Prop(UTestObject::StaticClass(), TEXT("Label")));

	TArray<FLifetimeProperty> None;
	// UTestOwner derives straight from UObject and has no replicated property, so nothing is
	// added.
	GetDefault<UTestOwner>()->GetLifetimeReplicatedProps(None);
	EXPECT_EQ(None.Num(), 0);
}

TEST(Replication, PropertiesThatDoNotReplicateAreRefusedByName)
{
	struct FCase
	{
		UClass* Class;
		const TCHAR* Name;
		const char* Message;
	};
	const FCase Cases[] = {
		{ UTestReplicated::StaticClass(), TEXT("Plain"), "property Plain of TestReplicated is not replicated" },
		{ UTestObject::StaticClass(), TEXT("Count"), "property Count of TestObject is not replicated" },
		// Inherited properties belong to the parent's registration.
		{ UTestReplicated::StaticClass(), TEXT("Label"), "TestReplicated has no reflected property Label of its own" },
		{ UTestObject::StaticClass(), TEXT("Missing"), "TestObject has no reflected property Missing of its own" },
		{ nullptr, TEXT("Health"), "no class given for property Health" },
	};
	for (const FCase& Case : Cases)
	{
		TArray<FLifetimeProperty> Props;
		// Capture has to end before the expectations run, so that their own failure output is not
		// swallowed.
		testing::internal::CaptureStderr();
		// The lookup and the registration are chained as one expression, so a refused property
		// must pass through the second call without adding an entry.
		RegisterReplicatedLifetimeProperty(GetReplicatedProperty(Case.Class, Case.Name), Props, FDoRepLifetimeParams());
		const std::string Errors = testing::internal::GetCapturedStderr();
		EXPECT_NE(Errors.find(Case.Message), std::string::npos) << Case.Message << "\n" << Errors;
		EXPECT_EQ(Props.Num(), 0) << Case.Message;
	}

	// Through the macro, as game code writes it.
	TArray<FLifetimeProperty> OutLifetimeProps;
	testing::internal::CaptureStderr();
	// The macro names no array: it appends to the variable called OutLifetimeProps in the
	// enclosing scope, which is why the local bears that name.
	DOREPLIFETIME(UTestReplicated, Plain);
	DOREPLIFETIME(UTestReplicated, Health);
	const std::string Errors = testing::internal::GetCapturedStderr();
	EXPECT_NE(Errors.find("Plain"), std::string::npos);
	// Plain is refused and Health still goes in after it, so one refusal does not stop later
	// registrations.
	ASSERT_EQ(OutLifetimeProps.Num(), 1);
	EXPECT_EQ(OutLifetimeProps[0].Property, Prop(UTestReplicated::StaticClass(), TEXT("Health")));
}
