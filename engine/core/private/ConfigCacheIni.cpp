/*
 * Reads layered ini files, merges them, answers lookups and writes changes back. A config loads on
 * first use: each layer file is parsed into a list of operations, and the merge replays these from
 * the lowest layer up, then the pending Set* changes. Lookups see only the merged result. Flush
 * rewrites the affected keys in the user file and reparses that text into the loaded configs that
 * use the file. Whenever layers or changes are altered, Remerge must follow; it rebuilds the
 * sections, so section and value pointers taken earlier become invalid. Nothing here locks.
 */
#include "Misc/ConfigCacheIni.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Null until InitializeConfigSystem runs and again after ShutdownConfigSystem; those two create
// and delete the object.
CORE_API FConfigCacheIni* GConfig = nullptr;

namespace
{
namespace fs = std::filesystem;

// Far beyond any real config file; keeps a stray huge file from eating memory.
constexpr std::uintmax_t MaxConfigFileSize = 16u * 1024u * 1024u;
// Keys become names, which have a length limit.
constexpr int32 MaxKeyLength = NAME_SIZE - 1;
// The merge indexes the values of a key only once it holds this many, so that long arrays stay
// linear and ordinary keys cost nothing extra.
constexpr int32 ValueIndexThreshold = 8;

// The order is the priority: the merge applies layers by ascending value, so later ones win. The
// values also index the per-layer arrays and the file prefixes in LayerFile, which must stay in
// step.
enum class ELayer : int32
{
	Base,
	Default,
	User,
	Num
};
constexpr int32 NumLayers = static_cast<int32>(ELayer::Num);

// What a line does to the values its key has gathered so far. If K holds A, then "+K=A" changes
// nothing, ".K=A" makes it A, A, "-K=A" removes every A, and "!K=" empties it.
enum class ELineOp : uint8
{
	Set,
	AddUnique,
	Add,
	Remove,
	Clear,
};

struct FParsedLine
{
	// Index into the Sections of the same FParsedLayer, not into the merged sections.
	int32 Section = 0;
	ELineOp Op = ELineOp::Set;
	FString Key;
	FString Value;
	// 1-based, for the origin of the merged value.
	int32 Line = 0;
};

// A layer file reduced to its operations, kept so that a config can be merged again without
// reading (and reporting) its files a second time.
struct FParsedLayer
{
	FString Filename;
	// One entry for each valid header, so a section opened twice in a file appears twice; the
	// merge joins them.
	TArray<FString> Sections;
	TArray<FParsedLine> Lines;
};

// A Set* change, applied over every file layer until it is flushed.
struct FOverride
{
	FString Section;
	FString Key;
	TArray<FString> Values;
	// Decides only how Flush writes the values; the merge treats both kinds alike.
	bool bIsArray = false;
};

// ---------------------------------------------------------------------------------------------
// Text helpers. Parsing works on the UTF-8 bytes: every character with a meaning is ASCII.

bool IsSpace(char C)
{
	// Line breaks are not in the list because ForEachLine has already taken them off.
	return C == ' ' || C == '\t' || C == '\v' || C == '\f';
}

// Takes an unsigned char so that UTF-8 bytes from 0x80 up are not mistaken for negative, and thus
// control, values.
bool IsControl(unsigned char C)
{
	return C < 0x20 || C == 0x7f;
}

// Returns a view into the same bytes, so the text behind S must outlive the result.
std::string_view Trim(std::string_view S)
{
	while (!S.empty() && IsSpace(S.front()))
	{
		S.remove_prefix(1);
	}
	while (!S.empty() && IsSpace(S.back()))
	{
		S.remove_suffix(1);
	}
	return S;
}

std::string AsciiLower(std::string_view S)
{
	std::string Result(S);
	for (char& C : Result)
	{
		C = FCharAnsi::ToLower(C);
	}
	return Result;
}

// The form under which the merge and ValidateEntries look names up: "Volume" and "volume" meet in
// one map entry.
std::wstring LowerKey(const FString& S)
{
	std::wstring Result(*S, static_cast<size_t>(S.Len()));
	for (wchar_t& C : Result)
	{
		C = FChar::ToLower(C);
	}
	return Result;
}

bool HasControlChar(std::string_view S, bool bAllowTab)
{
	for (const char C : S)
	{
		if (IsControl(static_cast<unsigned char>(C)) && !(bAllowTab && C == '\t'))
		{
			return true;
		}
	}
	return false;
}

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view S)
{
	size_t Index = 0;
	while (Index < S.size())
	{
		const unsigned char Lead = static_cast<unsigned char>(S[Index]);
		if (Lead < 0x80)
		{
			++Index;
			continue;
		}
		int32 Extra = 0;
		uint32 CodePoint = 0;
		// Smallest code point that needs this many bytes. The bytes C0 80 decode to 0, which is
		// below 0x80, so the overlong form is refused.
		uint32 Min = 0;
		if ((Lead & 0xe0) == 0xc0)
		{
			Extra = 1;
			CodePoint = Lead & 0x1f;
			Min = 0x80;
		}
		else if ((Lead & 0xf0) == 0xe0)
		{
			Extra = 2;
			CodePoint = Lead & 0x0f;
			Min = 0x800;
		}
		else if ((Lead & 0xf8) == 0xf0)
		{
			Extra = 3;
			CodePoint = Lead & 0x07;
			Min = 0x10000;
		}
		else
		{
			return false;
		}
		// More than Extra bytes must remain, because the lead byte counts too: with two bytes
		// left, a three-byte sequence (Extra 2) is cut off.
		if (S.size() - Index <= static_cast<size_t>(Extra))
		{
			return false;
		}
		for (int32 Offset = 1; Offset <= Extra; ++Offset)
		{
			const unsigned char Next = static_cast<unsigned char>(S[Index + Offset]);
			if ((Next & 0xc0) != 0x80)
			{
				return false;
			}
			// Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
			CodePoint = (CodePoint << 6) | (Next & 0x3f);
		}
		if (CodePoint < Min || CodePoint > 0x10ffff || (CodePoint >= 0xd800 && CodePoint <= 0xdfff))
		{
			return false;
		}
		Index += static_cast<size_t>(Extra) + 1;
	}
	return true;
}

// Takes the length from the view, which has no terminator of its own. The parser checks text with
// IsValidUtf8 before it gets here.
FString FromUtf8(std::string_view S)
{
	return FString(static_cast<int32>(S.size()), S.data());
}

// Tells the caller whether the mark was there so that RewriteSection can put it back.
std::string_view StripBom(std::string_view Text, bool* bOutHadBom = nullptr)
{
	const bool bHasBom = Text.size() >= 3 && Text.substr(0, 3) == "\xef\xbb\xbf";
	if (bOutHadBom)
	{
		*bOutHadBom = bHasBom;
	}
	return bHasBom ? Text.substr(3) : Text;
}

bool HasUtf16Bom(std::string_view Text)
{
	return Text.size() >= 2 && (Text.substr(0, 2) == "\xff\xfe" || Text.substr(0, 2) == "\xfe\xff");
}

// Splits at "\r\n", "\n" or a lone "\r"; Callback(Line, Ending) for every line, the last one
// with an empty Ending when the text does not end with a line break.
template <typename CallbackType>
void ForEachLine(std::string_view Text, CallbackType&& Callback)
{
	// "a\r\nb" gives ("a", "\r\n") and ("b", ""). A break at the very end does not start another
	// line, and empty text gives no call. Joining all lines and endings restores the text, which
	// RewriteSection depends on.
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		size_t End = Text.find_first_of("\r\n", Pos);
		if (End == std::string_view::npos)
		{
			End = Text.size();
		}
		size_t Next = End;
		if (Next < Text.size())
		{
			Next += (Text[Next] == '\r' && Next + 1 < Text.size() && Text[Next + 1] == '\n') ? 2 : 1;
		}
		Callback(Text.substr(Pos, End - Pos), Text.substr(End, Next - End));
		Pos = Next;
	}
}

