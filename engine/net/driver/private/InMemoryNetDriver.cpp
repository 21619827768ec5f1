/*
 * Replicates actors, components and remote calls between worlds that share an in-memory transport.
 * On the server, TickFlush closes channels of actors that no longer qualify, opens new ones, and
 * sends the properties that differ from a per-connection shadow. On the client, TickDispatch hands
 * received bunches to ProcessBunch, which spawns actors, applies values and holds back begin play
 * until the initial values are in. The server hands out net ids that name actors on both ends;
 * values naming an unknown id are kept and retried after more actors open. Remote calls open the
 * actor's channel first if needed.
 */
#include "Net/InMemoryNetDriver.h"

#include "Components/ActorComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Net/ReflectedRepLayout.h"
#include "UObject/UnrealType.h"

#include <map>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------------------------------------
// State behind the connections and the driver

namespace
{
// What a server connection keeps per open actor.
struct FNetActorChannel
{
	uint32 NetId = 0;
	TWeakObjectPtr<AActor> Actor;
	// Index 0 the actor, k its k-th component; null until that object is first replicated. Each
	// shadow keeps its layout alive (declared first, so it goes last).
	std::vector<std::shared_ptr<const FReflectedRepLayout>> Layouts;
	std::vector<std::unique_ptr<FRepShadowBuffer>> Shadows;
	// Owner and role as last sent; ReplicateActor compares with them and sends an ActorOwner bunch
	// on a difference.
	uint32 OwnerNetId = 0;
	uint8 Role = 0;
};

// An OnRep to call, with the value the property held before.
struct FRepNotify
{
	// Copies the old value instead of pointing at it, because ApplyBlock resets the received
	// values before the OnReps run, and those of a spawning actor wait even longer.
	FRepNotify(UObject* InObject, const FProperty* InProperty, const void* OldValue)
		: Object(InObject), Property(InProperty), Old(new uint8[static_cast<size_t>(InProperty->GetSize())])
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			const int32 Offset = Index * Property->ElementSize;
			// The buffer is raw memory, so each array element is constructed before it is copied
			// into; a string, for example, could not be assigned to uninitialised bytes.
			Property->InitializeValue(Old.get() + Offset);
			Property->CopySingleValue(Old.get() + Offset, static_cast<const uint8*>(OldValue) + Offset);
		}
	}
	FRepNotify(FRepNotify&&) = default;
	~FRepNotify()
	{
		// A moved-from notify has handed its buffer on and has nothing to destroy.
		if (Old)
		{
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				Property->DestroyValue(Old.get() + Index * Property->ElementSize);
			}
		}
	}

	// Weak, because an OnRep called earlier in the same batch may destroy the object.
	TWeakObjectPtr<UObject> Object;
	const FProperty* Property;
	std::unique_ptr<uint8[]> Old;
};

// An actor the client spawned (constructed, begin play held back) whose initial values and their
// OnReps come before PostNetInit begins its play.
struct FPendingSpawn
{
	TWeakObjectPtr<AActor> Actor;
	std::vector<FRepNotify> Notifies;
};

// Values of one object that name objects the client does not have yet, by handle: the bytes as
// they came, applied again when new actors open.
struct FUnmappedValues
{
	TWeakObjectPtr<UObject> Object;
	// Ordered by handle, which ResolveUnmapped relies on when it writes the gaps between ascending
	// handles.
	std::map<int32, TArray<uint8>> Values;
};

// What a remote call needs to know of a function, cached by GetFunctionInfo. Defaults is an
// initialised parameter block that serves as the baseline when parameters are compared for
// sending.
struct FFunctionInfo
{
	std::unique_ptr<FReflectedRepLayout> Layout;
	const UFunction* Function = nullptr;
	std::unique_ptr<uint8[]> Defaults;

	~FFunctionInfo()
	{
		if (Defaults)
		{
			// Destroying the block needs Function, so Function has to be set before Defaults is
			// filled.
			Function->DestroyStruct(Defaults.get());
		}
	}
};

// Climbs from an override to the first declaration, so that overrides of one function share a
// layout and a cache entry, whichever class either end finds the function on.
const UFunction* GetRootFunction(const UFunction* Function)
{
	while (const UFunction* Super = Function->GetSuperFunction())
	{
		Function = Super;
	}
	return Function;
}

