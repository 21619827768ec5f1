/*
 * Opens a package into memory and serves its files by path. Open reads the file and hands the
 * bytes to OpenFromMemory, which parses the header, decrypts the payload or checks its digest, and
 * only then parses the index inside it. The opened object keeps the whole plain payload, index
 * included, plus entries whose offsets count from the payload's start. Find searches those sorted
 * entries, and Contains and LoadFile go through it.
 */
#include "PakFile/PakFile.h"

#include "PakFile/PakFormat.h"

#include "PakCrypto.h"
#include "PakFileSystem.h"

#include <algorithm>

using namespace UE::Pak;

std::optional<FPakFile> FPakFile::Open(const FString& Path, const uint8* Key, FString& OutError)
{
	std::vector<uint8> Bytes;
	FString Reason;
	// A package larger than any valid one is refused before it is read.
	if (!FileSystem::ReadWholeFile(FileSystem::ToPath(Path), MaxFileSize, Bytes, Reason))
	{
		OutError = Path + TEXT(": ") + Reason;
		return std::nullopt;
	}
	return OpenFromMemory(Path, Bytes.data(), Bytes.size(), Key, OutError);
}

std::optional<FPakFile> FPakFile::OpenFromMemory(const FString& Name, const uint8* Data, uint64 Size, const uint8* Key, FString& OutError)
{
	auto Fail = [&Name, &OutError](const FString& Reason)
	{
		OutError = Name + TEXT(": ") + Reason;
		return std::nullopt;
	};

	FPakHeader Header;
	FString Reason;
	if (!ParseHeader(Data, Size, Header, Reason))
	{
		return Fail(Reason);
	}

	FPakFile Pak;
	const uint8* Stored = Data + Header.HeaderSize;
	if (Header.Encryption == EPakEncryption::Aes256Gcm)
	{
		if (!Key)
		{
			return Fail(TEXT("encrypted with AES-256-GCM, but no content key was given"));
		}
		Pak.Payload.resize(static_cast<size_t>(Header.PayloadSize));
		// The header up to and including the nonce is passed as additional data, so a changed root
		// makes decryption fail too. On failure Pak is dropped together with its unusable bytes.
		if (!Crypto::DecryptAes256Gcm(Key, Header.Nonce, Data, static_cast<size_t>(Header.AuthenticatedHeaderSize),
				Stored, static_cast<size_t>(Header.PayloadSize), Header.Tag, Pak.Payload.data()))
		{
			return Fail(TEXT("decryption failed (wrong key or corrupted data)"));
		}
	}
	else
	{
		uint8 Digest[DigestSize];
		if (!Crypto::Sha256(Data, static_cast<size_t>(Header.AuthenticatedHeaderSize), Stored, static_cast<size_t>(Header.PayloadSize), Digest))
		{
			return Fail(TEXT("could not compute the digest"));
		}
		if (!Crypto::EqualConstantTime(Digest, Header.Digest, DigestSize))
		{
			return Fail(TEXT("checksum mismatch (corrupted data)"));
		}
		Pak.Payload.assign(Stored, Stored + Header.PayloadSize);
	}

	std::vector<FPakIndexEntry> Index;
	// ParseIndex returns strictly ascending paths and offsets already shifted to the start of
	// Payload; Find and LoadFile rely on both.
	if (!ParseIndex(Pak.Payload.data(), Pak.Payload.size(), Index, Reason))
	{
		return Fail(Reason);
	}
	Pak.Entries.reserve(Index.size());
	for (FPakIndexEntry& Entry : Index)
	{
		Pak.Entries.push_back(FEntry {std::move(Entry.Path), Entry.Offset, Entry.Size});
	}
	Pak.Name = Name;
	Pak.Root = FString(Header.Root);
	Pak.bEncrypted = Header.Encryption == EPakEncryption::Aes256Gcm;
	return Pak;
}

// Needs the complete package: ParseHeader compares Size with the announced total, so a header read
// on its own gives false, as does malformed data.
bool FPakFile::IsEncryptedPackage(const uint8* Data, uint64 Size)
{
	FPakHeader Header;
	FString Reason;
	return ParseHeader(Data, Size, Header, Reason) && Header.Encryption == EPakEncryption::Aes256Gcm;
}

const FPakFile::FEntry* FPakFile::Find(const FString& RelativePath) const
{
	std::string Utf8;
	if (!ToStrictUtf8(RelativePath, Utf8) || !IsValidRelativePath(Utf8))
	{
		return nullptr;
	}
	// Entries are ordered by UTF-8 bytes, so the query is compared in that form. lower_bound
	// yields the first path not less than it: with "a" and "c" stored, "b" lands on "c" and the
	// equality test turns that into null.
	const auto It = std::lower_bound(Entries.begin(), Entries.end(), Utf8,
		[](const FEntry& Entry, const std::string& Path) { return Entry.Path < Path; });
	return It != Entries.end() && It->Path == Utf8 ? &*It : nullptr;
}

bool FPakFile::Contains(const FString& RelativePath) const
{
	return Find(RelativePath) != nullptr;
}

bool FPakFile::LoadFile(const FString& RelativePath, TArray<uint8>& OutData) const
{
	const FEntry* Entry = Find(RelativePath);
	if (!Entry)
	{
		return false;
	}
	// Entries were checked against the payload when the package was opened.
	OutData = TArray<uint8>(Payload.data() + Entry->Offset, static_cast<int32>(Entry->Size));
	return true;
}

TArray<FString> FPakFile::GetFileNames() const
{
	TArray<FString> Names;
	Names.Reserve(Num());
	for (const FEntry& Entry : Entries)
	{
		Names.Add(FString(Entry.Path));
	}
	return Names;
}