bool IsComment(std::string_view Trimmed);

// The name of a "[Name]" line (trimmed, starting with '['); null when the header is valid, else
// what is wrong with it. Reading and writing agree on this, so a write never lands in a section
// that reading would skip.
const TCHAR* ParseHeaderName(std::string_view Trimmed, std::string_view& OutName)
{
	if (!IsValidUtf8(Trimmed))
	{
		return TEXT("section header is not valid UTF-8");
	}
	// The first ']' ends the name, so a name can never hold one; ValidateSectionName refuses it
	// for that reason.
	const size_t Close = Trimmed.find(']');
	if (Close == std::string_view::npos)
	{
		return TEXT("section header has no closing ']'");
	}
	// For "[ Audio ] ; x" the bracket is at 8, so the seven characters after '[' trim to "Audio".
	// The rest, "; x", is a comment and is allowed.
	OutName = Trim(Trimmed.substr(1, Close - 1));
	const std::string_view Rest = Trim(Trimmed.substr(Close + 1));
	if (OutName.empty())
	{
		return TEXT("empty section name");
	}
	if (HasControlChar(OutName, false))
	{
		return TEXT("section name contains a control character");
	}
	if (!Rest.empty() && !IsComment(Rest))
	{
		return TEXT("unexpected text after the section header");
	}
	return nullptr;
}

// Looks only at the first character of a line or of the text after a header, so a ';' inside a
// value belongs to the value.
bool IsComment(std::string_view Trimmed)
{
	return !Trimmed.empty() && (Trimmed.front() == ';' || Trimmed.front() == '#');
}

// Must know the same characters as IsOpChar, which callers ask first; anything else would quietly
// count as Set.
ELineOp OpOf(char C)
{
	switch (C)
	{
	case '+': return ELineOp::AddUnique;
	case '.': return ELineOp::Add;
	case '-': return ELineOp::Remove;
	case '!': return ELineOp::Clear;
	default: return ELineOp::Set;
	}
}

bool IsOpChar(char C)
{
	return C == '+' || C == '.' || C == '-' || C == '!';
}

// Unquotes a value that starts with '"'. Only \" and \\ are escapes; any other backslash stays,
// so that paths survive.
bool Unquote(std::string_view Quoted, std::string& OutValue, const char*& OutError)
{
	OutValue.clear();
	// Starts behind the opening quote. The text "a\"b" in quotes yields a"b, and a backslash
	// before any other character is copied as it is.
	size_t Index = 1;
	while (Index < Quoted.size())
	{
		const char C = Quoted[Index];
		if (C == '\\' && Index + 1 < Quoted.size() && (Quoted[Index + 1] == '"' || Quoted[Index + 1] == '\\'))
		{
			OutValue += Quoted[Index + 1];
			Index += 2;
			continue;
		}
		if (C == '"')
		{
			// The value was trimmed before, so the closing quote has to be the last byte; even a
			// comment behind it is an error.
			if (Index + 1 != Quoted.size())
			{
				OutError = "unexpected text after the closing quote";
				return false;
			}
			return true;
		}
		OutValue += C;
		++Index;
	}
	OutError = "quoted value has no closing quote";
	return false;
}

// Unquoted values are read verbatim, so a backslash alone needs no quotes, but inside quotes it is
// doubled. C:\a b is written as "C:\\a b", and Unquote turns it back.
std::string QuoteIfNeeded(const FString& Value)
{
	const std::string Utf8 = ToUtf8(Value);
	bool bNeedsQuotes = false;
	for (const char C : Utf8)
	{
		if (IsSpace(C) || C == '"' || C == ';')
		{
			bNeedsQuotes = true;
			break;
		}
	}
	if (!bNeedsQuotes)
	{
		return Utf8;
	}
	std::string Result = "\"";
	for (const char C : Utf8)
	{
		if (C == '"' || C == '\\')
		{
			Result += '\\';
		}
		Result += C;
	}
	Result += '"';
	return Result;
}

// ---------------------------------------------------------------------------------------------
// Validation of what the program asks to write, so that it reads back as written.

// Caller-supplied text inside a one-line message.
FString Printable(const FString& Text)
{
	FString Result;
	// Keeps at most 64 characters and turns control characters into '?', so the text can neither
	// flood the message nor break its line.
	for (const TCHAR C : Text.Left(64))
	{
		Result.AppendChar(C < 0x20 || C == 0x7f ? TEXT('?') : C);
	}
	return Text.Len() > 64 ? Result + TEXT("...") : Result;
}

// The name becomes part of a file name in LayerFile. Since dots and slashes are refused, it cannot
// point into another directory.
bool ValidateConfigName(const FString& Name)
{
	if (Name.IsEmpty())
	{
		return false;
	}
	for (const TCHAR C : Name)
	{
		if (!FChar::IsAlnum(C) && C != '_')
		{
			return false;
		}
	}
	return true;
}

// Refuses what ParseHeaderName would reject or change. Surrounding blanks, for example, would be
// trimmed on reading, and the section would come back under another name.
bool ValidateSectionName(const FString& Section, FString& OutError)
{
	const std::string Utf8 = ToUtf8(Section);
	if (Trim(Utf8).empty())
	{
		OutError = TEXT("the section name is empty");
	}
	else if (Trim(Utf8).size() != Utf8.size())
	{
		OutError = TEXT("the section name has surrounding whitespace");
	}
	else if (Utf8.find(']') != std::string::npos || HasControlChar(Utf8, false))
	{
		OutError = TEXT("the section name contains ']' or a control character");
	}
	else
	{
		return true;
	}
	return false;
}

// Each test stops a key that would read back differently: "+Path" would become an operation on
// "Path", and "a=b" would be split at its '='. The first test that fails sets the message.
bool ValidateKey(const FString& Key, FString& OutError)
{
	const std::string Utf8 = ToUtf8(Key);
	if (Utf8.empty())
	{
		OutError = TEXT("a key is empty");
	}
	else if (Trim(Utf8).size() != Utf8.size())
	{
		OutError = FString::Printf(TEXT("key '%s' has surrounding whitespace"), *Printable(Key));
	}
	else if (IsOpChar(Utf8.front()) || Utf8.front() == ';' || Utf8.front() == '#' || Utf8.front() == '[')
	{
		OutError = FString::Printf(TEXT("key '%s' starts with a character that has a meaning in ini files"), *Printable(Key));
	}
	else if (Utf8.find('=') != std::string::npos || HasControlChar(Utf8, false))
	{
		OutError = FString::Printf(TEXT("key '%s' contains '=' or a control character"), *Printable(Key));
	}
	else if (Key.Len() > MaxKeyLength)
	{
		OutError = FString::Printf(TEXT("key '%s' is longer than %d characters"), *Printable(Key), MaxKeyLength);
	}
	else
	{
		return true;
	}
	return false;
}

// A line break would split the value over two lines, and ParseLine rejects any line with a NUL.
// All other characters can be written, quoted where needed.
bool ValidateValue(const FString& Key, const FString& Value, FString& OutError)
{
	for (const TCHAR C : Value)
	{
		if (C == '\n' || C == '\r' || C == '\0')
		{
			OutError = FString::Printf(TEXT("the value of key '%s' contains a line break or a NUL character"), *Printable(Key));
			return false;
		}
	}
	return true;
}

