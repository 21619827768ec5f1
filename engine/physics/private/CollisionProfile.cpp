/*
 * Turns the text form of collision profiles into response templates and keeps them in Profiles,
 * one entry per name. LoadFromConfig reads a config array and hands each string to
 * AddProfileFromString, which parses it with ParseProfile into a local template and stores that
 * with AddProfile. Failures travel upwards as a false return plus an optional message, and one bad
 * entry does not stop the rest. Lookups scan Profiles from the start.
 */
#include "Physics/CollisionProfile.h"

#include "Misc/ConfigCacheIni.h"
#include "StructText.h"

namespace
{
// Returns false in every case, so a caller can report and fail in a single return statement. A
// null OutError drops the message.
bool SetError(FString* OutError, FString Message)
{
	if (OutError)
	{
		*OutError = MoveTemp(Message);
	}
	return false;
}

// Writes each element into InOutResponses as soon as it is parsed, so a failure in the third
// element leaves the first two applied. ParseProfile can live with that because it passes in the
// container of a local template that it discards on error. If a channel is listed twice, the later
// entry wins.
bool ParseCustomResponses(const FString& Text, FCollisionResponseContainer& InOutResponses, FString& OutError)
{
	TArray<FString> Elements;
	if (!PhysicsStructText::ParseList(Text, Elements, OutError))
	{
		return false;
	}
	for (const FString& Element : Elements)
	{
		TArray<PhysicsStructText::FField> Fields;
		if (!PhysicsStructText::ParseFields(Element, Fields, OutError))
		{
			return false;
		}
		// The starting values of Channel and Response are valid ones, so without these flags an
		// element that lacks a field would quietly change WorldStatic or set Block.
		bool bHasChannel = false;
		bool bHasResponse = false;
		ECollisionChannel Channel = ECC_WorldStatic;
		ECollisionResponse Response = ECR_Block;
		for (const PhysicsStructText::FField& Field : Fields)
		{
			if (Field.Key == TEXT("Channel"))
			{
				if (!CollisionChannels::FindChannelByName(*Field.Value, Channel))
				{
					OutError = FString::Printf(TEXT("unknown channel '%s'"), *Field.Value);
					return false;
				}
				bHasChannel = true;
			}
			else if (Field.Key == TEXT("Response"))
			{
				if (!CollisionChannels::FindResponseByName(*Field.Value, Response))
				{
					OutError = FString::Printf(TEXT("unknown response '%s'"), *Field.Value);
					return false;
				}
				bHasResponse = true;
			}
			else
			{
				OutError = FString::Printf(TEXT("unknown field '%s' in a custom response"), *Field.Key);
				return false;
			}
		}
		if (!bHasChannel || !bHasResponse)
		{
			OutError = FString::Printf(TEXT("a custom response needs Channel and Response: '%s'"), *Element);
			return false;
		}
		// The result is ignored on purpose: SetResponse also returns false when the channel
		// already has this response, for example Block on top of a default of Block, and that is
		// no error here.
		InOutResponses.SetResponse(Channel, Response);
	}
	return true;
}
}

