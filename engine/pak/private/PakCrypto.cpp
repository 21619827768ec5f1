/*
 * Wraps AES-256-GCM, SHA-256, random bytes, constant-time comparison and wiping over libcrypto.
 * Each cipher or digest call builds its own context, runs its steps as one && chain that stops at
 * the first failure, and frees the context on return through a unique_ptr. Callers own the buffers
 * and must size them correctly, because key, nonce, tag and digest lengths are not passed in.
 */
#include "PakCrypto.h"

#include "PakFile/PakFormat.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <memory>

namespace UE::Pak::Crypto
{
namespace
{
static_assert(MaxPackageSize <= uint64(INT_MAX), "payload lengths are passed to libcrypto as int");

struct FCipherContextDeleter
{
	void operator()(EVP_CIPHER_CTX* Context) const { EVP_CIPHER_CTX_free(Context); }
};
using FCipherContext = std::unique_ptr<EVP_CIPHER_CTX, FCipherContextDeleter>;

struct FDigestContextDeleter
{
	void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
};
using FDigestContext = std::unique_ptr<EVP_MD_CTX, FDigestContextDeleter>;

// Cipher buffers may be empty; libcrypto wants a valid pointer even for zero bytes.
uint8 GEmpty[1] = {};

template <typename T>
T* OrEmpty(T* Pointer)
{
	return Pointer ? Pointer : GEmpty;
}
}

bool EncryptAes256Gcm(const uint8* Key, const uint8* Nonce, const uint8* Aad, size_t AadSize,
	const uint8* Plain, size_t Size, uint8* OutCipher, uint8* OutTag)
{
	if (Size > MaxPackageSize || AadSize > size_t(INT_MAX))
	{
		return false;
	}
	FCipherContext Context(EVP_CIPHER_CTX_new());
	int Written = 0;
	// The order matters: choose the cipher, set the nonce length, then load key and nonce. A null
	// output marks the first update as additional data, which is authenticated but not encrypted.
	// GCM adds no padding, so the cipher text is exactly Size bytes and the final step writes
	// none; the tag can be fetched only after it.
	return Context
		&& EVP_EncryptInit_ex(Context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
		&& EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1
		&& EVP_EncryptInit_ex(Context.get(), nullptr, nullptr, Key, Nonce) == 1
		&& EVP_EncryptUpdate(Context.get(), nullptr, &Written, OrEmpty(Aad), static_cast<int>(AadSize)) == 1
		&& EVP_EncryptUpdate(Context.get(), OrEmpty(OutCipher), &Written, OrEmpty(Plain), static_cast<int>(Size)) == 1
		&& EVP_EncryptFinal_ex(Context.get(), OrEmpty(OutCipher) + Written, &Written) == 1
		&& EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, OutTag) == 1;
}

bool DecryptAes256Gcm(const uint8* Key, const uint8* Nonce, const uint8* Aad, size_t AadSize,
	const uint8* Cipher, size_t Size, const uint8* Tag, uint8* OutPlain)
{
	if (Size > MaxPackageSize || AadSize > size_t(INT_MAX))
	{
		return false;
	}
	// The control call takes a non-const pointer, hence a copy of the caller's tag.
	uint8 TagCopy[TagSize];
	std::memcpy(TagCopy, Tag, TagSize);
	FCipherContext Context(EVP_CIPHER_CTX_new());
	int Written = 0;
	// The expected tag must be set before the final call, which compares it and fails on a
	// mismatch. The update has already written to OutPlain by then, so callers must drop that
	// buffer on false.
	return Context
		&& EVP_DecryptInit_ex(Context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
		&& EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1
		&& EVP_DecryptInit_ex(Context.get(), nullptr, nullptr, Key, Nonce) == 1
		&& EVP_DecryptUpdate(Context.get(), nullptr, &Written, OrEmpty(Aad), static_cast<int>(AadSize)) == 1
		&& EVP_DecryptUpdate(Context.get(), OrEmpty(OutPlain), &Written, OrEmpty(Cipher), static_cast<int>(Size)) == 1
		&& EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, TagCopy) == 1
		&& EVP_DecryptFinal_ex(Context.get(), OrEmpty(OutPlain) + Written, &Written) == 1;
}

// The split between the ranges leaves no trace: "ab" + "c" and "a" + "bc" give the same digest.
bool Sha256(const uint8* A, size_t ASize, const uint8* B, size_t BSize, uint8* OutDigest)
{
	FDigestContext Context(EVP_MD_CTX_new());
	unsigned int Written = 0;
	return Context
		&& EVP_DigestInit_ex(Context.get(), EVP_sha256(), nullptr) == 1
		&& EVP_DigestUpdate(Context.get(), OrEmpty(A), ASize) == 1
		&& EVP_DigestUpdate(Context.get(), OrEmpty(B), BSize) == 1
		&& EVP_DigestFinal_ex(Context.get(), OutDigest, &Written) == 1
		&& Written == unsigned(DigestSize);
}

bool RandomBytes(uint8* Out, size_t Size)
{
	return Size <= size_t(INT_MAX) && RAND_bytes(Out, static_cast<int>(Size)) == 1;
}

bool EqualConstantTime(const uint8* A, const uint8* B, size_t Size)
{
	return CRYPTO_memcmp(A, B, Size) == 0;
}

void Wipe(void* Data, size_t Size)
{
	OPENSSL_cleanse(Data, Size);
}
}