// The function's first parameter (not a return value), or null.
const FProperty* GetFirstParameter(const UFunction* Function)
{
	for (const FProperty* Property : Function->GetOwnProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

// A parameter block for Function, default-initialised, destroyed with it.
class FParmsBlock
{
public:
	// Allocates at least one byte, so a function without parameters still has a block to pass. The
	// trailing () zeroes the memory before the parameters are initialised.
	explicit FParmsBlock(const UFunction* InFunction)
		: Function(InFunction), Data(new uint8[static_cast<size_t>(InFunction->ParmsSize > 0 ? InFunction->ParmsSize : 1)]())
	{
		Function->InitializeStruct(Data.get());
	}
	~FParmsBlock() { Function->DestroyStruct(Data.get()); }
	FParmsBlock(const FParmsBlock&) = delete;
	FParmsBlock& operator=(const FParmsBlock&) = delete;
	uint8* Get() const { return Data.get(); }

private:
	const UFunction* Function;
	std::unique_ptr<uint8[]> Data;
};

// Looks the OnRep up by name on the live object and does nothing if the object or the function is
// gone. The old value is passed only if the first parameter has the property's type; otherwise the
// block keeps its initial values.
void CallRepNotify(const FRepNotify& Notify)
{
	UObject* Object = Notify.Object.Get();
	if (!IsValid(Object))
	{
		return;
	}
	UFunction* Function = Object->FindFunction(Notify.Property->RepNotifyFunc);
	if (!Function)
	{
		return;
	}
	FParmsBlock Parms(Function);
	if (const FProperty* Parameter = GetFirstParameter(Function); Parameter && Parameter->SameType(Notify.Property))
	{
		Parameter->CopySingleValue(Parameter->ContainerPtrToValuePtr<void>(Parms.Get()), Notify.Old.get());
	}
	Object->ProcessEvent(Function, Parms.Get());
}

uint8 RoleByte(ENetRole Role)
{
	return static_cast<uint8>(Role);
}
}

struct FNetConnectionData
{
	FNetConnectionData(std::shared_ptr<FInMemoryTransport> InTransport, ENetTransportEnd End)
		: Transport(MoveTemp(InTransport)), Endpoint(Transport.get(), End)
	{
	}

	// Declared before Endpoint, which holds a plain pointer to it: members are built in this order
	// and destroyed in reverse, so the transport outlives the endpoint's use of it.
	std::shared_ptr<FInMemoryTransport> Transport;
	FNetEndpoint Endpoint;
	// Server: the actors open on this connection, by net id.
	std::map<uint32, std::unique_ptr<FNetActorChannel>> Channels;
	// The way back from an actor to its channel. The key is an address that a later actor may
	// reuse, so ReplicateTo checks the id against FindNetId as well.
	std::unordered_map<const AActor*, uint32> ChannelIds;
};

// References as net ids: 0 null; (id << 1) an actor; (id << 1) | 1 followed by a packed
// sub-object index, a component of that actor. Objects that are neither (or actors that do not
// replicate) travel as null.
class FDriverObjectMap : public INetObjectMap
{
public:
	explicit FDriverObjectMap(FNetDriverData& InData) : Data(InData) {}

	void WriteObject(FNetWriter& Writer, UObject* Object) override;
	UObject* ReadObject(FNetReader& Reader) override;

	// Counts references whose net id was not found. FUnmappedObserver watches it grow to tell
	// which value they belonged to.
	int32 Unmapped = 0;

private:
	FNetDriverData& Data;
};

// Keeps the bytes of each value whose read met an unknown net id.
class FUnmappedObserver : public FRepReadObserver
{
public:
	// InBytes must be the buffer that the reader runs over, since OnValueRead receives offsets
	// into it.
	FUnmappedObserver(const FDriverObjectMap& InMap, const uint8* InBytes) : Map(InMap), Bytes(InBytes) {}

	void OnValueRead(int32 Handle, int64 Start, int64 End) override
	{
		// The count has grown since the last value, so this one names an unknown object. An array
		// with two unknown actors raises it by 2 but is stored once.
		if (Map.Unmapped > Seen)
		{
			Seen = Map.Unmapped;
			Values[Handle] = TArray<uint8>(Bytes + Start, static_cast<int32>(End - Start));
		}
	}

	std::map<int32, TArray<uint8>> Values;

private:
	const FDriverObjectMap& Map;
	const uint8* Bytes;
	int32 Seen = 0;
};

// The working part of a driver, used by server and client alike. Shutdown replaces it with a new
// one, which drops the ids, cached layouts, pending spawns and waiting values in one step.
struct FNetDriverData
{
	explicit FNetDriverData(UInMemoryNetDriver& InDriver) : Driver(InDriver) {}

	UInMemoryNetDriver& Driver;

	// Net ids.
	uint32 NextNetId = 1;
	// Weak pointers, as neither this map nor the reverse one keeps an actor alive; FindNetId
	// checks the two against each other.
	TMap<uint32, TWeakObjectPtr<AActor>> ActorsById;
	std::unordered_map<const AActor*, uint32> IdsByActor;

	std::unordered_map<const UClass*, std::shared_ptr<const FReflectedRepLayout>> ClassLayouts;
	std::unordered_map<const UFunction*, std::unique_ptr<FFunctionInfo>> FunctionInfos;

	// Client.
	std::vector<FPendingSpawn> PendingSpawns;
	std::unordered_map<const UObject*, FUnmappedValues> Unmapped;
	// Set when an actor opens. Without a new actor no waiting reference can resolve, so
	// ResolveUnmapped skips the work.
	bool bOpenedSinceResolve = false;

	UWorld* GetWorld() const { return Driver.GetWorld(); }

	const std::shared_ptr<const FReflectedRepLayout>& GetClassLayout(const UClass* Class)
	{
		// Growing an unordered_map does not move its values, so callers may keep the returned
		// reference while layouts of other classes are added.
		std::shared_ptr<const FReflectedRepLayout>& Layout = ClassLayouts[Class];
		if (!Layout)
		{
			Layout = FReflectedRepLayout::ForClass(Class);
		}
		return Layout;
	}

	const FFunctionInfo& GetFunctionInfo(const UFunction* Function)
	{
		const UFunction* Root = GetRootFunction(Function);
		std::unique_ptr<FFunctionInfo>& Info = FunctionInfos[Root];
		if (!Info)
		{
			Info = std::make_unique<FFunctionInfo>();
			// Set before Defaults, because the destructor uses Function to destroy that block.
			Info->Function = Root;
			Info->Layout = FReflectedRepLayout::ForFunction(Root);
			Info->Defaults.reset(new uint8[static_cast<size_t>(Root->ParmsSize > 0 ? Root->ParmsSize : 1)]());
			Root->InitializeStruct(Info->Defaults.get());
		}
		return *Info;
	}

	uint32 FindNetId(const AActor* Actor) const
	{
		const auto Found = IdsByActor.find(Actor);
		if (Found == IdsByActor.end())
		{
			return 0;
		}
		// A freed actor's address may belong to a new one: the id must still name this actor.
		const TWeakObjectPtr<AActor>* Weak = ActorsById.Find(Found->second);
		return Weak && Weak->Get() == Actor ? Found->second : 0;
	}

	void Register(AActor* Actor, uint32 NetId)
	{
		ActorsById.Add(NetId, TWeakObjectPtr<AActor>(Actor));
		IdsByActor[Actor] = NetId;
	}

	void Forget(uint32 NetId)
	{
		// Searches by id, since the caller may have no live actor to look up. If the address was
		// registered again under a newer id, nothing matches here and the newer entry stays.
		for (auto It = IdsByActor.begin(); It != IdsByActor.end(); ++It)
		{
			if (It->second == NetId)
			{
				IdsByActor.erase(It);
				break;
			}
		}
		ActorsById.Remove(NetId);
	}

	// Server: the actor's id, handed out on first use; 0 for actors that do not replicate.
	uint32 GetOrAssignNetId(AActor* Actor)
	{
		if (!Actor || !Actor->GetIsReplicated())
		{
			return 0;
		}
		if (const uint32 Existing = FindNetId(Actor))
		{
			return Existing;
		}
		// An entry can still exist here when a freed actor had the same address; it names the old
		// id and has to go. Ids count up from 1, which leaves 0 to mean "no actor".
		IdsByActor.erase(Actor);
		const uint32 NetId = NextNetId++;
		Register(Actor, NetId);
		return NetId;
	}

	// Server: forgets the ids of actors a collection freed.
	void ForgetCollected()
	{
		// Collected first and removed afterwards, because Forget changes the map that the loop
		// walks.
		TArray<uint32> Stale;
		for (const auto& Pair : ActorsById)
		{
			if (!Pair.Value.Get())
			{
				Stale.Add(Pair.Key);
			}
		}
		for (const uint32 NetId : Stale)
		{
			Forget(NetId);
		}
	}

	AActor* FindActor(uint32 NetId) const
	{
		const TWeakObjectPtr<AActor>* Weak = ActorsById.Find(NetId);
		AActor* Actor = Weak ? Weak->Get() : nullptr;
		// An actor that is destroyed but not yet collected counts as not found, so its id is
		// treated as unknown.
		return IsValid(Actor) ? Actor : nullptr;
	}

	static UObject* GetSubObject(AActor* Actor, uint32 Index)
	{
		if (Index == 0)
		{
			return Actor;
		}
		const TArray<UActorComponent*>& Components = Actor->GetComponents();
		// Index 1 is the first component. The index is a position and not a name, so both ends
		// must hold the actor's components in the same order. With two components, index 3 gives
		// null.
		return Index <= static_cast<uint32>(Components.Num()) ? Components[static_cast<int32>(Index) - 1] : nullptr;
	}

	// The reverse of GetSubObject: 0 for the actor itself or for null, position + 1 for a
	// component, and INDEX_NONE for a component that is not in the actor's list.
	static int32 GetSubObjectIndex(const AActor* Actor, const UObject* SubObject)
	{
		if (!SubObject || SubObject == Actor)
		{
			return 0;
		}
		const int32 Index = Actor->GetComponents().Find(const_cast<UActorComponent*>(Cast<UActorComponent>(SubObject)));
		return Index == INDEX_NONE ? INDEX_NONE : Index + 1;
	}

	// What a new receiver starts from for this object: its class defaults, or for a component the
	// owner's class default object's subobject of the same name.
	static const void* GetArchetype(const UObject* Object)
	{
		if (const UActorComponent* Component = Cast<UActorComponent>(Object))
		{
			if (const AActor* Owner = Component->GetOwner())
			{
				const UObject* OwnerDefaults = Owner->GetClass()->GetDefaultObject();
				const UObject* Template = OwnerDefaults ? OwnerDefaults->GetDefaultSubobjectByName(Component->GetFName()) : nullptr;
				// The template has to be of the very same class, or the layout would not fit it.
				// Components added at run time have no template and start from their class
				// defaults.
				if (Template && Template->GetClass() == Component->GetClass())
				{
					return Template;
				}
			}
		}
		return Object->GetClass()->GetDefaultObject();
	}

	// Server

	static bool IsRelevant(const AActor* Actor, const UNetConnection* Connection)
	{
		// A player controller goes only to the connection of its player.
		if (const APlayerController* Controller = Cast<APlayerController>(Actor))
		{
			return Controller->Player == Connection;
		}
		return true;
	}

	// Being autonomous depends on the receiver: the same actor can be an autonomous proxy for the
	// connection that owns it and a simulated proxy for the others.
	uint8 GetRoleFor(const AActor* Actor, const UNetConnection* Connection) const
	{
		const bool bOwned = Driver.GetOwningConnection(Actor) == Connection;
		if (bOwned && (Actor->IsA<APlayerController>() || Actor->GetRemoteRole() == ROLE_AutonomousProxy))
		{
			return RoleByte(ROLE_AutonomousProxy);
		}
		return RoleByte(ROLE_SimulatedProxy);
	}

	// Returns the actor's channel on this connection and opens it if there is none. ReplicateTo
	// calls it for actors new to the client, ProcessRemoteFunction when a call must not arrive
	// ahead of its actor.
	FNetActorChannel& EnsureChannel(UNetConnection* Connection, AActor* Actor)
	{
		FNetConnectionData& Conn = *Connection->Data;
		const uint32 NetId = GetOrAssignNetId(Actor);
		if (const auto Found = Conn.Channels.find(NetId); Found != Conn.Channels.end())
		{
			return *Found->second;
		}
		std::unique_ptr<FNetActorChannel>& Channel = Conn.Channels[NetId];
		Channel = std::make_unique<FNetActorChannel>();
		Channel->NetId = NetId;
		Channel->Actor = Actor;
		Channel->OwnerNetId = GetOrAssignNetId(Actor->GetOwner());
		Channel->Role = GetRoleFor(Actor, Connection);
		Conn.ChannelIds[Actor] = NetId;
		// An actor a level placed is on the client already when the client loaded that level too.
		const uint8 Flags = Actor->HasAnyFlags(RF_WasLoaded) ? ENetActorOpenFlags::StablyNamed : 0;
		Conn.Endpoint.SendBunch(FNetBunch::ActorOpen(NetId, Actor->GetClass()->GetPathName(), Actor->GetFName(), Channel->OwnerNetId,
			Channel->Role, Flags, Actor->GetActorLocation(), Actor->GetActorRotation()));
		// The open carries no property values, so they follow at once. The client takes property
		// updates of a freshly spawned actor as its initial values only until a bunch of another
		// kind arrives, apart from further opens.
		ReplicateActor(Connection, *Channel, Actor);
		return *Channel;
	}

	// Sends one object's changes since the last time on this channel. Index is the sub-object
	// index, 0 for the actor, and also the slot of its layout and shadow.
	void ReplicateObject(UNetConnection* Connection, FNetActorChannel& Channel, int32 Index, UObject* Object)
	{
		const std::shared_ptr<const FReflectedRepLayout>& SharedLayout = GetClassLayout(Object->GetClass());
		const FReflectedRepLayout& Layout = *SharedLayout;
		if (Layout.Num() == 0)
		{
			return;
		}
		if (Channel.Shadows.size() <= static_cast<size_t>(Index))
		{
			Channel.Layouts.resize(static_cast<size_t>(Index) + 1);
			Channel.Shadows.resize(static_cast<size_t>(Index) + 1);
		}
		std::unique_ptr<FRepShadowBuffer>& Shadow = Channel.Shadows[static_cast<size_t>(Index)];
		// A missing shadow means first replication. A different layout means that an object of
		// another class now sits at this index, so the old shadow cannot be compared with it and a
		// new one starts from the archetype.
		if (!Shadow || Channel.Layouts[static_cast<size_t>(Index)] != SharedLayout)
		{
			Channel.Layouts[static_cast<size_t>(Index)] = SharedLayout;
			Shadow = std::make_unique<FRepShadowBuffer>(Layout.GetLayout(), GetArchetype(Object));
		}
		// Asked before BeginPropertyUpdate, so an unchanged object does not start an update.
		if (!Layout.GetLayout().HasChanges(Object, *Shadow))
		{
			return;
		}
		FNetEndpoint& Endpoint = Connection->Data->Endpoint;
		FDriverObjectMap Map(*this);
		FNetWriter& Writer = Endpoint.BeginPropertyUpdate(Channel.NetId, static_cast<uint32>(Index));
		const FRepWriteResult Result = Layout.GetLayout().CompareAndWrite(Object, *Shadow, Writer, &Map);
		Endpoint.EndPropertyUpdate();
		// Counts one error for each property that could not be written.
		for (int32 Failed = 0; Failed < Result.NumFailed; ++Failed)
		{
			Endpoint.GetErrors().Add(ENetError::Oversized);
		}
	}

	void ReplicateActor(UNetConnection* Connection, FNetActorChannel& Channel, AActor* Actor)
	{
		const uint32 OwnerNetId = GetOrAssignNetId(Actor->GetOwner());
		const uint8 Role = GetRoleFor(Actor, Connection);
		// Straight after an open both values match what the open carried, so nothing is sent
		// twice.
		if (OwnerNetId != Channel.OwnerNetId || Role != Channel.Role)
		{
			Channel.OwnerNetId = OwnerNetId;
			Channel.Role = Role;
			Connection->Data->Endpoint.SendBunch(FNetBunch::ActorOwner(Channel.NetId, OwnerNetId, Role));
		}
		ReplicateObject(Connection, Channel, 0, Actor);
		const TArray<UActorComponent*>& Components = Actor->GetComponents();
		for (int32 Index = 0; Index < Components.Num(); ++Index)
		{
			UActorComponent* Component = Components[Index];
			if (IsValid(Component) && Component->GetIsReplicated())
			{
				// Index + 1 because 0 is the actor. Skipped components still use up their
				// position, which keeps the numbers in line with GetSubObject on the other end.
				ReplicateObject(Connection, Channel, Index + 1, Component);
			}
		}
	}

	void ReplicateTo(UNetConnection* Connection)
	{
		FNetConnectionData& Conn = *Connection->Data;
		// Closing comes first: channels of actors that are gone, left this world, stopped
		// replicating or are no longer relevant are dropped before the second loop updates or
		// opens the rest.
		for (auto It = Conn.Channels.begin(); It != Conn.Channels.end();)
		{
			AActor* Actor = It->second->Actor.Get();
			const bool bLive = IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->GetWorld() == GetWorld() &&
				Actor->GetIsReplicated() && IsRelevant(Actor, Connection);
			if (bLive)
			{
				++It;
				continue;
			}
			Conn.Endpoint.SendBunch(FNetBunch::ActorClose(It->first));
			// Searched by id, because the weak pointer may be null by now and then gives no key to
			// look up.
			for (auto IdIt = Conn.ChannelIds.begin(); IdIt != Conn.ChannelIds.end(); ++IdIt)
			{
				if (IdIt->second == It->first)
				{
					Conn.ChannelIds.erase(IdIt);
					break;
				}
			}
			// Erasing returns the next element, which is why the loop header does not advance the
			// iterator.
			It = Conn.Channels.erase(It);
		}
		// Spawn order; actors spawned while this runs wait for the next frame.
		const TArray<AActor*> Actors = GetWorld()->GetActors();
		for (AActor* Actor : Actors)
		{
			if (!IsValid(Actor) || !Actor->GetIsReplicated() || !IsRelevant(Actor, Connection))
			{
				continue;
			}
			const auto Found = Conn.ChannelIds.find(Actor);
			// Matching the address alone is not enough: the id must also be the one that this
			// actor has now.
			if (Found != Conn.ChannelIds.end() && Found->second == FindNetId(Actor))
			{
				ReplicateActor(Connection, *Conn.Channels[Found->second], Actor);
			}
			else
			{
				EnsureChannel(Connection, Actor);
			}
		}
	}

	// Receiving

	FPendingSpawn* FindPendingSpawn(const UObject* Object)
	{
		const AActor* Actor = Cast<AActor>(Object);
		if (!Actor)
		{
			if (const UActorComponent* Component = Cast<UActorComponent>(Object))
			{
				// A component waits together with its owner, so its OnReps are queued with those
				// of the actor.
				Actor = Component->GetOwner();
			}
		}
		for (FPendingSpawn& Pending : PendingSpawns)
		{
			if (Pending.Actor.Get() == Actor)
			{
				return &Pending;
			}
		}
		return nullptr;
	}

	// Reads a property block into Object, keeps what names unknown objects, and calls (or, for an
	// actor still spawning, queues) the OnReps of what changed.
	void ApplyBlock(UNetConnection* Connection, UObject* Object, const uint8* Bytes, int32 Num)
	{
		const FReflectedRepLayout& Layout = *GetClassLayout(Object->GetClass());
		FDriverObjectMap Map(*this);
		FUnmappedObserver Observer(Map, Bytes);
		FNetReader Reader(Bytes, Num);
		FRepReceivedValues Received;
		// A block that cannot be read is counted and dropped as a whole, before waiting values are
		// touched or OnReps collected.
		if (!Layout.GetLayout().ReadBlock(Reader, Received, &Map, Object, &Observer))
		{
			Connection->Data->Endpoint.GetErrors().Add(Reader.GetError());
			return;
		}

		// A newer value replaces one that waited; one that still names unknown objects waits.
		const auto Waiting = Unmapped.find(Object);
		if (Waiting != Unmapped.end())
		{
			for (const int32 Handle : Received.GetHandles())
			{
				Waiting->second.Values.erase(Handle);
			}
		}
		if (!Observer.Values.empty())
		{
			// May add an entry and so invalidate Waiting, which this branch no longer uses.
			FUnmappedValues& Entry = Unmapped[Object];
			Entry.Object = Object;
			for (auto& [Handle, Value] : Observer.Values)
			{
				Entry.Values[Handle] = MoveTemp(Value);
			}
		}
		else if (Waiting != Unmapped.end() && Waiting->second.Values.empty())
		{
			// Removes an entry whose last waiting value was just replaced, so that ResolveUnmapped
			// can tell from an empty map that nothing waits.
			Unmapped.erase(Waiting);
		}

		TArray<int32> Changed;
		// Runs even if a reference was unknown; such a reference reads as null for now, and its
		// kept bytes are applied again later.
		Layout.GetLayout().Apply(Object, Received, Changed);
		std::vector<FRepNotify> Notifies;
		for (const int32 Handle : Changed)
		{
			const FProperty* Property = Layout.GetProperty(Handle);
			if (!Property->RepNotifyFunc.IsNone())
			{
				Notifies.emplace_back(Object, Property, Received.GetOldValue(Handle));
			}
		}
		// The old values have been copied into the notifies above, so they no longer depend on
		// Received.
		Received.Reset();
		if (FPendingSpawn* Pending = FindPendingSpawn(Object))
		{
			for (FRepNotify& Notify : Notifies)
			{
				Pending->Notifies.push_back(MoveTemp(Notify));
			}
			// The values are in place already; the OnReps wait for FinishPendingSpawns, which
			// calls them just before PostNetInit.
			return;
		}
		// Starts after the whole block is applied, so an OnRep can read the other properties that
		// arrived with its own.
		for (const FRepNotify& Notify : Notifies)
		{
			CallRepNotify(Notify);
		}
	}

	// Applies again the values that waited for objects, now that more actors have opened.
	void ResolveUnmapped(UNetConnection* Connection)
	{
		if (!bOpenedSinceResolve || Unmapped.empty())
		{
			bOpenedSinceResolve = false;
			return;
		}
		bOpenedSinceResolve = false;
		// The waiting values are first turned into blocks and taken out of Unmapped. ApplyBlock
		// adds back those that still name unknown objects, which would otherwise change the map
		// during the loop.
		std::vector<std::pair<TWeakObjectPtr<UObject>, TArray<uint8>>> Blocks;
		for (auto It = Unmapped.begin(); It != Unmapped.end();)
		{
			FNetWriter Block;
			int32 Previous = 0;
			for (const auto& [Handle, Value] : It->second.Values)
			{
				// Rebuilds the form that ReadBlock expects: each handle as its distance from the
				// previous one, and 0 as the end. Handles 3 and 7 are written as 3 and 4, each
				// followed by its value bytes.
				Block.WritePackedUInt32(static_cast<uint32>(Handle - Previous));
				Block.WriteRaw(Value.GetData(), Value.Num());
				Previous = Handle;
			}
			Block.WritePackedUInt32(0);
			Blocks.emplace_back(It->second.Object, MoveTemp(Block.GetBuffer()));
			It = Unmapped.erase(It);
		}
		for (auto& [Weak, Bytes] : Blocks)
		{
			if (UObject* Object = Weak.Get(); IsValid(Object))
			{
				ApplyBlock(Connection, Object, Bytes.GetData(), Bytes.Num());
			}
		}
	}

	void FinishPendingSpawns(UNetConnection* Connection)
	{
		while (!PendingSpawns.empty())
		{
			// Takes the list over before game code runs. From here on FindPendingSpawn no longer
			// finds these actors, so values applied meanwhile call their OnReps directly.
			std::vector<FPendingSpawn> Finishing = MoveTemp(PendingSpawns);
			PendingSpawns.clear();
			for (FPendingSpawn& Pending : Finishing)
			{
				AActor* Actor = Pending.Actor.Get();
				if (!IsValid(Actor))
				{
					continue;
				}
				for (const FRepNotify& Notify : Pending.Notifies)
				{
					CallRepNotify(Notify);
				}
				// Checked again, because one of the OnReps may have destroyed the actor.
				if (!IsValid(Actor))
				{
					continue;
				}
				Actor->PostNetInit();
				// The client's own player controller plays for its first local player.
				if (APlayerController* Controller = Cast<APlayerController>(Actor);
					Controller && Controller->GetLocalRole() == ROLE_AutonomousProxy)
				{
					UGameInstance* GameInstance = GetWorld()->GetGameInstance();
					ULocalPlayer* LocalPlayer = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
					// A local player that already has a valid controller keeps it.
					if (LocalPlayer && !IsValid(LocalPlayer->PlayerController))
					{
						Controller->SetPlayer(LocalPlayer);
					}
				}
			}
		}
		// Comes last, when the new actors have begun play, so the OnReps of late references run
		// after PostNetInit.
		ResolveUnmapped(Connection);
	}

	void ReceiveActorOpen(UNetConnection* Connection, const FNetBunch& Bunch)
	{
		FNetErrorCounters& Errors = Connection->Data->Endpoint.GetErrors();
		// Opens travel from server to client only, and an id that still names a live actor cannot
		// be opened again.
		if (Driver.IsServer() || FindActor(Bunch.NetId))
		{
			Errors.Add(ENetError::Malformed);
			return;
		}
		// FindObject searches objects already in memory and loads nothing, so a class that this
		// process has not loaded is reported as unknown.
		UClass* Class = FindObject<UClass>(nullptr, *Bunch.ClassPath);
		if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Errors.Add(ENetError::UnknownClass);
			return;
		}
		if (Bunch.OpenFlags & ENetActorOpenFlags::StablyNamed)
		{
			for (AActor* Existing : GetWorld()->GetActors())
			{
				// An actor that already has a net id is passed over, so two opens cannot claim the
				// same placed actor.
				if (Existing->GetFName() == Bunch.ObjectName && Existing->GetClass() == Class && !FindNetId(Existing))
				{
					Existing->SetRole(static_cast<ENetRole>(Bunch.Role));
					Existing->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
					Existing->SetOwner(FindActor(Bunch.OwnerNetId));
					Register(Existing, Bunch.NetId);
					bOpenedSinceResolve = true;
					// No pending spawn is made for an actor that was already here: its play is not
					// held back, and the OnReps of its updates are called at once.
					return;
				}
			}
			// Not here: the client did not load that level, so it gets a copy like any other.
		}
		const FTransform Transform(Bunch.Rotation, Bunch.Location);
		FActorSpawnParameters Parameters;
		Parameters.Owner = FindActor(Bunch.OwnerNetId);
		Parameters.bDeferConstruction = true;
		Parameters.bRemoteOwned = true;
		Parameters.Name = Bunch.ObjectName;
		AActor* Actor = GetWorld()->SpawnActor(Class, &Transform, Parameters);
		if (!Actor && !Bunch.ObjectName.IsNone())
		{
			// The name is taken here (an actor of the client's own): any name will do.
			Parameters.Name = NAME_None;
			Actor = GetWorld()->SpawnActor(Class, &Transform, Parameters);
		}
		if (!Actor)
		{
			Errors.Add(ENetError::UnknownClass);
			return;
		}
		// Roles first, so construction knows what it is; then construction without begin play.
		Actor->SetRole(static_cast<ENetRole>(Bunch.Role));
		Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
		Actor->FinishSpawning(Transform);
		// Construction can destroy the actor. It is then left unregistered, and later bunches for
		// this id count as UnknownNetId.
		if (!IsValid(Actor))
		{
			return;
		}
		Register(Actor, Bunch.NetId);
		// From now on FindPendingSpawn finds the actor, so the property updates that follow queue
		// their OnReps here.
		FPendingSpawn& Pending = PendingSpawns.emplace_back();
		Pending.Actor = Actor;
		bOpenedSinceResolve = true;
	}

	// Runs a call from the other end. Target, function, direction, ownership and parameters are
	// checked in that order, and the first failure counts one error and drops the call.
	void ReceiveRemoteCall(UNetConnection* Connection, const FNetBunch& Bunch)
	{
		FNetErrorCounters& Errors = Connection->Data->Endpoint.GetErrors();
		AActor* Actor = FindActor(Bunch.NetId);
		if (!Actor)
		{
			Errors.Add(ENetError::UnknownNetId);
			return;
		}
		UObject* Target = GetSubObject(Actor, Bunch.SubObjectIndex);
		if (!IsValid(Target))
		{
			Errors.Add(ENetError::UnknownSubObject);
			return;
		}
		UFunction* Function = Target->FindFunction(Bunch.FunctionName);
		// The direction decides what may be called: a server accepts server functions, a client
		// accepts client functions and multicasts.
		const EFunctionFlags Allowed = Driver.IsServer() ? FUNC_NetServer : (FUNC_NetClient | FUNC_NetMulticast);
		if (!Function || !Function->HasAnyFunctionFlags(FUNC_Net) || !Function->HasAnyFunctionFlags(Allowed))
		{
			Errors.Add(ENetError::UnknownFunction);
			return;
		}
		// A client may call only on actors whose owner chain leads to its own player controller.
		if (Driver.IsServer() && Driver.GetOwningConnection(Actor) != Connection)
		{
			Errors.Add(ENetError::NotOwner);
			return;
		}
		const FFunctionInfo& Info = GetFunctionInfo(Function);
		FParmsBlock Parms(Info.Function);
		FDriverObjectMap Map(*this);
		FNetReader Reader(Bunch.Payload);
		FRepReceivedValues Received;
		// An empty payload leaves the parameters at their initial values. No observer is passed,
		// so a parameter naming an actor unknown here arrives as null and is not retried.
		if (!Bunch.Payload.IsEmpty() && !Info.Layout->GetLayout().ReadBlock(Reader, Received, &Map, Parms.Get()))
		{
			Errors.Add(Reader.GetError());
			return;
		}
		TArray<int32> Changed;
		Info.Layout->GetLayout().Apply(Parms.Get(), Received, Changed);
		Received.Reset();
		// The parameter block comes from the root declaration, but the function found on the
		// target is invoked, so an override runs.
		Function->Invoke(Target, Parms.Get());
	}

	void ProcessBunch(UNetConnection* Connection, const FNetBunch& Bunch)
	{
		FNetErrorCounters& Errors = Connection->Data->Endpoint.GetErrors();
		// An actor's initial values follow its open; anything else finishes the spawns first.
		AActor* Actor = Bunch.Type == ENetBunchType::ActorOpen ? nullptr : FindActor(Bunch.NetId);
		// Several opens can be pending together. After open A, update A, open B, update B, a call
		// on A first finishes both spawns and so finds A in play with its initial values.
		if (Bunch.Type != ENetBunchType::ActorOpen && !(Bunch.Type == ENetBunchType::PropertyUpdate && Actor && FindPendingSpawn(Actor)))
		{
			FinishPendingSpawns(Connection);
		}
		switch (Bunch.Type)
		{
		case ENetBunchType::ActorOpen:
			ReceiveActorOpen(Connection, Bunch);
			return;
		case ENetBunchType::RemoteCall:
			ReceiveRemoteCall(Connection, Bunch);
			return;
		default:
			break;
		}
		// The rest only a server sends.
		if (Driver.IsServer())
		{
			Errors.Add(ENetError::Malformed);
			return;
		}
		if (!Actor)
		{
			Errors.Add(ENetError::UnknownNetId);
			return;
		}
		switch (Bunch.Type)
		{
		case ENetBunchType::ActorClose:
			// The id is forgotten before the actor is destroyed, so nothing that runs during the
			// destruction can still find the actor by it.
			Forget(Bunch.NetId);
			// Waiting values are keyed by address, so they go now, before a later object can have
			// the same address.
			Unmapped.erase(Actor);
			for (UActorComponent* Component : Actor->GetComponents())
			{
				Unmapped.erase(Component);
			}
			GetWorld()->DestroyActor(Actor, true);
			return;
		case ENetBunchType::ActorOwner:
			// An owner id that is 0 or unknown here clears the owner.
			Actor->SetOwner(FindActor(Bunch.OwnerNetId));
			Actor->SetRole(static_cast<ENetRole>(Bunch.Role));
			return;
		case ENetBunchType::PropertyUpdate:
		{
			UObject* Object = GetSubObject(Actor, Bunch.SubObjectIndex);
			if (!IsValid(Object))
			{
				Errors.Add(ENetError::UnknownSubObject);
				return;
			}
			ApplyBlock(Connection, Object, Bunch.Payload.GetData(), Bunch.Payload.Num());
			return;
		}
		default:
			Errors.Add(ENetError::Malformed);
			return;
		}
	}
};

