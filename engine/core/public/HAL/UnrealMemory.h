// The engine allocator. Backed by mimalloc; builds with AddressSanitizer use the C library's
// allocator instead, so that the sanitizer sees every block.
#pragma once

#include "HAL/Platform.h"

#include <cstring>

struct FMemory
{
	// Alignment 0 asks for the allocator's default. Never returns null: running out of memory
	// ends the program with a message.
	static void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	// Accepts null.
	static void Free(void* Original);
	static SIZE_T GetAllocSize(void* Original);
	static void* MallocZeroed(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);

	static FORCEINLINE void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return std::memcpy(Dest, Src, Count); }
	static FORCEINLINE void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return std::memmove(Dest, Src, Count); }
	static FORCEINLINE int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return std::memcmp(A, B, Count); }
	static FORCEINLINE void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return std::memset(Dest, Char, Count); }
	static FORCEINLINE void* Memzero(void* Dest, SIZE_T Count) { return std::memset(Dest, 0, Count); }
	template <typename T>
	static FORCEINLINE void Memzero(T& Value) { std::memset(static_cast<void*>(&Value), 0, sizeof(T)); }
	static FORCEINLINE void Memswap(void* A, void* B, SIZE_T Size)
	{
		uint8* Pa = static_cast<uint8*>(A);
		uint8* Pb = static_cast<uint8*>(B);
		for (SIZE_T I = 0; I < Size; ++I)
		{
			const uint8 T = Pa[I];
			Pa[I] = Pb[I];
			Pb[I] = T;
		}
	}
};
