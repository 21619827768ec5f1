/*
 * Writes values to a growing byte buffer and reads them back, in a form that does not depend on
 * the host's byte order. Both sides keep an error flag, so callers can run through several fields
 * and test once at the end. Integers travel as fixed little-endian words or packed at seven bits
 * per byte, and strings and byte arrays as a packed length plus data. The reader accepts just one
 * encoding of each packed number and checks lengths against their limit before it touches the
 * data.
 */
#include "Net/NetSerialization.h"

#include "Containers/StringConv.h"

#include <cstring>
#include <limits>
#include <string>

namespace
{
// The wire bits of a text's flags byte.
constexpr uint8 TextWireCultureInvariant = 1 << 0;
constexpr uint8 TextWireFromString = 1 << 1;

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF, no NUL. Appends the code
// points to Out; false on the first invalid byte.
bool DecodeUtf8(const uint8* Bytes, int64 Count, TArray<TCHAR>& Out)
{
	int64 I = 0;
	while (I < Count)
	{
		const uint8 Lead = Bytes[I];
		if (Lead < 0x80)
		{
			if (Lead == 0)
			{
				return false;
			}
			Out.Add(static_cast<TCHAR>(Lead));
			++I;
			continue;
		}
		int32 Extra = 0;
		uint32 CodePoint = 0;
		// Min and Max bound only the first continuation byte, which is where overlong forms,
		// surrogates and values that are too large show up. Later ones may be anything from 0x80
		// to 0xBF.
		uint8 Min = 0x80;
		uint8 Max = 0xBF;
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			Extra = 1;
			CodePoint = Lead & 0x1F;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			Extra = 2;
			CodePoint = Lead & 0x0F;
			Min = Lead == 0xE0 ? 0xA0 : 0x80; // shortest form
			Max = Lead == 0xED ? 0x9F : 0xBF; // no surrogates
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			Extra = 3;
			CodePoint = Lead & 0x07;
			Min = Lead == 0xF0 ? 0x90 : 0x80;
			Max = Lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
		}
		else
		{
			return false;
		}
		// The lead byte and its Extra followers must all fit: with Extra 2, three bytes have to be
		// left.
		if (Count - I <= Extra)
		{
			return false;
		}
		for (int32 K = 1; K <= Extra; ++K)
		{
			const uint8 Next = Bytes[I + K];
			if (Next < (K == 1 ? Min : 0x80) || Next > (K == 1 ? Max : 0xBF))
			{
				return false;
			}
			// Each follower adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
			CodePoint = (CodePoint << 6) | (Next & 0x3F);
		}
		Out.Add(static_cast<TCHAR>(CodePoint));
		I += Extra + 1;
	}
	return true;
}
}

// FNetWriter

void FNetWriter::WriteUInt32(uint32 Value)
{
	// The lowest byte goes first whatever the host's order: 0x01020304 is written as 04 03 02 01.
	uint8* Dest = Grow(4);
	Dest[0] = static_cast<uint8>(Value);
	Dest[1] = static_cast<uint8>(Value >> 8);
	Dest[2] = static_cast<uint8>(Value >> 16);
	Dest[3] = static_cast<uint8>(Value >> 24);
}

// The low seven bits go first, and the top bit marks that more follow: 300 becomes AC 02. Zero
// still takes one byte, which is why the loop tests at its end.
void FNetWriter::WritePackedUInt64(uint64 Value)
{
	uint8 Bytes[10];
	int32 Count = 0;
	do
	{
		uint8 Byte = static_cast<uint8>(Value & 0x7F);
		Value >>= 7;
		if (Value != 0)
		{
			Byte |= 0x80;
		}
		Bytes[Count++] = Byte;
	} while (Value != 0);
	std::memcpy(Grow(Count), Bytes, Count);
}

