// Fixed-width types, characters and compiler helpers of the engine.
#pragma once

#include <cstddef>
#include <cstdint>

// Gives the engine headers one set of type names, text and inlining macros, and build switches
// that default to 0 unless already defined.
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;
typedef std::uint64_t uint64;
typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::int64_t int64;
typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
typedef std::uintptr_t UPTRINT;
typedef std::intptr_t PTRINT;

// Wide characters, as the engine's Windows build spells them.
typedef wchar_t TCHAR;
typedef wchar_t WIDECHAR;
typedef char ANSICHAR;
typedef char UTF8CHAR;

// The extra step lets an argument that is itself a macro expand before L is pasted on, as LOCTEXT
// needs for LOCTEXT_NAMESPACE.
#define TEXT_PASTE(x) L##x
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
// The !! turns any nonzero value, such as 4, into the expected 1.
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)

#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING 0
#endif
#ifndef WITH_EDITOR
#define WITH_EDITOR 0
#endif
#ifndef WITH_EDITORONLY_DATA
#define WITH_EDITORONLY_DATA 0
#endif

#define DEFAULT_ALIGNMENT 0
