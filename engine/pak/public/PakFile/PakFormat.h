// The content-package file format, and the checks every reader and writer of it shares.
//
// A content package holds the asset files of one content root ("/Game/") under their paths
// relative to that root. Version 1, all integers little-endian:
//
//   Header
//     offset  size  field
//     0       4     magic "VPAK"
//     4       2     format version, 1
//     6       1     encryption: 0 = none, 1 = AES-256-GCM
//     7       1     reserved, 0
//     8       8     payload size P; the file is exactly (header size + P) bytes long
//     16      2     root length R, 3..255
//     18      R     content root, UTF-8, one path component between slashes: "/Game/"
//     encryption 1 (header size 46 + R):
//     18+R    12    nonce, random for every package written
//     30+R    16    GCM tag over the payload, with the header bytes before the tag as AAD
//     encryption 0 (header size 50 + R):
//     18+R    32    SHA-256 of the header bytes before it, followed by the payload
//
//   Payload (the plaintext; when encrypted, the file holds its ciphertext of the same length)
//     0       4     entry count N, at most MaxEntries
//     N entries, each:
//             2     path length L, 1..MaxPathLength
//             L     path relative to the root, UTF-8: "Materials/M_Grid.json"
//             8     offset of the file's bytes from the start of the data section
//             8     size of the file
//     the data section: every byte after the last entry
//
// Unencrypted packages carry a digest so that a changed byte is refused whether or not the
// package is encrypted. Nothing of the payload is used before the tag or digest has been
// checked, and then only if the index is well formed: every path valid (IsValidRelativePath),
// paths strictly ascending byte-wise (so no duplicates), and the entries tiling the data
// section in index order (the first at offset 0, each next one where the previous ends, the
// last ending at the end of the payload), so files never overlap and no byte is unaccounted for.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace UE::Pak
{
inline constexpr uint8 Magic[4] = {'V', 'P', 'A', 'K'};
inline constexpr uint16 FormatVersion = 1;

enum class EPakEncryption : uint8
{
	None = 0,
	Aes256Gcm = 1,
};

inline constexpr int32 KeySize = 32;
inline constexpr int32 NonceSize = 12;
inline constexpr int32 TagSize = 16;
inline constexpr int32 DigestSize = 32;

// The whole package is held in memory while it is mounted; these bound what a file can ask for.
inline constexpr uint64 MaxPackageSize = uint64(1) << 30;
inline constexpr uint32 MaxEntries = uint32(1) << 20;
inline constexpr int32 MaxPathLength = 1024;
inline constexpr int32 MinRootLength = 3;
inline constexpr int32 MaxRootLength = 255;
// Magic, version, encryption, reserved, payload size, root length.
inline constexpr int32 FixedHeaderSize = 18;
inline constexpr int32 EntryFixedSize = 2 + 8 + 8;
// The largest file a valid package can be: the largest payload behind the largest header.
inline constexpr uint64 MaxFileSize = MaxPackageSize + FixedHeaderSize + MaxRootLength + DigestSize;

struct FPakHeader
{
	uint16 Version = 0;
	EPakEncryption Encryption = EPakEncryption::None;
	uint64 PayloadSize = 0;
	std::string Root;
	uint8 Nonce[NonceSize] = {};
	uint8 Tag[TagSize] = {};
	uint8 Digest[DigestSize] = {};
	// Bytes before the payload.
	uint64 HeaderSize = 0;
	// Bytes at the start of the header that the tag (as AAD) or the digest covers.
	uint64 AuthenticatedHeaderSize = 0;
};

struct FPakIndexEntry
{
	std::string Path;
	// Position of the file's bytes in the payload (the data-section offset, resolved).
	uint64 Offset = 0;
	uint64 Size = 0;
};

// Checks the header against the file size. OutReason says what is wrong, without the package
// name (the caller adds it); it starts with "truncated", "not a content package",
// "unsupported format version", "unsupported encryption" or "malformed header".
bool ParseHeader(const uint8* Data, uint64 Size, FPakHeader& OutHeader, FString& OutReason);

// Checks a plaintext payload and lists its entries in index order. OutReason starts with
// "malformed index".
bool ParseIndex(const uint8* Payload, uint64 Size, std::vector<FPakIndexEntry>& OutEntries, FString& OutReason);

// Writes a package around a payload: the header for Root, then the payload, encrypted under
// Key (32 bytes) with a fresh random nonce, or with a digest when Key is null. The payload is
// written as given; FPakWriter builds well-formed ones.
bool SealPayload(const FString& Root, const uint8* Payload, uint64 Size, const uint8* Key, TArray<uint8>& OutPackage, FString& OutError);

// A path relative to a content root: UTF-8, 1..MaxPathLength bytes, components separated by
// '/', none empty, "." or "..", no backslash and no control character. So a path can never
// name anything outside its root, and each file has exactly one spelling.
bool IsValidRelativePath(std::string_view Utf8Path);
bool IsValidRelativePath(const FString& Path);

// A content root is one component between slashes ("/Game/"). "/Game" is accepted and
// normalised to "/Game/"; anything else is refused.
bool NormaliseRoot(const FString& Root, FString& OutRoot);
bool IsValidRoot(std::string_view Utf8Root);

// Strict UTF-8 of a string whose characters are all Unicode scalar values; false otherwise
// (a lone surrogate must not turn into a different, valid path).
bool ToStrictUtf8(const FString& String, std::string& OutUtf8);
}