// Builds the result in a local template and moves it to OutTemplate at the very end, so a failed
// parse leaves the caller's template as it was.
bool FCollisionProfileRegistry::ParseProfile(const FString& Text, FCollisionResponseTemplate& OutTemplate, FString* OutError)
{
	TArray<PhysicsStructText::FField> Fields;
	FString Error;
	if (!PhysicsStructText::ParseFields(Text, Fields, Error))
	{
		return SetError(OutError, MoveTemp(Error));
	}

	FCollisionResponseTemplate Template;
	bool bHasObjectType = false;
	bool bHasEnabled = false;
	// DefaultResponse applies before CustomResponses, wherever the two stand in the text.
	ECollisionResponse DefaultResponse = ECR_Block;
	// Points into Fields, which outlives its use below and must not be changed in between. Null
	// means the text had no such field.
	const FString* CustomResponses = nullptr;
	for (const PhysicsStructText::FField& Field : Fields)
	{
		if (Field.Key == TEXT("Name"))
		{
			Template.Name = FName(*Field.Value);
		}
		else if (Field.Key == TEXT("CollisionEnabled"))
		{
			if (!CollisionChannels::FindCollisionEnabledByName(*Field.Value, Template.CollisionEnabled))
			{
				return SetError(OutError, FString::Printf(TEXT("unknown CollisionEnabled '%s'"), *Field.Value));
			}
			bHasEnabled = true;
		}
		else if (Field.Key == TEXT("ObjectTypeName"))
		{
			if (!CollisionChannels::FindChannelByName(*Field.Value, Template.ObjectType))
			{
				return SetError(OutError, FString::Printf(TEXT("unknown object type '%s'"), *Field.Value));
			}
			// The name comes from the channel table and not from the text, so "ecc_pawn" and
			// "Pawn" are both stored as "Pawn".
			Template.ObjectTypeName = FName(CollisionChannels::GetChannelName(Template.ObjectType));
			bHasObjectType = true;
		}
		else if (Field.Key == TEXT("DefaultResponse"))
		{
			if (!CollisionChannels::FindResponseByName(*Field.Value, DefaultResponse))
			{
				return SetError(OutError, FString::Printf(TEXT("unknown response '%s'"), *Field.Value));
			}
		}
		else if (Field.Key == TEXT("CustomResponses"))
		{
			CustomResponses = &Field.Value;
		}
		else if (Field.Key == TEXT("HelpMessage"))
		{
			Template.HelpMessage = Field.Value;
		}
		else if (Field.Key != TEXT("bCanModify"))
		{
			// bCanModify gets past the test above and its value is dropped. Any other unlisted key
			// fails the whole profile, so a misspelt field gets reported.
			return SetError(OutError, FString::Printf(TEXT("unknown field '%s'"), *Field.Key));
		}
	}

	// Required fields are checked after the loop because they may stand in any order. The name
	// goes first, as the later messages quote it.
	if (Template.Name.IsNone())
	{
		return SetError(OutError, FString::Printf(TEXT("a profile needs a Name: '%s'"), *Text));
	}
	if (IsCustomProfileName(Template.Name))
	{
		return SetError(OutError, FString::Printf(TEXT("'%s' is reserved for components with their own settings"), CustomProfileName));
	}
	if (!bHasEnabled || !bHasObjectType)
	{
		return SetError(OutError, FString::Printf(TEXT("profile '%s' needs CollisionEnabled and ObjectTypeName"), *Template.Name.ToString()));
	}
	// Replaces the whole container, so it has to run before the custom entries. With
	// DefaultResponse Ignore and one custom entry of Pawn and Overlap, Pawn ends as Overlap and
	// the other channels stay at Ignore.
	Template.ResponseToChannels = FCollisionResponseContainer(DefaultResponse);
	if (CustomResponses && !ParseCustomResponses(*CustomResponses, Template.ResponseToChannels, Error))
	{
		return SetError(OutError, FString::Printf(TEXT("profile '%s': %s"), *Template.Name.ToString(), *Error));
	}
	OutTemplate = MoveTemp(Template);
	return true;
}

// AddProfile refuses just the names that ParseProfile has already turned down with a message, so a
// false return here comes with OutError filled in, if one was given.
bool FCollisionProfileRegistry::AddProfileFromString(const FString& Text, FString* OutError)
{
	FCollisionResponseTemplate Template;
	return ParseProfile(Text, Template, OutError) && AddProfile(Template);
}

bool FCollisionProfileRegistry::AddProfile(const FCollisionResponseTemplate& Template)
{
	// Checked here as well because a template can arrive without having gone through ParseProfile.
	// This path gives no message.
	if (Template.Name.IsNone() || IsCustomProfileName(Template.Name))
	{
		return false;
	}
	for (FCollisionResponseTemplate& Existing : Profiles)
	{
		if (Existing.Name == Template.Name)
		{
			// Overwriting in place keeps names unique and the entry's position unchanged, so the
			// last profile added under a name wins.
			Existing = Template;
			return true;
		}
	}
	Profiles.Add(Template);
	return true;
}

// Drops every profile held before, including those added by hand, even if the config has no
// entries. The result counts stored profiles, not strings read: five strings of which one is bad
// and two share a name give 3.
int32 FCollisionProfileRegistry::LoadFromConfig(FConfigCacheIni& Config, const FString& ConfigName, TArray<FString>* OutErrors)
{
	Profiles.Empty();
	TArray<FString> Values;
	Config.GetArray(ConfigSection, ConfigKey, Values, ConfigName);
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		FString Error;
		// The call must stay on the left of the &&, or no profile would be added when OutErrors is
		// null. Index counts from zero within the config array, so the message points at the
		// failing entry.
		if (!AddProfileFromString(Values[Index], &Error) && OutErrors)
		{
			OutErrors->Add(FString::Printf(TEXT("%s[%d]: %s"), ConfigKey, Index, *Error));
		}
	}
	return Profiles.Num();
}

// The pointer leads into the Profiles array. Adding a profile or reloading can move or destroy the
// element, so don't hold it across such calls; GetProfileTemplate copies instead.
const FCollisionResponseTemplate* FCollisionProfileRegistry::FindProfile(FName ProfileName) const
{
	if (ProfileName.IsNone())
	{
		return nullptr;
	}
	for (const FCollisionResponseTemplate& Template : Profiles)
	{
		if (Template.Name == ProfileName)
		{
			return &Template;
		}
	}
	return nullptr;
}

// Leaves OutTemplate untouched when the name is not found.
bool FCollisionProfileRegistry::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
	if (const FCollisionResponseTemplate* Found = FindProfile(ProfileName))
	{
		OutTemplate = *Found;
		return true;
	}
	return false;
}

bool FCollisionProfileRegistry::IsCustomProfileName(FName ProfileName)
{
	return ProfileName == CustomProfileName;
}
