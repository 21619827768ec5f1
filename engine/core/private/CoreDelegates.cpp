/*
 * Keeps one process-wide callback that supplies the content encryption key; a later registration
 * replaces the earlier one, and key requests return false while none is set.
 */
#include "Misc/CoreDelegates.h"

namespace
{
// Constant-initialized, so registration during static initialization is order-independent.
FEncryptionKeyCallback GEncryptionKeyCallback = nullptr;
}

void RegisterEncryptionKeyCallback(FEncryptionKeyCallback Callback)
{
	GEncryptionKeyCallback = Callback;
}

FEncryptionKeyCallback FCoreDelegates::GetEncryptionKeyCallback()
{
	return GEncryptionKeyCallback;
}

bool FCoreDelegates::GetContentEncryptionKey(uint8 OutKey[32])
{
	if (GEncryptionKeyCallback == nullptr)
	{
		return false;
	}
	GEncryptionKeyCallback(OutKey);
	return true;
}
