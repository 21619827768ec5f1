// The config cache: ini files merged per config name ("Engine", "Game", "BlockoutTools", ...).
//
// A config name is one merged FConfigFile built from up to three layers, in order:
//   <EngineConfigDir>/Base<Name>.ini, <ProjectConfigDir>/Default<Name>.ini, <UserConfigDir>/<Name>.ini
// A directory given as empty means that layer does not exist; a missing file is an empty layer.
//
// Line syntax inside a layer:
//   [Section]        section names are case-insensitive and may hold '/', '.', ':'
//   Key=Value        the first plain line of a key in a layer replaces every value the key had
//                    before; further plain lines of that key in the same layer append
//   +Key=Value       appends unless the key already holds that exact value
//   .Key=Value       appends, duplicates included
//   -Key=Value       removes every occurrence of that exact value
//   !Key=ClearArray  removes every value of the key (the value text is ignored)
//   ; or # at line start: comment
// Keys are case-insensitive, values are case-sensitive raw text: only the first '=' splits, both
// sides are trimmed, and a value that starts with '"' is a quoted string with \" and \\ escapes.
// A malformed line is reported once (GetDiagnostics and stderr, "<file>:<line>: <message>") and
// skipped; lines after a broken section header are skipped up to the next header.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/Tuple.h"
#include "UObject/NameTypes.h"

#include <memory>

// A raw value as it stands in the file, quotes removed, with the file and line it came from so
// that whoever imports it can point at a bad one. Text import is the caller's business.
class FConfigValue
{
public:
	FConfigValue() = default;
	explicit FConfigValue(const FString& InValue)
		: Value(InValue)
	{
	}
	explicit FConfigValue(FString&& InValue)
		: Value(MoveTemp(InValue))
	{
	}
	FConfigValue(FString InValue, FString InSourceFile, int32 InSourceLine)
		: Value(MoveTemp(InValue))
		, SourceFile(MoveTemp(InSourceFile))
		, SourceLine(InSourceLine)
	{
	}

	const FString& GetValue() const { return Value; }
	// The layer file and 1-based line of the value; empty and 0 for a value set in memory.
	const FString& GetSourceFile() const { return SourceFile; }
	int32 GetSourceLine() const { return SourceLine; }

	// Values compare exactly and by text alone: only keys ignore case.
	friend bool operator==(const FConfigValue& A, const FConfigValue& B) { return A.Value.Equals(B.Value, ESearchCase::CaseSensitive); }
	friend bool operator!=(const FConfigValue& A, const FConfigValue& B) { return !(A == B); }

private:
	FString Value;
	FString SourceFile;
	int32 SourceLine = 0;
};

// An ordered multimap of key -> value. A key may repeat (arrays); pairs keep their order.
class FConfigSection
{
public:
	typedef TPair<FName, FConfigValue> ElementType;

	void Add(FName Key, const FString& Value);
	void Add(FName Key, FConfigValue Value);
	// Adds unless this exact key/value pair is present already.
	void AddUnique(FName Key, const FString& Value);
	// Removes every value of Key; returns how many went.
	int32 Remove(FName Key);
	// Removes every pair of Key with exactly this value; returns how many went.
	int32 Remove(FName Key, const FString& Value);
	void Empty() { Pairs.Empty(); }

	// The first value of Key, or null.
	const FConfigValue* Find(FName Key) const;
	FConfigValue* Find(FName Key);
	// The values of Key in order, after emptying OutValues.
	void MultiFind(FName Key, TArray<FConfigValue>& OutValues) const;
	bool Contains(FName Key) const { return Find(Key) != nullptr; }

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	const ElementType* begin() const { return Pairs.GetData(); }
	const ElementType* end() const { return Pairs.GetData() + Pairs.Num(); }

private:
	TArray<ElementType> Pairs;
};

// The sections of one merged config, in order of first appearance. Section names ignore case.
class FConfigFile
{
public:
	// Key: the section name as first spelled; Value: the section.
	typedef TPair<FString, FConfigSection> ElementType;

	const FConfigSection* Find(const FString& SectionName) const;
	FConfigSection* Find(const FString& SectionName);
	FConfigSection& FindOrAdd(const FString& SectionName);
	void Empty();

	int32 Num() const { return Sections.Num(); }
	const ElementType* begin() const { return Sections.GetData(); }
	const ElementType* end() const { return Sections.GetData() + Sections.Num(); }

private:
	TArray<ElementType> Sections;
	TMap<FString, int32> SectionIndex;
};

