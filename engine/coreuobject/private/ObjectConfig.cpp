// Config values of objects: a config class's default object reads the section named by the
// class's path ("/Script/QRXPRO.QRXDebuggerSettings") of its config when it is made, and an
// object writes its config properties back to a file layer.

#include "UObject/Object.h"
#include "UObject/UnrealType.h"

#include "Misc/ConfigCacheIni.h"

#include "UObjectInternal.h"

namespace UE::CoreUObject::Private
{
namespace
{
// A value buffer of one property, so that a value is only written once all of it imported.
struct FScratchValue
{
	explicit FScratchValue(const FProperty* InProperty) : Property(InProperty)
	{
		const SIZE_T Size = static_cast<SIZE_T>(FMath::Max(Property->GetElementSize(), 1));
		Data = FMemory::Malloc(Size, static_cast<uint32>(FMath::Max(Property->GetMinAlignment(), 16)));
		FMemory::Memzero(Data, Size);
		Property->InitializeValue(Data);
	}
	~FScratchValue()
	{
		Property->DestroyValue(Data);
		FMemory::Free(Data);
	}
	FScratchValue(const FScratchValue&) = delete;
	FScratchValue& operator=(const FScratchValue&) = delete;

	const FProperty* Property;
	void* Data;
};

// Where a value came from: its file and line, or the config name for a value set in memory.
void ReportAt(const FConfigValue& Value, const FString& ConfigName, const FString& Message)
{
	const bool bFromFile = !Value.GetSourceFile().IsEmpty();
	GConfig->AddDiagnostic(FConfigDiagnostic{bFromFile ? Value.GetSourceFile() : ConfigName, bFromFile ? Value.GetSourceLine() : 0, Message});
}

// Imports the values of one key into Property of Object: every element of an array, or the
// first value otherwise. Nothing changes unless all of them import.
void ImportKey(UObject* Object, const FProperty* Property, const TArray<const FConfigValue*>& Values, const FString& Section,
	const FString& ConfigName)
{
	void* Target = Property->ContainerPtrToValuePtr<void>(Object);
	FString Error;
	const FArrayProperty* Array = CastField<FArrayProperty>(Property);
	if (!Array)
	{
		if (!Property->ImportValueFromText(Values[0]->GetValue(), Target, Object, Error))
		{
			ReportAt(*Values[0], ConfigName, FString::Printf(TEXT("[%s] %s; it keeps its value"), *Section, *Error));
		}
		return;
	}
	FScratchValue Loaded(Array);
	FScriptArrayHelper Helper(Array, Loaded.Data);
	Helper.Resize(Values.Num());
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		if (!Array->Inner->ImportValueFromText(Values[Index]->GetValue(), Helper.GetRawPtr(Index), Object, Error))
		{
			ReportAt(*Values[Index], ConfigName,
				FString::Printf(TEXT("[%s] element %d of %s: %s; the array keeps its value"), *Section, Index, *Property->GetName(), *Error));
			return;
		}
	}
	Array->CopySingleValue(Target, Loaded.Data);
}

// The config entry of one property: an array as one value per element, as it loads back.
FConfigWriteEntry MakeEntry(const FProperty* Property, UObject* Object)
{
	FConfigWriteEntry Entry;
	Entry.Key = Property->GetName();
	const void* Value = Property->ContainerPtrToValuePtr<void>(Object);
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		Entry.bIsArray = true;
		FScriptArrayHelper Helper(Array, Value);
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			Entry.Values.Add(Array->Inner->ExportValueToText(Helper.GetRawPtr(Index), Object));
		}
	}
	else
	{
		Entry.Values.Add(Property->ExportValueToText(Value, Object));
	}
	return Entry;
}

