/*
 * Reads the JSON text of a level into an FLevelFile and reports problems by field path. Parse
 * checks the size, has a SAX builder turn the text into a document tree, then lets a reader walk
 * that tree and fill the output. Bad syntax and excess nesting end the work before the reader
 * runs, while a repeated key is only noted, so it appears next to the reader's own findings. Both
 * stages write to one error collector. Names are checked here, but transforms, properties and
 * arguments stay as text.
 */
#include "Levels/LevelFile.h"

#include "LevelErrors.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

using UE::Levels::Private::FLevelErrors;
using FJson = nlohmann::ordered_json;

namespace
{
// Builds the document like nlohmann's own parser, and also refuses keys given twice in one
// object (the library keeps the last one silently) and nesting beyond the limit.
class FLevelJsonBuilder
{
public:
	explicit FLevelJsonBuilder(FLevelErrors& InErrors) : Errors(InErrors) {}

	// The outermost frame on the stack points at this member, so the builder must not be moved or
	// copied while parsing.
	FJson Root;
	bool bTooDeep = false;

	// The parser calls these as it meets each value. Returning true lets it go on; returning false
	// stops it and makes sax_parse return false.
	bool null() { return Store(FJson(nullptr)); }
	bool boolean(bool Value) { return Store(FJson(Value)); }
	bool number_integer(FJson::number_integer_t Value) { return Store(FJson(Value)); }
	bool number_unsigned(FJson::number_unsigned_t Value) { return Store(FJson(Value)); }
	bool number_float(FJson::number_float_t Value, const FJson::string_t&) { return Store(FJson(Value)); }
	bool string(FJson::string_t& Value) { return Store(FJson(std::move(Value))); }
	// JSON text has no binary values; the method is here because the parser's handler interface
	// requires it.
	bool binary(FJson::binary_t&) { return Store(FJson(nullptr)); }

	bool start_object(std::size_t) { return Open(FJson::object(), false); }
	bool end_object() { return Close(); }
	bool start_array(std::size_t) { return Open(FJson::array(), true); }
	bool end_array() { return Close(); }

	bool key(FJson::string_t& Key)
	{
		FFrame& Top = Stack.back();
		// Parsing goes on after a repeat so that later problems are listed too. For {"name": "A",
		// "name": "B"} the error names "name", and B replaces A in Insert.
		if (!Top.Keys.insert(Key).second)
		{
			Errors.Add(PathOf(Top, &Key), TEXT("this key is given twice in one object"));
		}
		Top.PendingKey = Key;
		return true;
	}

	bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& Exception)
	{
		// "[json.exception.parse_error.101] parse error at line 2, column 7: ..." without the tag.
		std::string Message = Exception.what();
		// Searching backwards from position 0 tests for a prefix, so a message without the tag is
		// kept whole. The test stops before the error kind because other kinds arrive here too,
		// such as out_of_range for the number 1e999.
		if (const size_t Tag = Message.find("] "); Message.rfind("[json.exception.", 0) == 0 && Tag != std::string::npos)
		{
			Message.erase(0, Tag + 2);
		}
		Errors.Add(FString(), TEXT("not valid JSON: ") + FString(Message));
		return false;
	}

private:
	// One open object or array. Keys and PendingKey serve objects, NextIndex serves arrays.
	struct FFrame
	{
		FJson* Node = nullptr;
		bool bArray = false;
		size_t NextIndex = 0;
		std::set<std::string> Keys;
		std::string PendingKey;
		// Where this container sits, for messages.
		std::string Path;
	};

	static std::string Join(const std::string& Path, const std::string& Key)
	{
		return Path.empty() ? Key : Path + "." + Key;
	}

	FString PathOf(const FFrame& Frame, const std::string* Key) const
	{
		if (Key)
		{
			return FString(Join(Frame.Path, *Key));
		}
		return FString(Frame.Path);
	}

	// The path of the value about to be stored in the top container.
	std::string ChildPath() const
	{
		if (Stack.empty())
		{
			return std::string();
		}
		const FFrame& Top = Stack.back();
		// Inside the third actor, with "name" pending, this gives "actors[2].name".
		return Top.bArray ? Top.Path + "[" + std::to_string(Top.NextIndex) + "]" : Join(Top.Path, Top.PendingKey);
	}

