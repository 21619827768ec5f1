// Collision profiles: named presets of collision settings (enabled state, object type, responses),
// read from the engine config's "[/Script/Engine.CollisionProfile]" section.
//
// One profile per "+Profiles=" value, in the engine's struct text form:
//   (Name="Pawn",CollisionEnabled=QueryAndPhysics,ObjectTypeName="Pawn",
//    CustomResponses=((Channel="Visibility",Response=ECR_Ignore)),HelpMessage="...")
// Every channel starts at DefaultResponse (ECR_Block when absent) and CustomResponses then sets
// single channels. Channels and object types go by their names ("Visibility") or enumerator
// names ("ECC_Visibility"). bCanModify is accepted and ignored. A later profile of the same name
// replaces an earlier one, so a project config can redefine an engine preset.
//
// "Custom" is no preset: it is the name a component carries when it keeps its own settings. It
// cannot be defined, and looking it up fails like an unknown name.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Physics/CollisionTypes.h"
#include "UObject/NameTypes.h"

class FConfigCacheIni;

struct FCollisionResponseTemplate
{
	FName Name;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FName ObjectTypeName;
	FCollisionResponseContainer ResponseToChannels;
	FString HelpMessage;

	// Same settings (the help message does not count).
	bool IsEqual(ECollisionEnabled::Type InCollisionEnabled, ECollisionChannel InObjectType, const FCollisionResponseContainer& InResponses) const
	{
		return CollisionEnabled == InCollisionEnabled && ObjectType == InObjectType && ResponseToChannels == InResponses;
	}
};

class FCollisionProfileRegistry
{
public:
	static constexpr const TCHAR* ConfigSection = TEXT("/Script/Engine.CollisionProfile");
	static constexpr const TCHAR* ConfigKey = TEXT("Profiles");
	static constexpr const TCHAR* CustomProfileName = TEXT("Custom");

	// Parses one profile in the text form above. False with a message in OutError (when given),
	// OutTemplate untouched, for malformed text, an unknown field, channel, response or enabled
	// state, a missing or reserved name.
	static bool ParseProfile(const FString& Text, FCollisionResponseTemplate& OutTemplate, FString* OutError = nullptr);

	// Parses and adds (or replaces by name). False, nothing changed, when parsing fails.
	bool AddProfileFromString(const FString& Text, FString* OutError = nullptr);
	// Adds or replaces by name. False for the empty or the reserved name.
	bool AddProfile(const FCollisionResponseTemplate& Template);

	// Replaces every profile with those of the section in the given config (by config name,
	// "Engine"). A value that does not parse is reported in OutErrors ("Profiles[<index>]: ...")
	// and skipped. Returns the number of profiles loaded; zero without the section.
	int32 LoadFromConfig(FConfigCacheIni& Config, const FString& ConfigName, TArray<FString>* OutErrors = nullptr);

	// The profile of that name (ignoring case), or null: unknown names and "Custom" find nothing,
	// and a caller then keeps the settings it had.
	const FCollisionResponseTemplate* FindProfile(FName ProfileName) const;
	bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;

	static bool IsCustomProfileName(FName ProfileName);

	// In order of first definition.
	const TArray<FCollisionResponseTemplate>& GetProfiles() const { return Profiles; }
	int32 Num() const { return Profiles.Num(); }
	void Empty() { Profiles.Empty(); }

private:
	TArray<FCollisionResponseTemplate> Profiles;
};
