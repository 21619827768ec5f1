/*
 * Prints a failed condition to stderr; a failed check then aborts the process, while a failed
 * ensure returns false and execution goes on.
 */
#include "Misc/AssertionMacros.h"

#include <cstdio>
#include <cstdlib>

namespace UE::Core::Private
{
void OnCheckFailed(const char* Expr, const char* File, int Line)
{
	std::fprintf(stderr, "Assertion failed: %s [%s:%d]\n", Expr, File, Line);
	std::fflush(stderr);
	std::abort();
}

bool OnEnsureFailed(const char* Expr, const char* File, int Line)
{
	std::fprintf(stderr, "Ensure condition failed: %s [%s:%d]\n", Expr, File, Line);
	return false;
}
}