// Writes every config property of Object to the section of its class in the default file
// layer of its config, or in the user layer.
bool WriteConfigSection(UObject* Object, bool bDefaultFile)
{
	UClass* Class = Object->GetClass();
	const FString Path = Object->GetPathName();
	if (!GConfig)
	{
		ReportError(FString::Printf(TEXT("SaveConfig of %s: the config system is not initialised"), *Path));
		return false;
	}
	const FString ConfigName = Class->ClassConfigName.ToString();
	if (!Class->HasAnyClassFlags(CLASS_Config) || Class->ClassConfigName.IsNone())
	{
		GConfig->AddDiagnostic(FConfigDiagnostic{ConfigName, 0,
			FString::Printf(TEXT("cannot save %s: %s is not a config class"), *Path, *Class->GetName())});
		return false;
	}
	const FString File = bDefaultFile ? GConfig->GetDefaultConfigFilename(ConfigName) : GConfig->GetUserConfigFilename(ConfigName);
	if (File.IsEmpty())
	{
		GConfig->AddDiagnostic(FConfigDiagnostic{ConfigName, 0,
			FString::Printf(TEXT("cannot save %s: config %s has no %s file"), *Path, *ConfigName, bDefaultFile ? TEXT("project Default") : TEXT("user"))});
		return false;
	}
	TArray<FConfigWriteEntry> Entries;
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Config))
		{
			Entries.Add(MakeEntry(*It, Object));
		}
	}
	// WriteSectionToFile reports its own failures in the diagnostics.
	return GConfig->WriteSectionToFile(File, Class->GetPathName(), Entries);
}
}

void RegisterConfigLoading()
{
	FCoreUObjectDelegates::AddClassDefaultObjectCreated([](UObject* DefaultObject) {
		if (GConfig && DefaultObject->GetClass()->HasAnyClassFlags(CLASS_Config))
		{
			DefaultObject->LoadConfig();
		}
	});
}
}

using namespace UE::CoreUObject::Private;

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename)
{
	UClass* Class = ConfigClass ? ConfigClass : GetClass();
	if (!GConfig || !Class->HasAnyClassFlags(CLASS_Config))
	{
		return;
	}
	if (!IsA(Class))
	{
		ReportError(FString::Printf(TEXT("LoadConfig: %s is not a %s; nothing loaded"), *GetPathName(), *Class->GetName()));
		return;
	}
	const FString ConfigName = Filename && *Filename ? FString(Filename) : Class->ClassConfigName.ToString();
	const FConfigFile* Config = Class->ClassConfigName.IsNone() && !(Filename && *Filename) ? nullptr : GConfig->Find(ConfigName);
	const FString Section = Class->GetPathName();
	const FConfigSection* Found = Config ? Config->Find(Section) : nullptr;
	if (!Found)
	{
		return;
	}
	// A copy: importing an object reference may load an asset, which may read config.
	const TArray<FConfigSection::ElementType> Pairs(Found->begin(), static_cast<int32>(Found->end() - Found->begin()));

	TArray<FName> Keys;
	for (const FConfigSection::ElementType& Pair : Pairs)
	{
		Keys.AddUnique(Pair.Key);
	}
	TArray<const FConfigValue*> Values;
	for (const FName Key : Keys)
	{
		Values.Reset();
		for (const FConfigSection::ElementType& Pair : Pairs)
		{
			if (Pair.Key == Key)
			{
				Values.Add(&Pair.Value);
			}
		}
		const FProperty* Property = Class->FindPropertyByName(Key);
		if (!Property)
		{
			ReportAt(*Values[0], ConfigName,
				FString::Printf(TEXT("[%s] unknown key '%s': %s has no property of that name"), *Section, *Key.ToString(), *Class->GetName()));
		}
		else if (!Property->HasAnyPropertyFlags(CPF_Config))
		{
			ReportAt(*Values[0], ConfigName,
				FString::Printf(TEXT("[%s] %s is not a config property of %s; ignored"), *Section, *Property->GetName(), *Class->GetName()));
		}
		else
		{
			ImportKey(this, Property, Values, Section, ConfigName);
		}
	}
}

void UObject::ReloadConfig()
{
	LoadConfig();
}

bool UObject::SaveConfig()
{
	return WriteConfigSection(this, GetClass()->HasAnyClassFlags(CLASS_DefaultConfig));
}

bool UObject::UpdateDefaultConfigFile()
{
	return WriteConfigSection(this, true);
}
