// Shared number scanning for FCString and the Lex functions. Locale-independent.
#pragma once

#include "CoreTypes.h"

namespace UE::Core::Private
{
enum class ENumberParse
{
	Ok,
	Malformed,
	OutOfRange,
};

// Parse the longest number at the start of String (after leading whitespace). Consumed is the
// count of characters read (0 when there is no number).
ENumberParse ParseInt64Prefix(const TCHAR* String, int64& OutValue, int32& Consumed);
ENumberParse ParseUInt64Prefix(const TCHAR* String, uint64& OutValue, int32& Consumed);
ENumberParse ParseDoublePrefix(const TCHAR* String, double& OutValue, int32& Consumed);
ENumberParse ParseFloatPrefix(const TCHAR* String, float& OutValue, int32& Consumed);
}
