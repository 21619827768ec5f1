// Reading the engine's struct text form, "(Key=Value,Key="Quoted",Key=(Nested,...))".
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

namespace PhysicsStructText
{
struct FField
{
	FString Key;
	// Quotes removed (\" and \\ unescaped); a nested "(...)" is kept as written.
	FString Value;
};

// Parses the whole of Text as one struct. False with a message naming the position otherwise.
bool ParseFields(const FString& Text, TArray<FField>& OutFields, FString& OutError);

// Parses the whole of Text as a list "((...),(...))" into the text of each element; "()" is an
// empty list.
bool ParseList(const FString& Text, TArray<FString>& OutElements, FString& OutError);
}
