/*
 * Finds which properties of an object have changed, writes just those, and reads them back on the
 * other side. AddProperty builds the layout: entries with handles counted from 1, grouped into
 * runs that can be compared in one go. CompareAndWrite compares an object with its
 * FRepShadowBuffer, which holds the values last written, and updates the shadow as it writes.
 * ReadBlock stages incoming values in FRepReceivedValues, and Apply then copies those that differ
 * into the object and keeps the old ones. Shadow and staging buffers share the same slot offsets
 * and must destruct every non-plain value they constructed.
 */
#include "Net/RepLayout.h"

#include "Misc/AssertionMacros.h"

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace
{
// Objects and the shadow and staging buffers are aligned to 16 bytes (the allocator's default).
constexpr int32 SlotAlignment = 16;

// Works only for an alignment that is a power of two: with 16, 18 becomes 32 and 32 stays 32.
int32 AlignUp(int32 Value, int32 Alignment)
{
	return (Value + Alignment - 1) & ~(Alignment - 1);
}

template <typename T>
const T& As(const void* Value)
{
	return *static_cast<const T*>(Value);
}

template <typename T>
T& As(void* Value)
{
	return *static_cast<T*>(Value);
}

// Plain values: only how they travel.

template <typename T>
void WritePacked(FNetWriter& Writer, const void* Value, const void*, void*)
{
	if constexpr (std::is_signed_v<T>)
	{
		Writer.WritePackedInt64(As<T>(Value));
	}
	else
	{
		Writer.WritePackedUInt64(As<T>(Value));
	}
}

template <typename T>
void ReadPacked(FNetReader& Reader, void* Value, const void*, void*)
{
	if constexpr (std::is_signed_v<T>)
	{
		const int64 Read = Reader.ReadPackedInt64();
		// The wire number is 64 bits wide, so it is checked against T: 40000 is refused for an
		// int16. The target is not written in that case.
		if (Read < std::numeric_limits<T>::min() || Read > std::numeric_limits<T>::max())
		{
			Reader.SetError(ENetError::Malformed);
			return;
		}
		As<T>(Value) = static_cast<T>(Read);
	}
	else
	{
		const uint64 Read = Reader.ReadPackedUInt64();
		if (Read > std::numeric_limits<T>::max())
		{
			Reader.SetError(ENetError::Malformed);
			return;
		}
		As<T>(Value) = static_cast<T>(Read);
	}
}

void WriteBoolValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteBool(As<bool>(Value)); }
void ReadBoolValue(FNetReader& Reader, void* Value, const void*, void*) { As<bool>(Value) = Reader.ReadBool(); }
void WriteByteValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteByte(As<uint8>(Value)); }
void ReadByteValue(FNetReader& Reader, void* Value, const void*, void*) { As<uint8>(Value) = Reader.ReadByte(); }
void WriteFloatValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteFloat(As<float>(Value)); }
void ReadFloatValue(FNetReader& Reader, void* Value, const void*, void*) { As<float>(Value) = Reader.ReadFloat(); }

void WriteDoubleValue(FNetWriter& Writer, const void* Value, const void*, void*)
{
	uint64 Bits;
	std::memcpy(&Bits, Value, sizeof(Bits));
	// The low half goes first; ReadDoubleValue joins the halves in the same order.
	Writer.WriteUInt32(static_cast<uint32>(Bits));
	Writer.WriteUInt32(static_cast<uint32>(Bits >> 32));
}

void ReadDoubleValue(FNetReader& Reader, void* Value, const void*, void*)
{
	const uint64 Low = Reader.ReadUInt32();
	const uint64 High = Reader.ReadUInt32();
	const uint64 Bits = Low | (High << 32);
	std::memcpy(Value, &Bits, sizeof(Bits));
}

void WriteNameValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteName(As<FName>(Value)); }
void ReadNameValue(FNetReader& Reader, void* Value, const void*, void*) { As<FName>(Value) = Reader.ReadName(); }
void WriteVectorValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteVector(As<FVector>(Value)); }
void ReadVectorValue(FNetReader& Reader, void* Value, const void*, void*) { As<FVector>(Value) = Reader.ReadVector(); }
void WriteRotatorValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteRotator(As<FRotator>(Value)); }
void ReadRotatorValue(FNetReader& Reader, void* Value, const void*, void*) { As<FRotator>(Value) = Reader.ReadRotator(); }
void WriteGuidValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteGuid(As<FGuid>(Value)); }
void ReadGuidValue(FNetReader& Reader, void* Value, const void*, void*) { As<FGuid>(Value) = Reader.ReadGuid(); }

// Values with their own comparison and lifetime.

template <typename T>
void CopyValue(void* Dest, const void* Src, const void*)
{
	As<T>(Dest) = As<T>(Src);
}

template <typename T>
void ConstructValue(void* Dest, const void*)
{
	// Builds the value in raw memory, so the slot must not hold a live value already, or that one
	// would never be destructed.
	new (Dest) T();
}

template <typename T>
void DestructValue(void* Dest, const void*)
{
	static_cast<T*>(Dest)->~T();
}

void WriteStringValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteString(As<FString>(Value)); }
void ReadStringValue(FNetReader& Reader, void* Value, const void*, void*) { As<FString>(Value) = Reader.ReadString(); }
bool IdenticalString(const void* A, const void* B, const void*)
{
	// Case matters: a change of case is a change.
	return As<FString>(A).Equals(As<FString>(B), ESearchCase::CaseSensitive);
}

void WriteTextValue(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteText(As<FText>(Value)); }
void ReadTextValue(FNetReader& Reader, void* Value, const void*, void*) { As<FText>(Value) = Reader.ReadText(); }
bool IdenticalText(const void* A, const void* B, const void*)
{
	// Compares the parts that WriteText draws on, so a new key or namespace counts as a change
	// even when the displayed text is the same.
	const FText& TextA = As<FText>(A);
	const FText& TextB = As<FText>(B);
	return FTextInspector::GetFlags(TextA) == FTextInspector::GetFlags(TextB) &&
		FTextInspector::GetDisplayString(TextA).Equals(FTextInspector::GetDisplayString(TextB), ESearchCase::CaseSensitive) &&
		FTextInspector::GetNamespace(TextA).Equals(FTextInspector::GetNamespace(TextB), ESearchCase::CaseSensitive) &&
		FTextInspector::GetKey(TextA).Equals(FTextInspector::GetKey(TextB), ESearchCase::CaseSensitive);
}

// Fills in every operation, as AddProperty insists on Copy, Construct and Destruct for a type that
// is not plain bytes.
template <typename T>
constexpr FNetValueOps MakeComplexOps(void (*Write)(FNetWriter&, const void*, const void*, void*),
	void (*Read)(FNetReader&, void*, const void*, void*), bool (*Identical)(const void*, const void*, const void*))
{
	FNetValueOps Ops;
	Ops.Write = Write;
	Ops.Read = Read;
	Ops.Identical = Identical;
	Ops.Copy = &CopyValue<T>;
	Ops.Construct = &ConstructValue<T>;
	Ops.Destruct = &DestructValue<T>;
	return Ops;
}

// Plain types are compared and copied as bytes, so these need only Write and Read. It also means
// that 0.0 and -0.0 count as different floats.
constexpr FNetValueOps MakePlainOps(void (*Write)(FNetWriter&, const void*, const void*, void*), void (*Read)(FNetReader&, void*, const void*, void*))
{
	FNetValueOps Ops;
	Ops.Write = Write;
	Ops.Read = Read;
	return Ops;
}

template <typename T>
constexpr FNetValueOps MakePackedOps()
{
	return MakePlainOps(&WritePacked<T>, &ReadPacked<T>);
}

