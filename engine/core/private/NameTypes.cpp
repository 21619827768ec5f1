/*
 * Interns text in a process-wide table and hands out 32-bit indices, so that spellings differing
 * only in ASCII case share one index. An FName constructor measures its text, widening narrow text
 * first, and calls FindOrAdd, which hashes it, picks a shard and probes that shard's slots for the
 * same folded text. A miss allocates an entry under the next index and publishes it in the slot
 * table. The way back, from index to text, bypasses the shards and goes through a directory of
 * fixed-size blocks.
 */
#include "UObject/NameTypes.h"

#include "Containers/StringConv.h"
#include "HAL/UnrealMemory.h"

#include <atomic>
#include <mutex>
#include <new>

namespace
{
struct FNameEntry
{
	uint32 Hash;
	int32 Len;
	TCHAR Chars[1]; // Len + 1 characters, allocated in place
};

// The subtraction is unsigned, so a character below 'A' wraps to a huge value and one comparison
// checks both ends: 'Q' gives 81 - 65 = 16 and becomes 113 ('q'), while '[' gives 26 and stays.
// Only ASCII letters fold, so accented letters that differ in case make different names.
FORCEINLINE uint64 FoldChar(TCHAR Char)
{
	const uint32 Code = static_cast<uint32>(Char);
	return Code + ((Code - 'A' < 26u) ? 32u : 0u);
}

// Two characters per multiply: creating a name is mostly hashing it.
uint32 HashFolded(const TCHAR* Chars, int32 Len)
{
	constexpr uint64 Multiplier = 0xbf58476d1ce4e5b9ull;
	uint64 Hash = 0x9e3779b97f4a7c15ull ^ static_cast<uint64>(Len);
	int32 Index = 0;
	for (; Index + 1 < Len; Index += 2)
	{
		Hash = (Hash ^ (FoldChar(Chars[Index]) | (FoldChar(Chars[Index + 1]) << 32))) * Multiplier;
		Hash ^= Hash >> 31;
	}
	if (Index < Len)
	{
		Hash = (Hash ^ FoldChar(Chars[Index])) * Multiplier;
	}
	Hash ^= Hash >> 29;
	Hash *= 0x94d049bb133111ebull;
	Hash ^= Hash >> 32;
	return static_cast<uint32>(Hash);
}

bool EqualsFolded(const FNameEntry& Entry, const TCHAR* Chars, int32 Len)
{
	if (Entry.Len != Len)
	{
		return false;
	}
	// Most lookups use the stored spelling.
	if (FMemory::Memcmp(Entry.Chars, Chars, sizeof(TCHAR) * static_cast<SIZE_T>(Len)) == 0)
	{
		return true;
	}
	for (int32 Index = 0; Index < Len; ++Index)
	{
		if (FoldChar(Entry.Chars[Index]) != FoldChar(Chars[Index]))
		{
			return false;
		}
	}
	return true;
}

// Entries are never moved or freed, so reading one by index needs no lock. Lookup by string
// goes through one of several shards, each an open-addressing table that readers probe without
// a lock; adding takes the shard's lock, and a grown table replaces the old one, which is kept
// (never freed) because a reader may still be probing it.
class FNameTable
{
public:
	static FNameTable& Get()
	{
		// Built on first use (names are made during static initialisation) and never destroyed
		// (names are read from other static destructors).
		static FNameTable* Instance = new FNameTable();
		return *Instance;
	}

