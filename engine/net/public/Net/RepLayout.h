// Property replication without objects: a rep layout lists the replicated values of a kind of
// object (offset, size and how to compare, copy and carry each), a shadow buffer holds what one
// receiver was last sent, and comparing the two yields the bytes of what changed.
//
// A property block, as carried by a PropertyUpdate bunch:
//   (packed handle delta, value)*  0
// Handles count from 1 in the order the properties were added; each pair names its property by
// the difference from the previous pair's handle (from 0), so handles strictly increase and a
// delta of 0 ends the block. A changed float costs one byte of delta and four of value.
//
// Speed: runs of plain-byte properties that lie next to each other in the object are compared with
// one memcmp, so an unchanged object costs about one memcmp per run; only properties that need
// their own comparison (strings, texts, arrays) are compared one by one.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Net/NetSerialization.h"

#include <memory>

// How one kind of value is compared, copied, constructed and carried. Identical, Copy, Construct
// and Destruct are all null for plain bytes (compared with memcmp, copied with memcpy, nothing to
// construct), or all set. UserData is the entry's, for ops shared by many properties (a reflected
// property, a bit mask); Context is the caller's, for values that need it (object references).
struct FNetValueOps
{
	void (*Write)(FNetWriter& Writer, const void* Value, const void* UserData, void* Context) = nullptr;
	// Reads into a constructed Value. Problems go into the reader's error.
	void (*Read)(FNetReader& Reader, void* Value, const void* UserData, void* Context) = nullptr;
	bool (*Identical)(const void* A, const void* B, const void* UserData) = nullptr;
	void (*Copy)(void* Dest, const void* Src, const void* UserData) = nullptr;
	void (*Construct)(void* Dest, const void* UserData) = nullptr;
	void (*Destruct)(void* Dest, const void* UserData) = nullptr;

	bool IsPlainBytes() const { return Identical == nullptr; }
};

// The ops of the value types the format knows. Integers other than bytes travel packed (signed
// ones zigzag); uint8 and bool as one byte; FName, FString and FText as strings.
template <typename T>
const FNetValueOps& GetNetValueOps();
template <> const FNetValueOps& GetNetValueOps<bool>();
template <> const FNetValueOps& GetNetValueOps<uint8>();
template <> const FNetValueOps& GetNetValueOps<int8>();
template <> const FNetValueOps& GetNetValueOps<uint16>();
template <> const FNetValueOps& GetNetValueOps<int16>();
template <> const FNetValueOps& GetNetValueOps<uint32>();
template <> const FNetValueOps& GetNetValueOps<int32>();
template <> const FNetValueOps& GetNetValueOps<uint64>();
template <> const FNetValueOps& GetNetValueOps<int64>();
template <> const FNetValueOps& GetNetValueOps<float>();
template <> const FNetValueOps& GetNetValueOps<double>();
template <> const FNetValueOps& GetNetValueOps<FName>();
template <> const FNetValueOps& GetNetValueOps<FString>();
template <> const FNetValueOps& GetNetValueOps<FText>();
template <> const FNetValueOps& GetNetValueOps<FVector>();
template <> const FNetValueOps& GetNetValueOps<FRotator>();
template <> const FNetValueOps& GetNetValueOps<FGuid>();

struct FRepLayoutEntry
{
	int32 Handle = 0;
	// Where the value lies in the object, and how many bytes it takes.
	int32 Offset = 0;
	int32 Size = 0;
	const FNetValueOps* Ops = nullptr;
	const void* UserData = nullptr;
	// Where the layout keeps it in shadow and staging buffers.
	int32 ShadowOffset = 0;
};

struct FRepWriteResult
{
	int32 NumWritten = 0;
	// Properties whose value the format cannot carry (a string over its limit); they are not
	// written and their shadow keeps the old value.
	int32 NumFailed = 0;
};

class FRepShadowBuffer;
class FRepReceivedValues;

// Learns where each value of a block lies while ReadBlock reads it (a receiver that keeps the
// bytes of values it cannot use yet, such as references to objects it does not have).
class FRepReadObserver
{
public:
	virtual ~FRepReadObserver() = default;
	// The value of Handle was read from bytes [Start, End) of the reader.
	virtual void OnValueRead(int32 Handle, int64 Start, int64 End) = 0;
};

class FRepLayout
{
public:
	// Adds a property; returns its handle (1, 2, ...). Ops must outlive the layout.
	int32 AddProperty(int32 Offset, int32 Size, const FNetValueOps& Ops, const void* UserData = nullptr);
	template <typename T>
	int32 AddProperty(int32 Offset)
	{
		return AddProperty(Offset, static_cast<int32>(sizeof(T)), GetNetValueOps<T>());
	}

