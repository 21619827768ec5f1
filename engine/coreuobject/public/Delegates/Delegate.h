// Dynamic (reflected) delegates; see Delegates/DelegateCombinations.h and UObject/ScriptDelegates.h.
#pragma once

#include "Delegates/DelegateCombinations.h"
