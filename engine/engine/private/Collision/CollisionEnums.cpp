// Registrations of the collision enums that the physics core defines (Physics/CollisionTypes.h).
// The physics core has no reflection, so the engine registers them in its package, written by hand
// with the builders that generated code uses, so that reflected properties and parameters can hold
// them (TEnumAsByte<ECollisionChannel>, ETraceTypeQuery, ...).

#include "Physics/CollisionTypes.h"
#include "UObject/GeneratedCppIncludes.h"

using namespace UE::CoreUObject::Gen;

namespace
{
const TCHAR* const Package = TEXT("/Script/Engine");

// Enumerator names live as long as the process: the registration keeps pointers to them.
struct FEnumTable
{
	// Runs parallel to Enumerators: the name at an index belongs to the enumerator at the same
	// index, so both must grow together, through Add.
	TArray<FString> Names;
	TArray<FEnumeratorParams> Enumerators;

	void Add(const FString& Name, int64 Value)
	{
		Names.Add(Name);
		// The name pointer stays null for now, because growing Names or moving the table into its
		// static could leave a pointer taken here dangling.
		Enumerators.Add(FEnumeratorParams{nullptr, Value, nullptr, 0});
	}

	UEnum* Construct(UEnum*& Slot, const TCHAR* EnumName, UEnum::ECppForm Form)
	{
		// By now the table is complete and sits in a static, so pointers into Names hold. A
		// repeated call writes the same pointers again, since no name changes in between.
		for (int32 Index = 0; Index < Enumerators.Num(); ++Index)
		{
			Enumerators[Index].Name = *Names[Index];
		}
		// Params lives only for this call, while the enumerator array it points to belongs to the
		// static table.
		const FEnumParams Params = {EnumName, Package, Form, Enumerators.GetData(), Enumerators.Num(), nullptr, 0};
		return ConstructEnum(Slot, Params);
	}
};

// "TraceTypeQuery1" ... "TraceTypeQuery32".
FEnumTable NumberedTable(const TCHAR* Prefix, int32 Count)
{
	FEnumTable Table;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Names count from one and values from zero: index 0 gives TraceTypeQuery1 with value 0,
		// and index 31 gives TraceTypeQuery32 with value 31.
		Table.Add(FString::Printf(TEXT("%s%d"), Prefix, Index + 1), Index);
	}
	return Table;
}

// One slot per enum, passed by reference to ConstructEnum. The slots are constant-initialised, so
// they are null before the dynamic initialisers, such as those of the deferred registrations
// below, can run.
UEnum* Z_Registration_ECollisionChannel = nullptr;
UEnum* Z_Registration_ECollisionResponse = nullptr;
UEnum* Z_Registration_ECollisionEnabled = nullptr;
UEnum* Z_Registration_ETraceTypeQuery = nullptr;
UEnum* Z_Registration_EObjectTypeQuery = nullptr;
}

UEnum* Z_Construct_UEnum_ECollisionChannel()
{
	// The lambda fills the table on the first call only; later calls reuse the static.
	static FEnumTable Table = []()
	{
		FEnumTable Result;
		// Stops before ECC_MAX, so the bound itself is not registered as a channel.
		for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
		{
			Result.Add(CollisionChannels::GetChannelEnumName(static_cast<ECollisionChannel>(Channel)), Channel);
		}
		return Result;
	}();
	return Table.Construct(Z_Registration_ECollisionChannel, TEXT("ECollisionChannel"), UEnum::ECppForm::Regular);
}

UEnum* Z_Construct_UEnum_ECollisionResponse()
{
	static FEnumTable Table = []()
	{
		FEnumTable Result;
		for (int32 Response = 0; Response < ECR_MAX; ++Response)
		{
			Result.Add(CollisionChannels::GetResponseEnumName(static_cast<ECollisionResponse>(Response)), Response);
		}
		return Result;
	}();
	return Table.Construct(Z_Registration_ECollisionResponse, TEXT("ECollisionResponse"), UEnum::ECppForm::Regular);
}