	int32 Num() const { return Entries.Num(); }
	bool IsValidHandle(int32 Handle) const { return Handle >= 1 && Handle <= Entries.Num(); }
	const FRepLayoutEntry& GetEntry(int32 Handle) const { return Entries[Handle - 1]; }
	int32 GetShadowBytes() const { return ShadowBytes; }

	// Whether any property of Object differs from Shadow; the cheap test to make before starting a
	// property update.
	bool HasChanges(const void* Object, const FRepShadowBuffer& Shadow) const;

	// Writes each property of Object that differs from Shadow as a (handle delta, value) pair and
	// copies it into Shadow; after the last pair, the terminating 0. Writes nothing at all when
	// nothing differs.
	FRepWriteResult CompareAndWrite(const void* Object, FRepShadowBuffer& Shadow, FNetWriter& Writer, void* Context = nullptr) const;

	// Reads a whole property block (up to its terminator) into Received, checking every handle and
	// value. On a problem returns false with the reader's error set, and Received holds nothing.
	// With Current (the object the block is for), each value that is not plain bytes starts as a
	// copy of Current's before it is read, so that what the wire does not carry (fields of a
	// struct that do not replicate) stays as the receiver has it.
	bool ReadBlock(FNetReader& Reader, FRepReceivedValues& Received, void* Context = nullptr, const void* Current = nullptr,
		FRepReadObserver* Observer = nullptr) const;

	// Stores into Object each received value that differs from the value Object holds, keeping
	// that old value in Received; appends the handles of the stored values to OutChanged.
	void Apply(void* Object, FRepReceivedValues& Received, TArray<int32>& OutChanged) const;

	// Plain-byte runs and single non-plain entries, as compared.
	struct FRun
	{
		int32 ObjectOffset = 0;
		int32 ShadowOffset = 0;
		int32 Size = 0;
		int32 FirstEntry = 0;
		int32 NumEntries = 0;
		bool bPlain = true;
	};
	int32 NumRuns() const { return Runs.Num(); }

private:
	friend class FRepShadowBuffer;
	friend class FRepReceivedValues;

	void ConstructSlots(uint8* Buffer) const;
	void DestructSlots(uint8* Buffer) const;

	TArray<FRepLayoutEntry> Entries;
	TArray<FRun> Runs;
	int32 ShadowBytes = 0;
	bool bAnyNonPlain = false;
};

// What one receiver was last sent of one object. The layout must outlive it.
class FRepShadowBuffer
{
public:
	FRepShadowBuffer() = default;
	// Copies each value from Source, the object the receiver starts from (its class defaults);
	// without Source plain values are zero and others default-constructed.
	FRepShadowBuffer(const FRepLayout& Layout, const void* Source) { Init(Layout, Source); }
	FRepShadowBuffer(FRepShadowBuffer&& Other) noexcept;
	FRepShadowBuffer& operator=(FRepShadowBuffer&& Other) noexcept;
	~FRepShadowBuffer() { Release(); }

	void Init(const FRepLayout& Layout, const void* Source);
	bool IsInitialized() const { return Layout != nullptr; }
	// The shadow copy of a property.
	const void* GetValue(int32 Handle) const;

private:
	friend class FRepLayout;
	void Release();

	const FRepLayout* Layout = nullptr;
	std::unique_ptr<uint8[]> Data;
};

// Values read from one property block, held until applied, and after Apply the old values of
// those that were stored. Reusable from block to block.
class FRepReceivedValues
{
public:
	FRepReceivedValues() = default;
	FRepReceivedValues(const FRepReceivedValues&) = delete;
	FRepReceivedValues& operator=(const FRepReceivedValues&) = delete;
	~FRepReceivedValues() { Reset(); }

	// The handles read, ascending.
	const TArray<int32>& GetHandles() const { return Handles; }
	bool Contains(int32 Handle) const;
	// The value read for Handle, or null.
	const void* GetValue(int32 Handle) const;
	// After Apply: the value the object held before, for handles that were stored; else null.
	const void* GetOldValue(int32 Handle) const;
	void Reset();

private:
	friend class FRepLayout;
	void Prepare(const FRepLayout& InLayout);

	const FRepLayout* Layout = nullptr;
	std::unique_ptr<uint8[]> Values;
	std::unique_ptr<uint8[]> OldValues;
	int32 Capacity = 0;
	TArray<int32> Handles;
	TArray<int32> OldHandles;
};
