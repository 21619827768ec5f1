/*
 * Reads and changes the properties of a settings object as text, by reflection, and writes the
 * object to config. A change goes through lookup, an editability check, a copy of the old value,
 * the import and the save, with the old value put back if the save fails. The object is held
 * weakly, so each operation fetches it anew and fails if it is gone.
 */
#include "SettingsSection.h"

#include "Misc/ConfigCacheIni.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
// A property value set aside, so that a failed save can put the old value back.
class FSavedValue
{
public:
	// The buffer is raw memory, so it has to be initialized as a value of the property's type
	// before anything is copied into it; copying a string, say, assigns to an existing string.
	FSavedValue(const FProperty* InProperty, const void* Value)
		: Property(InProperty), Data(FMemory::Malloc(static_cast<SIZE_T>(InProperty->GetSize()), 16))
	{
		FMemory::Memzero(Data, static_cast<SIZE_T>(Property->GetSize()));
		Property->InitializeValue(Data);
		Property->CopySingleValue(Data, Value);
	}
	~FSavedValue()
	{
		// Destroying the value first releases what it owns, such as a string's characters; Free
		// returns only the buffer.
		Property->DestroyValue(Data);
		FMemory::Free(Data);
	}
	// A copy would share Data, and both destructors would free it.
	FSavedValue(const FSavedValue&) = delete;
	FSavedValue& operator=(const FSavedValue&) = delete;

	void RestoreTo(void* Value) const { Property->CopySingleValue(Value, Data); }

private:
	const FProperty* Property;
	void* Data;
};

// Returns the newest diagnostic only if one was added since CountBefore was taken. With 3 before
// and still 3 after, the general text is used, so an older, unrelated message is not blamed for
// this failure.
FString LastDiagnostic(const FConfigCacheIni& Config, int32 CountBefore)
{
	const TArray<FConfigDiagnostic>& Diagnostics = Config.GetDiagnostics();
	return Diagnostics.Num() > CountBefore ? Diagnostics.Last().ToString() : FString(TEXT("the config file could not be written (see the config diagnostics)"));
}
}

FSettingsSection::FSettingsSection(const FName& InContainerName, const FName& InCategoryName, const FName& InSectionName,
	const FText& InDisplayName, const FText& InDescription, const TWeakObjectPtr<UObject>& InSettingsObject)
	: ContainerName(InContainerName)
	, CategoryName(InCategoryName)
	, SectionName(InSectionName)
	, DisplayName(InDisplayName)
	, Description(InDescription)
	, SettingsObject(InSettingsObject)
{
}

bool FSettingsSection::SetPropertyValue(const FString& PropertyName, const FString& Value, FString& OutError)
{
	UObject* Object = SettingsObject.Get();
	if (!Object)
	{
		OutError = FString::Printf(TEXT("settings section %s: the settings object no longer exists"), *SectionName.ToString());
		return false;
	}
	FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*PropertyName));
	if (!Property)
	{
		OutError = FString::Printf(TEXT("%s has no property %s"), *Object->GetClass()->GetName(), *PropertyName);
		return false;
	}
	// Settings objects are class defaults, so a property hidden from templates is not editable.
	if (!Property->HasAnyPropertyFlags(CPF_Edit) || Property->HasAnyPropertyFlags(CPF_EditConst)
		|| (Object->IsTemplate() && Property->HasAnyPropertyFlags(CPF_DisableEditOnTemplate)))
	{
		OutError = FString::Printf(TEXT("%s.%s is not editable"), *Object->GetClass()->GetName(), *PropertyName);
		return false;
	}
	void* Data = Property->ContainerPtrToValuePtr<void>(Object);
	// Must be taken before the import, which writes straight into the live object through Data.
	const FSavedValue Previous(Property, Data);
	if (!Property->ImportValueFromText(Value, Data, Object, OutError))
	{
		return false;
	}
	if (!Save(OutError))
	{
		Previous.RestoreTo(Data);
		return false;
	}
	return true;
}

// Does not check whether the property is editable, so read-only ones can be read too. On false,
// OutValue is left untouched.
bool FSettingsSection::GetPropertyValue(const FString& PropertyName, FString& OutValue) const
{
	UObject* Object = SettingsObject.Get();
	FProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(*PropertyName)) : nullptr;
	if (!Property)
	{
		return false;
	}
	OutValue = Property->ExportValueToText(Property->ContainerPtrToValuePtr<void>(Object), Object);
	return true;
}

// Returns true without writing anything when the class keeps nothing in config, so
// SetPropertyValue then changes the object in memory only.
bool FSettingsSection::Save(FString& OutError)
{
	UObject* Object = SettingsObject.Get();
	if (!Object)
	{
		OutError = FString::Printf(TEXT("settings section %s: the settings object no longer exists"), *SectionName.ToString());
		return false;
	}
	UClass* Class = Object->GetClass();
	if (!Class->HasAnyClassFlags(CLASS_Config) || Class->ClassConfigName.IsNone())
	{
		// Nothing of it is kept in config.
		return true;
	}
	// Tested after the class check, so a class without config succeeds even when there is no
	// config system.
	if (!GConfig)
	{
		OutError = TEXT("the config system is not initialised");
		return false;
	}
	// SaveConfig picks the file (Default for a defaultconfig class) and reports why it failed
	// in the config diagnostics.
	const int32 DiagnosticsBefore = GConfig->GetDiagnostics().Num();
	if (!Object->SaveConfig())
	{
		OutError = FString::Printf(TEXT("%s: %s"), *Class->GetName(), *LastDiagnostic(*GConfig, DiagnosticsBefore));
		return false;
	}
	return true;
}