// Sent as its raw byte instead of packed: -100 would pack to 199 and take two bytes.
void WriteInt8Value(FNetWriter& Writer, const void* Value, const void*, void*) { Writer.WriteByte(static_cast<uint8>(As<int8>(Value))); }
void ReadInt8Value(FNetReader& Reader, void* Value, const void*, void*) { As<int8>(Value) = static_cast<int8>(Reader.ReadByte()); }
}

// Each table is a static, so its address stays good for the whole run of the program. AddProperty
// stores that address in the entry and does not copy the table.
template <> const FNetValueOps& GetNetValueOps<bool>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteBoolValue, &ReadBoolValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<uint8>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteByteValue, &ReadByteValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<int8>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteInt8Value, &ReadInt8Value); return Ops; }
template <> const FNetValueOps& GetNetValueOps<uint16>() { static constexpr FNetValueOps Ops = MakePackedOps<uint16>(); return Ops; }
template <> const FNetValueOps& GetNetValueOps<int16>() { static constexpr FNetValueOps Ops = MakePackedOps<int16>(); return Ops; }
template <> const FNetValueOps& GetNetValueOps<uint32>() { static constexpr FNetValueOps Ops = MakePackedOps<uint32>(); return Ops; }
template <> const FNetValueOps& GetNetValueOps<int32>() { static constexpr FNetValueOps Ops = MakePackedOps<int32>(); return Ops; }
template <> const FNetValueOps& GetNetValueOps<uint64>() { static constexpr FNetValueOps Ops = MakePackedOps<uint64>(); return Ops; }
template <> const FNetValueOps& GetNetValueOps<int64>() { static constexpr FNetValueOps Ops = MakePackedOps<int64>(); return Ops; }
template <> const FNetValueOps& GetNetValueOps<float>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteFloatValue, &ReadFloatValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<double>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteDoubleValue, &ReadDoubleValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<FName>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteNameValue, &ReadNameValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<FVector>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteVectorValue, &ReadVectorValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<FRotator>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteRotatorValue, &ReadRotatorValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<FGuid>() { static constexpr FNetValueOps Ops = MakePlainOps(&WriteGuidValue, &ReadGuidValue); return Ops; }
template <> const FNetValueOps& GetNetValueOps<FString>()
{
	static constexpr FNetValueOps Ops = MakeComplexOps<FString>(&WriteStringValue, &ReadStringValue, &IdenticalString);
	return Ops;
}
template <> const FNetValueOps& GetNetValueOps<FText>()
{
	static constexpr FNetValueOps Ops = MakeComplexOps<FText>(&WriteTextValue, &ReadTextValue, &IdenticalText);
	return Ops;
}

// FRepLayout

int32 FRepLayout::AddProperty(int32 Offset, int32 Size, const FNetValueOps& Ops, const void* UserData)
{
	check(Offset >= 0 && Size > 0 && Ops.Write && Ops.Read);
	check(Ops.IsPlainBytes() || (Ops.Copy && Ops.Construct && Ops.Destruct));
	FRepLayoutEntry& Entry = Entries.AddDefaulted_GetRef();
	// The entry is already in the array, so the first handle is 1. That leaves 0 free as the end
	// mark of a block.
	Entry.Handle = Entries.Num();
	Entry.Offset = Offset;
	Entry.Size = Size;
	Entry.Ops = &Ops;
	Entry.UserData = UserData;

	const bool bPlain = Ops.IsPlainBytes();
	// Offsets 40 and 44 with 4-byte values join into one run of 8 bytes, while a next value at 52
	// starts a new run. Gaps between properties are therefore never compared. A value that is not
	// plain always gets a run to itself.
	if (bPlain && !Runs.IsEmpty() && Runs.Last().bPlain && Runs.Last().ObjectOffset + Runs.Last().Size == Offset)
	{
		// Next to the previous plain value in the object, so next to it in the shadow too.
		FRun& Run = Runs.Last();
		Entry.ShadowOffset = Run.ShadowOffset + Run.Size;
		Run.Size += Size;
		++Run.NumEntries;
	}
	else
	{
		// For example, with 18 bytes in use and an object offset of 20, the run starts at 32 + 4 =
		// 36, and both 20 and 36 lie 4 bytes into their block.
		FRun& Run = Runs.AddDefaulted_GetRef();
		Run.ObjectOffset = Offset;
		// The same place within a 16-byte block as in the object, so that every value of the run
		// keeps its natural alignment when it is read or written as its type.
		Run.ShadowOffset = AlignUp(ShadowBytes, SlotAlignment) + Offset % SlotAlignment;
		Run.Size = Size;
		Run.FirstEntry = Entries.Num() - 1;
		Run.NumEntries = 1;
		Run.bPlain = bPlain;
		Entry.ShadowOffset = Run.ShadowOffset;
	}
	// The next run starts from here, rounded up, and this is also the size that Init and Prepare
	// allocate.
	ShadowBytes = Entry.ShadowOffset + Size;
	bAnyNonPlain |= !bPlain;
	return Entry.Handle;
}

