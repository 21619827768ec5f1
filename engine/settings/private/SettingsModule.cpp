/*
 * Keeps the registered settings sections in one list, keyed by container, category and section
 * name together. Registering, removing and finding all go through the same search, which keeps
 * each key unique in the list. Sections are handed out as shared pointers, so one that a caller
 * still holds outlives its removal here.
 */
#include "ISettingsModule.h"

#include "SettingsSection.h"

namespace
{
class FSettingsModule : public ISettingsModule
{
public:
	void ShutdownModule() override { Sections.Empty(); }

	ISettingsSectionPtr RegisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName,
		const FText& DisplayName, const FText& Description, const TWeakObjectPtr<UObject>& SettingsObject) override
	{
		// A refused call returns null and leaves a section already registered under that key in
		// place.
		if (ContainerName.IsNone() || CategoryName.IsNone() || SectionName.IsNone() || !SettingsObject.IsValid())
		{
			return nullptr;
		}
		ISettingsSectionPtr Section = MakeShared<FSettingsSection>(ContainerName, CategoryName, SectionName, DisplayName, Description,
			SettingsObject);
		const int32 Index = IndexOf(ContainerName, CategoryName, SectionName);
		if (Index != INDEX_NONE)
		{
			// Replacing in place keeps the list order. Callers holding the old section keep that
			// old object.
			Sections[Index] = Section;
		}
		else
		{
			Sections.Add(Section);
		}
		return Section;
	}

	void UnregisterSettings(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) override
	{
		const int32 Index = IndexOf(ContainerName, CategoryName, SectionName);
		if (Index != INDEX_NONE)
		{
			Sections.RemoveAt(Index);
		}
	}

	// Returns a copy of the list, so later registrations do not alter it, though the sections are
	// shared.
	TArray<ISettingsSectionPtr> GetSections() const override { return Sections; }

	ISettingsSectionPtr FindSection(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) const override
	{
		const int32 Index = IndexOf(ContainerName, CategoryName, SectionName);
		return Index != INDEX_NONE ? Sections[Index] : nullptr;
	}

private:
	// Linear search; all three names must match.
	int32 IndexOf(const FName& ContainerName, const FName& CategoryName, const FName& SectionName) const
	{
		for (int32 Index = 0; Index < Sections.Num(); ++Index)
		{
			const ISettingsSectionPtr& Section = Sections[Index];
			if (Section->GetContainerName() == ContainerName && Section->GetCategoryName() == CategoryName
				&& Section->GetName() == SectionName)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// Holds no null entries, which IndexOf relies on when it dereferences them.
	TArray<ISettingsSectionPtr> Sections;
};
}

// Editor-only: started when the launch code (or a test) asks for it, never by pre-init alone.
IMPLEMENT_ON_DEMAND_MODULE(FSettingsModule, Settings)