	// Returns the address where the value now lives, which Open needs as the new frame's Node.
	FJson* Insert(FJson&& Value)
	{
		if (Stack.empty())
		{
			Root = std::move(Value);
			return &Root;
		}
		FFrame& Top = Stack.back();
		if (Top.bArray)
		{
			++Top.NextIndex;
			Top.Node->push_back(std::move(Value));
			return &Top.Node->back();
		}
		// A new key gets a fresh slot and a repeated one gets its old slot. Overwriting that is
		// harmless to the stack, since the earlier value's containers are already closed and have
		// no frame left.
		FJson& Slot = (*Top.Node)[Top.PendingKey];
		Slot = std::move(Value);
		return &Slot;
	}

	bool Store(FJson&& Value)
	{
		Insert(std::move(Value));
		return true;
	}

	bool Open(FJson&& Container, bool bArray)
	{
		// The test comes before anything is inserted or pushed, so exactly MaxNesting containers
		// may be open at once and the next one ends the parse.
		if (static_cast<int32>(Stack.size()) >= FLevelFile::MaxNesting)
		{
			Errors.Add(FString(ChildPath()), FString::Printf(TEXT("objects and arrays are nested more than %d deep"), FLevelFile::MaxNesting));
			bTooDeep = true;
			return false;
		}
		// The path must be taken before Insert, which advances NextIndex: the first element of
		// "actors" would otherwise be called actors[1].
		std::string Path = ChildPath();
		FFrame Frame;
		Frame.Node = Insert(std::move(Container));
		Frame.bArray = bArray;
		Frame.Path = std::move(Path);
		Stack.push_back(std::move(Frame));
		return true;
	}

	bool Close()
	{
		// The parser pairs each end with a start that returned true, so the stack is not empty
		// here.
		Stack.pop_back();
		return true;
	}

	FLevelErrors& Errors;
	// Pointers into the document stay valid: a container only grows while it is the innermost one.
	std::vector<FFrame> Stack;
};

const TCHAR* KindOf(const FJson& Value)
{
	switch (Value.type())
	{
	case FJson::value_t::null: return TEXT("null");
	case FJson::value_t::object: return TEXT("an object");
	case FJson::value_t::array: return TEXT("an array");
	case FJson::value_t::string: return TEXT("a string");
	case FJson::value_t::boolean: return TEXT("a boolean");
	case FJson::value_t::number_integer:
	case FJson::value_t::number_unsigned:
	case FJson::value_t::number_float: return TEXT("a number");
	default: return TEXT("not a value");
	}
}

// A short form of a value for messages: numbers as written, other values by their kind.
FString Describe(const FJson& Value)
{
	// The number is written back from its parsed value, so 1.50 in the file shows as 1.5.
	return Value.is_number() ? FString(Value.dump()) : FString(KindOf(Value));
}

FString Child(const FString& Field, const std::string& Key)
{
	return Field.IsEmpty() ? FString(Key) : Field + TEXT(".") + FString(Key);
}

FString Element(const FString& Field, size_t Index)
{
	return Field + FString::Printf(TEXT("[%d]"), static_cast<int32>(Index));
}

// Characters that object names may not contain (the engine's rule), plus the space.
bool IsValidObjectName(const FString& Name)
{
	static constexpr const TCHAR* Invalid = TEXT("\"' ,/.:|&!~\n\r\t@#(){}[]=;^%$`");
	// A name of 1023 characters passes and one of 1024 fails. "Wall_1" is accepted, "Wall 1" is
	// refused for its space.
	if (Name.IsEmpty() || Name.Len() > 1023)
	{
		return false;
	}
	for (const TCHAR Char : Name)
	{
		if (Char < 0x20)
		{
			return false;
		}
		for (const TCHAR* Bad = Invalid; *Bad; ++Bad)
		{
			if (Char == *Bad)
			{
				return false;
			}
		}
	}
	return true;
}

