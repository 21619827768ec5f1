/*
 * Reads and writes the package byte layout: a header (magic, version, encryption byte, zero byte,
 * payload size, root length, root), then nonce and tag or a digest, then the payload, with numbers
 * little-endian. SealPayload builds this around a finished payload, ParseHeader checks it and
 * reports where the parts lie, and ParseIndex reads the payload once it is in plain form. The root
 * rules serve both directions. The parsers fill their output only after the last check.
 */
#include "PakFile/PakFormat.h"

#include "PakCrypto.h"

#include "Containers/StringConv.h"

#include <cstring>

namespace UE::Pak
{
namespace
{
uint16 ReadU16(const uint8* Data)
{
	return static_cast<uint16>(Data[0] | (Data[1] << 8));
}

uint32 ReadU32(const uint8* Data)
{
	return uint32(Data[0]) | (uint32(Data[1]) << 8) | (uint32(Data[2]) << 16) | (uint32(Data[3]) << 24);
}

// Goes from the highest byte down, shifting earlier bytes up: 01 02 followed by six zero bytes
// gives 0x0201.
uint64 ReadU64(const uint8* Data)
{
	uint64 Value = 0;
	for (int32 Index = 7; Index >= 0; --Index)
	{
		Value = (Value << 8) | Data[Index];
	}
	return Value;
}

void WriteU16(TArray<uint8>& Out, uint16 Value)
{
	Out.Add(static_cast<uint8>(Value));
	Out.Add(static_cast<uint8>(Value >> 8));
}

void WriteU64(TArray<uint8>& Out, uint64 Value)
{
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Out.Add(static_cast<uint8>(Value >> (8 * Index)));
	}
}

// Length of the well-formed UTF-8 sequence at Data (shortest form, no surrogates, at most
// U+10FFFF), or 0.
int32 Utf8SequenceLength(const uint8* Data, size_t Remaining)
{
	const uint8 Lead = Data[0];
	if (Lead < 0x80)
	{
		return 1;
	}
	int32 Length = 0;
	// The smallest code point that needs this many bytes, used below to refuse longer spellings of
	// shorter ones.
	uint32 Min = 0;
	uint32 CodePoint = 0;
	if ((Lead & 0xE0) == 0xC0)
	{
		Length = 2;
		Min = 0x80;
		CodePoint = Lead & 0x1F;
	}
	else if ((Lead & 0xF0) == 0xE0)
	{
		Length = 3;
		Min = 0x800;
		CodePoint = Lead & 0x0F;
	}
	else if ((Lead & 0xF8) == 0xF0)
	{
		Length = 4;
		Min = 0x10000;
		CodePoint = Lead & 0x07;
	}
	else
	{
		return 0;
	}
	// Tested before the continuation bytes are read, so a sequence cut off at the end of the view
	// is refused.
	if (Remaining < size_t(Length))
	{
		return 0;
	}
	for (int32 Index = 1; Index < Length; ++Index)
	{
		if ((Data[Index] & 0xC0) != 0x80)
		{
			return 0;
		}
		CodePoint = (CodePoint << 6) | (Data[Index] & 0x3F);
	}
	// C3 A9 gives 3 << 6 | 0x29 = 0xE9, which is at least 0x80, so it is accepted. C0 AF gives
	// 0x2F, a slash spelt in two bytes, and is refused; otherwise it would pass the separator test
	// in IsValidComponentText.
	if (CodePoint < Min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
	{
		return 0;
	}
	return Length;
}

// Checks one name between slashes. Control characters below 0x20, DEL, both kinds of slash and
// ill-formed UTF-8 are refused, as are the empty name, "." and "..", so a path made of such names
// has no part that steps up a folder.
bool IsValidComponentText(std::string_view Component)
{
	if (Component.empty() || Component == "." || Component == "..")
	{
		return false;
	}
	const uint8* Bytes = reinterpret_cast<const uint8*>(Component.data());
	size_t Index = 0;
	while (Index < Component.size())
	{
		const uint8 Byte = Bytes[Index];
		if (Byte < 0x20 || Byte == 0x7F || Byte == '\\' || Byte == '/')
		{
			return false;
		}
		const int32 Length = Utf8SequenceLength(Bytes + Index, Component.size() - Index);
		if (Length == 0)
		{
			return false;
		}
		Index += size_t(Length);
	}
	return true;
}

FString FromUtf8(std::string_view Utf8)
{
	return FString(std::string(Utf8));
}
}

// Splits at slashes and checks each part. "a/b.txt" gives "a" and "b.txt"; "/a", "a//b" and "a/"
// each yield an empty part and fail.
bool IsValidRelativePath(std::string_view Utf8Path)
{
	if (Utf8Path.empty() || Utf8Path.size() > size_t(MaxPathLength))
	{
		return false;
	}
	size_t Start = 0;
	while (true)
	{
		const size_t Slash = Utf8Path.find('/', Start);
		const std::string_view Component = Utf8Path.substr(Start, Slash == std::string_view::npos ? std::string_view::npos : Slash - Start);
		if (!IsValidComponentText(Component))
		{
			return false;
		}
		if (Slash == std::string_view::npos)
		{
			return true;
		}
		Start = Slash + 1;
	}
}

// Treats each character as one whole code point, so surrogates are refused even in pairs, and so
// is an embedded NUL. OutUtf8 is untouched on failure.
bool ToStrictUtf8(const FString& String, std::string& OutUtf8)
{
	for (const TCHAR Char : String)
	{
		const uint32 CodePoint = static_cast<uint32>(Char);
		if (CodePoint == 0 || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
		{
			return false;
		}
	}
	OutUtf8 = ToUtf8(String);
	return true;
}

bool IsValidRelativePath(const FString& Path)
{
	std::string Utf8;
	return ToStrictUtf8(Path, Utf8) && IsValidRelativePath(Utf8);
}

// Accepts one name between slashes: "/Game/" has six bytes, so substr(1, 4) leaves "Game". An
// inner slash fails the component check. The length tests stay first because front() and back()
// need a non-empty view.
bool IsValidRoot(std::string_view Utf8Root)
{
	return Utf8Root.size() >= size_t(MinRootLength) && Utf8Root.size() <= size_t(MaxRootLength)
		&& Utf8Root.front() == '/' && Utf8Root.back() == '/'
		&& IsValidComponentText(Utf8Root.substr(1, Utf8Root.size() - 2));
}

// Adds a missing final slash but not a leading one: "/Game" becomes "/Game/", while "Game" is
// refused.
bool NormaliseRoot(const FString& Root, FString& OutRoot)
{
	std::string Utf8;
	if (!ToStrictUtf8(Root, Utf8))
	{
		return false;
	}
	if (!Utf8.empty() && Utf8.back() != '/')
	{
		Utf8 += '/';
	}
	if (!IsValidRoot(Utf8))
	{
		return false;
	}
	OutRoot = FromUtf8(Utf8);
	return true;
}

// Checks run in the order the bytes become readable: no field is read before Size is known to
// cover it. Success also means Size is exactly header plus payload, so callers can use the payload
// at HeaderSize without another bounds check.
bool ParseHeader(const uint8* Data, uint64 Size, FPakHeader& OutHeader, FString& OutReason)
{
	if (Size < sizeof(Magic))
	{
		OutReason = FString::Printf(TEXT("truncated (%llu bytes, not even a header)"), (unsigned long long)Size);
		return false;
	}
	if (std::memcmp(Data, Magic, sizeof(Magic)) != 0)
	{
		OutReason = TEXT("not a content package (bad magic)");
		return false;
	}
	if (Size < uint64(FixedHeaderSize))
	{
		OutReason = FString::Printf(TEXT("truncated (%llu bytes, the header alone needs %d)"), (unsigned long long)Size, FixedHeaderSize);
		return false;
	}

	FPakHeader Header;
	Header.Version = ReadU16(Data + 4);
	if (Header.Version != FormatVersion)
	{
		OutReason = FString::Printf(TEXT("unsupported format version %u (this build reads version %u)"), unsigned(Header.Version), unsigned(FormatVersion));
		return false;
	}
	const uint8 Encryption = Data[6];
	if (Encryption != uint8(EPakEncryption::None) && Encryption != uint8(EPakEncryption::Aes256Gcm))
	{
		OutReason = FString::Printf(TEXT("unsupported encryption method %u"), unsigned(Encryption));
		return false;
	}
	Header.Encryption = EPakEncryption(Encryption);
	if (Data[7] != 0)
	{
		OutReason = TEXT("malformed header (reserved byte is not zero)");
		return false;
	}
	Header.PayloadSize = ReadU64(Data + 8);
	if (Header.PayloadSize > MaxPackageSize)
	{
		OutReason = FString::Printf(TEXT("malformed header (payload of %llu bytes, at most %llu are allowed)"),
			(unsigned long long)Header.PayloadSize, (unsigned long long)MaxPackageSize);
		return false;
	}
	const uint16 RootLength = ReadU16(Data + 16);
	if (RootLength < MinRootLength || RootLength > MaxRootLength)
	{
		OutReason = FString::Printf(TEXT("malformed header (content root of %u bytes)"), unsigned(RootLength));
		return false;
	}

	// The authenticated part ends before the tag or digest, which cannot cover itself, but
	// includes the nonce. For an encrypted package with the root "/Game/" it is FixedHeaderSize +
	// 6 + NonceSize bytes.
	Header.AuthenticatedHeaderSize = uint64(FixedHeaderSize) + RootLength
		+ (Header.Encryption == EPakEncryption::Aes256Gcm ? uint64(NonceSize) : 0);
	Header.HeaderSize = Header.AuthenticatedHeaderSize
		+ (Header.Encryption == EPakEncryption::Aes256Gcm ? uint64(TagSize) : uint64(DigestSize));
	if (Size < Header.HeaderSize)
	{
		OutReason = FString::Printf(TEXT("truncated (%llu bytes, the header alone needs %llu)"),
			(unsigned long long)Size, (unsigned long long)Header.HeaderSize);
		return false;
	}

	Header.Root.assign(reinterpret_cast<const char*>(Data + FixedHeaderSize), RootLength);
	if (!IsValidRoot(Header.Root))
	{
		OutReason = TEXT("malformed header (invalid content root)");
		return false;
	}
	const uint8* After = Data + FixedHeaderSize + RootLength;
	if (Header.Encryption == EPakEncryption::Aes256Gcm)
	{
		std::memcpy(Header.Nonce, After, NonceSize);
		std::memcpy(Header.Tag, After + NonceSize, TagSize);
	}
	else
	{
		std::memcpy(Header.Digest, After, DigestSize);
	}

	// PayloadSize is bounded above, so the sum cannot overflow.
	const uint64 Expected = Header.HeaderSize + Header.PayloadSize;
	if (Size < Expected)
	{
		OutReason = FString::Printf(TEXT("truncated (%llu bytes, the header announces %llu)"),
			(unsigned long long)Size, (unsigned long long)Expected);
		return false;
	}
	if (Size > Expected)
	{
		OutReason = FString::Printf(TEXT("malformed header (%llu bytes, the header announces %llu)"),
			(unsigned long long)Size, (unsigned long long)Expected);
		return false;
	}
	OutHeader = std::move(Header);
	return true;
}

// Walks the entries, each a two-byte path length, the path, an offset and a size, and checks that
// the files fill the data section in order without gaps or overlap. For example, "a" of 3 bytes
// and "b" of 5 take an index of 4 + 19 + 19 = 42 bytes, stored offsets 0 and 3, and a payload of
// 50; the returned offsets are 42 and 45.
bool ParseIndex(const uint8* Payload, uint64 Size, std::vector<FPakIndexEntry>& OutEntries, FString& OutReason)
{
	OutEntries.clear();
	if (Size < 4)
	{
		OutReason = TEXT("malformed index (no entry count)");
		return false;
	}
	const uint32 Count = ReadU32(Payload);
	uint64 Position = 4;
	if (Count > MaxEntries)
	{
		OutReason = FString::Printf(TEXT("malformed index (%u entries, at most %u are allowed)"), Count, MaxEntries);
		return false;
	}
	// Checked before reserving, so a forged count cannot ask for more memory than the file holds.
	if (uint64(Count) * EntryFixedSize > Size - Position)
	{
		OutReason = FString::Printf(TEXT("malformed index (%u entries do not fit in %llu bytes)"), Count, (unsigned long long)Size);
		return false;
	}

	std::vector<FPakIndexEntry> Entries;
	Entries.reserve(Count);
	uint64 NextOffset = 0;
	for (uint32 Index = 0; Index < Count; ++Index)
	{
		// Position never passes Size, so this subtraction and the later ones cannot wrap.
		if (Size - Position < 2)
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u runs past the payload)"), Index);
			return false;
		}
		const uint16 PathLength = ReadU16(Payload + Position);
		Position += 2;
		if (PathLength == 0 || PathLength > MaxPathLength)
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u: path of %u bytes)"), Index, unsigned(PathLength));
			return false;
		}
		// One test covers the path and the two eight-byte numbers after it, so the reads below
		// stay in range.
		if (Size - Position < uint64(PathLength) + 16)
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u runs past the payload)"), Index);
			return false;
		}
		FPakIndexEntry Entry;
		Entry.Path.assign(reinterpret_cast<const char*>(Payload + Position), PathLength);
		Position += PathLength;
		Entry.Offset = ReadU64(Payload + Position);
		Entry.Size = ReadU64(Payload + Position + 8);
		Position += 16;

		if (!IsValidRelativePath(Entry.Path))
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u: invalid path)"), Index);
			return false;
		}
		// Strictly ascending byte order both rules out duplicates and makes the binary search in
		// FPakFile::Find work.
		if (!Entries.empty() && !(Entries.back().Path < Entry.Path))
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u: \"%s\" is a duplicate or out of order)"), Index, *FromUtf8(Entry.Path));
			return false;
		}
		if (Entry.Offset != NextOffset)
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u: \"%s\" is not where the previous file ends)"), Index, *FromUtf8(Entry.Path));
			return false;
		}
		// NextOffset never exceeds Size, so this cannot overflow.
		if (Entry.Size > Size - NextOffset)
		{
			OutReason = FString::Printf(TEXT("malformed index (entry %u: \"%s\" runs past the payload)"), Index, *FromUtf8(Entry.Path));
			return false;
		}
		NextOffset += Entry.Size;
		Entries.push_back(std::move(Entry));
	}

	const uint64 DataSize = Size - Position;
	// The limit in the loop is the whole payload, since the index length is not known until here.
	// This equality settles that the files end inside the data section and that no bytes are left
	// over.
	if (NextOffset != DataSize)
	{
		OutReason = FString::Printf(TEXT("malformed index (the files hold %llu bytes, the data section %llu)"),
			(unsigned long long)NextOffset, (unsigned long long)DataSize);
		return false;
	}
	for (FPakIndexEntry& Entry : Entries)
	{
		Entry.Offset += Position;
	}
	OutEntries = std::move(Entries);
	return true;
}