void FNetWriter::WritePackedInt64(int64 Value)
{
	const uint64 Bits = static_cast<uint64>(Value);
	// Folds the sign into the lowest bit so that small negative values stay short: 0, -1, 1, -2
	// become 0, 1, 2, 3.
	WritePackedUInt64((Bits << 1) ^ (Value < 0 ? ~uint64(0) : uint64(0)));
}

void FNetWriter::WriteFloat(float Value)
{
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	WriteUInt32(Bits);
}

void FNetWriter::WriteString(const FString& Value, int32 MaxBytes)
{
	for (const TCHAR Char : Value)
	{
		if (Char == 0)
		{
			// The reader refuses NUL, so it is not written either.
			SetError();
			return;
		}
	}
	std::string Utf8;
	UE::Core::String::AppendAsUtf8(Utf8, *Value, Value.Len());
	// The limit counts UTF-8 bytes, not characters, and a negative limit acts as 0. Nothing has
	// been written yet, so a refused string leaves the buffer as it was.
	if (Utf8.size() > static_cast<size_t>(MaxBytes < 0 ? 0 : MaxBytes))
	{
		SetError();
		return;
	}
	WritePackedUInt32(static_cast<uint32>(Utf8.size()));
	WriteRaw(Utf8.data(), static_cast<int32>(Utf8.size()));
}

void FNetWriter::WriteName(FName Value)
{
	if (Value.IsNone())
	{
		// None travels as an empty string, which ReadName turns back into FName().
		WritePackedUInt32(0);
		return;
	}
	WriteString(Value.ToString(), NetMaxNameBytes);
}

void FNetWriter::WriteText(const FText& Value)
{
	const uint32 Flags = FTextInspector::GetFlags(Value);
	uint8 WireFlags = 0;
	if (Flags & ETextFlag::CultureInvariant)
	{
		WireFlags |= TextWireCultureInvariant;
		// The from-string bit is sent only along with the invariant bit; ReadText refuses it
		// alone.
		if (Flags & ETextFlag::InitializedFromString)
		{
			WireFlags |= TextWireFromString;
		}
	}
	WriteByte(WireFlags);
	WriteString(FTextInspector::GetDisplayString(Value));
	if (!(WireFlags & TextWireCultureInvariant))
	{
		WriteString(FTextInspector::GetNamespace(Value));
		WriteString(FTextInspector::GetKey(Value));
	}
}

void FNetWriter::WriteBytes(const uint8* InData, int32 InNum, int32 MaxBytes)
{
	if (InNum < 0 || InNum > MaxBytes)
	{
		SetError();
		return;
	}
	WritePackedUInt32(static_cast<uint32>(InNum));
	WriteRaw(InData, InNum);
}

// Writes no length, so the reader must know it from elsewhere. A count of zero or less writes
// nothing.
void FNetWriter::WriteRaw(const void* InData, int32 InNum)
{
	if (InNum > 0)
	{
		std::memcpy(Grow(InNum), InData, InNum);
	}
}

void FNetWriter::WriteVector(const FVector& Value)
{
	WriteFloat(Value.X);
	WriteFloat(Value.Y);
	WriteFloat(Value.Z);
}

void FNetWriter::WriteRotator(const FRotator& Value)
{
	WriteFloat(Value.Pitch);
	WriteFloat(Value.Yaw);
	WriteFloat(Value.Roll);
}

void FNetWriter::WriteGuid(const FGuid& Value)
{
	WriteUInt32(Value.A);
	WriteUInt32(Value.B);
	WriteUInt32(Value.C);
	WriteUInt32(Value.D);
}

// Only ever shortens the buffer, and leaves the error flag alone. FRepLayout::CompareAndWrite uses
// it to take back a value that failed.
void FNetWriter::Truncate(int32 NewNum)
{
	if (NewNum >= 0 && NewNum < Buffer.Num())
	{
		Buffer.SetNum(NewNum, false);
	}
}

void FNetWriter::Reset()
{
	Buffer.Reset();
	bError = false;
}

// FNetReader

