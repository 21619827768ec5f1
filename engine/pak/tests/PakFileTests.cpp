/*
 * Checks the package format from three sides. Sample files go through FPakWriter and back through
 * FPakFile, in memory or on disk; valid packages are then cut or altered by single bytes and must
 * be refused with a specific reason; and payloads assembled by hand from the little-endian helpers
 * are sealed with SealPayload, so a bad index arrives behind a correct tag or digest and reaches
 * the index checks. A separate test decodes a package with libcrypto alone. The writer's own
 * refusals and its file output come last.
 */
#include "PakFile/PakFile.h"
#include "PakFile/PakFormat.h"
#include "PakFile/PakWriter.h"

#include "PakTestUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <map>
#include <string>

using testing::HasSubstr;
using namespace PakTest;

namespace
{
// Low byte first: U16(6) gives the bytes 06 00. The braced list builds a string of exactly two
// characters, so a zero byte is kept and does not end the string.
std::string U16(uint16 Value)
{
	return {char(Value & 0xff), char(Value >> 8)};
}

// Low half first, so U32(3) gives 03 00 00 00. The cast to uint16 drops the upper half, which the
// shifted second call supplies.
std::string U32(uint32 Value)
{
	return U16(uint16(Value)) + U16(uint16(Value >> 16));
}

std::string U64(uint64 Value)
{
	return U32(uint32(Value)) + U32(uint32(Value >> 32));
}

// Writes one index entry without checking anything, so tests can state false lengths and offsets.
// An entry takes 18 bytes plus the path.
std::string Entry(const std::string& Path, uint64 Offset, uint64 Size)
{
	return U16(uint16(Path.size())) + Path + U64(Offset) + U64(Size);
}

// Assets of every shape: nested, empty, binary with every byte value, non-ASCII names.
const std::map<std::string, std::string>& SampleFiles()
{
	// Built once on first use and shared afterwards. Callers keep references into it, so it has to
	// outlive them.
	static const std::map<std::string, std::string> Files = [] {
		std::map<std::string, std::string> Result;
		Result["Materials/M_Grid.json"] = R"({"Class":"Material","Parameters":{"GridSize":100}})";
		Result["Materials/MI_Grid_Custom.json"] = R"({"Parent":"/Game/Materials/M_Grid"})";
		Result["Levels/Sub/L_Start.json"] = "{}";
		Result["Empty.txt"] = "";
		// The explicit length 4 is needed because the data starts with a zero byte, where a plain
		// C string would end. The name holds a two-byte UTF-8 character, which tests byte-wise
		// sorting beyond ASCII.
		Result["Textures/T_\xC3\x84rger.bin"] = std::string("\x00\x01\xff\xfe", 4);
		std::string AllBytes;
		// The counter is wider than a byte on purpose: a uint8 would wrap from 255 to 0 and the
		// loop would never end.
		for (int32 Byte = 0; Byte < 256; ++Byte)
		{
			AllBytes.push_back(char(Byte));
		}
		Result["Meshes/SM_Cube.bin"] = AllBytes;
		return Result;
	}();
	return Files;
}

// Packs the samples through the public writer. Two calls with the same key give the same plaintext
// and the same length, but a different nonce and therefore different bytes.
TArray<uint8> PackSamples(const uint8* InKey, const FString& Root = TEXT("/Game/"))
{
	FPakWriter Writer(Root);
	FString Error;
	for (const auto& [Path, Content] : SampleFiles())
	{
		EXPECT_TRUE(Writer.AddFile(FString(Path), Bytes(Content), Error)) << Utf8(Error);
	}
	TArray<uint8> Package;
	EXPECT_TRUE(Writer.WriteToMemory(InKey, Package, Error)) << Utf8(Error);
	return Package;
}

// Checks content by path and then the complete list of names, so extra files are noticed as well
// as missing ones. A fatal failure here leaves only this helper; the calling test continues.
void ExpectSamples(const FPakFile& Pak)
{
	TArray<FString> Expected;
	for (const auto& [Path, Content] : SampleFiles())
	{
		Expected.Add(FString(Path));
		TArray<uint8> Data;
		ASSERT_TRUE(Pak.LoadFile(FString(Path), Data)) << Path;
		EXPECT_EQ(Text(Data), Content) << Path;
	}
	// The index order is byte order, which std::map shares.
	const TArray<FString> Names = Pak.GetFileNames();
	// Has to be fatal, since the loop below indexes Expected with positions taken from Names.
	ASSERT_EQ(Names.Num(), Expected.Num());
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		EXPECT_EQ(Utf8(Names[Index]), Utf8(Expected[Index]));
	}
}

