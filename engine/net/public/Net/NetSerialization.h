// The byte-level encoding of values on the wire, and a writer and reader for it.
//
// Encodings (all multi-byte fixed-size values are little-endian):
//   byte            1 byte
//   bool            1 byte, 0 or 1
//   uint32 / int32  4 bytes (fixed form, for ids that are hashes or random)
//   packed uint     LEB128: 7 bits per byte, low bits first, high bit set on every byte but the
//                   last; at most 5 bytes for 32 bits, 10 for 64; no superfluous trailing zero byte
//   packed int      zigzag ((V << 1) ^ (V >> 63)), then packed uint
//   float           4 bytes, the IEEE-754 bits as they are (NaN payloads and -0 survive)
//   string          packed uint byte length, then that many bytes of UTF-8 (no terminator, no
//                   NUL, no surrogates, shortest forms only)
//   name            a string; None is the empty string
//   text            flags byte (bit 0 culture invariant, bit 1 made from a string), the display
//                   string, and for localised texts (bit 0 clear) the namespace and key strings
//   blob            packed uint byte length, then the bytes
//   vector          X, Y, Z floats (12 bytes); rotator: Pitch, Yaw, Roll floats (12 bytes)
//   guid            A, B, C, D as fixed uint32 (16 bytes)
//
// The reader never reads past its buffer. The first problem puts it into an error state: every
// later read returns zero or empty and the position stays where the problem was found.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Internationalization/Text.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Misc/Guid.h"
#include "Net/NetErrors.h"
#include "UObject/NameTypes.h"

// Longest string (in UTF-8 bytes) the format carries unless a caller asks for less.
inline constexpr int32 NetMaxStringBytes = 8 * 1024;
// Longest name, in UTF-8 bytes.
inline constexpr int32 NetMaxNameBytes = 1024;

class FNetWriter
{
public:
	FNetWriter() = default;
	explicit FNetWriter(int32 ReserveBytes) { Buffer.Reserve(ReserveBytes); }

	void WriteByte(uint8 Value)
	{
		uint8* Dest = Grow(1);
		Dest[0] = Value;
	}
	void WriteBool(bool bValue) { WriteByte(bValue ? 1 : 0); }
	void WriteUInt32(uint32 Value);
	void WritePackedUInt32(uint32 Value) { WritePackedUInt64(Value); }
	void WritePackedUInt64(uint64 Value);
	void WritePackedInt32(int32 Value) { WritePackedInt64(Value); }
	void WritePackedInt64(int64 Value);
	void WriteFloat(float Value);
	// A string longer than MaxBytes in UTF-8 is not written and puts the writer into its error state.
	void WriteString(const FString& Value, int32 MaxBytes = NetMaxStringBytes);
	void WriteName(FName Value);
	void WriteText(const FText& Value);
	// Length-prefixed; more than MaxBytes is not written and sets the error state.
	void WriteBytes(const uint8* Data, int32 Num, int32 MaxBytes);
	// Exactly Num bytes, no length.
	void WriteRaw(const void* Data, int32 Num);
	void WriteVector(const FVector& Value);
	void WriteRotator(const FRotator& Value);
	void WriteGuid(const FGuid& Value);

	// Set when a value could not be written because of a limit; what was written before stays.
	bool IsError() const { return bError; }
	void SetError() { bError = true; }
	// After taking back (Truncate) what could not be written.
	void ClearError() { bError = false; }

	int32 Num() const { return Buffer.Num(); }
	const uint8* GetData() const { return Buffer.GetData(); }
	const TArray<uint8>& GetBuffer() const { return Buffer; }
	TArray<uint8>& GetBuffer() { return Buffer; }
	// Drops what was written after Num bytes (to take back a bunch that turned out empty).
	void Truncate(int32 NewNum);
	// Empties the buffer, keeping its memory, and clears the error state.
	void Reset();

private:
	uint8* Grow(int32 Count)
	{
		const int32 Index = Buffer.AddUninitialized(Count);
		return Buffer.GetData() + Index;
	}

	TArray<uint8> Buffer;
	bool bError = false;
};

class FNetReader
{
public:
	FNetReader(const uint8* InData, int64 InNum) : Data(InData), Num(InData && InNum > 0 ? InNum : 0) {}
	explicit FNetReader(const TArray<uint8>& InBuffer) : Data(InBuffer.GetData()), Num(InBuffer.Num()) {}

	uint8 ReadByte();
	// Anything other than 0 or 1 is malformed.
	bool ReadBool();
	uint32 ReadUInt32();
	uint32 ReadPackedUInt32();
	uint64 ReadPackedUInt64();
	int32 ReadPackedInt32();
	int64 ReadPackedInt64();
	float ReadFloat();
	// A length above MaxBytes is oversized; invalid UTF-8 or a NUL is malformed.
	FString ReadString(int32 MaxBytes = NetMaxStringBytes);
	FName ReadName();
	FText ReadText();
	// A length-prefixed blob; replaces Out. A length above MaxBytes is oversized.
	void ReadBytes(TArray<uint8>& Out, int32 MaxBytes);
	// Exactly Count bytes into Dest; zero-filled on error.
	void ReadRaw(void* Dest, int64 Count);
	// The next Count bytes in place, or null (and the error state) when fewer are left.
	const uint8* ReadView(int64 Count);
	FVector ReadVector();
	FRotator ReadRotator();
	FGuid ReadGuid();

	bool IsError() const { return Error != ENetError::None; }
	// The first problem found; None while all is well.
	ENetError GetError() const { return Error; }
	// For callers that find a value impossible for what it means (keeps the first error).
	void SetError(ENetError InError)
	{
		if (Error == ENetError::None)
		{
			Error = InError;
		}
	}

	int64 GetPosition() const { return Pos; }
	int64 GetBytesLeft() const { return Num - Pos; }
	bool AtEnd() const { return Pos == Num; }

private:
	bool Ensure(int64 Count)
	{
		if (LIKELY(Error == ENetError::None && Count >= 0 && Count <= Num - Pos))
		{
			return true;
		}
		SetError(ENetError::Truncated);
		return false;
	}

	const uint8* Data;
	int64 Num;
	int64 Pos = 0;
	ENetError Error = ENetError::None;
};