UEnum* Z_Construct_UEnum_ECollisionEnabled()
{
	static FEnumTable Table = []()
	{
		FEnumTable Result;
		// Listed one by one instead of counted up, so an enumerator added to ECollisionEnabled is
		// registered only if it is added here as well.
		for (ECollisionEnabled::Type Enabled : {ECollisionEnabled::NoCollision, ECollisionEnabled::QueryOnly, ECollisionEnabled::PhysicsOnly, ECollisionEnabled::QueryAndPhysics})
		{
			// The enumerators live in a namespace, so their names carry it as a prefix, in keeping
			// with the Namespaced form passed below.
			Result.Add(FString(TEXT("ECollisionEnabled::")) + CollisionChannels::GetCollisionEnabledName(Enabled), Enabled);
		}
		return Result;
	}();
	return Table.Construct(Z_Registration_ECollisionEnabled, TEXT("ECollisionEnabled"), UEnum::ECppForm::Namespaced);
}

UEnum* Z_Construct_UEnum_ETraceTypeQuery()
{
	// The MAX enumerator serves as the count, so the numbers in the names run from 1 up to and
	// including it.
	static FEnumTable Table = NumberedTable(TEXT("TraceTypeQuery"), TraceTypeQuery_MAX);
	return Table.Construct(Z_Registration_ETraceTypeQuery, TEXT("ETraceTypeQuery"), UEnum::ECppForm::Regular);
}

UEnum* Z_Construct_UEnum_EObjectTypeQuery()
{
	static FEnumTable Table = NumberedTable(TEXT("ObjectTypeQuery"), ObjectTypeQuery_MAX);
	return Table.Construct(Z_Registration_EObjectTypeQuery, TEXT("EObjectTypeQuery"), UEnum::ECppForm::Regular);
}

// These specialisations lead from a C++ type to its enum object. ECollisionEnabled is keyed by its
// inner Type, because the outer name is only a namespace.
template <> UEnum* StaticEnum<ECollisionChannel>() { return Z_Construct_UEnum_ECollisionChannel(); }
template <> UEnum* StaticEnum<ECollisionResponse>() { return Z_Construct_UEnum_ECollisionResponse(); }
template <> UEnum* StaticEnum<ECollisionEnabled::Type>() { return Z_Construct_UEnum_ECollisionEnabled(); }
template <> UEnum* StaticEnum<ETraceTypeQuery>() { return Z_Construct_UEnum_ETraceTypeQuery(); }
template <> UEnum* StaticEnum<EObjectTypeQuery>() { return Z_Construct_UEnum_EObjectTypeQuery(); }

namespace
{
// Static objects that announce the enums during static initialisation. Each carries a lambda
// instead of a finished enum, which leaves the moment of construction to the registration.
const FDeferredRegistration Z_Deferred_ECollisionChannel(EDeferredKind::Enum, Package, TEXT("ECollisionChannel"), []() -> UObject* { return Z_Construct_UEnum_ECollisionChannel(); });
const FDeferredRegistration Z_Deferred_ECollisionResponse(EDeferredKind::Enum, Package, TEXT("ECollisionResponse"), []() -> UObject* { return Z_Construct_UEnum_ECollisionResponse(); });
const FDeferredRegistration Z_Deferred_ECollisionEnabled(EDeferredKind::Enum, Package, TEXT("ECollisionEnabled"), []() -> UObject* { return Z_Construct_UEnum_ECollisionEnabled(); });
const FDeferredRegistration Z_Deferred_ETraceTypeQuery(EDeferredKind::Enum, Package, TEXT("ETraceTypeQuery"), []() -> UObject* { return Z_Construct_UEnum_ETraceTypeQuery(); });
const FDeferredRegistration Z_Deferred_EObjectTypeQuery(EDeferredKind::Enum, Package, TEXT("EObjectTypeQuery"), []() -> UObject* { return Z_Construct_UEnum_EObjectTypeQuery(); });
}
