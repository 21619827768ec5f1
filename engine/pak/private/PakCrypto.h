// The few libcrypto operations packages need, behind plain functions.
#pragma once

#include "CoreTypes.h"

#include <cstddef>

namespace UE::Pak::Crypto
{
// Sizes are bounded by MaxPackageSize, which fits libcrypto's int lengths.
bool EncryptAes256Gcm(const uint8* Key, const uint8* Nonce, const uint8* Aad, size_t AadSize,
	const uint8* Plain, size_t Size, uint8* OutCipher, uint8* OutTag);

// False when the tag does not match: a wrong key or changed bytes. OutPlain is then garbage.
bool DecryptAes256Gcm(const uint8* Key, const uint8* Nonce, const uint8* Aad, size_t AadSize,
	const uint8* Cipher, size_t Size, const uint8* Tag, uint8* OutPlain);

// SHA-256 of A followed by B.
bool Sha256(const uint8* A, size_t ASize, const uint8* B, size_t BSize, uint8* OutDigest);

bool RandomBytes(uint8* Out, size_t Size);

// Constant-time comparison, so a digest check leaks nothing through timing.
bool EqualConstantTime(const uint8* A, const uint8* B, size_t Size);

// Wipes key material in a way the optimiser cannot drop.
void Wipe(void* Data, size_t Size);
}
