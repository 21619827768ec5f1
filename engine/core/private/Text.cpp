/*
 * Builds FText values from plain strings, names or localisation keys. The factories taking a const
 * reference copy the string and forward to the overload that moves it into the result, and the
 * flags record which kind of text was made.
 */
#include "Internationalization/Text.h"

const FText& FText::GetEmpty()
{
	// Never destroyed, so the reference stays usable in static destructors.
	static const FText* Empty = new FText();
	return *Empty;
}

FText FText::FromString(const FString& String)
{
	return FromString(FString(String));
}

FText FText::FromString(FString&& String)
{
	FText Result;
	Result.DisplayString = MoveTemp(String);
	Result.Flags = ETextFlag::CultureInvariant | ETextFlag::InitializedFromString;
	return Result;
}

FText FText::FromName(const FName& Name)
{
	return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
	return AsCultureInvariant(FString(String));
}

FText FText::AsCultureInvariant(FString&& String)
{
	FText Result;
	Result.DisplayString = MoveTemp(String);
	Result.Flags = ETextFlag::CultureInvariant;
	return Result;
}

// Flags stay at their default, so the text is not marked culture-invariant.
FText FText::AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* String)
{
	FText Result;
	Result.Namespace = FString(Namespace);
	Result.Key = FString(Key);
	Result.DisplayString = FString(String);
	return Result;
}

bool FText::IsEmptyOrWhitespace() const
{
	for (const TCHAR Char : DisplayString)
	{
		if (!FChar::IsWhitespace(Char))
		{
			return false;
		}
	}
	return true;
}
