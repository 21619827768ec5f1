/*
 * Collects files in memory, turns them into a package, and reads keys from text files. AddFile
 * checks and copies a file's bytes; AddFolder feeds it the files found under a folder.
 * WriteToMemory lays out an index followed by the file data and passes them to SealPayload, which
 * adds the header and encrypts or hashes; WriteToFile then saves the result. Writing leaves the
 * collected files unchanged, so one writer can write several times.
 */
#include "PakFile/PakWriter.h"

#include "PakFile/PakFormat.h"

#include "PakCrypto.h"
#include "PakFileSystem.h"

using namespace UE::Pak;

namespace
{
int32 HexValue(uint8 Char)
{
	if (Char >= '0' && Char <= '9')
	{
		return Char - '0';
	}
	if (Char >= 'a' && Char <= 'f')
	{
		return Char - 'a' + 10;
	}
	if (Char >= 'A' && Char <= 'F')
	{
		return Char - 'A' + 10;
	}
	return -1;
}

// Low byte first, as the readers in PakFormat.cpp expect; the same holds for the two wider forms
// below.
void AppendU16(std::vector<uint8>& Out, uint16 Value)
{
	Out.push_back(static_cast<uint8>(Value));
	Out.push_back(static_cast<uint8>(Value >> 8));
}

void AppendU32(std::vector<uint8>& Out, uint32 Value)
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Out.push_back(static_cast<uint8>(Value >> (8 * Index)));
	}
}

void AppendU64(std::vector<uint8>& Out, uint64 Value)
{
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Out.push_back(static_cast<uint8>(Value >> (8 * Index)));
	}
}
}

// The root is stored as given; SealPayload checks it, so a bad one shows only on writing.
FPakWriter::FPakWriter(const FString& InRoot)
	: Root(InRoot)
{
}

bool FPakWriter::AddFile(const FString& RelativePath, const TArray<uint8>& Data, FString& OutError)
{
	return AddFile(RelativePath, Data.GetData(), static_cast<uint64>(Data.Num()), OutError);
}

bool FPakWriter::AddFile(const FString& RelativePath, const uint8* Data, uint64 Size, FString& OutError)
{
	std::string Utf8;
	if (!ToStrictUtf8(RelativePath, Utf8) || !IsValidRelativePath(Utf8))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a valid content path (relative, '/'-separated, no \"..\", \".\", empty parts, backslashes or control characters)"), *RelativePath);
		return false;
	}
	if (Files.count(Utf8) != 0)
	{
		OutError = FString::Printf(TEXT("\"%s\" was added twice"), *RelativePath);
		return false;
	}
	// Subtracting avoids overflow in a sum, and an accepted file keeps ContentSize within
	// MaxPackageSize. The index is not counted here, so SealPayload tests the final payload again.
	if (Files.size() >= MaxEntries || Size > MaxPackageSize - ContentSize)
	{
		OutError = FString::Printf(TEXT("\"%s\" does not fit: a package holds at most %u files and %llu bytes"),
			*RelativePath, MaxEntries, (unsigned long long)MaxPackageSize);
		return false;
	}
	Files.emplace(std::move(Utf8), Size ? std::vector<uint8>(Data, Data + Size) : std::vector<uint8>());
	ContentSize += Size;
	return true;
}

bool FPakWriter::AddFolder(const FString& Folder, FString& OutError)
{
	const std::filesystem::path FolderPath = FileSystem::ToPath(Folder);
	std::vector<std::string> Found;
	std::vector<std::string> Refused;
	FString Reason;
	if (!FileSystem::CollectFolderFiles(FolderPath, Found, Refused, Reason))
	{
		OutError = Folder + TEXT(": ") + Reason;
		return false;
	}
	// Tested before adding, so a refused name leaves the writer unchanged. A failure in the loop
	// below keeps the files added before it.
	if (!Refused.empty())
	{
		OutError = Folder + TEXT(": cannot pack \"") + FString(Refused.front())
			+ TEXT("\" (not a regular file, or not a valid content path)");
		return false;
	}
	for (const std::string& Relative : Found)
	{
		std::vector<uint8> Data;
		if (!FileSystem::ReadWholeFile(FolderPath / Relative, MaxPackageSize, Data, Reason))
		{
			OutError = FileSystem::ToDisplay(FolderPath / Relative) + TEXT(": ") + Reason;
			return false;
		}
		if (!AddFile(FString(Relative), Data.data(), Data.size(), OutError))
		{
			return false;
		}
	}
	return true;
}