bool ValidateEntries(const TArray<FConfigWriteEntry>& Entries, FString& OutError)
{
	// Used as a set of folded keys. RewriteSection finds one entry per key regardless of case, so
	// two entries for the same key would compete.
	std::unordered_map<std::wstring, int32> Seen;
	for (const FConfigWriteEntry& Entry : Entries)
	{
		if (!ValidateKey(Entry.Key, OutError))
		{
			return false;
		}
		if (!Seen.emplace(LowerKey(Entry.Key), 0).second)
		{
			OutError = FString::Printf(TEXT("key '%s' is given twice"), *Printable(Entry.Key));
			return false;
		}
		// AppendEntryLines reads Values[0] of a plain entry without looking. An array may have no
		// values; it is then written as a clear line alone.
		if (!Entry.bIsArray && Entry.Values.Num() != 1)
		{
			OutError = FString::Printf(TEXT("key '%s' is not an array but has %d values"), *Printable(Entry.Key), Entry.Values.Num());
			return false;
		}
		for (const FString& Value : Entry.Values)
		{
			if (!ValidateValue(Entry.Key, Value, OutError))
			{
				return false;
			}
		}
	}
	return true;
}

// ---------------------------------------------------------------------------------------------
// Reading a layer.

class FLayerParser
{
public:
	// Both arguments are kept by reference or pointer and must outlive the parser. With null
	// diagnostics, bad lines are still skipped, but silently.
	FLayerParser(const FString& InFilename, TArray<FConfigDiagnostic>* InDiagnostics)
		: Filename(InFilename)
		, Diagnostics(InDiagnostics)
	{
	}

	// Good for one call: the layer is moved out at the end, and the line number and section state
	// are not reset. A bad line costs only itself, unless it is a header.
	FParsedLayer Parse(std::string_view Text)
	{
		Layer.Filename = Filename;
		ForEachLine(StripBom(Text), [this](std::string_view Line, std::string_view) {
			++LineNumber;
			ParseLine(Trim(Line));
		});
		return MoveTemp(Layer);
	}

private:
	void Report(const TCHAR* Message)
	{
		if (Diagnostics)
		{
			Diagnostics->Add(FConfigDiagnostic{Filename, LineNumber, FString(Message)});
		}
	}

	void ParseLine(std::string_view Line)
	{
		if (Line.empty() || IsComment(Line))
		{
			return;
		}
		if (Line.front() == '[')
		{
			ParseHeader(Line);
			return;
		}
		// Comes before the error checks, so a broken header gives one report instead of one for
		// each line below it. Headers are handled above, so the next one can end the skipping.
		if (bSkippingBrokenSection)
		{
			return;
		}
		if (Line.find('\0') != std::string_view::npos)
		{
			Report(TEXT("line contains a NUL character"));
			return;
		}
		if (!IsValidUtf8(Line))
		{
			Report(TEXT("line is not valid UTF-8"));
			return;
		}
		// The first '=' splits the line, so "Cmd=a=b" has the key "Cmd" and the value "a=b".
		const size_t Equals = Line.find('=');
		if (Equals == std::string_view::npos)
		{
			Report(TEXT("expected Key=Value"));
			return;
		}
		std::string_view KeyText = Trim(Line.substr(0, Equals));
		ELineOp Op = ELineOp::Set;
		// The operator belongs to the line, not to the key; "+ Path = x" becomes AddUnique on
		// "Path".
		if (!KeyText.empty() && IsOpChar(KeyText.front()))
		{
			Op = OpOf(KeyText.front());
			KeyText = Trim(KeyText.substr(1));
		}
		if (KeyText.empty())
		{
			Report(TEXT("empty key"));
			return;
		}
		if (HasControlChar(KeyText, false))
		{
			Report(TEXT("key contains a control character"));
			return;
		}
		// Only true before the first header, since lines after a broken one have returned above.
		if (CurrentSection == INDEX_NONE)
		{
			Report(TEXT("key outside any section"));
			return;
		}
		FString Key = FromUtf8(KeyText);
		// Measured after the conversion, so the limit counts characters of the FString and not
		// UTF-8 bytes.
		if (Key.Len() > MaxKeyLength)
		{
			Report(*FString::Printf(TEXT("key is longer than %d characters"), MaxKeyLength));
			return;
		}

		FString Value;
		const std::string_view ValueText = Trim(Line.substr(Equals + 1));
		// Clear ignores its value, so the "ClearArray" that AppendEntryLines writes has no meaning
		// to the reader, and even a badly quoted value is no error.
		if (Op != ELineOp::Clear)
		{
			if (!ValueText.empty() && ValueText.front() == '"')
			{
				std::string Unquoted;
				const char* Error = nullptr;
				if (!Unquote(ValueText, Unquoted, Error))
				{
					Report(*FString(Error));
					return;
				}
				Value = FromUtf8(Unquoted);
			}
			else
			{
				Value = FromUtf8(ValueText);
			}
		}
		Layer.Lines.Add(FParsedLine{CurrentSection, Op, MoveTemp(Key), MoveTemp(Value), LineNumber});
	}

	void ParseHeader(std::string_view Line)
	{
		std::string_view Name;
		if (const TCHAR* Error = ParseHeaderName(Line, Name))
		{
			Report(*(FString(Error) + TEXT("; lines up to the next section header are skipped")));
			CurrentSection = INDEX_NONE;
			bSkippingBrokenSection = true;
			return;
		}
		// Adds an entry even for a name seen before; no merging happens at this stage.
		CurrentSection = Layer.Sections.Add(FromUtf8(Name));
		bSkippingBrokenSection = false;
	}

	const FString& Filename;
	TArray<FConfigDiagnostic>* Diagnostics;
	FParsedLayer Layer;
	int32 LineNumber = 0;
	int32 CurrentSection = INDEX_NONE;
	bool bSkippingBrokenSection = false;
};

// ---------------------------------------------------------------------------------------------
// Merging layers.

class FMergeBuilder
{
public:
	// Layers have to be applied in ascending order, each with its own index, because PlainSetLayer
	// tells a layer's first plain line from the later ones.
	void ApplyLayer(const FParsedLayer& Layer, int32 LayerIndex)
	{
		// Translates the layer's section numbers to merged ones. Indexes are kept instead of
		// pointers because Sections may move its elements as it grows.
		std::vector<int32> SectionOf;
		SectionOf.reserve(static_cast<size_t>(Layer.Sections.Num()));
		for (const FString& Name : Layer.Sections)
		{
			SectionOf.push_back(FindOrAddSection(Name));
		}
		for (const FParsedLine& Line : Layer.Lines)
		{
			// Fetched anew for each line, because adding another key to the section may move the
			// ones already there.
			FKeyValues& Key = Sections[static_cast<size_t>(SectionOf[static_cast<size_t>(Line.Section)])].FindOrAddKey(Line.Key);
			const FOrigin Origin{&Layer.Filename, Line.Line};
			switch (Line.Op)
			{
			case ELineOp::Set:
				// The first plain line of a layer drops everything gathered before; further ones
				// in that layer append. Base lines K=A and K=B give A, B, and a user line K=C then
				// leaves only C.
				if (Key.PlainSetLayer != LayerIndex)
				{
					Key.Clear();
					Key.PlainSetLayer = LayerIndex;
				}
				Key.Append(Line.Value, Origin);
				break;
			case ELineOp::AddUnique:
				if (!Key.Contains(Line.Value))
				{
					Key.Append(Line.Value, Origin);
				}
				break;
			case ELineOp::Add:
				Key.Append(Line.Value, Origin);
				break;
			case ELineOp::Remove:
				Key.RemoveValue(Line.Value);
				break;
			case ELineOp::Clear:
				Key.Clear();
				break;
			}
		}
	}