// Fills the output from the parsed tree. A bad field is reported and reading goes on with the
// next, so one run lists many problems; the output may then hold half-filled entries and is
// complete only when Parse returns true.
class FLevelReader
{
public:
	FLevelReader(FLevelFile& InOut, FLevelErrors& InErrors) : Out(InOut), Errors(InErrors) {}

	void ReadLevel(const FJson& Root)
	{
		if (!Root.is_object())
		{
			Errors.Add(FString(), FString::Printf(TEXT("the level must be a JSON object, not %s"), KindOf(Root)));
			return;
		}
		// Done before the version test, so unknown top-level keys are reported even for a file of
		// another version.
		CheckKeys(Root, FString(), { "version", "frames", "player", "actors", "timeline" });

		const auto Version = Root.find("version");
		if (Version == Root.end())
		{
			Errors.Add(TEXT("version"), FString::Printf(TEXT("missing; this engine reads \"version\": %d"), FLevelFile::CurrentVersion));
			return;
		}
		// A version written as 1.0 is a floating-point number to the library and is refused. After
		// a version error nothing else is read, since the rest may follow other rules.
		if (!Version->is_number_integer() || Version->get<int64>() != FLevelFile::CurrentVersion)
		{
			Errors.Add(TEXT("version"), FString::Printf(TEXT("unsupported version %s; this engine reads version %d"),
				*Describe(*Version), FLevelFile::CurrentVersion));
			return;
		}
		Out.Version = FLevelFile::CurrentVersion;

		if (const auto Frames = Root.find("frames"); Frames != Root.end())
		{
			// The local keeps a rejected number from touching Out.Frames.
			int32 Value = 0;
			if (ReadWholeNumber(*Frames, TEXT("frames"), Value))
			{
				Out.Frames = Value;
			}
		}
		if (const auto Player = Root.find("player"); Player != Root.end())
		{
			if (ExpectObject(*Player, TEXT("player")))
			{
				CheckKeys(*Player, TEXT("player"), { "camera" });
				FLevelPlayer& Read = Out.Player.emplace();
				Read.Field = TEXT("player");
				ReadString(*Player, "camera", Read.Field, true, Read.Camera);
			}
		}
		if (const auto Actors = Root.find("actors"); Actors != Root.end())
		{
			if (ExpectArray(*Actors, TEXT("actors")))
			{
				for (size_t Index = 0; Index < Actors->size(); ++Index)
				{
					ReadActor((*Actors)[Index], Element(TEXT("actors"), Index));
				}
			}
		}
		if (const auto Timeline = Root.find("timeline"); Timeline != Root.end())
		{
			if (ExpectArray(*Timeline, TEXT("timeline")))
			{
				for (size_t Index = 0; Index < Timeline->size(); ++Index)
				{
					ReadEntry((*Timeline)[Index], Element(TEXT("timeline"), Index));
				}
			}
		}
	}

private:
	void CheckKeys(const FJson& Object, const FString& Field, std::initializer_list<const char*> Allowed)
	{
		for (auto It = Object.begin(); It != Object.end(); ++It)
		{
			bool bKnown = false;
			for (const char* Key : Allowed)
			{
				// The key is a std::string, so this compares text and not pointers.
				bKnown |= It.key() == Key;
			}
			if (!bKnown)
			{
				FString List;
				for (const char* Key : Allowed)
				{
					List += (List.IsEmpty() ? TEXT("") : TEXT(", ")) + FString(Key);
				}
				Errors.Add(Child(Field, It.key()), TEXT("unknown key (expected one of: ") + List + TEXT(")"));
			}
		}
	}

	bool ExpectObject(const FJson& Value, const FString& Field)
	{
		if (!Value.is_object())
		{
			Errors.Add(Field, FString::Printf(TEXT("expected an object, not %s"), KindOf(Value)));
			return false;
		}
		return true;
	}

	bool ExpectArray(const FJson& Value, const FString& Field)
	{
		if (!Value.is_array())
		{
			Errors.Add(Field, FString::Printf(TEXT("expected an array, not %s"), KindOf(Value)));
			return false;
		}
		return true;
	}

