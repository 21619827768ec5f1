/*
 * Declares a settings section whose names and texts are set at construction, and which edits its
 * settings object by property name.
 */
#pragma once

#include "CoreMinimal.h"
#include "ISettingsSection.h"

class FSettingsSection : public ISettingsSection
{
public:
	FSettingsSection(const FName& InContainerName, const FName& InCategoryName, const FName& InSectionName, const FText& InDisplayName,
		const FText& InDescription, const TWeakObjectPtr<UObject>& InSettingsObject);

	FName GetContainerName() const override { return ContainerName; }
	FName GetCategoryName() const override { return CategoryName; }
	FName GetName() const override { return SectionName; }
	FText GetDisplayName() const override { return DisplayName; }
	FText GetDescription() const override { return Description; }
	TWeakObjectPtr<UObject> GetSettingsObject() const override { return SettingsObject; }

	/* Saves as part of the change, so no separate Save call is needed; on false, OutError gives
	   the reason. */
	bool SetPropertyValue(const FString& PropertyName, const FString& Value, FString& OutError) override;
	bool GetPropertyValue(const FString& PropertyName, FString& OutValue) const override;
	bool Save(FString& OutError) override;

private:
	FName ContainerName;
	FName CategoryName;
	FName SectionName;
	FText DisplayName;
	FText Description;
	/* Does not keep the object alive, so code that uses it must handle a null Get(). */
	TWeakObjectPtr<UObject> SettingsObject;
};