	// Replaces the key's values whatever the layers gave, and keeps repeated ones. With no values,
	// the key disappears from the merged result.
	void ApplyOverride(const FOverride& Override)
	{
		FKeyValues& Key = Sections[static_cast<size_t>(FindOrAddSection(Override.Section))].FindOrAddKey(Override.Key);
		Key.Clear();
		for (const FString& Value : Override.Values)
		{
			Key.Append(Value, FOrigin());
		}
	}

	// Sections and keys come out in the order they were first seen, with a key's values together.
	// A key without live values leaves no trace, but its section is created all the same.
	void MoveTo(FConfigFile& Out)
	{
		Out.Empty();
		for (FSectionBuild& Section : Sections)
		{
			FConfigSection& OutSection = Out.FindOrAdd(Section.Name);
			for (FKeyValues& Key : Section.Keys)
			{
				for (size_t Index = 0; Index < Key.Values.size(); ++Index)
				{
					if (Key.bLive[Index])
					{
						const FOrigin& Origin = Key.Origins[Index];
						OutSection.Add(Key.Key, FConfigValue(Key.Values[Index], Origin.File ? *Origin.File : FString(), Origin.Line));
					}
				}
			}
		}
	}

private:
	// Where a value was read; no file for a Set* change. The file name lives in its parsed layer,
	// which outlasts the merge.
	struct FOrigin
	{
		const FString* File = nullptr;
		int32 Line = 0;
	};

	// The values of one key, with removed ones left as dead slots so that indexes stay valid.
	struct FKeyValues
	{
		FName Key;
		std::vector<FString> Values;
		std::vector<FOrigin> Origins;
		std::vector<bool> bLive;
		// Number of true entries in bLive. Values, Origins and bLive have one element per slot and
		// must grow and shrink together.
		int32 NumLive = 0;
		// The last layer whose plain line emptied this key; Clear does not reset it.
		int32 PlainSetLayer = INDEX_NONE;
		// Live slots by value; built once the key holds ValueIndexThreshold values.
		std::unique_ptr<std::unordered_map<std::wstring, std::vector<size_t>>> Index;

		// Uses the exact characters, so the index agrees with the case-sensitive comparison of the
		// linear scans.
		static std::wstring ValueKey(const FString& Value) { return std::wstring(*Value, static_cast<size_t>(Value.Len())); }

		// Drops the index too, since its slot numbers refer to the emptied vectors; the key starts
		// again with linear scans.
		void Clear()
		{
			Values.clear();
			Origins.clear();
			bLive.clear();
			NumLive = 0;
			Index.reset();
		}

		void Append(const FString& Value, const FOrigin& Origin)
		{
			Values.push_back(Value);
			Origins.push_back(Origin);
			bLive.push_back(true);
			++NumLive;
			if (Index)
			{
				(*Index)[ValueKey(Value)].push_back(Values.size() - 1);
			}
			else if (NumLive >= ValueIndexThreshold)
			{
				// Built when the eighth live value arrives. The loop includes the slot just
				// pushed, so that value must not be added separately.
				Index = std::make_unique<std::unordered_map<std::wstring, std::vector<size_t>>>();
				for (size_t Slot = 0; Slot < Values.size(); ++Slot)
				{
					if (bLive[Slot])
					{
						(*Index)[ValueKey(Values[Slot])].push_back(Slot);
					}
				}
			}
		}

		bool Contains(const FString& Value) const
		{
			if (Index)
			{
				// Presence in the map is enough: RemoveValue erases the whole map entry, so no
				// entry lists only dead slots.
				return Index->find(ValueKey(Value)) != Index->end();
			}
			for (size_t Slot = 0; Slot < Values.size(); ++Slot)
			{
				if (bLive[Slot] && Values[Slot].Equals(Value, ESearchCase::CaseSensitive))
				{
					return true;
				}
			}
			return false;
		}

		// Removes every equal value, not just the first. Slots are marked dead rather than erased,
		// because erasing would shift the numbers stored in Index.
		void RemoveValue(const FString& Value)
		{
			if (Index)
			{
				const auto Found = Index->find(ValueKey(Value));
				if (Found != Index->end())
				{
					for (const size_t Slot : Found->second)
					{
						bLive[Slot] = false;
						--NumLive;
					}
					Index->erase(Found);
				}
				return;
			}
			for (size_t Slot = 0; Slot < Values.size(); ++Slot)
			{
				if (bLive[Slot] && Values[Slot].Equals(Value, ESearchCase::CaseSensitive))
				{
					bLive[Slot] = false;
					--NumLive;
				}
			}
		}
	};

	struct FSectionBuild
	{
		FString Name;
		std::vector<FKeyValues> Keys;
		std::unordered_map<std::wstring, size_t> KeyIndex;

		FKeyValues& FindOrAddKey(const FString& KeyName)
		{
			// Offers Keys.size(), the position a new key will take. If the key exists, emplace
			// leaves the map alone and returns the old position.
			const auto Inserted = KeyIndex.emplace(LowerKey(KeyName), Keys.size());
			if (Inserted.second)
			{
				Keys.emplace_back();
				Keys.back().Key = FName(*KeyName);
			}
			return Keys[Inserted.first->second];
		}
	};

	int32 FindOrAddSection(const FString& Name)
	{
		const auto Inserted = SectionIndex.emplace(LowerKey(Name), static_cast<int32>(Sections.size()));
		if (Inserted.second)
		{
			Sections.emplace_back();
			// The section keeps the spelling that came first; later layers may write the name in
			// another case and still reach it.
			Sections.back().Name = Name;
		}
		return Inserted.first->second;
	}

	std::vector<FSectionBuild> Sections;
	std::unordered_map<std::wstring, int32> SectionIndex;
};

// ---------------------------------------------------------------------------------------------
// Files.

fs::path ToPath(const FString& Path)
{
	return fs::path(ToUtf8(Path));
}

// Lets two spellings of a path compare equal. weakly_canonical also works when the last parts do
// not exist yet; if it fails, the path is only tidied as text.
fs::path NormalizedPath(const FString& Path)
{
	std::error_code Error;
	fs::path Result = fs::weakly_canonical(ToPath(Path), Error);
	if (Error)
	{
		Result = ToPath(Path).lexically_normal();
	}
	return Result;
}

FString ErrorText(const std::error_code& Error)
{
	return FString(Error.message());
}

// Missing and Failed are kept apart because a missing file is normal: the loader skips that layer
// and the writer starts a new file, while Failed stops a write.
enum class EReadResult
{
	Ok,
	Missing,
	Failed,
};

// Reads a whole config file. A missing file is not an error; anything unusable is, with a message.
EReadResult ReadConfigBytes(const FString& Filename, std::string& OutBytes, FString& OutError)
{
	const fs::path Path = ToPath(Filename);
	std::error_code Error;
	const fs::file_status Status = fs::status(Path, Error);
	// Tested before Error, because a missing file may set the error code as well.
	if (Status.type() == fs::file_type::not_found)
	{
		return EReadResult::Missing;
	}
	if (Error)
	{
		OutError = TEXT("cannot read the file: ") + ErrorText(Error);
		return EReadResult::Failed;
	}
	if (Status.type() != fs::file_type::regular)
	{
		OutError = TEXT("not a regular file");
		return EReadResult::Failed;
	}
	const std::uintmax_t Size = fs::file_size(Path, Error);
	if (Error)
	{
		OutError = TEXT("cannot read the file: ") + ErrorText(Error);
		return EReadResult::Failed;
	}
	// Checked before the buffer is sized, so an oversized file costs no memory.
	if (Size > MaxConfigFileSize)
	{
		OutError = FString::Printf(TEXT("the file is larger than %d MiB"), static_cast<int32>(MaxConfigFileSize >> 20));
		return EReadResult::Failed;
	}
	std::ifstream Stream(Path, std::ios::binary);
	if (!Stream)
	{
		OutError = TEXT("cannot open the file");
		return EReadResult::Failed;
	}
	OutBytes.resize(static_cast<size_t>(Size));
	Stream.read(OutBytes.data(), static_cast<std::streamsize>(Size));
	// Only bad() counts as failure. If the file shrank after its size was taken, the read comes up
	// short and the buffer is cut to gcount() below.
	if (Stream.bad())
	{
		OutError = TEXT("cannot read the file");
		return EReadResult::Failed;
	}
	OutBytes.resize(static_cast<size_t>(Stream.gcount()));
	if (HasUtf16Bom(OutBytes))
	{
		OutError = TEXT("UTF-16 text is not supported (save the file as UTF-8)");
		return EReadResult::Failed;
	}
	return EReadResult::Ok;
}