	// Returns 0 (None) for empty text and also for a FNAME_Find miss, so a caller can't tell a
	// missing name from None.
	uint32 FindOrAdd(const TCHAR* Chars, int32 Len, EFindName FindType)
	{
		if (Len <= 0)
		{
			return 0;
		}
		const uint32 Hash = HashFolded(Chars, Len);
		// The low six bits pick the shard and StartSlot uses the bits above them, since the low
		// ones are equal throughout a shard. Hash 453 goes to shard 453 & 63 = 5 and starts at
		// slot 453 >> 6 = 7.
		FShard& Shard = Shards[Hash & (NumShards - 1)];
		uint32 Found = Probe(*Shard.Table.load(std::memory_order_acquire), Hash, Chars, Len);
		if (Found != NotFound || FindType == FNAME_Find)
		{
			return Found != NotFound ? Found : 0;
		}

		// Held until return, so one thread at a time changes this shard. AllocateEntry takes
		// AllocMutex inside it; taking the two in reverse order elsewhere could deadlock.
		std::lock_guard<std::mutex> Lock(Shard.Mutex);
		// Another thread may have added it since the unlocked probe.
		FSlotTable* Table = Shard.Table.load(std::memory_order_relaxed);
		Found = Probe(*Table, Hash, Chars, Len);
		if (Found != NotFound)
		{
			return Found;
		}
		const uint32 NewIndex = AllocateEntry(Hash, Chars, Len);
		// Keeps tables at most half full, which guarantees the empty slot that ends the loops in
		// Probe and Insert. With 64 slots, the 33rd name gives 66 > 64 and doubles the table.
		if ((Shard.Count + 1) * 2 > Table->Capacity)
		{
			FSlotTable* Grown = FSlotTable::Create(Table->Capacity * 2);
			for (uint32 Slot = 0; Slot < Table->Capacity; ++Slot)
			{
				const uint64 Value = Table->Slots[Slot].load(std::memory_order_relaxed);
				if (Value != 0)
				{
					Grown->Insert(Value);
				}
			}
			Grown->Previous = Table;
			// Stored only once the copy is complete, because a reader that loads Grown must find
			// the older names in it.
			Shard.Table.store(Grown, std::memory_order_release);
			Table = Grown;
		}
		// Adding 1 keeps index 0 apart from an empty slot. The entry must be finished by now,
		// since a reader may follow the slot as soon as it is stored.
		Table->Insert((static_cast<uint64>(Hash) << 32) | (NewIndex + 1));
		++Shard.Count;
		return NewIndex;
	}

	// The high bits choose the block and the low 16 the place in it: index 70000 is block 1,
	// position 4464. Null means the block or the place is not filled yet.
	const FNameEntry* GetEntry(uint32 Index) const
	{
		FNameEntry** Block = Blocks[Index >> BlockBits].load(std::memory_order_acquire);
		return Block ? Block[Index & (BlockSize - 1)] : nullptr;
	}

	bool IsValidIndex(uint32 Index) const
	{
		return Index < NumEntries.load(std::memory_order_acquire);
	}

private:
	static constexpr uint32 NotFound = ~0u;
	static constexpr uint32 ShardBits = 6;
	static constexpr uint32 NumShards = 1u << ShardBits;
	static constexpr uint32 BlockBits = 16;
	static constexpr uint32 BlockSize = 1u << BlockBits;
	static constexpr uint32 MaxBlocks = 1u << 12;
	static constexpr SIZE_T ArenaSize = 64 * 1024;

	// A slot holds (hash << 32) | (index + 1), or 0 when empty; written once, with release.
	struct FSlotTable
	{
		uint32 Capacity;
		FSlotTable* Previous; // retired tables stay reachable
		std::atomic<uint64> Slots[1];

		static FSlotTable* Create(uint32 Capacity)
		{
			// Zeroed memory is what marks the slots empty. Capacity must be a power of two,
			// because slots are found by masking with Capacity - 1.
			void* Memory = FMemory::MallocZeroed(offsetof(FSlotTable, Slots) + sizeof(std::atomic<uint64>) * Capacity);
			FSlotTable* Table = static_cast<FSlotTable*>(Memory);
			Table->Capacity = Capacity;
			Table->Previous = nullptr;
			return Table;
		}

		FORCEINLINE uint32 StartSlot(uint32 Hash) const { return (Hash >> ShardBits) & (Capacity - 1); }