uint8 FNetReader::ReadByte()
{
	if (!Ensure(1))
	{
		return 0;
	}
	return Data[Pos++];
}

bool FNetReader::ReadBool()
{
	const uint8 Byte = ReadByte();
	if (Byte > 1)
	{
		// Gives back the bad byte. A failed ReadByte returns 0 and cannot get here, so a byte was
		// certainly consumed.
		--Pos;
		SetError(ENetError::Malformed);
		return false;
	}
	return Byte == 1;
}

uint32 FNetReader::ReadUInt32()
{
	if (!Ensure(4))
	{
		return 0;
	}
	const uint8* Bytes = Data + Pos;
	Pos += 4;
	return uint32(Bytes[0]) | (uint32(Bytes[1]) << 8) | (uint32(Bytes[2]) << 16) | (uint32(Bytes[3]) << 24);
}

// On failure the position returns to the start of the number. The bytes AC 02 give 0x2C + (2 << 7)
// = 300.
uint64 FNetReader::ReadPackedUInt64()
{
	if (IsError())
	{
		return 0;
	}
	const int64 Start = Pos;
	uint64 Value = 0;
	for (int32 Index = 0; Index < 10; ++Index)
	{
		if (Pos >= Num)
		{
			Pos = Start;
			SetError(ENetError::Truncated);
			return 0;
		}
		const uint8 Byte = Data[Pos++];
		// The tenth byte holds only bit 63; a zero last byte after others is not the shortest form.
		if ((Index == 9 && Byte > 1) || (Index > 0 && Byte == 0))
		{
			Pos = Start;
			SetError(ENetError::Malformed);
			return 0;
		}
		Value |= uint64(Byte & 0x7F) << (7 * Index);
		if (!(Byte & 0x80))
		{
			return Value;
		}
	}
	Pos = Start;
	SetError(ENetError::Malformed);
	return 0;
}

uint32 FNetReader::ReadPackedUInt32()
{
	const int64 Start = Pos;
	const uint64 Value = ReadPackedUInt64();
	// A number that needs more than 32 bits is an error rather than being cut down.
	if (Value > std::numeric_limits<uint32>::max())
	{
		Pos = Start;
		SetError(ENetError::Malformed);
		return 0;
	}
	return static_cast<uint32>(Value);
}

int64 FNetReader::ReadPackedInt64()
{
	const uint64 Bits = ReadPackedUInt64();
	// Undoes the sign folding of WritePackedInt64: 3 gives 1 with all bits flipped, which is -2.
	return static_cast<int64>((Bits >> 1) ^ (~(Bits & 1) + 1));
}

int32 FNetReader::ReadPackedInt32()
{
	const int64 Start = Pos;
	const int64 Value = ReadPackedInt64();
	if (Value < std::numeric_limits<int32>::min() || Value > std::numeric_limits<int32>::max())
	{
		Pos = Start;
		SetError(ENetError::Malformed);
		return 0;
	}
	return static_cast<int32>(Value);
}

float FNetReader::ReadFloat()
{
	const uint32 Bits = ReadUInt32();
	float Value;
	std::memcpy(&Value, &Bits, sizeof(Value));
	return Value;
}

FString FNetReader::ReadString(int32 MaxBytes)
{
	const int64 Start = Pos;
	const uint64 Length = ReadPackedUInt64();
	if (IsError())
	{
		return FString();
	}
	// Compared while still unsigned, so a huge length is caught before the cast could make it
	// negative.
	if (Length > static_cast<uint64>(MaxBytes < 0 ? 0 : MaxBytes))
	{
		Pos = Start;
		SetError(ENetError::Oversized);
		return FString();
	}
	const uint8* Bytes = ReadView(static_cast<int64>(Length));
	if (!Bytes || Length == 0)
	{
		if (IsError())
		{
			Pos = Start;
		}
		return FString();
	}
	FString Result;
	TArray<TCHAR>& Chars = Result.GetCharArray();
	Chars.Reserve(static_cast<int32>(Length) + 1);
	if (!DecodeUtf8(Bytes, static_cast<int64>(Length), Chars))
	{
		Pos = Start;
		SetError(ENetError::Malformed);
		return FString();
	}
	// DecodeUtf8 adds no terminator, and the characters were put straight into the string's own
	// array; the extra place was reserved above.
	Chars.Add(0);
	return Result;
}

