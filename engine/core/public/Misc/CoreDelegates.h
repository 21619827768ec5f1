#pragma once

#include "HAL/Platform.h"

// The key that opens encrypted content packages comes from the game: it registers a callback
// during static initialization, and the engine asks it whenever it mounts such a package.
typedef void (*FEncryptionKeyCallback)(unsigned char OutKey[32]);

void RegisterEncryptionKeyCallback(FEncryptionKeyCallback Callback);

struct FCoreDelegates
{
	static FEncryptionKeyCallback GetEncryptionKeyCallback();

	// Fills OutKey with the registered key; false when no game registered one.
	static bool GetContentEncryptionKey(uint8 OutKey[32]);
};