// Errors from this helper start with "Test.pak: ", the name that stands in for a file path; tests
// compare against that prefix.
std::optional<FPakFile> OpenBytes(const TArray<uint8>& Package, const uint8* InKey, FString& Error)
{
	return FPakFile::OpenFromMemory(TEXT("Test.pak"), Package.GetData(), uint64(Package.Num()), InKey, Error);
}
}

TEST(PakFile, RightKeyOpensEveryFile)
{
	FScratch Scratch;
	const std::filesystem::path Path = Scratch / "Game.pak";
	WriteBytes(Path, PackSamples(Key));

	FString Error;
	const std::optional<FPakFile> Pak = FPakFile::Open(Str(Path), Key, Error);
	ASSERT_TRUE(Pak) << Utf8(Error);
	EXPECT_EQ(Utf8(Pak->GetRoot()), "/Game/");
	EXPECT_TRUE(Pak->IsEncrypted());
	EXPECT_EQ(Pak->Num(), int32(SampleFiles().size()));
	ExpectSamples(*Pak);

	TArray<uint8> Data;
	EXPECT_FALSE(Pak->Contains(TEXT("Materials/M_Missing.json")));
	// A file of this spelling exists in different case, so a lookup that folded case would wrongly
	// succeed.
	EXPECT_FALSE(Pak->LoadFile(TEXT("materials/m_grid.json"), Data)) << "lookups are case-sensitive, as on the folders";
	EXPECT_FALSE(Pak->LoadFile(TEXT("Materials"), Data)) << "a folder is no file";
}

// With GCM a wrong key and damaged data look alike, as a tag that does not match, so one message
// has to cover both. A missing key is known from the header alone and gets its own message.
TEST(PakFile, WrongOrMissingKeyIsRefused)
{
	FScratch Scratch;
	const std::filesystem::path Path = Scratch / "Game.pak";
	WriteBytes(Path, PackSamples(Key));

	FString Error;
	EXPECT_FALSE(FPakFile::Open(Str(Path), WrongKey, Error));
	EXPECT_EQ(Utf8(Error), Path.string() + ": decryption failed (wrong key or corrupted data)");

	EXPECT_FALSE(FPakFile::Open(Str(Path), nullptr, Error));
	EXPECT_THAT(Utf8(Error), HasSubstr(Path.string() + ": encrypted with AES-256-GCM, but no content key"));
}

TEST(PakFile, TruncatedFileIsRefused)
{
	FScratch Scratch;
	const TArray<uint8> Package = PackSamples(Key);
	// The 6 is the length of "/Game/", so the header is 18 + 6 + 12 + 16 = 52 bytes.
	const int32 HeaderSize = UE::Pak::FixedHeaderSize + 6 + UE::Pak::NonceSize + UE::Pak::TagSize;
	// Cuts on both sides of the boundaries: 3 and 4 around the magic, 17 and 18 around the fixed
	// header, 23 one byte before the root ends, 51 and 52 around the full header, 55 inside the
	// entry count. All are prefixes of a valid package, so each must be called truncated and not
	// foreign.
	const int32 Lengths[] = {0, 3, 4, 17, 18, 23, HeaderSize - 1, HeaderSize, HeaderSize + 3, Package.Num() / 2, Package.Num() - 1};
	for (const int32 Length : Lengths)
	{
		SCOPED_TRACE(Length);
		const std::filesystem::path Path = Scratch / ("Cut" + std::to_string(Length) + ".pak");
		WriteBytes(Path, TArray<uint8>(Package.GetData(), Length));
		FString Error;
		EXPECT_FALSE(FPakFile::Open(Str(Path), Key, Error));
		EXPECT_THAT(Utf8(Error), HasSubstr(Path.string() + ": truncated ("));
	}
}