void FDriverObjectMap::WriteObject(FNetWriter& Writer, UObject* Object)
{
	if (AActor* Actor = Cast<AActor>(Object))
	{
		// A server can give an actor its id on the spot, even if that actor has not opened on the
		// receiving end; the client then keeps the value until it does. A client cannot assign ids
		// and sends null for an actor it has none for.
		const uint32 NetId = Data.Driver.IsServer() ? Data.GetOrAssignNetId(Actor) : Data.FindNetId(Actor);
		Writer.WritePackedUInt32(NetId << 1);
		return;
	}
	if (UActorComponent* Component = Cast<UActorComponent>(Object))
	{
		AActor* Owner = Component->GetOwner();
		const uint32 NetId = !Owner ? 0 : Data.Driver.IsServer() ? Data.GetOrAssignNetId(Owner) : Data.FindNetId(Owner);
		const int32 Index = NetId ? FNetDriverData::GetSubObjectIndex(Owner, Component) : INDEX_NONE;
		if (Index > 0)
		{
			// The low bit marks a component. Actor 5 itself is written as 10; its second component
			// is written as 11 and then 2.
			Writer.WritePackedUInt32((NetId << 1) | 1);
			Writer.WritePackedUInt32(static_cast<uint32>(Index));
			return;
		}
	}
	Writer.WritePackedUInt32(0);
}