	bool ReadWholeNumber(const FJson& Value, const FString& Field, int32& OutValue)
	{
		const bool bInteger = Value.is_number_integer() || Value.is_number_unsigned();
		// The library stores non-negative integers as unsigned and negative ones as signed.
		// Comparing the first kind as uint64 matters: 18446744073709551615 would turn into -1 as
		// int64. A value such as 3.0 is not an integer here and is refused.
		if (!bInteger || (Value.is_number_unsigned() ? Value.get<uint64>() > static_cast<uint64>(FLevelFile::MaxFrame)
														 : (Value.get<int64>() < 0 || Value.get<int64>() > FLevelFile::MaxFrame)))
		{
			Errors.Add(Field, FString::Printf(TEXT("expected a whole number from 0 to %d, not %s"), FLevelFile::MaxFrame, *Describe(Value)));
			return false;
		}
		OutValue = static_cast<int32>(Value.get<int64>());
		return true;
	}

	// A string member; missing is an error when required.
	bool ReadString(const FJson& Object, const char* Key, const FString& Field, bool bRequired, FLevelValue& OutValue)
	{
		const FString KeyField = Child(Field, Key);
		const auto It = Object.find(Key);
		if (It == Object.end())
		{
			if (bRequired)
			{
				Errors.Add(KeyField, TEXT("missing"));
			}
			// False means only that OutValue was left untouched; for an absent optional member no
			// error was added.
			return false;
		}
		if (!It->is_string())
		{
			Errors.Add(KeyField, FString::Printf(TEXT("expected a string, not %s"), KindOf(*It)));
			return false;
		}
		OutValue.Key = FString(Key);
		OutValue.Text = FString(It->get<std::string>());
		OutValue.Field = KeyField;
		return true;
	}

	void ReadName(const FJson& Object, const FString& Field, FLevelValue& OutName)
	{
		// The name is tested only if a string was read, so a missing name gives one message and
		// not two.
		if (ReadString(Object, "name", Field, true, OutName) && !IsValidObjectName(OutName.Text))
		{
			Errors.Add(OutName.Field, FString::Printf(TEXT("\"%s\" is not a valid name (it must not be empty nor contain spaces or any of \"',/.:|&!~@#(){}[]=;^%%$`)"), *OutName.Text));
		}
	}

	void ReadTransform(const FJson& Object, const FString& Field, FLevelTransformText& Out)
	{
		// Each part is optional, and an absent one leaves its FLevelValue as it was.
		ReadString(Object, "location", Field, false, Out.Location);
		ReadString(Object, "rotation", Field, false, Out.Rotation);
		ReadString(Object, "scale", Field, false, Out.Scale);
	}

	// An object of strings: property values or arguments, in file order.
	void ReadValues(const FJson& Object, const char* Key, const FString& Field, TArray<FLevelValue>& OutValues)
	{
		const auto It = Object.find(Key);
		if (It == Object.end())
		{
			return;
		}
		const FString ValuesField = Child(Field, Key);
		if (!ExpectObject(*It, ValuesField))
		{
			return;
		}
		for (auto Value = It->begin(); Value != It->end(); ++Value)
		{
			const FString ValueField = Child(ValuesField, Value.key());
			if (!Value->is_string())
			{
				Errors.Add(ValueField, FString::Printf(TEXT("expected a string in the engine's text form, not %s"), KindOf(*Value)));
				continue;
			}
			OutValues.Add(FLevelValue{ FString(Value.key()), FString(Value->get<std::string>()), ValueField });
		}
	}

	void ReadActor(const FJson& Value, const FString& Field)
	{
		if (!ExpectObject(Value, Field))
		{
			return;
		}
		CheckKeys(Value, Field, { "class", "name", "location", "rotation", "scale", "properties", "components" });
		// Elements that are not objects never get this far, so positions in Out.Actors can differ
		// from the file: in [5, {...}] the object is actors[1] but lands at index 0. Field keeps
		// the position in the file.
		FLevelActor& Actor = Out.Actors.AddDefaulted_GetRef();
		Actor.Field = Field;
		ReadString(Value, "class", Field, true, Actor.Class);
		ReadName(Value, Field, Actor.Name);
		ReadTransform(Value, Field, Actor.Transform);
		ReadValues(Value, "properties", Field, Actor.Properties);
		if (const auto Components = Value.find("components"); Components != Value.end())
		{
			const FString ComponentsField = Child(Field, "components");
			if (ExpectArray(*Components, ComponentsField))
			{
				for (size_t Index = 0; Index < Components->size(); ++Index)
				{
					ReadComponent((*Components)[Index], Element(ComponentsField, Index), Actor);
				}
			}
		}
	}