// Writes through a temporary file and a rename, so a failure never leaves half a file.
bool WriteFileAtomically(const FString& Filename, const std::string& Bytes, FString& OutError)
{
	const fs::path Path = ToPath(Filename);
	std::error_code Error;
	// A bare file name has no parent, and there is then no directory to create.
	if (Path.has_parent_path())
	{
		fs::create_directories(Path.parent_path(), Error);
		if (Error)
		{
			OutError = TEXT("cannot create the directory: ") + ErrorText(Error);
			return false;
		}
	}
	// The temporary file lies beside the target, so the rename stays within one file system. Its
	// name is fixed, so two writers of the same file would share it.
	fs::path TempPath = Path;
	TempPath += ".tmp";
	{
		std::ofstream Stream(TempPath, std::ios::binary | std::ios::trunc);
		if (!Stream)
		{
			OutError = TEXT("cannot create the file");
			return false;
		}
		Stream.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
		// Closed before the check because buffered bytes may reach the disk only now; a full disk
		// would otherwise go unnoticed and the rename would install a short file.
		Stream.close();
		if (!Stream)
		{
			fs::remove(TempPath, Error);
			OutError = TEXT("cannot write the file");
			return false;
		}
	}
	fs::rename(TempPath, Path, Error);
	if (Error)
	{
		OutError = TEXT("cannot replace the file: ") + ErrorText(Error);
		std::error_code Ignored;
		fs::remove(TempPath, Ignored);
		return false;
	}
	return true;
}

// The lines that stand for one entry.
void AppendEntryLines(const FConfigWriteEntry& Entry, std::vector<std::string>& OutLines)
{
	const std::string Key = ToUtf8(Entry.Key);
	if (!Entry.bIsArray)
	{
		OutLines.push_back(Key + "=" + QuoteIfNeeded(Entry.Values[0]));
		return;
	}
	// Clearing first makes the result independent of the lower layers. The values A, B, A become
	// "!K=ClearArray", "+K=A", "+K=B" and ".K=A".
	OutLines.push_back("!" + Key + "=ClearArray");
	std::unordered_map<std::wstring, int32> Written;
	for (const FString& Value : Entry.Values)
	{
		// '+' skips a value the key holds already, so a repeated element needs '.'.
		const bool bRepeat = !Written.emplace(std::wstring(*Value, static_cast<size_t>(Value.Len())), 0).second;
		OutLines.push_back((bRepeat ? "." : "+") + Key + "=" + QuoteIfNeeded(Value));
	}
}

// The key of a Key=Value line (any operator removed), lower-cased; empty for other lines.
std::string LineKeyLower(std::string_view Trimmed)
{
	if (Trimmed.empty() || IsComment(Trimmed) || Trimmed.front() == '[')
	{
		return std::string();
	}
	const size_t Equals = Trimmed.find('=');
	if (Equals == std::string_view::npos)
	{
		return std::string();
	}
	std::string_view Key = Trim(Trimmed.substr(0, Equals));
	if (!Key.empty() && IsOpChar(Key.front()))
	{
		Key = Trim(Key.substr(1));
	}
	// "+Paths = x" gives "paths", so a line matches its entry whatever its operator or case. An
	// empty result matches no entry, since ValidateKey refuses empty keys.
	return AsciiLower(Key);
}

// Replaces the lines of Entries' keys in every [Section] block of Text and adds the missing
// ones to the first block (or a new block at the end); all other bytes stay as they were.
std::string RewriteSection(std::string_view Text, const FString& Section, const TArray<FConfigWriteEntry>& Entries)
{
	struct FOutLine
	{
		std::string Text;
		std::string Ending;
		// True for a line copied from the input; only such a line may end the result without a
		// line break.
		bool bOriginal = false;
	};

	bool bHadBom = false;
	Text = StripBom(Text, &bHadBom);
	std::string NewLine;
	// The first line break in the text sets the style for added lines, so a file with "\r\n" keeps
	// it.
	ForEachLine(Text, [&NewLine](std::string_view, std::string_view Ending) {
		if (NewLine.empty() && !Ending.empty())
		{
			NewLine = std::string(Ending);
		}
	});
	if (NewLine.empty())
	{
		NewLine = "\n";
	}

	const std::string SectionLower = AsciiLower(ToUtf8(Section));
	std::unordered_map<std::string, int32> EntryOfKey;
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		EntryOfKey.emplace(AsciiLower(ToUtf8(Entries[Index].Key)), Index);
	}
	// Marks entries whose lines are already in Out, so each is written once however often its key
	// occurs.
	std::vector<bool> bEmitted(static_cast<size_t>(Entries.Num()), false);

	std::vector<FOutLine> Out;
	// Inserting invalidates iterators into Out, so the position behind the new lines is returned
	// for the caller to go on from.
	auto EmitEntry = [&](int32 Index, std::vector<FOutLine>::iterator Where) {
		std::vector<std::string> Lines;
		AppendEntryLines(Entries[Index], Lines);
		std::vector<FOutLine> NewLines;
		for (std::string& Line : Lines)
		{
			NewLines.push_back(FOutLine{MoveTemp(Line), NewLine, false});
		}
		bEmitted[static_cast<size_t>(Index)] = true;
		return Out.insert(Where, NewLines.begin(), NewLines.end()) + static_cast<std::ptrdiff_t>(NewLines.size());
	};

	// Only the first block of the section receives lines. In later blocks with the same name, the
	// entries' old lines are dropped and nothing is put in their place, since they would otherwise
	// be merged with the new values.
	enum class EState
	{
		Outside,
		InFirst,
		InRepeat,
	};
	EState State = EState::Outside;
	bool bFound = false;
	// Where missing entries go: behind the header or the last key line of the first block. An
	// index, because an iterator would not survive growth of Out.
	size_t InsertAt = 0;

	// Adds the entries whose keys the block did not have, in their given order. With Y=2 to add,
	// "[A]", "X=1", "", "[B]" becomes "[A]", "X=1", "Y=2", "", "[B]": blank lines and comments at
	// the block's end stay below.
	auto CloseFirst = [&]() {
		auto Where = Out.begin() + static_cast<std::ptrdiff_t>(InsertAt);
		for (int32 Index = 0; Index < Entries.Num(); ++Index)
		{
			if (!bEmitted[static_cast<size_t>(Index)])
			{
				Where = EmitEntry(Index, Where);
			}
		}
	};

	ForEachLine(Text, [&](std::string_view Line, std::string_view Ending) {
		const std::string_view Trimmed = Trim(Line);
		if (!Trimmed.empty() && Trimmed.front() == '[')
		{
			// Has to happen before the new header is stored and State changes, while InsertAt
			// still belongs to the block that ends here.
			if (State == EState::InFirst)
			{
				CloseFirst();
			}
			// A broken header still ends the section before it, but never matches.
			std::string_view Name;
			const bool bMatches = !ParseHeaderName(Trimmed, Name) && AsciiLower(Name) == SectionLower;
			State = !bMatches ? EState::Outside : (bFound ? EState::InRepeat : EState::InFirst);
			bFound = bFound || bMatches;
			Out.push_back(FOutLine{std::string(Line), std::string(Ending), true});
			InsertAt = Out.size();
			return;
		}
		if (State != EState::Outside)
		{
			const auto Entry = EntryOfKey.find(LineKeyLower(Trimmed));
			if (Entry != EntryOfKey.end())
			{
				// The new lines take the place of the key's first old line. Its other old lines,
				// such as further array elements, end at the return below and disappear.
				if (State == EState::InFirst && !bEmitted[static_cast<size_t>(Entry->second)])
				{
					EmitEntry(Entry->second, Out.end());
					InsertAt = Out.size();
				}
				return;
			}
		}
		Out.push_back(FOutLine{std::string(Line), std::string(Ending), true});
		if (State == EState::InFirst && !Trimmed.empty() && !IsComment(Trimmed))
		{
			InsertAt = Out.size();
		}
	});
	// A block that runs to the end of the text has no next header to close it.
	if (State == EState::InFirst)
	{
		CloseFirst();
	}
	if (!bFound)
	{
		// Sets a new section off with one blank line, unless the text is empty or already ends
		// with a blank one.
		if (!Out.empty() && !Trim(Out.back().Text).empty())
		{
			Out.push_back(FOutLine{std::string(), NewLine, false});
		}
		Out.push_back(FOutLine{"[" + ToUtf8(Section) + "]", NewLine, false});
		InsertAt = Out.size();
		CloseFirst();
	}

	std::string Result = bHadBom ? "\xef\xbb\xbf" : "";
	for (size_t Index = 0; Index < Out.size(); ++Index)
	{
		Result += Out[Index].Text;
		// An original last line without a line break keeps it that way unless lines follow it.
		const bool bLast = Index + 1 == Out.size();
		Result += (Out[Index].Ending.empty() && !(bLast && Out[Index].bOriginal)) ? NewLine : Out[Index].Ending;
	}
	return Result;
}
}