		void Insert(uint64 Value)
		{
			uint32 Slot = StartSlot(static_cast<uint32>(Value >> 32));
			while (Slots[Slot].load(std::memory_order_relaxed) != 0)
			{
				Slot = (Slot + 1) & (Capacity - 1);
			}
			Slots[Slot].store(Value, std::memory_order_release);
		}
	};

	struct FShard
	{
		std::mutex Mutex;
		std::atomic<FSlotTable*> Table{nullptr};
		uint32 Count = 0;
	};

	// The tables come first, since FindOrAdd probes before it adds. The call is made on this
	// object directly: going through Get() would re-enter the initialisation of Instance.
	FNameTable()
	{
		for (FShard& Shard : Shards)
		{
			Shard.Table.store(FSlotTable::Create(64), std::memory_order_relaxed);
		}
		// Index 0 is None, whose text is "None": FName(TEXT("none")) is NAME_None too.
		FindOrAdd(TEXT("None"), 4, FNAME_Add);
	}

	// Names are never removed, so the first empty slot proves the text absent. The text is
	// compared only when the full hash matches.
	uint32 Probe(const FSlotTable& Table, uint32 Hash, const TCHAR* Chars, int32 Len) const
	{
		const uint32 Mask = Table.Capacity - 1;
		for (uint32 Slot = Table.StartSlot(Hash);; Slot = (Slot + 1) & Mask)
		{
			const uint64 Value = Table.Slots[Slot].load(std::memory_order_acquire);
			if (Value == 0)
			{
				return NotFound;
			}
			if (static_cast<uint32>(Value >> 32) == Hash)
			{
				const uint32 Index = static_cast<uint32>(Value) - 1;
				if (EqualsFolded(*GetEntry(Index), Chars, Len))
				{
					return Index;
				}
			}
		}
	}

	// The caller holds just its own shard's lock, so AllocMutex guards what the shards share: the
	// index counter, the blocks and the arena.
	uint32 AllocateEntry(uint32 Hash, const TCHAR* Chars, int32 Len)
	{
		std::lock_guard<std::mutex> Lock(AllocMutex);
		const uint32 Index = NumEntries.load(std::memory_order_relaxed);
		check((Index >> BlockBits) < MaxBlocks);

		const SIZE_T Bytes = (offsetof(FNameEntry, Chars) + sizeof(TCHAR) * (static_cast<SIZE_T>(Len) + 1) + alignof(FNameEntry) - 1) & ~(alignof(FNameEntry) - 1);
		uint8* Memory;
		// Long names get their own allocation, so the tail given up when a new arena starts is
		// always smaller than 16 KiB.
		if (Bytes > ArenaSize / 4)
		{
			Memory = static_cast<uint8*>(FMemory::Malloc(Bytes));
		}
		else
		{
			if (ArenaUsed + Bytes > ArenaSize || !Arena)
			{
				Arena = static_cast<uint8*>(FMemory::Malloc(ArenaSize));
				ArenaUsed = 0;
			}
			Memory = Arena + ArenaUsed;
			ArenaUsed += Bytes;
		}
		FNameEntry* Entry = reinterpret_cast<FNameEntry*>(Memory);
		Entry->Hash = Hash;
		Entry->Len = Len;
		FMemory::Memcpy(Entry->Chars, Chars, sizeof(TCHAR) * static_cast<SIZE_T>(Len));
		Entry->Chars[Len] = 0;

		std::atomic<FNameEntry**>& BlockSlot = Blocks[Index >> BlockBits];
		FNameEntry** Block = BlockSlot.load(std::memory_order_relaxed);
		if (!Block)
		{
			Block = static_cast<FNameEntry**>(FMemory::MallocZeroed(sizeof(FNameEntry*) * BlockSize));
			BlockSlot.store(Block, std::memory_order_release);
		}
		Block[Index & (BlockSize - 1)] = Entry;
		// Raised after the entry and its block are in place, so an index that passes IsValidIndex
		// can be read.
		NumEntries.store(Index + 1, std::memory_order_release);
		return Index;
	}