	void ReadComponent(const FJson& Value, const FString& Field, FLevelActor& Actor)
	{
		if (!ExpectObject(Value, Field))
		{
			return;
		}
		CheckKeys(Value, Field, { "class", "name", "location", "rotation", "scale", "properties" });
		FLevelComponent& Component = Actor.Components.AddDefaulted_GetRef();
		Component.Field = Field;
		ReadString(Value, "class", Field, true, Component.Class);
		ReadName(Value, Field, Component.Name);
		ReadTransform(Value, Field, Component.Transform);
		ReadValues(Value, "properties", Field, Component.Properties);
	}

	void ReadEntry(const FJson& Value, const FString& Field)
	{
		if (!ExpectObject(Value, Field))
		{
			return;
		}
		CheckKeys(Value, Field, { "frame", "target", "call", "args", "bind" });
		// Entries stay in file order; nothing here sorts them by frame.
		FLevelTimelineEntry& Entry = Out.Timeline.AddDefaulted_GetRef();
		Entry.Field = Field;
		if (const auto Frame = Value.find("frame"); Frame == Value.end())
		{
			Errors.Add(Child(Field, "frame"), TEXT("missing"));
		}
		else
		{
			ReadWholeNumber(*Frame, Child(Field, "frame"), Entry.Frame);
		}
		ReadString(Value, "target", Field, true, Entry.Target);

		const bool bCall = Value.contains("call");
		const bool bBind = Value.contains("bind");
		// Equal flags mean both keys or neither, and bCall tells which. The entry stays in the
		// timeline with its action and arguments not read.
		if (bCall == bBind)
		{
			Errors.Add(Field, bCall ? TEXT("an entry either calls or binds, not both") : TEXT("missing \"call\" or \"bind\""));
			return;
		}
		Entry.Action = bCall ? ELevelTimelineAction::Call : ELevelTimelineAction::Bind;
		ReadString(Value, bCall ? "call" : "bind", Field, true, Entry.Member);
		if (bBind && Value.contains("args"))
		{
			Errors.Add(Child(Field, "args"), TEXT("a binding takes no arguments"));
			return;
		}
		// A binding that gets here has no "args", so this adds nothing for it.
		ReadValues(Value, "args", Field, Entry.Args);
	}

	FLevelFile& Out;
	FLevelErrors& Errors;
};
}

bool FLevelFile::Parse(const FString& FileName, const std::string& Text, FLevelFile& Out, TArray<FString>& OutErrors)
{
	Out = FLevelFile();
	Out.FileName = FileName;
	// OutErrors may already hold messages about other files, so success is judged by growth: with
	// 3 before and 3 after, this file had none.
	const int32 ErrorsBefore = OutErrors.Num();
	{
		// The inner scope ends this object before the final count, so its closing line about
		// problems not shown is already in OutErrors.
		FLevelErrors Errors(FileName, OutErrors);
		if (Text.size() > MaxFileSize)
		{
			Errors.Add(FString(), FString::Printf(TEXT("%llu bytes; a level file may hold at most %llu"),
				static_cast<unsigned long long>(Text.size()), static_cast<unsigned long long>(MaxFileSize)));
			return false;
		}
		FLevelJsonBuilder Builder(Errors);
		const bool bParsed = FJson::sax_parse(Text, &Builder);
		// The builder has reported the reason by now, either in parse_error or in Open. The
		// unfinished tree is not read.
		if (!bParsed)
		{
			return false;
		}
		FLevelReader(Out, Errors).ReadLevel(Builder.Root);
	}
	return OutErrors.Num() == ErrorsBefore;
}