// -------------------------------------------------------------------------------------------------
// FConfigSection, FConfigFile, FConfigDiagnostic

void FConfigSection::Add(FName Key, const FString& Value)
{
	// Appends without looking for the key: several pairs with the same key are how an array is
	// held.
	Pairs.Emplace(Key, FConfigValue(Value));
}

void FConfigSection::Add(FName Key, FConfigValue Value)
{
	Pairs.Emplace(Key, MoveTemp(Value));
}

// Compares with every pair, so its cost grows with the section; the merge uses its own index
// instead.
void FConfigSection::AddUnique(FName Key, const FString& Value)
{
	const FConfigValue NewValue(Value);
	for (const ElementType& Pair : Pairs)
	{
		if (Pair.Key == Key && Pair.Value == NewValue)
		{
			return;
		}
	}
	Pairs.Emplace(Key, NewValue);
}

int32 FConfigSection::Remove(FName Key)
{
	return Pairs.RemoveAll([&Key](const ElementType& Pair) { return Pair.Key == Key; });
}

int32 FConfigSection::Remove(FName Key, const FString& Value)
{
	const FConfigValue OldValue(Value);
	return Pairs.RemoveAll([&Key, &OldValue](const ElementType& Pair) { return Pair.Key == Key && Pair.Value == OldValue; });
}