// A problem found in a config file. Line is 1-based; 0 means the file as a whole.
struct FConfigDiagnostic
{
	FString Filename;
	int32 Line = 0;
	FString Message;

	// "<file>:<line>: <message>", or "<file>: <message>" for the whole file.
	FString ToString() const;
};

// One key as written back to a file. A single value is written as Key=Value; an array (which may
// be empty) as !Key=ClearArray followed by one +Key=Value line per element (.Key= for a repeated
// element), so that it replaces whatever earlier layers held.
struct FConfigWriteEntry
{
	FString Key;
	TArray<FString> Values;
	bool bIsArray = false;
};

class FConfigCacheIni
{
public:
	// An empty directory leaves that layer out.
	FConfigCacheIni(const FString& InEngineConfigDir, const FString& InProjectConfigDir, const FString& InUserConfigDir = FString());
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// Creates GConfig, replacing (and deleting) any previous one.
	static void InitializeConfigSystem(const FString& EngineConfigDir, const FString& ProjectConfigDir, const FString& UserConfigDir = FString());
	// Deletes GConfig and sets it to null.
	static void ShutdownConfigSystem();

	// The files of a config name's layers; empty when that layer is left out or the name is not
	// valid (config names are letters, digits and '_'). A defaultconfig class writes to the
	// default file; other saved settings go to the user file.
	FString GetBaseConfigFilename(const FString& ConfigName) const;
	FString GetDefaultConfigFilename(const FString& ConfigName) const;
	FString GetUserConfigFilename(const FString& ConfigName) const;

	// The merged config of a name, loaded on first use; null for an invalid name. Names match
	// exactly, as the file names they stand for. The file and its sections stay where they are
	// until that config changes (a Set*, a write-back to one of its files, or a Flush that
	// removes it from the cache), which also undoes edits made through the pointer: change
	// values with the setters.
	FConfigFile* Find(const FString& ConfigName);

	// In the getters and setters, Filename is the config name ("Game"). A getter returns false,
	// leaving Value untouched, when the config, section or key is missing or the text is not a
	// value of the type (GetBool takes True/False/Yes/No/On/Off in any case, or an integer).
	// A key holding several values reads as its first.
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	// Every value of the key in order (OutArray is emptied first); returns their number.
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutArray, const FString& Filename);
	// "Key=Value" for each pair of the section (Result is emptied first); false without the section.
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);

	// Setters change the merged config in memory, over every file layer, until Flush writes them
	// to the user file. They return false and change nothing for an invalid config name, section,
	// key or value (see WriteSectionToFile).
	bool SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	bool SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	bool SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	bool SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	bool SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);

	// Writes the pending Set* changes of one config (an empty Filename: of every config) to its
	// user file. Returns false when some changes could not be written (no user directory, or a
	// write error); they then stay pending in memory. With bRemoveFromCache a flushed config is
	// dropped and read again from disk on next use.
	bool Flush(bool bRemoveFromCache, const FString& Filename = FString());

	// Rewrites the given keys of one section of File (creating the file, its directory or the
	// section as needed) and leaves every other line as it was: other sections, comments, keys of
	// the section that are not in Entries, the file's line ends and byte order mark. A key of
	// Entries replaces its old lines where the first of them stood (its lines in a repeated
	// [Section] block further down go); new keys go after the section's last key line. Values
	// with whitespace, quotes or ';' are quoted. The file is replaced atomically, and every loaded
	// config that reads File as a layer is updated. Returns false, writing nothing, when the
	// section name or an entry is invalid (an empty key, a key with '=', a leading + - . ! ; # [
	// or surrounding spaces, two entries with the same key, a value with a line break, a single
	// value that is not exactly one) or the file cannot be read or written; the reason is added
	// to the diagnostics.
	bool WriteSectionToFile(const FString& File, const FString& Section, const TArray<FConfigWriteEntry>& Entries);

	// Everything reported while reading and writing files, in order.
	const TArray<FConfigDiagnostic>& GetDiagnostics() const;

	// Reports a problem that a reader of the values found (a value that does not import, say),
	// on stderr and in the diagnostics like the files' own problems. A diagnostic equal to one
	// added before is dropped, so that reading the same config again stays quiet; returns
	// whether it was added.
	bool AddDiagnostic(const FConfigDiagnostic& Diagnostic);

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};

// The engine's config cache, created by FConfigCacheIni::InitializeConfigSystem.
extern CORE_API FConfigCacheIni* GConfig;