// Builds only the values that are not plain; plain slots keep whatever bytes the buffer has, which
// are zeros in a new one. Each call needs a matching DestructSlots on the same buffer.
void FRepLayout::ConstructSlots(uint8* Buffer) const
{
	if (!bAnyNonPlain)
	{
		return;
	}
	for (const FRepLayoutEntry& Entry : Entries)
	{
		if (!Entry.Ops->IsPlainBytes())
		{
			Entry.Ops->Construct(Buffer + Entry.ShadowOffset, Entry.UserData);
		}
	}
}

void FRepLayout::DestructSlots(uint8* Buffer) const
{
	if (!bAnyNonPlain)
	{
		return;
	}
	for (const FRepLayoutEntry& Entry : Entries)
	{
		if (!Entry.Ops->IsPlainBytes())
		{
			Entry.Ops->Destruct(Buffer + Entry.ShadowOffset, Entry.UserData);
		}
	}
}

// Makes the same comparisons as CompareAndWrite but stops at the first difference and changes
// nothing.
bool FRepLayout::HasChanges(const void* Object, const FRepShadowBuffer& Shadow) const
{
	check(Shadow.Layout == this);
	const uint8* ObjectBytes = static_cast<const uint8*>(Object);
	const uint8* ShadowData = Shadow.Data.get();
	for (const FRun& Run : Runs)
	{
		if (Run.bPlain)
		{
			if (std::memcmp(ObjectBytes + Run.ObjectOffset, ShadowData + Run.ShadowOffset, Run.Size) != 0)
			{
				return true;
			}
		}
		else
		{
			// Such a run has exactly one entry, so its first is all there is.
			const FRepLayoutEntry& Entry = Entries[Run.FirstEntry];
			if (!Entry.Ops->Identical(ObjectBytes + Run.ObjectOffset, ShadowData + Run.ShadowOffset, Entry.UserData))
			{
				return true;
			}
		}
	}
	return false;
}

