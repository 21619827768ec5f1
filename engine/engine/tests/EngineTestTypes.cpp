/*
 * Implements the actors and components that tests use to watch the engine. The overridden life
 * cycle hooks call their base version and leave a trace in counters, in the actor's own Calls list
 * or in a shared FTestCallLog. Tests read these traces afterwards to see which hooks ran, how
 * often and in which order. Log, FreedFlag and the callbacks are optional and set from outside, so
 * they are checked before use.
 */
#include "EngineTestTypes.h"

UTestTickComponent::UTestTickComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
}

void UTestTickComponent::BeginPlay()
{
	Super::BeginPlay();
	++BeginPlayCount;
	if (Log != nullptr)
	{
		Log->Add(GetName() + TEXT(".BeginPlay"));
	}
}

void UTestTickComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	++EndPlayCount;
	Super::EndPlay(EndPlayReason);
}

void UTestTickComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	++TickCount;
	if (Log != nullptr)
	{
		// The owner's name comes first, unlike in the BeginPlay entry, so equally named components
		// of several actors stay apart in a shared log: an actor named A gives "A.TickComponent".
		Log->Add(GetOwner()->GetName() + TEXT(".") + GetName());
	}
}

ATestActor::ATestActor()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;
	TickComponent = CreateDefaultSubobject<UTestTickComponent>(TEXT("TickComponent"));
}

ATestActor::~ATestActor()
{
	// The flag is written from the destructor, so the bool behind it must outlive the actor.
	if (FreedFlag != nullptr)
	{
		*FreedFlag = true;
	}
}

// Calls gets the bare hook name, while the shared Log gets it with the actor's name in front, as
// in "A.Tick".
void ATestActor::Record(const TCHAR* What)
{
	Calls.Add(What);
	if (Log != nullptr)
	{
		Log->Add(GetName() + TEXT(".") + What);
	}
}

void ATestActor::PostActorCreated()
{
	Super::PostActorCreated();
	// Keeps the value as it was when the hook ran, so a test can tell whether it was configured
	// before or after. The initial -1 means that no creation hook has run.
	ValueSeenByCreationHook = ConfiguredValue;
	Record(TEXT("PostActorCreated"));
}

void ATestActor::PostLoad()
{
	Super::PostLoad();
	ValueSeenByCreationHook = ConfiguredValue;
	Record(TEXT("PostLoad"));
}

void ATestActor::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	ConstructionTransforms.Add(Transform);
	Record(TEXT("OnConstruction"));
}

void ATestActor::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	Record(TEXT("PostInitializeComponents"));
}

void ATestActor::BeginPlay()
{
	Super::BeginPlay();
	Record(TEXT("BeginPlay"));
	// Runs after the entry is recorded, so whatever the callback logs follows "BeginPlay".
	if (OnBeginPlay)
	{
		OnBeginPlay(*this);
	}
}

void ATestActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Recorded before the base call, so this entry precedes anything the base class sets off.
	EndPlayReasons.Add(EndPlayReason);
	Record(TEXT("EndPlay"));
	Super::EndPlay(EndPlayReason);
}

void ATestActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	Record(TEXT("Tick"));
	if (OnTick)
	{
		OnTick(*this);
	}
}

void ATestActor::Destroyed()
{
	Record(TEXT("Destroyed"));
	Super::Destroyed();
}

void ATestActor::HandleDestroyed(AActor*)
{
	++DestroyedBroadcasts;
	Record(TEXT("OnDestroyed"));
}

void ATestActor::TimerCallback()
{
	++TimerCalls;
	// Adds one entry for each call, with 0 standing in when the actor has no world, so TimerFrames
	// stays as long as TimerCalls.
	TimerFrames.Add(GetWorld() != nullptr ? GetWorld()->GetFrameCounter() : 0);
}

void ATestActor::ConstTimerCallback() const
{
	// The counter is mutable so that a const member function can serve as a timer target and still
	// be counted.
	++ConstTimerCalls;
}

ATestActorWithoutTick::ATestActorWithoutTick()
{
	// The ATestActor constructor has already run and turned ticking on; this turns it off again.
	PrimaryActorTick.bCanEverTick = false;
}

ATestMeshActor::ATestMeshActor()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;
	// An instanced mesh component is also a static mesh component and is created before Mesh, so a
	// search for the base class can meet the derived one first.
	Instanced = CreateDefaultSubobject<UInstancedStaticMeshComponent>(TEXT("Instanced"));
	Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
	Derived = CreateDefaultSubobject<UTestDerivedTickComponent>(TEXT("Derived"));
	Plain = CreateDefaultSubobject<UTestTickComponent>(TEXT("Plain"));
	Instanced->SetupAttachment(Root);
	Mesh->SetupAttachment(Root);
}