// Returns the first pair with the key, so for a key with the values A and B the single-value
// getters see A.
const FConfigValue* FConfigSection::Find(FName Key) const
{
	for (const ElementType& Pair : Pairs)
	{
		if (Pair.Key == Key)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

FConfigValue* FConfigSection::Find(FName Key)
{
	// The cast only takes back the const added here for the call; the object itself is not const.
	return const_cast<FConfigValue*>(static_cast<const FConfigSection*>(this)->Find(Key));
}

void FConfigSection::MultiFind(FName Key, TArray<FConfigValue>& OutValues) const
{
	OutValues.Reset();
	for (const ElementType& Pair : Pairs)
	{
		if (Pair.Key == Key)
		{
			OutValues.Add(Pair.Value);
		}
	}
}

const FConfigSection* FConfigFile::Find(const FString& SectionName) const
{
	const int32* Index = SectionIndex.Find(SectionName);
	return Index ? &Sections[*Index].Value : nullptr;
}

FConfigSection* FConfigFile::Find(const FString& SectionName)
{
	return const_cast<FConfigSection*>(static_cast<const FConfigFile*>(this)->Find(SectionName));
}

FConfigSection& FConfigFile::FindOrAdd(const FString& SectionName)
{
	if (const int32* Index = SectionIndex.Find(SectionName))
	{
		return Sections[*Index].Value;
	}
	// Records Sections.Num() before the section is added, which is the index Emplace is about to
	// return.
	SectionIndex.Add(SectionName, Sections.Num());
	const int32 Index = Sections.Emplace(SectionName, FConfigSection());
	return Sections[Index].Value;
}

void FConfigFile::Empty()
{
	Sections.Empty();
	SectionIndex.Empty();
}

FString FConfigDiagnostic::ToString() const
{
	return Line > 0 ? FString::Printf(TEXT("%s:%d: %s"), *Filename, Line, *Message) : FString::Printf(TEXT("%s: %s"), *Filename, *Message);
}

// -------------------------------------------------------------------------------------------------
// FConfigCacheIni

namespace
{
// One config in memory. Layers and Overrides are the source, and Merged is derived from them, so a
// change to either shows only after Remerge.
struct FLoadedConfig
{
	FString Name;
	FString LayerFiles[NumLayers];
	fs::path LayerPaths[NumLayers];
	FParsedLayer Layers[NumLayers];
	TArray<FOverride> Overrides;
	FConfigFile Merged;

	// Starts from nothing each time and needs no file access. Overrides come after all layers, so
	// a pending change beats every file.
	void Remerge()
	{
		FMergeBuilder Builder;
		for (int32 Layer = 0; Layer < NumLayers; ++Layer)
		{
			Builder.ApplyLayer(Layers[Layer], Layer);
		}
		for (const FOverride& Override : Overrides)
		{
			Builder.ApplyOverride(Override);
		}
		Builder.MoveTo(Merged);
	}
};
}

struct FConfigCacheIni::FImpl
{
	FString Dirs[NumLayers];
	// Held by pointer, so a config's address stays the same while others are loaded.
	std::vector<std::unique_ptr<FLoadedConfig>> Configs;
	TArray<FConfigDiagnostic> Diagnostics;
	// What AddDiagnostic reported, as text, so that it reports each once.
	std::unordered_set<std::wstring> AddedDiagnostics;

	void Report(FConfigDiagnostic&& Diagnostic)
	{
		// Printed first, because the move below may empty the diagnostic.
		std::fprintf(stderr, "%s\n", ToUtf8(Diagnostic.ToString()).c_str());
		Diagnostics.Add(MoveTemp(Diagnostic));
	}

	// An empty result means the layer has no file. With the directory "/cfg" and the name
	// "Engine", the layers are /cfg/BaseEngine.ini, /cfg/DefaultEngine.ini and /cfg/Engine.ini.
	FString LayerFile(ELayer Layer, const FString& ConfigName) const
	{
		const FString& Dir = Dirs[static_cast<int32>(Layer)];
		if (Dir.IsEmpty() || !ValidateConfigName(ConfigName))
		{
			return FString();
		}
		static const TCHAR* const Prefixes[NumLayers] = {TEXT("Base"), TEXT("Default"), TEXT("")};
		FString Result = Dir;
		if (!Result.EndsWith(TEXT("/")))
		{
			Result += TEXT("/");
		}
		return Result + Prefixes[static_cast<int32>(Layer)] + ConfigName + TEXT(".ini");
	}

	// Config names are compared with case, because they become file names.
	FLoadedConfig* FindLoaded(const FString& ConfigName)
	{
		for (const std::unique_ptr<FLoadedConfig>& Config : Configs)
		{
			if (Config->Name.Equals(ConfigName, ESearchCase::CaseSensitive))
			{
				return Config.get();
			}
		}
		return nullptr;
	}

	// Null only for an invalid name. Missing or unreadable files still give a config, perhaps an
	// empty one, which is cached, so later lookups do not try the disk again.
	FLoadedConfig* FindOrLoad(const FString& ConfigName)
	{
		if (FLoadedConfig* Loaded = FindLoaded(ConfigName))
		{
			return Loaded;
		}
		if (!ValidateConfigName(ConfigName))
		{
			return nullptr;
		}
		auto Config = std::make_unique<FLoadedConfig>();
		Config->Name = ConfigName;
		for (int32 Layer = 0; Layer < NumLayers; ++Layer)
		{
			const FString File = LayerFile(static_cast<ELayer>(Layer), ConfigName);
			Config->LayerFiles[Layer] = File;
			if (File.IsEmpty())
			{
				continue;
			}
			// Kept so that WriteSectionToFile can tell whether a file it wrote is one of this
			// config's layers.
			Config->LayerPaths[Layer] = NormalizedPath(File);
			std::string Bytes;
			FString Error;
			switch (ReadConfigBytes(File, Bytes, Error))
			{
			case EReadResult::Ok:
			{
				TArray<FConfigDiagnostic> Found;
				Config->Layers[Layer] = FLayerParser(File, &Found).Parse(Bytes);
				for (FConfigDiagnostic& Diagnostic : Found)
				{
					Report(MoveTemp(Diagnostic));
				}
				break;
			}
			case EReadResult::Missing:
				break;
			case EReadResult::Failed:
				// The layer stays empty and the others still load, so one bad file does not
				// disable the config.
				Report(FConfigDiagnostic{File, 0, Error + TEXT("; ignored")});
				break;
			}
		}
		Config->Remerge();
		Configs.push_back(MoveTemp(Config));
		return Configs.back().get();
	}

	// A null section or an invalid config name gives null, like a missing section. The pointer is
	// good until the config's next Remerge.
	const FConfigSection* FindSection(const TCHAR* Section, const FString& ConfigName)
	{
		FLoadedConfig* Config = Section ? FindOrLoad(ConfigName) : nullptr;
		return Config ? Config->Merged.Find(FString(Section)) : nullptr;
	}

	const FConfigValue* FindValue(const TCHAR* Section, const TCHAR* Key, const FString& ConfigName)
	{
		const FConfigSection* Found = Key ? FindSection(Section, ConfigName) : nullptr;
		return Found ? Found->Find(FName(Key)) : nullptr;
	}

	// Checks everything before it loads or changes anything, so false means no change was made.
	// The reason is not reported.
	bool SetOverride(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Values, bool bIsArray, const FString& ConfigName)
	{
		if (!Section || !Key)
		{
			return false;
		}
		const FString SectionName(Section);
		const FString KeyName(Key);
		FString Error;
		if (!ValidateSectionName(SectionName, Error) || !ValidateKey(KeyName, Error))
		{
			return false;
		}
		for (const FString& Value : Values)
		{
			if (!ValidateValue(KeyName, Value, Error))
			{
				return false;
			}
		}
		FLoadedConfig* Config = FindOrLoad(ConfigName);
		if (!Config)
		{
			return false;
		}
		// A second change to the same section and key replaces the first, so only the latest
		// values reach the file.
		FOverride* Existing = nullptr;
		for (FOverride& Override : Config->Overrides)
		{
			if (Override.Section == SectionName && Override.Key == KeyName)
			{
				Existing = &Override;
				break;
			}
		}
		if (!Existing)
		{
			Existing = &Config->Overrides[Config->Overrides.Add(FOverride{SectionName, KeyName, {}, false})];
		}
		Existing->Values = Values;
		Existing->bIsArray = bIsArray;
		// Every change rebuilds the whole merged config, so many changes in a row cost
		// accordingly.
		Config->Remerge();
		return true;
	}
};

FConfigCacheIni::FConfigCacheIni(const FString& InEngineConfigDir, const FString& InProjectConfigDir, const FString& InUserConfigDir)
	: Impl(std::make_unique<FImpl>())
{
	Impl->Dirs[static_cast<int32>(ELayer::Base)] = InEngineConfigDir;
	Impl->Dirs[static_cast<int32>(ELayer::Default)] = InProjectConfigDir;
	Impl->Dirs[static_cast<int32>(ELayer::User)] = InUserConfigDir;
}

FConfigCacheIni::~FConfigCacheIni() = default;

void FConfigCacheIni::InitializeConfigSystem(const FString& EngineConfigDir, const FString& ProjectConfigDir, const FString& UserConfigDir)
{
	// An earlier instance is deleted first, along with its unflushed changes.
	ShutdownConfigSystem();
	GConfig = new FConfigCacheIni(EngineConfigDir, ProjectConfigDir, UserConfigDir);
}

// Does not flush, so changes that should last must be written before. Calling it twice is
// harmless, since deleting null does nothing.
void FConfigCacheIni::ShutdownConfigSystem()
{
	delete GConfig;
	GConfig = nullptr;
}

FString FConfigCacheIni::GetBaseConfigFilename(const FString& ConfigName) const
{
	return Impl->LayerFile(ELayer::Base, ConfigName);
}

FString FConfigCacheIni::GetDefaultConfigFilename(const FString& ConfigName) const
{
	return Impl->LayerFile(ELayer::Default, ConfigName);
}

FString FConfigCacheIni::GetUserConfigFilename(const FString& ConfigName) const
{
	return Impl->LayerFile(ELayer::User, ConfigName);
}

// Gives access to the merged result itself. Edits made through the pointer are lost at the next
// Remerge and never reach a file, as Flush writes only Set* changes.
FConfigFile* FConfigCacheIni::Find(const FString& ConfigName)
{
	FLoadedConfig* Config = Impl->FindOrLoad(ConfigName);
	return Config ? &Config->Merged : nullptr;
}

// Value is left alone when nothing is found, so the caller can put a default there first.
bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	const FConfigValue* Found = Impl->FindValue(Section, Key, Filename);
	if (!Found)
	{
		return false;
	}
	Value = Found->GetValue();
	return true;
}

// False also when the key exists but its text does not parse as a bool.
bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	const FConfigValue* Found = Impl->FindValue(Section, Key, Filename);
	return Found && LexTryParseString(Value, *Found->GetValue());
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	const FConfigValue* Found = Impl->FindValue(Section, Key, Filename);
	return Found && LexTryParseString(Value, *Found->GetValue());
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	const FConfigValue* Found = Impl->FindValue(Section, Key, Filename);
	return Found && LexTryParseString(Value, *Found->GetValue());
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutArray, const FString& Filename)
{
	// Emptied in any case, so a default placed here does not survive; a missing key and a cleared
	// array both return 0.
	OutArray.Reset();
	const FConfigSection* Found = Key ? Impl->FindSection(Section, Filename) : nullptr;
	if (Found)
	{
		const FName KeyName(Key);
		for (const FConfigSection::ElementType& Pair : *Found)
		{
			if (Pair.Key == KeyName)
			{
				OutArray.Add(Pair.Value.GetValue());
			}
		}
	}
	return OutArray.Num();
}

