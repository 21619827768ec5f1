// UCollisionProfile: the engine's collision presets ("BlockAll", "Pawn", ...), read from the
// "[/Script/Engine.CollisionProfile]" section of the Engine config (GConfig, config name
// "Engine"): the engine's BaseEngine.ini, and a project's DefaultEngine.ini, which may redefine a
// preset by its name. See Physics/CollisionProfile.h for the text form.
//
// The presets are read on the first Get() that finds them in the config system; until then (or
// without a config system at all) there are none, and a component asked to use a preset keeps its
// settings. A value that does not parse is reported and skipped.
#pragma once

#include "CoreMinimal.h"
#include "Physics/CollisionProfile.h"
#include "UObject/Object.h"

#include "CollisionProfile.generated.h"

// The section is read into the registry rather than into properties: no config specifier.
UCLASS(transient)
class ENGINE_API UCollisionProfile : public UObject
{
	GENERATED_BODY()

public:
	UCollisionProfile(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The class default object, with its presets loaded when the config system exists.
	static UCollisionProfile* Get();

	// False (OutTemplate untouched) for an unknown name and for "Custom".
	bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;
	int32 GetNumOfProfiles() const { return Registry.Num(); }
	// Some presets were read.
	bool HasLoadedProfiles() const { return bLoaded; }

	// Reads the presets from GConfig again (a config changed); returns their number. Without a
	// config system nothing changes and the result is zero.
	int32 ReloadProfiles();

private:
	void LoadIfNeeded();

	FCollisionProfileRegistry Registry;
	bool bLoaded = false;
};