UObject* FDriverObjectMap::ReadObject(FNetReader& Reader)
{
	const uint32 Value = Reader.ReadPackedUInt32();
	if (Value == 0 || Reader.IsError())
	{
		return nullptr;
	}
	const uint32 NetId = Value >> 1;
	const uint32 Index = (Value & 1) ? Reader.ReadPackedUInt32() : 0;
	if (Reader.IsError())
	{
		return nullptr;
	}
	// Index 0 is the actor, which is written without the component bit, so this combination is an
	// error.
	if ((Value & 1) && Index == 0)
	{
		Reader.SetError(ENetError::Malformed);
		return nullptr;
	}
	AActor* Actor = Data.FindActor(NetId);
	if (!Actor)
	{
		// An unknown actor is no read error: the value reads as null, the rest of the block is
		// still read, and the count tells the observer to keep the bytes.
		++Unmapped;
		return nullptr;
	}
	UObject* Object = FNetDriverData::GetSubObject(Actor, Index);
	if (!Object)
	{
		// Here the actor is known but has no such component, which fails the whole read instead of
		// waiting.
		Reader.SetError(ENetError::UnknownSubObject);
	}
	return Object;
}

// ---------------------------------------------------------------------------------------------
// UNetConnection

UNetConnection::UNetConnection(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

// Defined here, where FNetConnectionData is a complete type, as a unique_ptr needs one to delete
// its object.
UNetConnection::~UNetConnection() = default;

const FNetErrorCounters& UNetConnection::GetErrors() const
{
	// Shutdown resets Data while callers may still hold the connection, so the getter has zero
	// counters to refer to.
	static const FNetErrorCounters None;
	return Data ? Data->Endpoint.GetErrors() : None;
}

const FNetEndpointStats& UNetConnection::GetStats() const
{
	static const FNetEndpointStats None;
	return Data ? Data->Endpoint.GetStats() : None;
}

FNetEndpoint& UNetConnection::GetEndpoint()
{
	// Unlike the getters above there is no fallback: calling this after Shutdown fails the check.
	check(Data);
	return Data->Endpoint;
}

int32 UNetConnection::NumOpenActors() const
{
	return Data ? static_cast<int32>(Data->Channels.size()) : 0;
}

// ---------------------------------------------------------------------------------------------
// UInMemoryNetDriver

UInMemoryNetDriver::UInMemoryNetDriver(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer), Data(std::make_unique<FNetDriverData>(*this))
{
}

UInMemoryNetDriver::~UInMemoryNetDriver() = default;

UInMemoryNetDriver* UInMemoryNetDriver::CreateServer(UWorld* InWorld, ENetMode Mode, FString& OutError)
{
	if (!InWorld)
	{
		OutError = TEXT("CreateServer: no world");
		return nullptr;
	}
	if (Mode != NM_DedicatedServer && Mode != NM_ListenServer)
	{
		OutError = TEXT("CreateServer: the mode must be NM_DedicatedServer or NM_ListenServer");
		return nullptr;
	}
	UInMemoryNetDriver* Driver = NewObject<UInMemoryNetDriver>(GetTransientPackage());
	// Rooted so that garbage collection leaves the driver alone; Shutdown removes the root again,
	// so a created driver needs that call to be freed.
	Driver->AddToRoot();
	Driver->World = InWorld;
	InWorld->SetNetMode(Mode);
	InWorld->SetNetDriver(Driver);
	return Driver;
}

UInMemoryNetDriver* UInMemoryNetDriver::CreateClient(UWorld* InWorld, FString& OutError)
{
	if (!InWorld)
	{
		OutError = TEXT("CreateClient: no world");
		return nullptr;
	}
	UInMemoryNetDriver* Driver = NewObject<UInMemoryNetDriver>(GetTransientPackage());
	Driver->AddToRoot();
	Driver->World = InWorld;
	// The client is not connected yet. ConnectClient, called on the server's driver, gives it its
	// ServerConnection.
	InWorld->SetNetMode(NM_Client);
	InWorld->SetNetDriver(Driver);
	return Driver;
}

UNetConnection* UInMemoryNetDriver::MakeConnection(const std::shared_ptr<FInMemoryTransport>& Transport, ENetTransportEnd End)
{
	UNetConnection* Connection = NewObject<UNetConnection>(this);
	Connection->Driver = this;
	Connection->Data = std::make_unique<FNetConnectionData>(Transport, End);
	return Connection;
}

// Called on the server's driver. It makes both ends on one shared transport and returns the
// server's end, or null with OutError set.
UNetConnection* UInMemoryNetDriver::ConnectClient(UInMemoryNetDriver* ClientDriver, FString& OutError)
{
	if (!IsServer() || !World)
	{
		OutError = TEXT("ConnectClient: this driver is not a server's");
		return nullptr;
	}
	if (!ClientDriver || ClientDriver->IsServer() || !ClientDriver->World)
	{
		OutError = TEXT("ConnectClient: not a client driver");
		return nullptr;
	}
	if (ClientDriver->ServerConnection)
	{
		OutError = TEXT("ConnectClient: the client is connected already");
		return nullptr;
	}
	AGameModeBase* GameMode = World->GetAuthGameMode();
	if (!GameMode)
	{
		OutError = TEXT("ConnectClient: the server world has no game mode");
		return nullptr;
	}
	const std::shared_ptr<FInMemoryTransport> Transport = std::make_shared<FInMemoryTransport>();
	// The server's end is made first because Login takes it as the player. A refused login returns
	// before either driver has stored a connection.
	UNetConnection* ServerSide = MakeConnection(Transport, ENetTransportEnd::Server);
	FString LoginError;
	APlayerController* Controller = GameMode->Login(ServerSide, ROLE_AutonomousProxy, FString(), LoginError);
	if (!Controller)
	{
		OutError = FString(TEXT("ConnectClient: login refused: ")) + LoginError;
		return nullptr;
	}
	ClientConnections.Add(ServerSide);
	ClientDriver->ServerConnection = ClientDriver->MakeConnection(Transport, ENetTransportEnd::Client);
	// Each client gets a seed of its own: the first uses LossSeed, the third LossSeed + 2, the
	// same numbering as in SetUnreliableLoss.
	ServerSide->Data->Endpoint.SetUnreliableLoss(LossRate, LossSeed + ClientConnections.Num() - 1);
	ClientDriver->ServerConnection->Data->Endpoint.SetUnreliableLoss(ClientDriver->LossRate, ClientDriver->LossSeed);
	// Both ends are stored by now, and GetOwningConnection finds the connection through the
	// controller's player, so PostLogin can already make remote calls to this client.
	Controller->SetPlayer(ServerSide);
	GameMode->PostLogin(Controller);
	return ServerSide;
}

void UInMemoryNetDriver::Shutdown()
{
	for (UNetConnection* Connection : ClientConnections)
	{
		// The connection objects may outlive this, but without Data their getters report zero.
		Connection->Data.reset();
	}
	if (ServerConnection)
	{
		ServerConnection->Data.reset();
	}
	ClientConnections.Reset();
	ServerConnection = nullptr;
	// Replaced and not just reset, because GetNetId and FindActor use Data without a null check.
	Data = std::make_unique<FNetDriverData>(*this);
	if (World && !World->IsTearingDown())
	{
		World->SetNetMode(NM_Standalone);
		// The world may have been given another driver since; that one is left in place.
		if (World->GetNetDriver() == this)
		{
			World->SetNetDriver(nullptr);
		}
	}
	// Without a world both tick methods return at once and IsServer is false.
	World = nullptr;
	RemoveFromRoot();
}

bool UInMemoryNetDriver::IsServer() const
{
	return World && World->GetNetMode() != NM_Client && !ServerConnection;
}

void UInMemoryNetDriver::TickDispatch(float)
{
	if (!World)
	{
		return;
	}
	// A copy, because handling a bunch runs game code that may change the list of connections.
	TArray<UNetConnection*> Connections = ClientConnections;
	if (ServerConnection)
	{
		Connections.Add(ServerConnection);
	}
	TArray<FNetBunch> Bunches;
	for (UNetConnection* Connection : Connections)
	{
		Bunches.Reset();
		Connection->Data->Endpoint.Receive(Bunches);
		for (const FNetBunch& Bunch : Bunches)
		{
			Data->ProcessBunch(Connection, Bunch);
		}
		// Ends the batch: actors opened in it begin play now, even if no further bunch arrives to
		// trigger it.
		Data->FinishPendingSpawns(Connection);
	}
}

void UInMemoryNetDriver::TickFlush(float)
{
	if (!World)
	{
		return;
	}
	if (IsServer())
	{
		// Runs before replication, so ids of freed actors are gone when new ones are looked up or
		// assigned.
		Data->ForgetCollected();
		for (UNetConnection* Connection : ClientConnections)
		{
			Data->ReplicateTo(Connection);
		}
	}
	for (UNetConnection* Connection : ClientConnections)
	{
		// Flushed after replication, so this frame's changes leave in this frame. A client sends
		// no properties and only flushes its calls.
		Connection->Data->Endpoint.Flush();
	}
	if (ServerConnection)
	{
		ServerConnection->Data->Endpoint.Flush();
	}
}

// Follows the owners up to the first player controller, which decides the answer. On a server a
// controller played by a local player has no connection and gives null; on a client only its own
// autonomous controller leads to the server connection.
UNetConnection* UInMemoryNetDriver::GetOwningConnection(const AActor* Actor) const
{
	for (const AActor* Link = Actor; Link; Link = Link->GetOwner())
	{
		const APlayerController* Controller = Cast<APlayerController>(Link);
		if (!Controller)
		{
			continue;
		}
		if (IsServer())
		{
			UNetConnection* Connection = Cast<UNetConnection>(Controller->Player);
			return Connection && Connection->Driver == this ? Connection : nullptr;
		}
		return Controller->GetLocalRole() == ROLE_AutonomousProxy ? ServerConnection : nullptr;
	}
	return nullptr;
}

// Decides where a call runs: here, on the other end, both, or nowhere. ProcessRemoteFunction does
// the actual sending.
int32 UInMemoryNetDriver::GetFunctionCallspace(UObject* Object, UFunction* Function)
{
	AActor* Actor = Cast<AActor>(Object);
	if (!Actor)
	{
		if (UActorComponent* Component = Cast<UActorComponent>(Object))
		{
			Actor = Component->GetOwner();
		}
	}
	if (!Function || !Function->HasAnyFunctionFlags(FUNC_Net))
	{
		// An authority-only function is dropped on an actor without authority; other functions
		// that are not networked run here.
		const bool bAbsorbed = Function && Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly) && Actor && !Actor->HasAuthority();
		return bAbsorbed ? FunctionCallspace::Absorbed : FunctionCallspace::Local;
	}
	if (!Actor || !World || World->GetNetMode() == NM_Standalone)
	{
		return FunctionCallspace::Local;
	}
	if (IsServer())
	{
		if (Function->HasAnyFunctionFlags(FUNC_NetClient))
		{
			// A client function on an actor that no client owns runs on the server itself.
			return GetOwningConnection(Actor) ? FunctionCallspace::Remote : FunctionCallspace::Local;
		}
		if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
		{
			// The two results are bit flags: a multicast runs here and, if the actor replicates,
			// on the clients too.
			return FunctionCallspace::Local | (Actor->GetIsReplicated() ? FunctionCallspace::Remote : 0);
		}
		return FunctionCallspace::Local;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		if (ServerConnection && GetOwningConnection(Actor) == ServerConnection && GetNetId(Actor) != 0)
		{
			return FunctionCallspace::Remote;
		}
		// A server function that cannot be sent, for want of a connection, ownership or a net id,
		// is counted and dropped, not run on the client.
		++AbsorbedCalls;
		return FunctionCallspace::Absorbed;
	}
	return FunctionCallspace::Local;
}

