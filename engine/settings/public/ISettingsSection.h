#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

// One section of the settings: a settings object shown under container / category / section.
class ISettingsSection
{
public:
	virtual ~ISettingsSection() = default;

	virtual FName GetContainerName() const = 0;
	virtual FName GetCategoryName() const = 0;
	virtual FName GetName() const = 0;
	virtual FText GetDisplayName() const = 0;
	virtual FText GetDescription() const = 0;
	virtual TWeakObjectPtr<UObject> GetSettingsObject() const = 0;

	// Edits one editable property of the settings object from its text form, then saves the
	// object's config. False with a message when the object is gone, the property is unknown or
	// not editable, the text is malformed or the save fails; the object is then unchanged.
	virtual bool SetPropertyValue(const FString& PropertyName, const FString& Value, FString& OutError) = 0;
	// The property's value in text form; false for an unknown property or a gone object.
	virtual bool GetPropertyValue(const FString& PropertyName, FString& OutValue) const = 0;

	// Writes every config property of the settings object to its config file: the project's
	// Default<Config>.ini for a defaultconfig class, else the user's <Config>.ini. A class without
	// config has nothing to save (true). False with a message when the object is gone, there is
	// no such file layer or the file cannot be written.
	virtual bool Save(FString& OutError) = 0;
};

typedef TSharedPtr<ISettingsSection> ISettingsSectionPtr;
