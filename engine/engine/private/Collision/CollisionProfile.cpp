/*
 * Serves collision profile templates from a registry held by the class default object and filled
 * from the Engine config. Get is the way in, since it loads the profiles on demand, while
 * GetProfileTemplate only looks up what is already there.
 */
#include "Engine/CollisionProfile.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/EngineLog.h"

using namespace UE::Engine::Private;

UCollisionProfile::UCollisionProfile(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UCollisionProfile* UCollisionProfile::Get()
{
	UCollisionProfile* Profiles = GetMutableDefault<UCollisionProfile>();
	if (Profiles != nullptr)
	{
		Profiles->LoadIfNeeded();
	}
	return Profiles;
}

bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
	return Registry.GetProfileTemplate(ProfileName, OutTemplate);
}

void UCollisionProfile::LoadIfNeeded()
{
	if (!bLoaded && GConfig != nullptr)
	{
		ReloadProfiles();
	}
}

// Reads the config whether or not profiles are loaded already. Without a config system it returns
// 0 and leaves the registry and bLoaded as they are.
int32 UCollisionProfile::ReloadProfiles()
{
	if (GConfig == nullptr)
	{
		return 0;
	}
	TArray<FString> Errors;
	const int32 Loaded = Registry.LoadFromConfig(*GConfig, TEXT("Engine"), &Errors);
	for (const FString& Error : Errors)
	{
		LogWarning(FString::Printf(TEXT("Collision profiles: %s; the profile is skipped"), *Error));
	}
	// A config without presets is asked again next time: the config system may not be complete yet.
	bLoaded = Loaded > 0;
	return Loaded;
}
