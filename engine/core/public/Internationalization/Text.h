// FText: display text. Localised literals keep their namespace and key; the display string is
// the source string (this build carries no translations).
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"

namespace ETextFlag
{
enum Type : uint32
{
	// Not meant for localisation (FromString, AsCultureInvariant, FromName).
	CultureInvariant = 1 << 1,
	InitializedFromString = 1 << 4,
};
}

class FText
{
public:
	FText() = default;

	static const FText& GetEmpty();

	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name);
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FString&& String);
	// What NSLOCTEXT and LOCTEXT expand to.
	static FText AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* String);

	FORCEINLINE const FString& ToString() const { return DisplayString; }
	FORCEINLINE bool IsEmpty() const { return DisplayString.IsEmpty(); }
	bool IsEmptyOrWhitespace() const;
	FORCEINLINE bool IsCultureInvariant() const { return (Flags & ETextFlag::CultureInvariant) != 0; }
	FORCEINLINE bool IsFromStringTable() const { return false; }

	// Compares the display strings.
	bool EqualTo(const FText& Other) const { return DisplayString.Equals(Other.DisplayString, ESearchCase::CaseSensitive); }
	bool EqualToCaseIgnored(const FText& Other) const { return DisplayString.Equals(Other.DisplayString, ESearchCase::IgnoreCase); }

private:
	friend class FTextInspector;

	FString DisplayString;
	FString Namespace;
	FString Key;
	uint32 Flags = 0;
};

// Read access to what a text was made from (serialisation, tests).
class FTextInspector
{
public:
	// Empty for texts that are not localised literals.
	static const FString& GetNamespace(const FText& Text) { return Text.Namespace; }
	static const FString& GetKey(const FText& Text) { return Text.Key; }
	static const FString* GetSourceString(const FText& Text) { return &Text.DisplayString; }
	static const FString& GetDisplayString(const FText& Text) { return Text.DisplayString; }
	static uint32 GetFlags(const FText& Text) { return Text.Flags; }
};

#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::AsLocalizable_Advanced(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
#define LOCTEXT(InKey, InTextLiteral) FText::AsLocalizable_Advanced(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(TEXT(InTextLiteral))