// ParseIndex demands paths in ascending byte order, so Files has to iterate that way, and the data
// loop must follow the same order as the offsets. With no files the payload is a four-byte count
// of zero, which ParseIndex accepts.
bool FPakWriter::WriteToMemory(const uint8* Key, TArray<uint8>& OutPackage, FString& OutError) const
{
	std::vector<uint8> Payload;
	uint64 IndexSize = 4;
	for (const auto& [Path, Data] : Files)
	{
		IndexSize += EntryFixedSize + Path.size();
	}
	Payload.reserve(static_cast<size_t>(IndexSize + ContentSize));
	AppendU32(Payload, static_cast<uint32>(Files.size()));
	// Counts from the start of the data section, not the payload: files of 3, 0 and 5 bytes get
	// offsets 0, 3 and 3.
	uint64 Offset = 0;
	for (const auto& [Path, Data] : Files)
	{
		AppendU16(Payload, static_cast<uint16>(Path.size()));
		Payload.insert(Payload.end(), Path.begin(), Path.end());
		AppendU64(Payload, Offset);
		AppendU64(Payload, Data.size());
		Offset += Data.size();
	}
	for (const auto& [Path, Data] : Files)
	{
		Payload.insert(Payload.end(), Data.begin(), Data.end());
	}
	return SealPayload(Root, Payload.data(), Payload.size(), Key, OutPackage, OutError);
}

bool FPakWriter::WriteToFile(const FString& Path, const uint8* Key, FString& OutError) const
{
	TArray<uint8> Package;
	FString Reason;
	if (!WriteToMemory(Key, Package, Reason))
	{
		OutError = Path + TEXT(": ") + Reason;
		return false;
	}
	if (!FileSystem::WriteFileAtomically(FileSystem::ToPath(Path), Package.GetData(), size_t(Package.Num()), Reason))
	{
		OutError = Path + TEXT(": ") + Reason;
		return false;
	}
	return true;
}

// Decodes the first line and ignores later ones. OutKey is not touched if the file cannot be read,
// and is wiped if the line is not a key.
bool FPakWriter::LoadKeyFile(const FString& Path, uint8 OutKey[32], FString& OutError)
{
	std::vector<uint8> Text;
	FString Reason;
	if (!FileSystem::ReadWholeFile(FileSystem::ToPath(Path), 4096, Text, Reason))
	{
		OutError = Path + TEXT(": ") + Reason;
		return false;
	}
	size_t LineEnd = 0;
	while (LineEnd < Text.size() && Text[LineEnd] != '\n' && Text[LineEnd] != '\r')
	{
		++LineEnd;
	}
	// The length test comes first: an even count lets the loop read digits in pairs without
	// passing LineEnd, and keeps Index / 2 below KeySize.
	bool bValid = LineEnd == size_t(2 * KeySize);
	for (size_t Index = 0; bValid && Index < LineEnd; Index += 2)
	{
		const int32 High = HexValue(Text[Index]);
		const int32 Low = HexValue(Text[Index + 1]);
		bValid = High >= 0 && Low >= 0;
		// "4f" gives 4 << 4 | 15 = 0x4F. The condition keeps HexValue's -1 out of the shift.
		OutKey[Index / 2] = static_cast<uint8>(bValid ? (High << 4) | Low : 0);
	}
	// Wiped before the result is looked at, so both outcomes clear the key text.
	Crypto::Wipe(Text.data(), Text.size());
	if (!bValid)
	{
		Crypto::Wipe(OutKey, KeySize);
		OutError = Path + TEXT(": the first line is not a key of 64 hexadecimal digits");
		return false;
	}
	return true;
}
