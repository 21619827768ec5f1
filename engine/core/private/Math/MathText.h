// Reading the "Key=Value" text forms of the math types (X=1.0 Y=2.0, (R=1,G=0,...)).
#pragma once

#include "HAL/Platform.h"

namespace UE::Math::Private
{
enum class ENamedValue
{
	Missing,
	Malformed,
	Found,
};

// Finds Key (such as "X="), in any case and not preceded by a letter or digit, and parses the
// number after it, which ends at ',', ')', white space or the end of the text.
ENamedValue ParseNamedFloat(const TCHAR* Source, const TCHAR* Key, float& OutValue);
}