// Writes a block of handle step and value for each changed property, closed by a 0. Changed
// handles 2 and 5 give the steps 2 and 3. The writer must come in without an error, since
// WriteEntry clears the flag when it takes back a value.
FRepWriteResult FRepLayout::CompareAndWrite(const void* Object, FRepShadowBuffer& Shadow, FNetWriter& Writer, void* Context) const
{
	check(Shadow.Layout == this);
	FRepWriteResult Result;
	const uint8* ObjectBytes = static_cast<const uint8*>(Object);
	uint8* ShadowBytesData = Shadow.Data.get();
	int32 PreviousHandle = 0;

	auto WriteEntry = [&](const FRepLayoutEntry& Entry) -> bool
	{
		const int32 Start = Writer.Num();
		Writer.WritePackedUInt32(static_cast<uint32>(Entry.Handle - PreviousHandle));
		Entry.Ops->Write(Writer, ObjectBytes + Entry.Offset, Entry.UserData, Context);
		if (Writer.IsError())
		{
			// Removes the step together with the partial value, so the block stays readable and
			// the other properties still go out.
			Writer.Truncate(Start);
			Writer.ClearError();
			++Result.NumFailed;
			return false;
		}
		// Moves on only after success, so the next step counts from the last handle that was
		// really written: if 5 fails between 2 and 6, then 6 goes out with step 4.
		PreviousHandle = Entry.Handle;
		++Result.NumWritten;
		return true;
	};

	for (const FRun& Run : Runs)
	{
		const uint8* ObjectRun = ObjectBytes + Run.ObjectOffset;
		uint8* ShadowRun = ShadowBytesData + Run.ShadowOffset;
		if (Run.bPlain)
		{
			// One comparison covers the whole run, so entries are looked at one by one only when
			// something in it differs.
			if (std::memcmp(ObjectRun, ShadowRun, Run.Size) == 0)
			{
				continue;
			}
			for (int32 Index = Run.FirstEntry; Index < Run.FirstEntry + Run.NumEntries; ++Index)
			{
				const FRepLayoutEntry& Entry = Entries[Index];
				const uint8* Value = ObjectBytes + Entry.Offset;
				uint8* ShadowValue = ShadowBytesData + Entry.ShadowOffset;
				// The order matters: the shadow is updated only if the write succeeded. A value
				// that failed still differs and is tried again on the next call.
				if (std::memcmp(Value, ShadowValue, Entry.Size) != 0 && WriteEntry(Entry))
				{
					std::memcpy(ShadowValue, Value, Entry.Size);
				}
			}
		}
		else
		{
			const FRepLayoutEntry& Entry = Entries[Run.FirstEntry];
			if (!Entry.Ops->Identical(ObjectRun, ShadowRun, Entry.UserData) && WriteEntry(Entry))
			{
				Entry.Ops->Copy(ShadowRun, ObjectRun, Entry.UserData);
			}
		}
	}
	// With nothing written there is no end mark either, so the writer keeps its length.
	// FNetEndpoint::EndPropertyUpdate takes an unchanged length to mean that there is nothing to
	// send.
	if (Result.NumWritten > 0)
	{
		Writer.WritePackedUInt32(0);
	}
	return Result;
}

// Reads into the staging slots and never into an object, so a bad block does no harm to live
// values. On false the staged values are gone and the reason is in the reader. A block without its
// closing 0 fails, because the next step cannot be read.
bool FRepLayout::ReadBlock(FNetReader& Reader, FRepReceivedValues& Received, void* Context, const void* Current, FRepReadObserver* Observer) const
{
	Received.Prepare(*this);
	int32 Handle = 0;
	for (;;)
	{
		const uint32 Delta = Reader.ReadPackedUInt32();
		if (Reader.IsError())
		{
			break;
		}
		if (Delta == 0)
		{
			// The end mark must be the last thing in the reader.
			if (!Reader.AtEnd())
			{
				Reader.SetError(ENetError::Malformed);
			}
			break;
		}
		// Keeps the handle in range: with 8 entries and handle 5, a step of 3 is allowed and 4 is
		// not. Steps above 0 also make handles rise, so no slot is constructed twice.
		if (Delta > static_cast<uint32>(Entries.Num() - Handle))
		{
			Reader.SetError(ENetError::Malformed);
			break;
		}
		Handle += static_cast<int32>(Delta);
		const FRepLayoutEntry& Entry = Entries[Handle - 1];
		uint8* Slot = Received.Values.get() + Entry.ShadowOffset;
		if (!Entry.Ops->IsPlainBytes())
		{
			Entry.Ops->Construct(Slot, Entry.UserData);
			// Starts the slot from the object's present value, for the benefit of a Read that does
			// not replace all of it.
			if (Current)
			{
				Entry.Ops->Copy(Slot, static_cast<const uint8*>(Current) + Entry.Offset, Entry.UserData);
			}
		}
		// Listed before reading, so that a failed read is destructed too.
		Received.Handles.Add(Handle);
		const int64 Start = Reader.GetPosition();
		Entry.Ops->Read(Reader, Slot, Entry.UserData, Context);
		if (Reader.IsError())
		{
			break;
		}
		if (Observer)
		{
			// The range covers the value's own bytes, without the handle step before them.
			Observer->OnValueRead(Handle, Start, Reader.GetPosition());
		}
	}
	if (Reader.IsError())
	{
		// Destructs what was staged so far, including the value whose read failed.
		Received.Reset();
		return false;
	}
	return true;
}

