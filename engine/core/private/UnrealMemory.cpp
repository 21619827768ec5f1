/*
 * Routes the engine's allocations to mimalloc, or to the C library when built with
 * AddressSanitizer, so that the sanitizer sees each block. Both builds follow the same rules:
 * alignment 0 means the default, and a failed allocation ends the process instead of returning
 * null. A block must be resized and released through this class, because the two allocators can't
 * free each other's memory.
 */
#include "HAL/UnrealMemory.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELMOR_MEMORY_LIBC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOR_MEMORY_LIBC 1
#endif
#endif

#if VELMOR_MEMORY_LIBC
#include <malloc.h>
#else
#include <mimalloc.h>
#endif

namespace
{
[[noreturn]] void OutOfMemory(SIZE_T Count, uint32 Alignment)
{
	// No allocation here: we are out of memory.
	char Buffer[160];
	// The longest possible message is under 100 characters, so Len never exceeds the buffer.
	const int Len = std::snprintf(Buffer, sizeof(Buffer),
		"Fatal error: out of memory allocating %zu bytes (alignment %u)\n", Count, Alignment);
	if (Len > 0)
	{
		[[maybe_unused]] ssize_t Ignored = ::write(2, Buffer, static_cast<size_t>(Len));
	}
	std::abort();
}

#if VELMOR_MEMORY_LIBC
constexpr SIZE_T MinLibcAlignment = alignof(std::max_align_t);

void* LibcAlloc(SIZE_T Count, uint32 Alignment)
{
	if (Alignment <= MinLibcAlignment)
	{
		return std::malloc(Count);
	}
	// Memory from posix_memalign may be passed to free, so Free needs no record of the alignment.
	void* Result = nullptr;
	return ::posix_memalign(&Result, Alignment, Count) == 0 ? Result : nullptr;
}
#endif
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
#if VELMOR_MEMORY_LIBC
	void* Result = LibcAlloc(Count, Alignment);
#else
	// Small blocks take mimalloc's direct size-class path.
	void* Result = Alignment == 0 ? (Count <= MI_SMALL_SIZE_MAX ? mi_malloc_small(Count) : mi_malloc(Count))
								  : mi_malloc_aligned(Count, Alignment);
#endif
	if (UNLIKELY(Result == nullptr))
	{
		OutOfMemory(Count, Alignment);
	}
	return Result;
}

void* FMemory::MallocZeroed(SIZE_T Count, uint32 Alignment)
{
#if VELMOR_MEMORY_LIBC
	void* Result = Malloc(Count, Alignment);
	std::memset(Result, 0, Count);
#else
	// mimalloc skips the clearing for memory it knows to be fresh from the OS.
	void* Result = Alignment == 0 ? mi_zalloc(Count) : mi_zalloc_aligned(Count, Alignment);
	if (UNLIKELY(Result == nullptr))
	{
		OutOfMemory(Count, Alignment);
	}
#endif
	return Result;
}

// Null acts as Malloc, and a zero Count frees the block and returns null, the one case where null
// is not a failure.
void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	if (Original == nullptr)
	{
		return Malloc(Count, Alignment);
	}
	if (Count == 0)
	{
		Free(Original);
		return nullptr;
	}
#if VELMOR_MEMORY_LIBC
	void* Result = nullptr;
	if (Alignment <= MinLibcAlignment)
	{
		Result = std::realloc(Original, Count);
	}
	else
	{
		// realloc promises only the default alignment, so a stricter one needs a new block and a
		// copy.
		Result = LibcAlloc(Count, Alignment);
		if (Result)
		{
			const SIZE_T OldSize = ::malloc_usable_size(Original);
			// The usable size may exceed what was requested, and Count may be smaller than either;
			// copying the lesser of the two stays inside both blocks.
			std::memcpy(Result, Original, OldSize < Count ? OldSize : Count);
			std::free(Original);
		}
	}
#else
	void* Result = Alignment == 0 ? mi_realloc(Original, Count) : mi_realloc_aligned(Original, Count, Alignment);
#endif
	if (UNLIKELY(Result == nullptr))
	{
		OutOfMemory(Count, Alignment);
	}
	return Result;
}

void FMemory::Free(void* Original)
{
#if VELMOR_MEMORY_LIBC
	std::free(Original);
#else
	mi_free(Original);
#endif
}

SIZE_T FMemory::GetAllocSize(void* Original)
{
	if (Original == nullptr)
	{
		return 0;
	}
#if VELMOR_MEMORY_LIBC
	return ::malloc_usable_size(Original);
#else
	return mi_usable_size(Original);
#endif
}
