// Reflected classes used by the object system's tests.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "TestObjects.generated.h"

class UTestComponent;

// Dynamic delegates bind by function name, so their handlers must be UFUNCTIONs with matching
// parameter types. Each parameter is given to the macro as a separate type and name.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnTestPinged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnTestSplit, UObject*, NewItem);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FOnTestFiveParams, int32, Count, float, Scale, const FString&, Label,
	UObject*, Source, FName, Key);
DECLARE_DYNAMIC_DELEGATE_OneParam(FOnTestSingle, int32, Value);

// The values are 0, 1, 2 and 5, so an entry's value is not its position: right is the fourth entry
// but has value 5.
UENUM(BlueprintType)
enum class ECubeParts : uint8
{
	top UMETA(DisplayName = "Top face"),
	bottom,
	left,
	right = 5,
};

// An unscoped enum, stored in properties through TEnumAsByte to fix its size at one byte. Its text
// form is the full entry name; Grid alone is refused.
UENUM()
enum EBlockoutMaterialType
{
	BlockoutMaterialType_Grid,
	BlockoutMaterialType_CustomMaterial,
};

// Nests an enum and another struct, so its text form has brackets within brackets.
USTRUCT(BlueprintType)
struct FTestDoor
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	ECubeParts part = ECubeParts::left;

	UPROPERTY(EditAnywhere)
	FVector2D doorSize = FVector2D(2.0f, 3.0f);
};

USTRUCT()
struct FTestSlot
{
	GENERATED_BODY()

	UPROPERTY()
	FName Id;

	UPROPERTY()
	UObject* ItemActor = nullptr;

	// Not reflected: the collector does not see it.
	UObject* Hidden = nullptr;
};

// Holds itself through an array.
USTRUCT()
struct FTestTree
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FTestTree> Children;

	// Can sit at any depth below Children, so reaching it means following the array recursively.
	UPROPERTY()
	UObject* Leaf = nullptr;
};

// Holds one property of each kind that the text tests export and import. Those tests spell out the
// defaults below as text, so changing a default means changing the expected strings too.
UCLASS(config=Game, meta=(ShortTooltip="A test object"))
class UTestObject : public UObject
{
	GENERATED_BODY()

public:
	UTestObject();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category="Test")
	int32 Count = 3;

	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, Config)
	float Speed = 40.0f;

	// The Replicated specifier does not register anything by itself here:
	// GetLifetimeReplicatedProps must also name the property. The same goes for bFlag.
	UPROPERTY(VisibleAnywhere, Replicated, SaveGame)
	FName Label = TEXT("Item");

	// Mixes a quoted and an unquoted metadata value.
	UPROPERTY(EditAnywhere, ReplicatedUsing=OnRep_Flag, meta=(ExposeOnSpawn="true", Madeup=Value))
	bool bFlag = false;

	// A one-bit field is reflected as a bool, so its text is True or False rather than a number.
	// It gets its start value in the constructor.
	UPROPERTY()
	uint8 bBits : 1;

	UPROPERTY()
	uint8 bOtherBits : 1;

	UPROPERTY(Transient)
	FString Note;

	UPROPERTY()
	FText Title;

	UPROPERTY()
	ECubeParts Part = ECubeParts::bottom;

	UPROPERTY()
	TEnumAsByte<EBlockoutMaterialType> MaterialType = BlockoutMaterialType_Grid;

	UPROPERTY()
	FVector Location = FVector(1.0f, 2.0f, 3.0f);

	UPROPERTY()
	FLinearColor Color = FLinearColor(1.0f, 0.3f, 0.05f, 1.0f);

	// The constructor takes red, green, blue, alpha, but the text form lists blue first: this
	// default exports as (B=0,G=0,R=255,A=255).
	UPROPERTY()
	FColor Tint = FColor(255, 0, 0, 255);

	UPROPERTY(SaveGame)
	FGuid Id;

	UPROPERTY()
	FTestDoor Door;

	UPROPERTY()
	UObject* Other = nullptr;

	// Accepts UTestObject and classes derived from it; importing UTestOwner is an error.
	UPROPERTY()
	TSubclassOf<UTestObject> OtherClass;

	// Does not keep its target alive, unlike the reflected pointer in Other.
	UPROPERTY()
	TWeakObjectPtr<UObject> Weak;

	UPROPERTY()
	TArray<UObject*> Items;

	UPROPERTY()
	TArray<FTestSlot> Slots;

	UPROPERTY()
	TMap<FName, FName> FeetDefinitions;

	// Object references sit in the keys here, not the values.
	UPROPERTY()
	TMap<UObject*, int32> Tracked;

	UPROPERTY()
	TSet<UObject*> Seen;

	UPROPERTY()
	TArray<ECubeParts> Parts;

	UPROPERTY(BlueprintAssignable)
	FOnTestPinged OnPinged;

	// The field has the same name as its type, so the leading :: is needed to reach the type at
	// global scope.
	UPROPERTY(EditAnywhere, BlueprintAssignable)
	::FOnTestSplit FOnTestSplit;

	UPROPERTY(BlueprintAssignable)
	FOnTestFiveParams OnFive;

	UPROPERTY()
	FOnTestSingle OnSingle;

	UFUNCTION(BlueprintCallable)
	int32 AddCount(int32 Amount);

	UFUNCTION(BlueprintPure)
	static int32 Twice(int32 Value);

	// A reference that is not const counts as an output, next to the return value.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
	bool GetNote(FString& OutNote) const;

	// Has no body in C++: the generated function looks for an implementation supplied by a content
	// class.
	UFUNCTION(BlueprintImplementableEvent)
	void initialize(const FText& text);

	UFUNCTION(BlueprintImplementableEvent)
	float ImplementableWithResult(int32 Input);

	// The C++ fallback is OverwriteCalcVolume_Implementation, used when no content class overrides
	// the event.
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	float OverwriteCalcVolume() const;

	// The const reference is an input and the plain one an output, though both have the same type.
	UFUNCTION(BlueprintNativeEvent)
	void OverwritePickSurface(const TEnumAsByte<EBlockoutMaterialType>& InSurface, TEnumAsByte<EBlockoutMaterialType>& OutSurface);

	UFUNCTION(Client, Unreliable, BlueprintCallable)
	void AddFloatingText_CLIENT(const FText& text, FVector world_location);

	UFUNCTION(Server, Reliable)
	void ServerSetCount(const int32 NewCount);

	UFUNCTION()
	void HandlePinged();

	UFUNCTION()
	void HandleSplit(UObject* NewItem);

	// Matches FOnTestFiveParams by type and order; the parameter names differ, as with InCount and
	// Count.
	UFUNCTION()
	void HandleFive(int32 InCount, float Scale, const FString& InLabel, UObject* Source, FName Key);

	UFUNCTION()
	void OnRep_Flag();

	// Declared by hand, whereas UTestReplicated leaves the declaration to its generated body.
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Not reflected: binding it by name is refused.
	void NotReflected();

	// Records of calls, for the tests.
	int32 PingCount = 0;
	// Not a reflected property, so recording an object here does not keep it alive.
	TArray<UObject*> SplitItems;
	FString LastText;
	FVector LastLocation = FVector::ZeroVector;
	FString FiveRecord;