// Copies only values that differ, and appends their handles to OutChanged without clearing it. The
// value that was replaced stays available through GetOldValue until the next Apply, Prepare or
// Reset.
void FRepLayout::Apply(void* Object, FRepReceivedValues& Received, TArray<int32>& OutChanged) const
{
	check(Received.Layout == this || Received.Handles.IsEmpty());
	uint8* ObjectBytes = static_cast<uint8*>(Object);
	// Old values of an earlier Apply go first.
	for (const int32 Handle : Received.OldHandles)
	{
		const FRepLayoutEntry& Entry = GetEntry(Handle);
		if (!Entry.Ops->IsPlainBytes())
		{
			// Without this the Construct below would overwrite a live value in the same slot.
			Entry.Ops->Destruct(Received.OldValues.get() + Entry.ShadowOffset, Entry.UserData);
		}
	}
	Received.OldHandles.Reset();

	for (const int32 Handle : Received.Handles)
	{
		const FRepLayoutEntry& Entry = GetEntry(Handle);
		uint8* Value = ObjectBytes + Entry.Offset;
		const uint8* NewValue = Received.Values.get() + Entry.ShadowOffset;
		uint8* OldValue = Received.OldValues.get() + Entry.ShadowOffset;
		if (Entry.Ops->IsPlainBytes())
		{
			if (std::memcmp(Value, NewValue, Entry.Size) == 0)
			{
				continue;
			}
			// The old value has to be saved before the new one overwrites it.
			std::memcpy(OldValue, Value, Entry.Size);
			std::memcpy(Value, NewValue, Entry.Size);
		}
		else
		{
			if (Entry.Ops->Identical(Value, NewValue, Entry.UserData))
			{
				continue;
			}
			Entry.Ops->Construct(OldValue, Entry.UserData);
			Entry.Ops->Copy(OldValue, Value, Entry.UserData);
			Entry.Ops->Copy(Value, NewValue, Entry.UserData);
		}
		// Marks the old slot as live, which is what later gets it destructed. Values that were
		// equal never reach this point.
		Received.OldHandles.Add(Handle);
		OutChanged.Add(Handle);
	}
}

// FRepShadowBuffer

FRepShadowBuffer::FRepShadowBuffer(FRepShadowBuffer&& Other) noexcept
	: Layout(Other.Layout), Data(MoveTemp(Other.Data))
{
	// The source is left without data or layout, so its Release has nothing to destruct.
	Other.Layout = nullptr;
}

FRepShadowBuffer& FRepShadowBuffer::operator=(FRepShadowBuffer&& Other) noexcept
{
	// Moving onto itself would release the very values that are to be kept.
	if (this != &Other)
	{
		// Its own values are destructed while Layout still points to the layout that built them.
		Release();
		Layout = Other.Layout;
		Data = MoveTemp(Other.Data);
		Other.Layout = nullptr;
	}
	return *this;
}