TEST(PakFile, MissingFileIsRefused)
{
	FScratch Scratch;
	FString Error;
	EXPECT_FALSE(FPakFile::Open(Str(Scratch / "Nowhere.pak"), Key, Error));
	EXPECT_THAT(Utf8(Error), HasSubstr((Scratch / "Nowhere.pak").string() + ": cannot open"));
	// The scratch folder itself exists, so this has to be told apart from a missing file.
	EXPECT_FALSE(FPakFile::Open(Str(Scratch.Root), Key, Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("not a regular file"));
}

TEST(PakFile, ChangedByteIsRefused)
{
	const TArray<uint8> Package = PackSamples(Key);
	// Root "/Game/" is 6 bytes: nonce at 24, tag at 36, payload at 52.
	struct FCase
	{
		const char* What;
		int32 Position; // negative: from the end
		uint8 Flip;
		const char* Expected;
	};
	// Header fields that are checked for their value fail with their own reason; the rest must be
	// caught by the tag. Byte 15 is the top byte of the payload size, so the flip adds 2^56 and
	// exceeds the size limit. Byte 17 turns root length 6 into 262, above 255. Byte 19 turns
	// "/Game/" into "/Fame/", a valid root, which just the tag can expose.
	const FCase Cases[] = {
		{"magic", 0, 0x01, "not a content package (bad magic)"},
		{"format version", 4, 0x02, "unsupported format version 3 (this build reads version 1)"},
		{"encryption", 6, 0x03, "unsupported encryption method 2"},
		{"reserved", 7, 0x80, "malformed header"},
		{"payload size", 15, 0x01, "malformed header"},
		{"root length", 17, 0x01, "malformed header"},
		{"root slash", 18, 0x01, "malformed header"},
		{"root name", 19, 0x01, "decryption failed (wrong key or corrupted data)"},
		{"nonce", 24, 0x01, "decryption failed (wrong key or corrupted data)"},
		{"tag first byte", 36, 0x01, "decryption failed (wrong key or corrupted data)"},
		{"tag last byte", 51, 0x80, "decryption failed (wrong key or corrupted data)"},
		{"index entry count", 52, 0x01, "decryption failed (wrong key or corrupted data)"},
		{"index path", 52 + 4 + 2, 0x20, "decryption failed (wrong key or corrupted data)"},
		{"data first byte", -256, 0x01, "decryption failed (wrong key or corrupted data)"},
		{"data last byte", -1, 0x01, "decryption failed (wrong key or corrupted data)"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// Starts from the intact package for each case, so exactly one byte differs.
		TArray<uint8> Changed = Package;
		// A negative position counts from the end: -1 becomes Num() - 1, the last byte.
		Changed[Case.Position >= 0 ? Case.Position : Changed.Num() + Case.Position] ^= Case.Flip;
		FString Error;
		EXPECT_FALSE(OpenBytes(Changed, Key, Error));
		EXPECT_THAT(Utf8(Error), HasSubstr(std::string("Test.pak: ") + Case.Expected));
	}
}

TEST(PakFile, ChangedByteOfUnencryptedPackageIsRefused)
{
	const TArray<uint8> Package = PackSamples(nullptr);
	// Root "/Game/": digest at 24, payload at 56.
	const int32 Positions[] = {19, 24, 55, 56, 60, Package.Num() - 1};
	// The positions hit the root name, the first and last digest byte, the entry count, the first
	// path length and the last data byte. Byte 60 would turn the length 9 of "Empty.txt" into 8; a
	// checksum error instead of a malformed index shows that the digest is checked before the
	// index is read.
	for (const int32 Position : Positions)
	{
		SCOPED_TRACE(Position);
		TArray<uint8> Changed = Package;
		Changed[Position] ^= 0x01;
		FString Error;
		EXPECT_FALSE(OpenBytes(Changed, nullptr, Error));
		EXPECT_EQ(Utf8(Error), "Test.pak: checksum mismatch (corrupted data)");
	}
}

TEST(PakFile, TrailingBytesAreRefused)
{
	TArray<uint8> Package = PackSamples(Key);
	// The file must be exactly as long as header plus payload, so a single extra byte is refused
	// although everything before it is intact.
	Package.Add(0);
	FString Error;
	EXPECT_FALSE(OpenBytes(Package, Key, Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("Test.pak: malformed header"));
}

TEST(PakFile, EmptyPackage)
{
	// The cast is needed because the braced list deduces one type for both elements, and a bare
	// nullptr has a type of its own.
	for (const uint8* InKey : {Key, static_cast<const uint8*>(nullptr)})
	{
		SCOPED_TRACE(InKey ? "encrypted" : "unencrypted");
		FPakWriter Writer(TEXT("/Game"));
		TArray<uint8> Package;
		FString Error;
		// With no files added the payload is just the 4-byte entry count 0, which is still sealed
		// and checked like any other.
		ASSERT_TRUE(Writer.WriteToMemory(InKey, Package, Error)) << Utf8(Error);
		const std::optional<FPakFile> Pak = OpenBytes(Package, InKey, Error);
		ASSERT_TRUE(Pak) << Utf8(Error);
		EXPECT_EQ(Utf8(Pak->GetRoot()), "/Game/");
		EXPECT_EQ(Pak->Num(), 0);
		EXPECT_EQ(Pak->GetFileNames().Num(), 0);
		EXPECT_FALSE(Pak->Contains(TEXT("Anything.json")));
	}
}

TEST(PakFile, UnencryptedPackage)
{
	FScratch Scratch;
	const std::filesystem::path Path = Scratch / "Game.pak";
	WriteBytes(Path, PackSamples(nullptr));

	FString Error;
	const std::optional<FPakFile> Pak = FPakFile::Open(Str(Path), nullptr, Error);
	ASSERT_TRUE(Pak) << Utf8(Error);
	EXPECT_FALSE(Pak->IsEncrypted());
	ExpectSamples(*Pak);
	// A key offered for an unencrypted package is not needed, and not an error.
	EXPECT_TRUE(FPakFile::Open(Str(Path), Key, Error)) << Utf8(Error);
}

// Reusing a nonce under the same key breaks both the secrecy and the authentication of GCM, so two
// writes of identical content must differ here.
TEST(PakFile, EveryWriteUsesAFreshNonce)
{
	const TArray<uint8> First = PackSamples(Key);
	const TArray<uint8> Second = PackSamples(Key);
	ASSERT_EQ(First.Num(), Second.Num());
	// The nonce follows the root directly, at 18 + 6 = 24. By chance two 12-byte nonces would
	// match about once in 2^96, so the comparison does not fail at random.
	const int32 NonceAt = UE::Pak::FixedHeaderSize + 6;
	EXPECT_NE(FMemory::Memcmp(First.GetData() + NonceAt, Second.GetData() + NonceAt, UE::Pak::NonceSize), 0);
}

// The layout documented in PakFormat.h, checked with libcrypto directly rather than through the
// reader, so the reader and writer cannot agree on something the documentation does not say.
TEST(PakFile, LayoutIsAsDocumented)
{
	FPakWriter Writer(TEXT("/Game/"));
	FString Error;
	// Added in reverse order, so the expected payload below also shows that the writer sorts by
	// path.
	ASSERT_TRUE(Writer.AddFile(TEXT("b/c"), Bytes("yz"), Error));
	ASSERT_TRUE(Writer.AddFile(TEXT("a"), Bytes("x"), Error));
	// Two entries over the data "xyz": "a" takes byte 0, "b/c" the two bytes from offset 1. In
	// total 4 + 19 + 21 + 3 = 47 bytes.
	const std::string Payload = U32(2) + Entry("a", 0, 1) + Entry("b/c", 1, 2) + "xyz";

	TArray<uint8> Plain;
	ASSERT_TRUE(Writer.WriteToMemory(nullptr, Plain, Error));
	// The zero bytes are added as characters, since a string literal holding just a zero would
	// append nothing. The header comes to 24 bytes before the digest.
	const std::string Header = std::string("VPAK") + U16(1) + '\0' + '\0' + U64(Payload.size()) + U16(6) + "/Game/";
	const std::string PlainText = Text(Plain);
	ASSERT_EQ(PlainText.size(), Header.size() + 32 + Payload.size());
	EXPECT_EQ(PlainText.substr(0, Header.size()), Header);
	EXPECT_EQ(PlainText.substr(Header.size() + 32), Payload);
	uint8 Digest[32];
	unsigned int DigestSize = 0;
	// The digest lies between these two parts in the file but does not cover itself, so it is left
	// out of the hashed bytes.
	const std::string Digested = Header + Payload;
	ASSERT_EQ(EVP_Digest(Digested.data(), Digested.size(), Digest, &DigestSize, EVP_sha256(), nullptr), 1);
	EXPECT_EQ(PlainText.substr(Header.size(), 32), std::string(reinterpret_cast<const char*>(Digest), 32));

	TArray<uint8> Sealed;
	ASSERT_TRUE(Writer.WriteToMemory(Key, Sealed, Error));
	const std::string SealedText = Text(Sealed);
	const std::string SealedHeader = std::string("VPAK") + U16(1) + '\x01' + '\0' + U64(Payload.size()) + U16(6) + "/Game/";
	ASSERT_EQ(SealedText.size(), SealedHeader.size() + 12 + 16 + Payload.size());
	EXPECT_EQ(SealedText.substr(0, SealedHeader.size()), SealedHeader);
	// The authenticated header is 24 + 12 = 36 bytes: it includes the nonce and stops before the
	// tag.
	const std::string Aad = SealedText.substr(0, SealedHeader.size() + 12);
	const std::string Nonce = SealedText.substr(SealedHeader.size(), 12);
	std::string Tag = SealedText.substr(SealedHeader.size() + 12, 16);
	// The ciphertext starts after nonce and tag, at 24 + 28 = 52.
	const std::string Cipher = SealedText.substr(SealedHeader.size() + 28);

	EVP_CIPHER_CTX* Context = EVP_CIPHER_CTX_new();
	std::string Decrypted(Cipher.size(), '\0');
	int Written = 0;
	ASSERT_EQ(EVP_DecryptInit_ex(Context, EVP_aes_256_gcm(), nullptr, Key, reinterpret_cast<const uint8*>(Nonce.data())), 1);
	// A null output buffer tells libcrypto that these bytes are additional authenticated data.
	// They have to be supplied before the ciphertext.
	ASSERT_EQ(EVP_DecryptUpdate(Context, nullptr, &Written, reinterpret_cast<const uint8*>(Aad.data()), int(Aad.size())), 1);
	ASSERT_EQ(EVP_DecryptUpdate(Context, reinterpret_cast<uint8*>(Decrypted.data()), &Written,
				  reinterpret_cast<const uint8*>(Cipher.data()), int(Cipher.size())), 1);
	// The expected tag must be set before the final call, because that is where it is compared.
	ASSERT_EQ(EVP_CIPHER_CTX_ctrl(Context, EVP_CTRL_GCM_SET_TAG, 16, Tag.data()), 1);
	// Returns 1 only when the tag matches. The update above produces plaintext before that is
	// known.
	EXPECT_EQ(EVP_DecryptFinal_ex(Context, nullptr, &Written), 1);
	EVP_CIPHER_CTX_free(Context);
	EXPECT_EQ(Decrypted, Payload);
}

TEST(PakFile, MalformedIndexIsRefused)
{
	struct FCase
	{
		std::string What;
		std::string Payload;
	};
	// Each payload breaks one rule where possible. In "gap before the first file" the entry ends
	// exactly at the data's end, so just its start is wrong. In "overlapping files" the first
	// covers bytes 0 and 1 and the second starts at 1. In "offset past the payload" the offset
	// 2^64 - 1 plus size 1 wraps to 0, which a check on the sum alone would miss.
	std::vector<FCase> Cases = {
		{"no entry count", "\x01"},
		{"count beyond the limit", U32(0xffffffffu)},
		{"count beyond the payload", U32(3) + Entry("a", 0, 1) + "x"},
		{"empty path", U32(1) + Entry("", 0, 1) + "x"},
		{"path beyond the limit", U32(1) + Entry(std::string(UE::Pak::MaxPathLength + 1, 'a'), 0, 1) + "x"},
		{"path runs past the payload", U32(1) + U16(200) + "abc" + U64(0) + U64(0)},
		{"entry cut short", U32(1) + U16(1) + "a" + U64(0) + "\x01\x02"},
		{"duplicate path", U32(2) + Entry("a", 0, 1) + Entry("a", 1, 1) + "xy"},
		{"paths out of order", U32(2) + Entry("b", 0, 1) + Entry("a", 1, 1) + "xy"},
		{"gap before the first file", U32(1) + Entry("a", 1, 1) + "xy"},
		{"overlapping files", U32(2) + Entry("a", 0, 2) + Entry("b", 1, 1) + "xyz"},
		{"size past the payload", U32(1) + Entry("a", 0, ~uint64(0)) + "x"},
		{"offset past the payload", U32(2) + Entry("a", 0, 1) + Entry("b", ~uint64(0), 1) + "xy"},
		{"data longer than the files", U32(1) + Entry("a", 0, 1) + "xy"},
		{"data shorter than the files", U32(1) + Entry("a", 0, 3) + "xy"},
	};
	for (const char* Path : InvalidRelativePaths)
	{
		Cases.push_back({std::string("invalid path \"") + Path + "\"", U32(1) + Entry(Path, 0, 1) + "x"});
	}
	for (const char* Path : InvalidUtf8Paths)
	{
		Cases.push_back({"invalid UTF-8 path", U32(1) + Entry(Path, 0, 1) + "x"});
	}

	for (const uint8* InKey : {Key, static_cast<const uint8*>(nullptr)})
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.What + (InKey ? " (encrypted)" : " (unencrypted)"));
			TArray<uint8> Package;
			FString Error;
			// SealPayload does not inspect the payload, so tag or digest is correct and the index
			// check is what must refuse it.
			ASSERT_TRUE(UE::Pak::SealPayload(TEXT("/Game/"), reinterpret_cast<const uint8*>(Case.Payload.data()),
				Case.Payload.size(), InKey, Package, Error));
			EXPECT_FALSE(OpenBytes(Package, InKey, Error));
			EXPECT_THAT(Utf8(Error), HasSubstr("Test.pak: malformed index ("));
		}
	}
}