// Builds header and payload in one buffer; a null Key selects the digest form. The payload is
// taken as given, without checking its index.
bool SealPayload(const FString& Root, const uint8* Payload, uint64 Size, const uint8* Key, TArray<uint8>& OutPackage, FString& OutError)
{
	FString NormalRoot;
	std::string Utf8Root;
	if (!NormaliseRoot(Root, NormalRoot) || !ToStrictUtf8(NormalRoot, Utf8Root))
	{
		OutError = FString::Printf(TEXT("invalid content root \"%s\" (expected one name between slashes, like /Game/)"), *Root);
		return false;
	}
	const uint64 HeaderSize = uint64(FixedHeaderSize) + Utf8Root.size() + (Key ? NonceSize + TagSize : DigestSize);
	// The first test keeps the sum from overflowing. The second keeps the total within int32,
	// which the casts and array counts below need.
	if (Size > MaxPackageSize || HeaderSize + Size > uint64(0x7fffffff))
	{
		OutError = FString::Printf(TEXT("content too large (%llu bytes, at most %llu)"), (unsigned long long)Size, (unsigned long long)MaxPackageSize);
		return false;
	}

	TArray<uint8> Out;
	Out.Reserve(static_cast<int32>(HeaderSize + Size));
	Out.Append(Magic, sizeof(Magic));
	WriteU16(Out, FormatVersion);
	Out.Add(uint8(Key ? EPakEncryption::Aes256Gcm : EPakEncryption::None));
	Out.Add(0);
	WriteU64(Out, Size);
	WriteU16(Out, static_cast<uint16>(Utf8Root.size()));
	Out.Append(reinterpret_cast<const uint8*>(Utf8Root.data()), static_cast<int32>(Utf8Root.size()));

	if (Key)
	{
		// Each package gets a fresh nonce, because GCM loses its protection when a nonce repeats
		// under one key.
		uint8 Nonce[NonceSize];
		if (!Crypto::RandomBytes(Nonce, sizeof(Nonce)))
		{
			OutError = TEXT("could not get random bytes for the nonce");
			return false;
		}
		Out.Append(Nonce, NonceSize);
		const int32 AadSize = Out.Num();
		// Room for tag and cipher text is made before pointers are taken, since growing the array
		// may move it. AadSize was fixed before that, so it ends right after the nonce, as
		// AuthenticatedHeaderSize does in ParseHeader.
		Out.AddZeroed(TagSize + static_cast<int32>(Size));
		uint8* Tag = Out.GetData() + AadSize;
		if (!Crypto::EncryptAes256Gcm(Key, Nonce, Out.GetData(), size_t(AadSize), Payload, size_t(Size), Tag + TagSize, Tag))
		{
			OutError = TEXT("encryption failed");
			return false;
		}
	}
	else
	{
		uint8 Digest[DigestSize];
		if (!Crypto::Sha256(Out.GetData(), size_t(Out.Num()), Payload, size_t(Size), Digest))
		{
			OutError = TEXT("could not compute the digest");
			return false;
		}
		Out.Append(Digest, DigestSize);
		if (Size > 0)
		{
			Out.Append(Payload, static_cast<int32>(Size));
		}
	}
	OutPackage = MoveTemp(Out);
	return true;
}
}
