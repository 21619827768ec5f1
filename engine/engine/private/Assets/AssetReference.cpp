/*
 * Splits a textual asset reference into class, package, object, content root and relative file
 * name, refusing malformed text with a reason. An optional class prefix with its quotes is peeled
 * off first, then the object name after the last dot, and the rest is checked as a package path.
 * Out is written only once every check has passed.
 */
#include "Assets/AssetReference.h"

#include "Misc/CString.h"

namespace UE::Assets
{
namespace
{
// Characters a long package name may not hold, as the engine refuses them.
bool IsInvalidPackageChar(TCHAR C)
{
	return C < 32 || C == 127 || FCString::Strchr(TEXT("\\:*?\"<>|' ,.&!~@#"), C) != nullptr;
}

bool IsInvalidObjectNameChar(TCHAR C)
{
	return C < 32 || C == 127 || FCString::Strchr(TEXT("\"' ,/.:\\"), C) != nullptr;
}

bool IsClassNameChar(TCHAR C)
{
	return FChar::IsAlnum(C) || C == '_' || C == '/' || C == '.';
}
}

bool ParseAssetReference(const FString& Text, FAssetReference& Out, FString& OutError)
{
	FString Path = Text.TrimStartAndEnd();
	FString ClassName;
	if (Path.IsEmpty())
	{
		OutError = TEXT("empty object path");
		return false;
	}

	int32 Quote = INDEX_NONE;
	if (Path.FindChar('\'', Quote))
	{
		// Refuses a missing class name, a lone quote at the end and a missing closing quote.
		if (Quote == 0 || Path.Len() < Quote + 2 || Path[Path.Len() - 1] != '\'')
		{
			OutError = TEXT("malformed reference: expected Class'/Root/Path.Name'");
			return false;
		}
		ClassName = Path.Left(Quote);
		for (TCHAR C : ClassName)
		{
			if (!IsClassNameChar(C))
			{
				OutError = FString::Printf(TEXT("malformed class name '%s' in reference"), *ClassName);
				return false;
			}
		}
		// For Material'/Game/M/Fade.Fade' the quote is at 8 and the length is 27, so this takes 17
		// characters from index 9.
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
		int32 Unused = INDEX_NONE;
		if (Path.FindChar('\'', Unused))
		{
			OutError = TEXT("malformed reference: stray quote");
			return false;
		}
	}

	if (!Path.StartsWith(TEXT("/")))
	{
		OutError = TEXT("an object path must start with '/Root/'");
		return false;
	}

	FString PackageName = Path;
	FString ObjectName;
	int32 LastSlash = INDEX_NONE;
	int32 Dot = INDEX_NONE;
	Path.FindLastChar('/', LastSlash);
	// A dot before the last slash is not a separator. It stays in the package name, where the
	// character check refuses it.
	if (Path.FindLastChar('.', Dot) && Dot > LastSlash)
	{
		PackageName = Path.Left(Dot);
		ObjectName = Path.Mid(Dot + 1);
		if (ObjectName.IsEmpty())
		{
			OutError = TEXT("empty object name after '.'");
			return false;
		}
		for (TCHAR C : ObjectName)
		{
			if (IsInvalidObjectNameChar(C))
			{
				OutError = TEXT("invalid character '") + FString::Chr(C) + TEXT("' in object name");
				return false;
			}
		}
	}

	// "/Root/Path/Package": every component non-empty and made of valid characters, at least two.
	TArray<FString> Components;
	// The first slash is dropped, as it would yield an empty first component. Empty parts are kept
	// so that "/Game//Fade" can be refused below.
	PackageName.RightChop(1).ParseIntoArray(Components, TEXT("/"), false);
	if (Components.Num() < 2 || PackageName.EndsWith(TEXT("/")))
	{
		OutError = TEXT("an object path needs a content root and a package name ('/Root/Name')");
		return false;
	}
	for (const FString& Component : Components)
	{
		if (Component.IsEmpty())
		{
			OutError = TEXT("empty path component");
			return false;
		}
		for (TCHAR C : Component)
		{
			if (IsInvalidPackageChar(C))
			{
				OutError = TEXT("invalid character '") + FString::Chr(C) + TEXT("' in package path");
				return false;
			}
		}
	}

	if (ObjectName.IsEmpty())
	{
		ObjectName = Components.Last();
	}

	Out.ClassName = ClassName;
	Out.PackageName = PackageName;
	Out.ObjectName = ObjectName;
	Out.Root = TEXT("/") + Components[0] + TEXT("/");
	// "/Game/M/Fade" has the root "/Game/" of 6 characters, which leaves "M/Fade" and so
	// "M/Fade.json".
	Out.RelativeFile = PackageName.RightChop(Out.Root.Len()) + TEXT(".json");
	return true;
}
}
