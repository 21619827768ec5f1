/*
 * Supplies the bodies for the reflected test classes, which mostly record what reached them so
 * that a test can compare it afterwards. Functions ending in _Implementation are the bodies behind
 * generated functions of the same name without the suffix; callers use the short name and the
 * generated code dispatches. Replicated properties are registered parent first, so a subclass's
 * entries follow those of UTestObject. Constructors set what the header leaves without a default,
 * and create subobjects.
 */
#include "TestObjects.h"
#include "Net/UnrealNetwork.h"
#include "UObject/GarbageCollection.h"

UTestObject::UTestObject()
{
	// The two bit fields have no default in the header, so they are set here, to different values:
	// a write to one that spills into its neighbour shows up.
	bBits = 0;
	bOtherBits = 1;
}

// The constructor is declared by the body macro, and the field has no default in the header, so 12
// comes from here alone.
UTestLegacyBody::UTestLegacyBody(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), Value(12)
{
}

int32 UTestObject::AddCount(int32 Amount)
{
	// Returns the new total: from the default of 3, adding 4 gives 7.
	Count += Amount;
	return Count;
}

int32 UTestObject::Twice(int32 Value)
{
	return Value * 2;
}

bool UTestObject::GetNote(FString& OutNote) const
{
	// The output is written even when the note is empty; the result then is false.
	OutNote = Note;
	return !Note.IsEmpty();
}

float UTestObject::OverwriteCalcVolume_Implementation() const
{
	return 0.5f;
}

void UTestObject::OverwritePickSurface_Implementation(const TEnumAsByte<EBlockoutMaterialType>& InSurface, TEnumAsByte<EBlockoutMaterialType>& OutSurface)
{
	OutSurface = InSurface;
}

void UTestObject::AddFloatingText_CLIENT_Implementation(const FText& text, FVector world_location)
{
	// Keeps the displayed string only, not the text's namespace or key.
	LastText = text.ToString();
	LastLocation = world_location;
}

void UTestObject::ServerSetCount_Implementation(const int32 NewCount)
{
	Count = NewCount;
}

void UTestObject::HandlePinged()
{
	++PingCount;
}

void UTestObject::HandleSplit(UObject* NewItem)
{
	SplitItems.Add(NewItem);
}

void UTestObject::HandleFive(int32 InCount, float Scale, const FString& InLabel, UObject* Source, FName Key)
{
	// A null Source is printed as the word null. For example 5, 1.5, "A", null and "K" give "5 1.5
	// A null K".
	FiveRecord = FString::Printf(TEXT("%d %.1f %s %s %s"), InCount, Scale, *InLabel, Source ? *Source->GetName() : TEXT("null"), *Key.ToString());
}

// Empty, but bFlag names it in ReplicatedUsing, so it must exist as a reflected function.
void UTestObject::OnRep_Flag()
{
}

void UTestObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UTestObject, Label);
	DOREPLIFETIME(UTestObject, bFlag);
}

void UTestObject::NotReflected()
{
}

void UTestObject::PrivateHandler(UObject*)
{
}

UTestOwner::UTestOwner(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Default subobjects can be created only while the constructor runs, and their names must
	// differ within one owner.
	First = CreateDefaultSubobject<UTestComponent>(TEXT("First"));
	Second = CreateDefaultSubobject<UTestComponent>(TEXT("Second"));
}

int32 UTestNetObject::GetFunctionCallspace(UFunction*, FFrame*)
{
	// The function and frame are ignored: a test sets Callspace and every call gets that answer.
	return Callspace;
}

bool UTestNetObject::CallRemoteFunction(UFunction* Function, void*, FOutParmRec*, FFrame*)
{
	// Only the name is kept, in call order; the parameters are dropped. Returning true reports the
	// call as sent.
	RemoteCalls.Add(Function->GetFName());
	return true;
}

UTestReplicated::UTestReplicated()
{
	bArmed = 0;
}

void UTestReplicated::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	// Starts from the default parameters and changes one field, so the condition stays as it was.
	FDoRepLifetimeParams Always;
	Always.RepNotifyCondition = REPNOTIFY_Always;
	DOREPLIFETIME_WITH_PARAMS(UTestReplicated, Health, Always);
	DOREPLIFETIME_CONDITION(UTestReplicated, bArmed, COND_None);
	FDoRepLifetimeParams PushBased;
	PushBased.bIsPushBased = true;
	DOREPLIFETIME_WITH_PARAMS_FAST(UTestReplicated, Secret, PushBased);
	// A second registration keeps the first entry.
	DOREPLIFETIME(UTestReplicated, Health);
}

void UTestReplicated::OnRep_Health()
{
}

void UTestReferencer::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	// Kept is not reflected, so this call is the only way the collector learns of it. The function
	// is static and gets the object as UObject, hence the cast.
	Collector.AddReferencedObject(static_cast<UTestReferencer*>(InThis)->Kept, InThis);
}

void UTestReferencer::BeginDestroy()
{
	// Counted before the parent's teardown.
	++DestroyCalls;
	Super::BeginDestroy();
}