private:
	// Private in C++ but still reflected, so it can be found by name.
	UFUNCTION()
	void PrivateHandler(UObject* destroyed_actor);
};

// The older body macro: declares the FObjectInitializer constructor and leaves access public.
UCLASS()
class UTestLegacyBody : public UObject
{
	GENERATED_UCLASS_BODY()

	UPROPERTY()
	int32 Value;
};

// Adds nothing to its parent except the Abstract flag.
UCLASS(Abstract)
class UTestAbstract : public UTestObject
{
	GENERATED_BODY()
};

UCLASS(DefaultToInstanced, EditInlineNew)
class UTestComponent : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 7;
};

UCLASS()
class UTestOwner : public UObject
{
	GENERATED_BODY()

public:
	// Creates First and Second, replacing their null defaults; Parts is left empty.
	UTestOwner(const FObjectInitializer& ObjectInitializer);

	UPROPERTY()
	UTestComponent* First = nullptr;

	UPROPERTY()
	UTestComponent* Second = nullptr;

	UPROPERTY()
	TArray<UTestComponent*> Parts;
};

// Records remote calls instead of sending them; Remote decides the callspace.
UCLASS()
class UTestNetObject : public UTestObject
{
	GENERATED_BODY()

public:
	int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

	// Local by default, so calls run in place until a test changes it.
	int32 Callspace = FunctionCallspace::Local;
	TArray<FName> RemoteCalls;
};

// Registers its own replicated properties after its parent's. It does not declare
// GetLifetimeReplicatedProps: its generated body does.
UCLASS()
class UTestReplicated : public UTestObject
{
	GENERATED_BODY()

public:
	UTestReplicated();

	UPROPERTY(ReplicatedUsing=OnRep_Health)
	int32 Health = 100;

	UPROPERTY(Replicated)
	uint8 bArmed : 1;

	// Lacks the Replicated specifier, so registering it is refused with an error and adds no
	// entry.
	UPROPERTY()
	int32 Plain = 0;

	UFUNCTION()
	void OnRep_Health();

private:
	// Private, yet registered like the others, because the registration runs inside a member of
	// the class.
	UPROPERTY(Replicated)
	float Secret = 0.0f;
};

// Keeps an object alive through AddReferencedObjects rather than a reflected property.
UCLASS()
class UTestReferencer : public UObject
{
	GENERATED_BODY()

public:
	// Static and not virtual: it hides the parent's function of the same name, so it has to call
	// that one itself.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UObject* Kept = nullptr;

	// This and the next three properties put object references inside a struct, an array of
	// structs, map values and a recursive struct.
	UPROPERTY()
	FTestSlot Slot;

	UPROPERTY()
	TArray<FTestSlot> Slots;

	UPROPERTY()
	TMap<FName, UObject*> ByName;

	UPROPERTY()
	FTestTree Tree;

	// Lets a test see how often destruction began, for example that it happened once.
	int32 DestroyCalls = 0;
	void BeginDestroy() override;
};