// True with an empty Result for a section without keys, false for a missing one. The lines hold
// merged values, without operators or quotes.
bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	Result.Reset();
	const FConfigSection* Found = Impl->FindSection(Section, Filename);
	if (!Found)
	{
		return false;
	}
	for (const FConfigSection::ElementType& Pair : *Found)
	{
		Result.Add(Pair.Key.ToString() + TEXT("=") + Pair.Value.GetValue());
	}
	return true;
}

bool FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	return Value && Impl->SetOverride(Section, Key, {FString(Value)}, false, Filename);
}

bool FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	return Impl->SetOverride(Section, Key, {FString(Value ? TEXT("True") : TEXT("False"))}, false, Filename);
}

bool FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	return Impl->SetOverride(Section, Key, {FString::FromInt(Value)}, false, Filename);
}

bool FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	// A value that would not read back (inf, nan) is refused.
	float Check = 0.0f;
	const FString Text = FString::SanitizeFloat(Value);
	return LexTryParseString(Check, *Text) && Impl->SetOverride(Section, Key, {Text}, false, Filename);
}

bool FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	// An empty array is accepted and hides the values of all layers.
	return Impl->SetOverride(Section, Key, Value, true, Filename);
}

// An empty Filename means every loaded config. Changes that could not be written stay pending and
// make the result false, but do not stop the others.
bool FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	bool bAllWritten = true;
	// Configs with nothing left to write, including those that had no changes; only these may be
	// dropped from the cache.
	std::vector<FLoadedConfig*> Flushed;
	for (const std::unique_ptr<FLoadedConfig>& Config : Impl->Configs)
	{
		if (!Filename.IsEmpty() && !Config->Name.Equals(Filename, ESearchCase::CaseSensitive))
		{
			continue;
		}
		if (!Config->Overrides.IsEmpty())
		{
			const FString UserFile = Impl->LayerFile(ELayer::User, Config->Name);
			if (UserFile.IsEmpty())
			{
				Impl->Report(FConfigDiagnostic{Config->Name, 0, TEXT("no user config directory; changes stay in memory")});
				bAllWritten = false;
				continue;
			}
			// One write per section. The changes stay applied while the file is rewritten: the
			// merged result is the same with or without them once they are in the user layer.
			const int32 NumPending = Config->Overrides.Num();
			TArray<bool> bGrouped;
			TArray<bool> bWritten;
			bGrouped.Init(false, NumPending);
			bWritten.Init(false, NumPending);
			// Groups the changes by section, each group starting at its first ungrouped member.
			// For changes to A, B and A, positions 0 and 2 form one write and position 1 another.
			for (int32 First = 0; First < NumPending; ++First)
			{
				if (bGrouped[First])
				{
					continue;
				}
				const FString Section = Config->Overrides[First].Section;
				TArray<FConfigWriteEntry> Entries;
				TArray<int32> Members;
				for (int32 Other = First; Other < NumPending; ++Other)
				{
					const FOverride& Override = Config->Overrides[Other];
					if (!bGrouped[Other] && Override.Section == Section)
					{
						bGrouped[Other] = true;
						Members.Add(Other);
						Entries.Add(FConfigWriteEntry{Override.Key, Override.Values, Override.bIsArray});
					}
				}
				// Reads the file again for each section, so it builds on the text the previous
				// group wrote.
				const bool bOk = WriteSectionToFile(UserFile, Section, Entries);
				bAllWritten = bAllWritten && bOk;
				for (const int32 Member : Members)
				{
					bWritten[Member] = bOk;
				}
			}
			TArray<FOverride> StillPending;
			for (int32 Index = 0; Index < NumPending; ++Index)
			{
				if (!bWritten[Index])
				{
					StillPending.Add(MoveTemp(Config->Overrides[Index]));
				}
			}
			Config->Overrides = MoveTemp(StillPending);
			// The written values now come from the user layer, so this merge gives them a file and
			// line as origin where the change had none.
			Config->Remerge();
		}
		if (Config->Overrides.IsEmpty())
		{
			Flushed.push_back(Config.get());
		}
	}
	if (bRemoveFromCache)
	{
		// Done after the loop, which walks the same vector. Pointers from Find to these configs
		// end here; the next lookup reads the files again.
		std::erase_if(Impl->Configs, [&Flushed](const std::unique_ptr<FLoadedConfig>& Config) {
			return std::find(Flushed.begin(), Flushed.end(), Config.get()) != Flushed.end();
		});
	}
	return bAllWritten;
}

// Memory is touched only after the file has been replaced, so a failure leaves both as they were,
// with a diagnostic. File may be any path, whether or not a loaded config uses it.
bool FConfigCacheIni::WriteSectionToFile(const FString& File, const FString& Section, const TArray<FConfigWriteEntry>& Entries)
{
	FString Error;
	if (File.IsEmpty())
	{
		Impl->Report(FConfigDiagnostic{TEXT("<no file>"), 0, FString::Printf(TEXT("cannot write section [%s]: no file name"), *Printable(Section))});
		return false;
	}
	if (!ValidateSectionName(Section, Error) || !ValidateEntries(Entries, Error))
	{
		Impl->Report(FConfigDiagnostic{File, 0, FString::Printf(TEXT("cannot write section [%s]: %s"), *Printable(Section), *Error)});
		return false;
	}
	std::string Existing;
	// A missing file passes: Existing stays empty, and the new file holds just this section.
	if (ReadConfigBytes(File, Existing, Error) == EReadResult::Failed)
	{
		Impl->Report(FConfigDiagnostic{File, 0, FString::Printf(TEXT("cannot write section [%s]: %s"), *Printable(Section), *Error)});
		return false;
	}
	const std::string Rewritten = RewriteSection(Existing, Section, Entries);
	if (!WriteFileAtomically(File, Rewritten, Error))
	{
		Impl->Report(FConfigDiagnostic{File, 0, FString::Printf(TEXT("cannot write section [%s]: %s"), *Printable(Section), *Error)});
		return false;
	}

	// The file's other lines were read (and reported) when it was loaded, so read it quietly.
	const fs::path Written = NormalizedPath(File);
	for (const std::unique_ptr<FLoadedConfig>& Config : Impl->Configs)
	{
		bool bUsesFile = false;
		for (int32 Layer = 0; Layer < NumLayers; ++Layer)
		{
			if (!Config->LayerFiles[Layer].IsEmpty() && Config->LayerPaths[Layer] == Written)
			{
				// Parses the text just written instead of reading the disk again, which replaces
				// the layer's operations and line numbers together.
				Config->Layers[Layer] = FLayerParser(Config->LayerFiles[Layer], nullptr).Parse(Rewritten);
				bUsesFile = true;
			}
		}
		if (bUsesFile)
		{
			Config->Remerge();
		}
	}
	return true;
}

// Refers to the live list, which grows with later reports.
const TArray<FConfigDiagnostic>& FConfigCacheIni::GetDiagnostics() const
{
	return Impl->Diagnostics;
}

bool FConfigCacheIni::AddDiagnostic(const FConfigDiagnostic& Diagnostic)
{
	const FString Text = Diagnostic.ToString();
	// Compares the finished text, so the same message for another line is new. Problems reported
	// directly by loading or writing are not in this set.
	if (!Impl->AddedDiagnostics.emplace(*Text, static_cast<size_t>(Text.Len())).second)
	{
		return false;
	}
	// Report takes over its argument, so the caller's diagnostic is copied first.
	Impl->Report(FConfigDiagnostic(Diagnostic));
	return true;
}
