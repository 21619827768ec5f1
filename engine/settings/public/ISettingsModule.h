#pragma once

#include "CoreMinimal.h"
#include "ISettingsSection.h"
#include "Modules/ModuleManager.h"

// The editor's settings registry, the engine module "Settings". It exists only when the engine
// runs with editor support, so callers look it up (FModuleManager::GetModulePtr) and do without
// it when it is absent.
class ISettingsModule : public IModuleInterface
{
public:
	// Registers a section for the object, replacing a section of the same three names in its
	// place. Returns null, registering nothing, for a None name or a missing object.
	virtual ISettingsSectionPtr RegisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName,
		const FText& DisplayName, const FText& Description, const TWeakObjectPtr<UObject>& SettingsObject) = 0;

	// Removes that section; nothing happens when there is none.
	virtual void UnregisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) = 0;

	// The registered sections in registration order.
	virtual TArray<ISettingsSectionPtr> GetSections() const = 0;
	virtual ISettingsSectionPtr FindSection(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) const = 0;

	// One line per registered section, "Project/Plugins/QRXDebugger (QRX Debugger)", for the
	// launch log; empty when the module is not loaded.
	static TArray<FString> DescribeRegisteredSections()
	{
		TArray<FString> Lines;
		if (const ISettingsModule* Module = FModuleManager::GetModulePtr<ISettingsModule>(TEXT("Settings")))
		{
			for (const ISettingsSectionPtr& Section : Module->GetSections())
			{
				Lines.Add(FString::Printf(TEXT("%s/%s/%s (%s)"), *Section->GetContainerName().ToString(),
					*Section->GetCategoryName().ToString(), *Section->GetName().ToString(), *Section->GetDisplayName().ToString()));
			}
		}
		return Lines;
	}
};