// Can be called again on a buffer in use. Only the layout's address is kept, so the layout must
// outlive the buffer, which needs it to destruct its values.
void FRepShadowBuffer::Init(const FRepLayout& InLayout, const void* Source)
{
	Release();
	Layout = &InLayout;
	// The new array is zeroed, so plain values start as 0 when there is no source. An empty layout
	// still gets one byte.
	Data = std::make_unique<uint8[]>(static_cast<size_t>(InLayout.ShadowBytes > 0 ? InLayout.ShadowBytes : 1));
	InLayout.ConstructSlots(Data.get());
	if (!Source)
	{
		return;
	}
	const uint8* SourceBytes = static_cast<const uint8*>(Source);
	for (const FRepLayoutEntry& Entry : InLayout.Entries)
	{
		if (Entry.Ops->IsPlainBytes())
		{
			std::memcpy(Data.get() + Entry.ShadowOffset, SourceBytes + Entry.Offset, Entry.Size);
		}
		else
		{
			// Copy assigns to an existing value, so ConstructSlots has to run first.
			Entry.Ops->Copy(Data.get() + Entry.ShadowOffset, SourceBytes + Entry.Offset, Entry.UserData);
		}
	}
}

const void* FRepShadowBuffer::GetValue(int32 Handle) const
{
	if (!Layout || !Layout->IsValidHandle(Handle))
	{
		return nullptr;
	}
	return Data.get() + Layout->GetEntry(Handle).ShadowOffset;
}

void FRepShadowBuffer::Release()
{
	if (Layout && Data)
	{
		// Must come before the memory is freed and before the layout is forgotten. A second
		// Release finds neither and does nothing.
		Layout->DestructSlots(Data.get());
	}
	Data.reset();
	Layout = nullptr;
}

// FRepReceivedValues

void FRepReceivedValues::Prepare(const FRepLayout& InLayout)
{
	// Comes first because it destructs the old values by the old layout and in the old buffers,
	// both of which may be replaced below.
	Reset();
	Layout = &InLayout;
	// Buffers only grow. A reused one still has old bytes in it, so a slot means something only
	// while its handle is in Handles or OldHandles.
	if (Capacity < InLayout.ShadowBytes || !Values)
	{
		Capacity = InLayout.ShadowBytes > 0 ? InLayout.ShadowBytes : 1;
		Values = std::make_unique<uint8[]>(static_cast<size_t>(Capacity));
		OldValues = std::make_unique<uint8[]>(static_cast<size_t>(Capacity));
	}
}

bool FRepReceivedValues::Contains(int32 Handle) const
{
	return Handles.Contains(Handle);
}

const void* FRepReceivedValues::GetValue(int32 Handle) const
{
	// The pointer leads into the staging buffer and is good only until the next Prepare or Reset.
	// Handles that did not arrive give null.
	return Layout && Handles.Contains(Handle) ? Values.get() + Layout->GetEntry(Handle).ShadowOffset : nullptr;
}

const void* FRepReceivedValues::GetOldValue(int32 Handle) const
{
	return Layout && OldHandles.Contains(Handle) ? OldValues.get() + Layout->GetEntry(Handle).ShadowOffset : nullptr;
}

// Destructs staged and old values by their handle lists, then empties the lists so that a second
// call finds nothing. The layout and the buffers are kept for the next Prepare.
void FRepReceivedValues::Reset()
{
	if (Layout)
	{
		for (const int32 Handle : Handles)
		{
			const FRepLayoutEntry& Entry = Layout->GetEntry(Handle);
			if (!Entry.Ops->IsPlainBytes())
			{
				Entry.Ops->Destruct(Values.get() + Entry.ShadowOffset, Entry.UserData);
			}
		}
		for (const int32 Handle : OldHandles)
		{
			const FRepLayoutEntry& Entry = Layout->GetEntry(Handle);
			if (!Entry.Ops->IsPlainBytes())
			{
				Entry.Ops->Destruct(OldValues.get() + Entry.ShadowOffset, Entry.UserData);
			}
		}
	}
	Handles.Reset();
	OldHandles.Reset();
}