FName FNetReader::ReadName()
{
	const FString Text = ReadString(NetMaxNameBytes);
	return Text.IsEmpty() ? FName() : FName(Text);
}

FText FNetReader::ReadText()
{
	const int64 Start = Pos;
	const uint8 WireFlags = ReadByte();
	if (IsError())
	{
		return FText();
	}
	// Refuses unknown bits, and the from-string bit without the invariant bit, a pair WriteText
	// never produces.
	if ((WireFlags & ~(TextWireCultureInvariant | TextWireFromString)) != 0 ||
		(WireFlags & (TextWireCultureInvariant | TextWireFromString)) == TextWireFromString)
	{
		Pos = Start;
		SetError(ENetError::Malformed);
		return FText();
	}
	FString Display = ReadString();
	if (WireFlags & TextWireCultureInvariant)
	{
		if (IsError())
		{
			return FText();
		}
		return (WireFlags & TextWireFromString) ? FText::FromString(MoveTemp(Display)) : FText::AsCultureInvariant(MoveTemp(Display));
	}
	const FString Namespace = ReadString();
	const FString Key = ReadString();
	if (IsError())
	{
		return FText();
	}
	return FText::AsLocalizable_Advanced(*Namespace, *Key, *Display);
}

void FNetReader::ReadBytes(TArray<uint8>& Out, int32 MaxBytes)
{
	// Emptied first, so that a failed read leaves no old content behind.
	Out.Reset();
	const int64 Start = Pos;
	const uint64 Length = ReadPackedUInt64();
	if (IsError())
	{
		return;
	}
	if (Length > static_cast<uint64>(MaxBytes < 0 ? 0 : MaxBytes))
	{
		Pos = Start;
		SetError(ENetError::Oversized);
		return;
	}
	const uint8* Bytes = ReadView(static_cast<int64>(Length));
	if (IsError())
	{
		Pos = Start;
		return;
	}
	Out.Append(Bytes, static_cast<int32>(Length));
}

void FNetReader::ReadRaw(void* Dest, int64 Count)
{
	const uint8* Bytes = ReadView(Count);
	if (Count <= 0)
	{
		return;
	}
	if (Bytes)
	{
		std::memcpy(Dest, Bytes, static_cast<size_t>(Count));
	}
	else
	{
		// A failed read still fills Dest, so the caller does not go on with uninitialized memory.
		std::memset(Dest, 0, static_cast<size_t>(Count));
	}
}

// Returns a pointer into the reader's own data without copying, so it is good only as long as that
// data is.
const uint8* FNetReader::ReadView(int64 Count)
{
	if (!Ensure(Count))
	{
		return nullptr;
	}
	const uint8* View = Data + Pos;
	Pos += Count;
	return View;
}

FVector FNetReader::ReadVector()
{
	FVector Result;
	Result.X = ReadFloat();
	Result.Y = ReadFloat();
	Result.Z = ReadFloat();
	// An error in any component discards all three, so a half-read vector never gets out.
	return IsError() ? FVector() : Result;
}

FRotator FNetReader::ReadRotator()
{
	FRotator Result;
	Result.Pitch = ReadFloat();
	Result.Yaw = ReadFloat();
	Result.Roll = ReadFloat();
	return IsError() ? FRotator() : Result;
}

FGuid FNetReader::ReadGuid()
{
	FGuid Result;
	Result.A = ReadUInt32();
	Result.B = ReadUInt32();
	Result.C = ReadUInt32();
	Result.D = ReadUInt32();
	return IsError() ? FGuid() : Result;
}