	FShard Shards[NumShards];
	std::atomic<FNameEntry**> Blocks[MaxBlocks] = {};
	std::atomic<uint32> NumEntries{0};
	std::mutex AllocMutex;
	uint8* Arena = nullptr;
	SIZE_T ArenaUsed = 0;
};

// Short ASCII names widen on the stack; anything else goes through the UTF-8 decoder.
template <typename FunctionType>
auto WithWideName(const ANSICHAR* Name, FunctionType&& Function)
{
	TCHAR Local[256];
	int32 Len = 0;
	// A name of 256 or more characters, or one with a non-ASCII byte, takes the decoder below.
	// Local gets no terminator, so Function must go by the length, and it must not keep the
	// pointer.
	for (; Name[Len] && Len < 256; ++Len)
	{
		if (static_cast<uint8>(Name[Len]) >= 0x80)
		{
			Len = -1;
			break;
		}
		Local[Len] = static_cast<TCHAR>(Name[Len]);
	}
	if (Len >= 0 && Len < 256)
	{
		return Function(Local, Len);
	}
	const FUTF8ToTCHAR Wide(Name);
	return Function(Wide.Get(), Wide.Length());
}
}

FName::FName(const TCHAR* Name, EFindName FindType)
	: Index(Name ? FNameTable::Get().FindOrAdd(Name, FCString::Strlen(Name), FindType) : 0)
{
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
	: Index(0)
{
	if (Name && *Name)
	{
		Index = WithWideName(Name, [FindType](const TCHAR* Chars, int32 Len) { return FNameTable::Get().FindOrAdd(Chars, Len, FindType); });
	}
}

FName::FName(int32 Len, const TCHAR* Name, EFindName FindType)
	: Index(Name && Len > 0 ? FNameTable::Get().FindOrAdd(Name, Len, FindType) : 0)
{
}

FName::FName(const FString& Name, EFindName FindType)
	: Index(FNameTable::Get().FindOrAdd(*Name, Name.Len(), FindType))
{
}

bool FName::IsValid() const
{
	return FNameTable::Get().IsValidIndex(Index);
}

FString FName::ToString() const
{
	FString Out;
	AppendString(Out);
	return Out;
}

void FName::ToString(FString& Out) const
{
	Out.Reset();
	AppendString(Out);
}

// Gives the spelling that was added first: after "Player", a name made from "PLAYER" also prints
// "Player".
void FName::AppendString(FString& Out) const
{
	const FNameEntry* Entry = IsValid() ? FNameTable::Get().GetEntry(Index) : nullptr;
	if (Entry)
	{
		Out.Append(Entry->Chars, Entry->Len);
	}
	else
	{
		Out.Append(TEXT("None"));
	}
}

// Checks the stored text directly instead of looking Other up, so comparing never adds a name.
bool FName::operator==(const TCHAR* Other) const
{
	const FNameEntry* Entry = IsValid() ? FNameTable::Get().GetEntry(Index) : nullptr;
	if (!Entry)
	{
		return false;
	}
	const int32 OtherLen = FCString::Strlen(Other);
	if (Index == 0 && OtherLen == 0)
	{
		// The empty string is None.
		return true;
	}
	return EqualsFolded(*Entry, Other ? Other : TEXT(""), OtherLen);
}

bool FName::operator==(const ANSICHAR* Other) const
{
	if (!Other)
	{
		return Index == 0;
	}
	// The wide overload measures its argument, so the unterminated buffer is copied to an FString
	// first.
	return WithWideName(Other, [this](const TCHAR* Chars, int32 Len) { return *this == FString(Len, Chars).operator*(); });
}

int32 FName::Compare(const FName& Other) const
{
	if (Index == Other.Index)
	{
		return 0;
	}
	const FNameEntry* A = FNameTable::Get().GetEntry(Index);
	const FNameEntry* B = FNameTable::Get().GetEntry(Other.Index);
	return FCString::Stricmp(A ? A->Chars : TEXT("None"), B ? B->Chars : TEXT("None"));
}