// Returns whether the call was handed to at least one connection and accepted there.
bool UInMemoryNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
	if (!Actor || !Function || !World || !Function->HasAnyFunctionFlags(FUNC_Net))
	{
		return false;
	}
	const int32 SubObjectIndex = FNetDriverData::GetSubObjectIndex(Actor, SubObject);
	if (SubObjectIndex == INDEX_NONE)
	{
		return false;
	}
	const FFunctionInfo& Info = Data->GetFunctionInfo(Function);
	// A new shadow for each call, filled with the initial parameter values, so parameters equal to
	// these need not be written. The result is written once and reused for each receiver.
	FRepShadowBuffer Shadow(Info.Layout->GetLayout(), Info.Defaults.get());
	FDriverObjectMap Map(*Data);
	FNetWriter Parameters;
	if (Parms)
	{
		Info.Layout->GetLayout().CompareAndWrite(Parms, Shadow, Parameters, &Map);
	}
	const bool bReliable = Function->HasAnyFunctionFlags(FUNC_NetReliable);
	auto Send = [&](UNetConnection* Connection, uint32 NetId)
	{
		return Connection->Data->Endpoint.SendBunch(
			FNetBunch::RemoteCall(NetId, static_cast<uint32>(SubObjectIndex), Function->GetFName(), bReliable, Parameters.GetBuffer()));
	};

	if (!IsServer())
	{
		const uint32 NetId = GetNetId(Actor);
		return Function->HasAnyFunctionFlags(FUNC_NetServer) && ServerConnection && NetId != 0 && Send(ServerConnection, NetId);
	}
	if (!Actor->GetIsReplicated())
	{
		return false;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetClient))
	{
		UNetConnection* Connection = GetOwningConnection(Actor);
		if (!Connection || !FNetDriverData::IsRelevant(Actor, Connection))
		{
			return false;
		}
		// An actor that has not opened there yet opens first, with its values.
		return Send(Connection, Data->EnsureChannel(Connection, Actor).NetId);
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		bool bSent = false;
		for (UNetConnection* Connection : ClientConnections)
		{
			if (FNetDriverData::IsRelevant(Actor, Connection))
			{
				// The |= has no short circuit, so later connections still get the call after one
				// send has succeeded.
				bSent |= Send(Connection, Data->EnsureChannel(Connection, Actor).NetId);
			}
		}
		return bSent;
	}
	return false;
}

void UInMemoryNetDriver::SetUnreliableLoss(float Rate, int32 Seed)
{
	// Remembered as well as applied, so that connections made later by ConnectClient get the same
	// rate.
	LossRate = Rate;
	LossSeed = Seed;
	for (int32 Index = 0; Index < ClientConnections.Num(); ++Index)
	{
		ClientConnections[Index]->Data->Endpoint.SetUnreliableLoss(Rate, Seed + Index);
	}
	if (ServerConnection)
	{
		ServerConnection->Data->Endpoint.SetUnreliableLoss(Rate, Seed);
	}
}

uint32 UInMemoryNetDriver::GetNetId(const AActor* Actor) const
{
	return Data->FindNetId(Actor);
}

AActor* UInMemoryNetDriver::FindActor(uint32 NetId) const
{
	return Data->FindActor(NetId);
}

// Adds up the connections present now. Shutdown drops them, so totals have to be read before it.
FNetErrorCounters UInMemoryNetDriver::GetTotalErrors() const
{
	FNetErrorCounters Total;
	for (const UNetConnection* Connection : ClientConnections)
	{
		Total.Append(Connection->GetErrors());
	}
	if (ServerConnection)
	{
		Total.Append(ServerConnection->GetErrors());
	}
	return Total;
}
