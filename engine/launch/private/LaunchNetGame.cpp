/*
 * Runs a small network game in one process: a server world and a number of client worlds, with a
 * floating text sent from the server to the first client. Create finds the game's native classes
 * by path and derives content classes from them at run time: the text actor, a pawn that carries
 * the text component, and a game mode that spawns the pawn. The session is then started with that
 * game mode and the clients join one by one. Tick drives the session and sends the text at a set
 * frame, and Describe sums up what each world ended with. Output goes through a shared FReport,
 * which prefixes each line with the machine's name.
 */
#include "LaunchNetGame.h"

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetSession.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"

namespace UE::Launch::Private
{
namespace
{
const TCHAR* const TextActorClassPath = TEXT("/Script/Velmor.FloatingTextActor");
const TCHAR* const TextComponentClassPath = TEXT("/Script/Velmor.FloatingTextComponent");
const TCHAR* const SendFunctionName = TEXT("AddFloatingText_CLIENT");

// Writes OutError only on failure, so an earlier message is not lost while lookups succeed.
UClass* FindNativeClass(const TCHAR* Path, FString& OutError)
{
	UClass* Class = FindObject<UClass>(nullptr, Path);
	if (!Class)
	{
		OutError = FString::Printf(TEXT("--net: the game's class %s is missing"), Path);
	}
	return Class;
}

FString NameOf(const UObject* Object)
{
	return Object ? Object->GetName() : FString(TEXT("none"));
}
}

// What content would give the game: a text actor with a scene root that reports what it shows.
UClass* FLaunchNetGame::MakeTextClass(UClass* NativeTextClass, const std::shared_ptr<FReport>& Report, FString& OutError)
{
	return FContentClassBuilder(NativeTextClass, TEXT("/Game/Net/BP_NetFloatingText"), TEXT("BP_NetFloatingText_C"))
		.AddConstructionStep(
			[](UObject* Object)
			{
				AActor* Actor = static_cast<AActor*>(Object);
				// The root component gives the actor its transform, and so the location that is
				// printed here and in Describe.
				Actor->SetRootComponent(NewObject<USceneComponent>(Actor, TEXT("TextRoot")));
			})
		.Implement(TEXT("initialize"),
			[Report](FContentCall& Call)
			{
				// The closure holds its own reference to the report, so the report stays alive as
				// long as the class can call this, even after the game object is gone.
				const AActor* Text = static_cast<AActor*>(Call.Self);
				Report->Print(Text->GetWorld(), FString::Printf(TEXT("Floating text \"%s\" spawned for %s at %s"), *Call.Param<FText>(TEXT("text")).ToString(),
													*NameOf(Text->GetOwner()), *Text->GetActorLocation().ToString()));
			})
		.Create(&OutError);
}

// The player pawn: its floating text component replicates and spawns TextClass.
UClass* FLaunchNetGame::MakePawnClass(UClass* ComponentClass, FProperty* TextClassProperty, UClass* TextClass, FString& OutError)
{
	// Works by reflection alone: the component class and its property were looked up by name, so
	// the launcher needs no header of the game.
	return FContentClassBuilder(APawn::StaticClass(), TEXT("/Game/Net/BP_NetPlayerPawn"), TEXT("BP_NetPlayerPawn_C"))
		.AddConstructionStep(
			[ComponentClass, TextClassProperty, TextClass](UObject* Object)
			{
				// SendFloatingText looks the component up by this same name; change both together.
				UActorComponent* Component = NewObject<UActorComponent>(Object, ComponentClass, TEXT("FloatingText"));
				// The component has to replicate for a call on the server's copy to reach the
				// client's copy.
				Component->SetIsReplicated(true);
				*TextClassProperty->ContainerPtrToValuePtr<TSubclassOf<AActor>>(Component) = TextClass;
			})
		.Create(&OutError);
}

UClass* FLaunchNetGame::MakeGameModeClass(UClass* PawnClass, FString& OutError)
{
	return FContentClassBuilder(AGameModeBase::StaticClass(), TEXT("/Game/Net/BP_NetGameMode"), TEXT("BP_NetGameMode_C"))
		.AddConstructionStep([PawnClass](UObject* Object) { static_cast<AGameModeBase*>(Object)->DefaultPawnClass = PawnClass; })
		.Create(&OutError);
}

FString FLaunchNetGame::FReport::MachineOf(const UWorld* World) const
{
	// A world that is not registered yet prints as "?". Clients are registered once AddClient has
	// returned, so a line reported from a client's world during its join carries that mark.
	const FString* Name = Machines.Find(World);
	return Name ? *Name : FString(TEXT("?"));
}

void FLaunchNetGame::FReport::Print(const UWorld* World, const FString& Line) const
{
	if (Output)
	{
		Output(TEXT("[") + MachineOf(World) + TEXT("] ") + Line);
	}
}

// Returns null with OutError set on any failure; the partly built game, with any clients that have
// joined, is then destroyed by its unique_ptr.
std::unique_ptr<FLaunchNetGame> FLaunchNetGame::Create(ENetMode ServerMode, int32 NumClients, FOutput Output, FString& OutError)
{
	UClass* NativeTextClass = FindNativeClass(TextActorClassPath, OutError);
	// Looked up only if the first class was found, so the message names the class that is missing
	// first.
	UClass* ComponentClass = NativeTextClass ? FindNativeClass(TextComponentClassPath, OutError) : nullptr;
	if (!ComponentClass)
	{
		return nullptr;
	}
	FProperty* TextClassProperty = ComponentClass->FindPropertyByName(TEXT("FloatingTextActorClass"));
	// Both names are checked up front because later code relies on them: the pawn's construction
	// step writes through the property without a check.
	if (!TextClassProperty || !ComponentClass->FindFunctionByName(SendFunctionName))
	{
		OutError = TEXT("--net: FloatingTextComponent has no FloatingTextActorClass or AddFloatingText_CLIENT");
		return nullptr;
	}

	std::unique_ptr<FLaunchNetGame> Game(new FLaunchNetGame());
	Game->Report = std::make_shared<FReport>();
	Game->Report->Output = MoveTemp(Output);
	const std::shared_ptr<FReport> Report = Game->Report;

	FString Error;
	// Each class is an input of the next (text actor, pawn, game mode), so the first failure
	// leaves the rest null and its message in Error.
	UClass* TextClass = MakeTextClass(NativeTextClass, Report, Error);
	UClass* PawnClass = TextClass ? MakePawnClass(ComponentClass, TextClassProperty, TextClass, Error) : nullptr;
	UClass* GameModeClass = PawnClass ? MakeGameModeClass(PawnClass, Error) : nullptr;
	if (!GameModeClass)
	{
		OutError = TEXT("--net: ") + Error;
		return nullptr;
	}
	Game->TextActorClass = TextClass;

	Game->Session = std::make_unique<FNetSession>(ServerMode, GameModeClass);
	// Must precede the first Print, which looks up the machine's name by world.
	Report->Machines.Add(Game->Session->GetServerWorld(), TEXT("server"));
	Report->Print(Game->Session->GetServerWorld(),
		ServerMode == NM_ListenServer ? FString(TEXT("Listen server; the host plays too")) : FString(TEXT("Dedicated server")));
	// Without a local player on the server, as on a dedicated one, there is no host to report.
	if (APlayerController* Host = Game->Session->GetServerWorld()->GetGameInstance()->GetFirstLocalPlayerController())
	{
		Report->Print(Game->Session->GetServerWorld(), FString::Printf(TEXT("Host player %s with pawn %s"), *NameOf(Host), *NameOf(Host->GetPawn())));
	}
	for (int32 Index = 0; Index < NumClients; ++Index)
	{
		// Indices start at 0 but names at 1: index 0 is "client 1", here and in the later
		// messages.
		UWorld* Client = Game->Session->AddClient();
		if (!Client)
		{
			OutError = FString::Printf(TEXT("--net: client %d cannot join: %s"), Index + 1, *Game->Session->GetLastError());
			return nullptr;
		}
		Report->Machines.Add(Client, FString::Printf(TEXT("client %d"), Index + 1));
		APlayerController* Controller = Game->Session->GetServerController(Index);
		Report->Print(Game->Session->GetServerWorld(), FString::Printf(TEXT("Client %d logged in: controller %s with pawn %s"), Index + 1,
														   *NameOf(Controller), *NameOf(Controller ? Controller->GetPawn() : nullptr)));
	}
	return Game;
}

FLaunchNetGame::~FLaunchNetGame() = default;

UWorld* FLaunchNetGame::GetServerWorld() const
{
	return Session->GetServerWorld();
}

// The text is sent before the session ticks, so the tick of the same frame is the first that can
// carry it.
void FLaunchNetGame::Tick(int32 Frame, float DeltaSeconds)
{
	if (Frame == SendFrame && Session->NumClients() > 0)
	{
		SendFloatingText(0, TEXT("Welcome, player 1"));
	}
	Session->Tick(DeltaSeconds);
	if (Frame == 0)
	{
		// The clients' own view is reported after the first session tick; a controller or pawn
		// that is not there by then prints as "none".
		for (int32 Index = 0; Index < Session->NumClients(); ++Index)
		{
			APlayerController* Controller = Session->GetClientController(Index);
			Report->Print(Session->GetClientWorld(Index), FString::Printf(TEXT("Own controller %s with pawn %s"), *NameOf(Controller),
															  *NameOf(Controller ? Controller->GetPawn() : nullptr)));
		}
	}
}

// Acts on the server's side: it takes the server's controller and pawn for the client and calls
// the function there. A missing pawn, component or function gives one report line and no call.
void FLaunchNetGame::SendFloatingText(int32 ClientIndex, const FString& Text)
{
	APlayerController* Controller = Session->GetServerController(ClientIndex);
	APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	UActorComponent* Component = nullptr;
	if (Pawn)
	{
		for (UActorComponent* Candidate : Pawn->GetComponents())
		{
			if (Candidate->GetFName() == FName(TEXT("FloatingText")))
			{
				Component = Candidate;
			}
		}
	}
	UFunction* Function = Component ? Component->FindFunction(FName(SendFunctionName)) : nullptr;
	if (!Function)
	{
		Report->Print(GetServerWorld(), FString::Printf(TEXT("Client %d has no pawn with a floating text component"), ClientIndex + 1));
		return;
	}
	const FVector Location = Pawn->GetActorLocation();
	Report->Print(GetServerWorld(),
		FString::Printf(TEXT("%s(\"%s\", %s) on %s of client %d's pawn %s"), SendFunctionName, *Text, *Location.ToString(), *Component->GetName(),
			ClientIndex + 1, *Pawn->GetName()));
	// Builds the parameter block by hand, as the function is known only by reflection. The zeroed
	// bytes have room for all parameters, and InitializeStruct then constructs them in place,
	// which the FText needs before it can be assigned.
	TArray<uint8> Parms;
	Parms.SetNumZeroed(Function->ParmsSize);
	Function->InitializeStruct(Parms.GetData());
	FProperty* TextParam = Function->FindPropertyByName(TEXT("text"));
	FProperty* LocationParam = Function->FindPropertyByName(TEXT("world_location"));
	// Both parameters must exist under these names, or the call is skipped; the block is destroyed
	// in either case.
	if (TextParam && LocationParam)
	{
		*TextParam->ContainerPtrToValuePtr<FText>(Parms.GetData()) = FText::FromString(Text);
		*LocationParam->ContainerPtrToValuePtr<FVector>(Parms.GetData()) = Location;
		// As content calls it: the component hands it to the network.
		Component->ProcessEvent(Function, Parms.GetData());
	}
	// The byte array knows nothing of the values inside it, so they must be destroyed here before
	// it frees the memory.
	Function->DestroyStruct(Parms.GetData());
}

// Gives one line per world, the server first and then the clients in join order.
TArray<FString> FLaunchNetGame::Describe() const
{
	TArray<FString> Lines;
	TArray<UWorld*> Worlds = {Session->GetServerWorld()};
	for (int32 Index = 0; Index < Session->NumClients(); ++Index)
	{
		Worlds.Add(Session->GetClientWorld(Index));
	}
	for (UWorld* World : Worlds)
	{
		TArray<FString> Texts;
		int32 Pawns = 0;
		for (AActor* Actor : World->GetActors())
		{
			if (!IsValid(Actor))
			{
				continue;
			}
			Pawns += Actor->IsA<APawn>() ? 1 : 0;
			// Matches the class built in Create, so an actor of the plain native text class is not
			// counted.
			if (Actor->IsA(TextActorClass))
			{
				Texts.Add(Actor->GetActorLocation().ToString());
			}
		}
		// With one pawn and two texts at P and Q, the line reads "client 1: 1 pawn, 2 floating
		// texts at P, Q"; without texts it ends after the count.
		FString Line = FString::Printf(TEXT("%s: %d pawn%s, %d floating text%s"), *Report->MachineOf(World), Pawns, Pawns == 1 ? TEXT("") : TEXT("s"),
			Texts.Num(), Texts.Num() == 1 ? TEXT("") : TEXT("s"));
		for (int32 Index = 0; Index < Texts.Num(); ++Index)
		{
			Line += (Index == 0 ? TEXT(" at ") : TEXT(", ")) + Texts[Index];
		}
		Lines.Add(Line);
	}
	return Lines;
}
}
