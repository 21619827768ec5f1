// Collects the problems of one level file: "<file>: <field>: <message>", one per problem, up to
// a limit, so that a broken file gives a readable list rather than thousands of lines.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

namespace UE::Levels::Private
{
class FLevelErrors
{
public:
	static constexpr int32 MaxShown = 100;

	FLevelErrors(const FString& InFileName, TArray<FString>& InOut)
		: FileName(InFileName), Out(InOut)
	{
	}

	~FLevelErrors()
	{
		if (Count > MaxShown)
		{
			Out.Add(FString::Printf(TEXT("%s: %d more problems not shown"), *FileName, Count - MaxShown));
		}
	}

	FLevelErrors(const FLevelErrors&) = delete;
	FLevelErrors& operator=(const FLevelErrors&) = delete;

	void Add(const FString& Field, const FString& Message)
	{
		++Count;
		if (Count <= MaxShown)
		{
			Out.Add(Field.IsEmpty() ? FileName + TEXT(": ") + Message : FileName + TEXT(": ") + Field + TEXT(": ") + Message);
		}
	}

	int32 Num() const { return Count; }
	bool IsEmpty() const { return Count == 0; }

private:
	FString FileName;
	TArray<FString>& Out;
	int32 Count = 0;
};
}
