// check/ensure: a failed check is a programming error and ends the program with its location.
#pragma once

#include "HAL/Platform.h"

namespace UE::Core::Private
{
[[noreturn]] void OnCheckFailed(const char* Expr, const char* File, int Line);
bool OnEnsureFailed(const char* Expr, const char* File, int Line);
}

#define check(expr) \
	do { if (UNLIKELY(!(expr))) ::UE::Core::Private::OnCheckFailed(#expr, __FILE__, __LINE__); } while (0)
#define checkf(expr, ...) check(expr)
#define checkNoEntry() ::UE::Core::Private::OnCheckFailed("unreachable code", __FILE__, __LINE__)
#define ensure(expr) (LIKELY(!!(expr)) || ::UE::Core::Private::OnEnsureFailed(#expr, __FILE__, __LINE__))
#define ensureMsgf(expr, ...) ensure(expr)
#define verify(expr) check(expr)