// The hand-made payloads above are refused for what they break, not for being hand-made.
TEST(PakFile, HandMadeWellFormedIndexOpens)
{
	// "b/c" is empty and shares offset 1 with "b/d". That is no overlap: an empty file ends where
	// it starts, so the next one begins at the same place.
	const std::string Payload = U32(3) + Entry("a", 0, 1) + Entry("b/c", 1, 0) + Entry("b/d", 1, 2) + "xyz";
	TArray<uint8> Package;
	FString Error;
	ASSERT_TRUE(UE::Pak::SealPayload(TEXT("/Game/"), reinterpret_cast<const uint8*>(Payload.data()), Payload.size(), Key, Package, Error));
	const std::optional<FPakFile> Pak = OpenBytes(Package, Key, Error);
	ASSERT_TRUE(Pak) << Utf8(Error);
	TArray<uint8> Data;
	ASSERT_TRUE(Pak->LoadFile(TEXT("a"), Data));
	EXPECT_EQ(Text(Data), "x");
	// Data still holds "x" from the load before, so an empty result shows that loading replaces
	// the old content even for an empty file.
	ASSERT_TRUE(Pak->LoadFile(TEXT("b/c"), Data));
	EXPECT_EQ(Text(Data), "");
	ASSERT_TRUE(Pak->LoadFile(TEXT("b/d"), Data));
	EXPECT_EQ(Text(Data), "yz");
}

