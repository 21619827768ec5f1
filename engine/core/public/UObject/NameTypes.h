// FName: an interned, case-insensitive name. One process-wide table maps each case-folded
// string to one index; the first spelling seen is the one displayed.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// Longest name the engine accepts, terminator included; longer input is still stored whole here.
#define NAME_SIZE 1024

enum EName : uint32
{
	NAME_None = 0,
};

enum EFindName
{
	// Returns None when the name is not in the table yet.
	FNAME_Find,
	// Adds the name when absent.
	FNAME_Add,
};

class FName
{
public:
	FORCEINLINE constexpr FName() : Index(0) {}
	FORCEINLINE constexpr FName(EName Name) : Index(static_cast<uint32>(Name)) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	// UTF-8.
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(int32 Len, const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add);

	FORCEINLINE bool IsNone() const { return Index == 0; }
	// True for every name made through the table; false only for a corrupt index.
	bool IsValid() const;

	// The first spelling of the name; "None" for None.
	FString ToString() const;
	void ToString(FString& Out) const;
	void AppendString(FString& Out) const;
	FString GetPlainNameString() const { return ToString(); }
	// Names carry no number suffix here ("Foo_1" is a plain name).
	FORCEINLINE constexpr int32 GetNumber() const { return 0; }

	FORCEINLINE uint32 GetComparisonIndex() const { return Index; }
	FORCEINLINE uint32 GetDisplayIndex() const { return Index; }

	FORCEINLINE bool operator==(FName Other) const { return Index == Other.Index; }
	FORCEINLINE bool operator!=(FName Other) const { return Index != Other.Index; }
	FORCEINLINE bool operator==(EName Other) const { return Index == static_cast<uint32>(Other); }
	FORCEINLINE bool operator!=(EName Other) const { return Index != static_cast<uint32>(Other); }
	// Compares with the text without adding it to the table; ignores case.
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }
	bool operator==(const ANSICHAR* Other) const;
	bool operator!=(const ANSICHAR* Other) const { return !(*this == Other); }

	// Case-insensitive order of the strings; <0, 0 or >0.
	int32 Compare(const FName& Other) const;
	FORCEINLINE bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	// Order of the indices: fast, stable within a run, not alphabetical.
	FORCEINLINE bool FastLess(const FName& Other) const { return Index < Other.Index; }
	FORCEINLINE bool operator<(const FName& Other) const { return LexicalLess(Other); }
	FORCEINLINE bool operator>(const FName& Other) const { return Other.LexicalLess(*this); }

	friend FORCEINLINE uint32 GetTypeHash(FName Name) { return GetTypeHash(Name.Index); }

private:
	uint32 Index;
};

// Orders by the strings; for TMap/TSet sorting predicates.
struct FNameLexicalLess
{
	FORCEINLINE bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

struct FNameFastLess
{
	FORCEINLINE bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};

inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}

inline void LexFromString(FName& OutValue, const TCHAR* Buffer)
{
	OutValue = FName(Buffer);
}