TEST(PakWriter, RefusesWhatAReaderWouldRefuse)
{
	FPakWriter Writer(TEXT("/Game/"));
	FString Error;
	for (const char* Path : InvalidRelativePaths)
	{
		SCOPED_TRACE(Path);
		EXPECT_FALSE(Writer.AddFile(FString(Path), Bytes("x"), Error));
		EXPECT_THAT(Utf8(Error), HasSubstr("is not a valid content path"));
	}
	// 0xD800 is the first half of a surrogate pair with nothing after it, so it has no strict
	// UTF-8 form.
	const TCHAR LoneSurrogate[] = {TEXT('a'), TCHAR(0xD800), 0};
	EXPECT_FALSE(Writer.AddFile(FString(LoneSurrogate), Bytes("x"), Error));
	EXPECT_FALSE(Writer.AddFile(FString(std::string(UE::Pak::MaxPathLength + 1, 'a')), Bytes("x"), Error));

	ASSERT_TRUE(Writer.AddFile(TEXT("Materials/M_Grid.json"), Bytes("x"), Error));
	// The second add carries different data, but it is refused for the path alone; the count of 1
	// below also shows that none of the earlier refusals left an entry.
	EXPECT_FALSE(Writer.AddFile(TEXT("Materials/M_Grid.json"), Bytes("y"), Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("\"Materials/M_Grid.json\" was added twice"));
	EXPECT_EQ(Writer.Num(), 1);

	const char* BadRoots[] = {"", "/", "//", "Game", "Game/", "/Game/Sub/", "/Ga\\me/", "/../", "/./"};
	for (const char* Root : BadRoots)
	{
		SCOPED_TRACE(Root);
		TArray<uint8> Package;
		// The constructor cannot report an error, so a bad root surfaces at the first write, even
		// with no files added.
		EXPECT_FALSE(FPakWriter(FString(Root)).WriteToMemory(Key, Package, Error));
		EXPECT_THAT(Utf8(Error), HasSubstr("invalid content root"));
	}
}

TEST(PakWriter, AddFolderPacksEveryFileOrNone)
{
	FScratch Scratch;
	for (const auto& [Path, Content] : SampleFiles())
	{
		WriteFile(Scratch / "Content" / Path, Content);
	}
	// The format has no entry for a folder, so this one must vanish without an error;
	// ExpectSamples would notice an extra name.
	std::filesystem::create_directories(Scratch / "Content/EmptyFolder");

	FPakWriter Writer(TEXT("/Game/"));
	FString Error;
	ASSERT_TRUE(Writer.AddFolder(Str(Scratch / "Content"), Error)) << Utf8(Error);
	TArray<uint8> Package;
	ASSERT_TRUE(Writer.WriteToMemory(Key, Package, Error)) << Utf8(Error);
	const std::optional<FPakFile> Pak = OpenBytes(Package, Key, Error);
	ASSERT_TRUE(Pak) << Utf8(Error);
	ExpectSamples(*Pak);

	// A name no content path can spell would be silently missing from the package.
	WriteFile(Scratch / "Content/Materials/Bad\\Name.json", "{}");
	FPakWriter Refusing(TEXT("/Game/"));
	EXPECT_FALSE(Refusing.AddFolder(Str(Scratch / "Content"), Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("cannot pack \"Materials/Bad\\Name.json\""));

	EXPECT_FALSE(Refusing.AddFolder(Str(Scratch / "Missing"), Error));
	EXPECT_THAT(Utf8(Error), HasSubstr("not a folder"));
}

TEST(PakWriter, WriteToFileReplacesTheFileWhole)
{
	FScratch Scratch;
	const std::filesystem::path Path = Scratch / "Out/Sub/Game.pak";
	FPakWriter Writer(TEXT("/Game/"));
	FString Error;
	ASSERT_TRUE(Writer.AddFile(TEXT("a"), Bytes("x"), Error));
	// The folders Out and Sub do not exist yet, so success also means the writer creates them.
	ASSERT_TRUE(Writer.WriteToFile(Str(Path), Key, Error)) << Utf8(Error);
	ASSERT_TRUE(FPakFile::Open(Str(Path), Key, Error)) << Utf8(Error);
	// Only the package is left in the folder: no partial file beside it.
	int32 Count = 0;
	for ([[maybe_unused]] const auto& File : std::filesystem::directory_iterator(Path.parent_path()))
	{
		++Count;
	}
	// A temporary file left behind by the write would make this 2.
	EXPECT_EQ(Count, 1);

	// A folder where the file should go: the write fails and says where.
	std::filesystem::create_directories(Scratch / "Blocked.pak/Inside");
	// The folder in the way is not empty, so it cannot be cleared by removing an empty folder, and
	// the write has to fail.
	EXPECT_FALSE(Writer.WriteToFile(Str(Scratch / "Blocked.pak"), Key, Error));
	EXPECT_THAT(Utf8(Error), HasSubstr((Scratch / "Blocked.pak").string() + ": cannot write"));
}
