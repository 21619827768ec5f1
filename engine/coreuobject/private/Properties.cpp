// Property operations: construction, copying, comparison, garbage-collection references, and
// the engine's text form (export and import).

#include "UObject/GarbageCollection.h"
#include "UObject/UnrealType.h"

#include "UObjectInternal.h"

FFieldClass* FField::StaticClass()
{
	// A function-local static is built on the first call, so the order in which static
	// initialisers run does not matter.
	static FFieldClass Class(TEXT("Field"), nullptr);
	return &Class;
}

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FWeakObjectProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FEnumProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FMapProperty)
IMPLEMENT_FIELD(FSetProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FDelegateProperty)

using UE::CoreUObject::Private::ReportError;

namespace
{
// Gives GetMetaData something to refer to when a key is missing. The string is never deleted, so
// the reference stays valid even during static destruction.
const FString& EmptyString()
{
	static const FString* Empty = new FString();
	return *Empty;
}

FORCEINLINE bool IsSpace(TCHAR C)
{
	return C == TEXT(' ') || C == TEXT('\t') || C == TEXT('\r') || C == TEXT('\n');
}

// Stops at the terminator at the latest, so the result can always be dereferenced. Buffer itself
// must not be null.
const TCHAR* SkipSpaces(const TCHAR* Buffer)
{
	while (*Buffer && IsSpace(*Buffer))
	{
		++Buffer;
	}
	return Buffer;
}

// Keeps the first message: the innermost parser fails first and knows most, so a vaguer message
// from its caller does not replace it. The result is always null, which lets a parser report and
// give up in one return statement.
const TCHAR* Fail(FString* ErrorText, const FString& Message)
{
	if (ErrorText && ErrorText->IsEmpty())
	{
		*ErrorText = Message;
	}
	return nullptr;
}

// Bounds the text quoted in an error: 50 characters become the first 40 and three dots, while 40
// or fewer stay whole.
FString Excerpt(const TCHAR* Buffer)
{
	FString Text(Buffer);
	if (Text.Len() > 40)
	{
		Text = Text.Left(40) + TEXT("...");
	}
	return Text;
}

// The counterpart of ReadQuoted: each character escaped here is turned back there. A value of a"b
// is written as "a\"b", so the inner quote does not end the string when it is read. A new escape
// needs a case in both functions.
FString QuoteString(const FString& Value)
{
	FString Result(TEXT("\""));
	for (TCHAR C : Value)
	{
		switch (C)
		{
		case TEXT('"'): Result += TEXT("\\\""); break;
		case TEXT('\\'): Result += TEXT("\\\\"); break;
		case TEXT('\n'): Result += TEXT("\\n"); break;
		case TEXT('\r'): Result += TEXT("\\r"); break;
		case TEXT('\t'): Result += TEXT("\\t"); break;
		default: Result.AppendChar(C); break;
		}
	}
	Result += TEXT("\"");
	return Result;
}

// Reads "..." with escapes; Buffer is at the opening quote. Null when unterminated.
const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out, FString* ErrorText)
{
	// Kept for the error message, since Buffer will be at the end of the text by then.
	const TCHAR* Start = Buffer;
	++Buffer;
	Out.Reset();
	while (*Buffer && *Buffer != TEXT('"'))
	{
		// A backslash right before the terminator is not an escape: stepping over two characters
		// there would run past the end of the text. It is appended as it stands, and the missing
		// closing quote is then reported.
		if (*Buffer == TEXT('\\') && Buffer[1])
		{
			++Buffer;
			switch (*Buffer)
			{
			case TEXT('n'): Out.AppendChar(TEXT('\n')); break;
			case TEXT('r'): Out.AppendChar(TEXT('\r')); break;
			case TEXT('t'): Out.AppendChar(TEXT('\t')); break;
			// Covers \" and \\, which stand for the second character itself. An unknown escape is
			// treated alike, so \q reads as q.
			default: Out.AppendChar(*Buffer); break;
			}
			++Buffer;
			continue;
		}
		Out.AppendChar(*Buffer++);
	}
	if (*Buffer != TEXT('"'))
	{
		return Fail(ErrorText, FString::Printf(TEXT("unterminated quoted string %s"), *Excerpt(Start)));
	}
	// One past the closing quote; whatever follows is left for the caller to judge.
	return Buffer + 1;
}

// A value token: a quoted string, or the text up to ',' or ')' (delimited) or the end, trimmed.
// Quotes inside an unquoted token (Class'/Path') are kept and skipped over.
const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, int32 PortFlags, bool* bOutQuoted, FString* ErrorText)
{
	Buffer = SkipSpaces(Buffer);
	if (bOutQuoted)
	{
		*bOutQuoted = false;
	}
	// The flag lets a caller tell "None" in quotes from the bare word. A quoted token ends at its
	// closing quote whatever PortFlags says, and keeps its inner spaces.
	if (*Buffer == TEXT('"'))
	{
		if (bOutQuoted)
		{
			*bOutQuoted = true;
		}
		return ReadQuoted(Buffer, Out, ErrorText);
	}
	// Within a struct or container, "3,Y=4)" gives the token 3 and stops at the comma. Without the
	// flag the same text is one token up to the terminator.
	const bool bDelimited = (PortFlags & PPF_Delimited) != 0;
	Out.Reset();
	TCHAR InQuote = 0;
	while (*Buffer)
	{
		const TCHAR C = *Buffer;
		if (InQuote)
		{
			// Only the same kind of quote closes the open one, so a comma, a bracket or the other
			// quote inside Class'/A,B' does not end the token.
			if (C == InQuote)
			{
				InQuote = 0;
			}
		}
		else if (C == TEXT('\'') || C == TEXT('"'))
		{
			InQuote = C;
		}
		else if (bDelimited && (C == TEXT(',') || C == TEXT(')')))
		{
			// The delimiter is not consumed: the struct or container that asked for the value has
			// to see it to know whether more follows.
			break;
		}
		Out.AppendChar(C);
		++Buffer;
	}
	if (InQuote)
	{
		return Fail(ErrorText, FString::Printf(TEXT("unterminated quote in '%s'"), *Excerpt(*Out)));
	}
	// Leading spaces went at the start; this removes those before a delimiter, so "3 ,4" gives 3.
	Out.TrimEndInline();
	return Buffer;
}

// An identifier (field name) at Buffer.
const TCHAR* ReadIdentifier(const TCHAR* Buffer, FString& Out)
{
	// There is no failure result: when no letter, digit or underscore is at Buffer, Out stays
	// empty and Buffer is returned as it was. The caller must test Out.
	Out.Reset();
	while (*Buffer && (FChar::IsAlnum(*Buffer) || *Buffer == TEXT('_')))
	{
		Out.AppendChar(*Buffer++);
	}
	return Buffer;
}

// Names the type and the field for messages, as in "uint8 property 'Count'".
FString PropertyContext(const FProperty* Property)
{
	return FString::Printf(TEXT("%s property '%s'"), *Property->GetCPPType(), *Property->GetName());
}

// Helpers for a value buffer of one property (used by containers and whole-value import).
struct FScopedValue
{
	explicit FScopedValue(const FProperty* InProperty) : Property(InProperty)
	{
		// A size of 0 still asks for 1 byte, and an alignment of 4 is raised to 16, so the block
		// suits any smaller need too.
		Data = FMemory::Malloc(static_cast<SIZE_T>(FMath::Max(Property->ElementSize, 1)),
			static_cast<uint32>(FMath::Max(Property->GetMinAlignment(), 16)));
		// Padding and any bytes that InitializeValue does not write get a known content. The order
		// matters: zeroing afterwards would wipe a constructed value.
		FMemory::Memzero(Data, static_cast<SIZE_T>(FMath::Max(Property->ElementSize, 1)));
		Property->InitializeValue(Data);
	}
	// The value goes first, as it may own memory of its own, such as the characters of a string;
	// then its block. This also runs on the early error returns of the importers.
	~FScopedValue()
	{
		Property->DestroyValue(Data);
		FMemory::Free(Data);
	}
	// A copy would hold the same Data, and the block would be destroyed and freed twice.
	FScopedValue(const FScopedValue&) = delete;
	FScopedValue& operator=(const FScopedValue&) = delete;

	const FProperty* Property;
	void* Data;
};
}

// ---------------------------------------------------------------------------------------------
// FField

UStruct* FField::GetOwnerStruct() const
{
	// The property of an array's elements is owned by the array property, not directly by a
	// struct, so the search climbs the owner fields until one has a struct. A field without such
	// an owner gives null.
	for (const FField* F = this; F; F = F->OwnerField)
	{
		if (F->OwnerStruct)
		{
			return F->OwnerStruct;
		}
	}
	return nullptr;
}

UClass* FField::GetOwnerClass() const
{
	UStruct* Owner = GetOwnerStruct();
	// The owner may also be a struct that is not a class, in which case the result is null too.
	// The IsA test must come before the cast.
	return Owner && Owner->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Owner) : nullptr;
}

bool FField::HasMetaData(const TCHAR* Key) const
{
	return MetaData.Contains(FName(Key));
}

bool FField::HasMetaData(FName Key) const
{
	return MetaData.Contains(Key);
}

const FString& FField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key));
}

const FString& FField::GetMetaData(FName Key) const
{
	const FString* Value = MetaData.Find(Key);
	// A missing key and a key with an empty value look the same here; HasMetaData tells them
	// apart.
	return Value ? *Value : EmptyString();
}

void FField::SetMetaData(const TCHAR* Key, const TCHAR* Value)
{
	MetaData.Add(FName(Key), FString(Value));
}

// ---------------------------------------------------------------------------------------------
// FProperty

const TCHAR* FProperty::ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FString* ErrorText) const
{
	// The overrides of ImportText_Internal dereference both pointers without a check, so this
	// guard is the place where null is caught.
	if (!Buffer || !Data)
	{
		return Fail(ErrorText, TEXT("no text or no value to import into"));
	}
	FString LocalError;
	// The message is gathered in a fresh string because Fail does not overwrite a filled one: an
	// old message in the caller's ErrorText would otherwise hide the new one.
	const TCHAR* Result = ImportText_Internal(Buffer, Data, PortFlags, OwnerObject, &LocalError);
	if (!Result)
	{
		// Ensures that a failure comes with a message, even when an importer returned null without
		// one. On success the caller's ErrorText is left alone.
		if (LocalError.IsEmpty())
		{
			LocalError = FString::Printf(TEXT("cannot read '%s'"), *Excerpt(Buffer));
		}
		if (ErrorText)
		{
			*ErrorText = LocalError;
		}
	}
	return Result;
}

bool FProperty::ImportValueFromText(const FString& Text, void* Value, UObject* Owner, FString& OutError) const
{
	OutError.Reset();
	// All work is done on a scratch value, so a text that fails halfway leaves the real one as it
	// was.
	FScopedValue Temp(this);
	// The scratch value starts from the current one because a struct text may name only some
	// fields: "(X=5)" applied to X=1, Y=2 must give X=5, Y=2 and not a default Y.
	CopySingleValue(Temp.Data, Value);
	const TCHAR* End = ImportText(*Text, Temp.Data, PPF_None, Owner, &OutError);
	if (!End)
	{
		OutError = PropertyContext(this) + TEXT(": ") + OutError;
		return false;
	}
	End = SkipSpaces(End);
	// Leftovers arise after a closing bracket or quote, as in "(1,2) x". Spaces at the end are
	// accepted.
	if (*End)
	{
		OutError = FString::Printf(TEXT("%s: unexpected text after the value: '%s'"), *PropertyContext(this), *Excerpt(End));
		return false;
	}
	// The only write to the caller's value, made once the whole text has been accepted.
	CopySingleValue(Value, Temp.Data);
	return true;
}

FString FProperty::ExportValueToText(const void* Value, UObject* Owner) const
{
	FString Result;
	// PPF_None leaves a string or name at the top level bare. Inside a struct or container the
	// property adds PPF_Delimited itself, and those are quoted.
	ExportTextItem(Result, Value, nullptr, Owner, PPF_None, nullptr);
	return Result;
}

bool FProperty::SameType(const FProperty* Other) const
{
	// The overrides call this first and rely on it: once the field classes match, they can cast
	// Other to their own type. It also turns away a null Other, so the order of their && terms
	// must stay.
	return Other && GetClass() == Other->GetClass() && ElementSize == Other->ElementSize;
}

// ---------------------------------------------------------------------------------------------
// Numbers, bytes, bools

template <typename T>
void TProperty_Numeric<T>::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += LexToString(*static_cast<const T*>(PropertyValue));
}

template <typename T>
const TCHAR* TProperty_Numeric<T>::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	if constexpr (std::is_floating_point_v<T>)
	{
		// Accepts C++ style literals: "1.5f" is parsed as 1.5. The digit required before the f
		// keeps "inf" from losing its last letter.
		if (Token.EndsWith(TEXT("f"), ESearchCase::IgnoreCase) && Token.Len() > 1 && FChar::IsDigit(Token[Token.Len() - 2]))
		{
			Token.LeftChopInline(1);
		}
	}
	// Parsed into a local first, so Data keeps its number when the token is not valid.
	T Value{};
	if (!LexTryParseString(Value, *Token))
	{
		return Fail(ErrorText, FString::Printf(TEXT("'%s' is not a valid %s"), *Token, *this->GetCPPType()));
	}
	*static_cast<T*>(Data) = Value;
	return End;
}

// The member bodies above are in a .cpp file, so other files can only link to the types
// instantiated here. Another numeric type needs its own line.
template class TProperty_Numeric<int8>;
template class TProperty_Numeric<int16>;
template class TProperty_Numeric<int32>;
template class TProperty_Numeric<int64>;
template class TProperty_Numeric<uint8>;
template class TProperty_Numeric<uint16>;
template class TProperty_Numeric<uint32>;
template class TProperty_Numeric<uint64>;
template class TProperty_Numeric<float>;
template class TProperty_Numeric<double>;

FString FByteProperty::GetCPPType() const
{
	// An enum stored in a byte is shown as its wrapper type; without an enum this is a plain
	// number.
	return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->GetName()) : FString(TEXT("uint8"));
}

void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	const uint8 Value = *static_cast<const uint8*>(PropertyValue);
	// A byte that matches no enum value is written as a number by the base class, so the text
	// still shows what is stored.
	if (Enum && Enum->IsValidEnumValue(Value))
	{
		ValueStr += Enum->GetNameStringByValue(Value);
		return;
	}
	TProperty_Numeric<uint8>::ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FByteProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* Owner, FString* ErrorText) const
{
	// Enum is optional here, unlike in FEnumProperty, which reads it without a test.
	if (!Enum)
	{
		return TProperty_Numeric<uint8>::ImportText_Internal(Buffer, Data, PortFlags, Owner, ErrorText);
	}
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	int64 Value = Enum->GetValueByNameString(Token);
	// INDEX_NONE means that no enumerator has this name. The token is then tried as a number,
	// which must also be a value of the enum: with values 0 to 2, "2" is taken and "7" is refused.
	if (Value == INDEX_NONE)
	{
		uint8 Number = 0;
		if (!LexTryParseString(Number, *Token) || !Enum->IsValidEnumValue(Number))
		{
			return Fail(ErrorText, FString::Printf(TEXT("'%s' is not a value of enum %s"), *Token, *Enum->GetName()));
		}
		Value = Number;
	}
	*static_cast<uint8*>(Data) = static_cast<uint8>(Value);
	return End;
}

bool FByteProperty::SameType(const FProperty* Other) const
{
	// Two byte properties match only if they share the enum; one with an enum and one without
	// differ.
	return FProperty::SameType(Other) && static_cast<const FByteProperty*>(Other)->Enum == Enum;
}

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	bool Value = false;
	if (!LexTryParseString(Value, *Token))
	{
		return Fail(ErrorText, FString::Printf(TEXT("'%s' is not a bool (True or False)"), *Token));
	}
	// Reached only with a parsed value, so a token that is no bool leaves the stored one as it
	// was.
	SetPropertyValue(Data, Value);
	return End;
}

// ---------------------------------------------------------------------------------------------
// Names, strings, texts

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString Text = GetPropertyValue(PropertyValue).ToString();
	// A name may hold a comma or a bracket, which would end the token when it is read back within
	// a list. Quoting keeps a,b in one piece there.
	ValueStr += (PortFlags & PPF_Delimited) ? QuoteString(Text) : Text;
}

const TCHAR* FNameProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	// An empty token and "None" in any case give the empty name. The quoted form does so as well,
	// since the quoted flag is not asked for here.
	SetPropertyValue(Data, Token.IsEmpty() || Token.Equals(TEXT("None"), ESearchCase::IgnoreCase) ? FName() : FName(*Token));
	return End;
}

bool FStrProperty::Identical(const void* A, const void* B, uint32) const
{
	// A change of case alone counts as a difference, so "abc" and "ABC" are not identical.
	return GetPropertyValue(A).Equals(GetPropertyValue(B), ESearchCase::CaseSensitive);
}

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString& Text = GetPropertyValue(PropertyValue);
	// Quoted under the same condition as names, so that commas, brackets and outer spaces survive
	// in a list.
	ValueStr += (PortFlags & PPF_Delimited) ? QuoteString(Text) : Text;
}

const TCHAR* FStrProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	// Quoted and bare tokens end up alike, except that a bare one has been trimmed. An empty token
	// is a valid value and stores an empty string.
	SetPropertyValue(Data, Token);
	return End;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32) const
{
	return GetPropertyValue(A).EqualTo(GetPropertyValue(B));
}

void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const FText& Text = GetPropertyValue(PropertyValue);
	const FString& Key = FTextInspector::GetKey(Text);
	// A text with a key is written with its namespace and key, so that its identity comes back on
	// import. One without a key becomes INVTEXT and returns as culture invariant. The arguments
	// are quoted in both forms, whatever PortFlags says, as ReadQuotedArguments demands it.
	if (!Key.IsEmpty())
	{
		ValueStr += FString::Printf(TEXT("NSLOCTEXT(%s, %s, %s)"), *QuoteString(FTextInspector::GetNamespace(Text)), *QuoteString(Key),
			*QuoteString(Text.ToString()));
	}
	else
	{
		ValueStr += FString::Printf(TEXT("INVTEXT(%s)"), *QuoteString(Text.ToString()));
	}
}

namespace
{
// Reads ( "a" , "b" , ... ) with Count quoted arguments; Buffer is after the macro name.
const TCHAR* ReadQuotedArguments(const TCHAR* Buffer, int32 Count, TArray<FString>& Out, FString* ErrorText)
{
	Buffer = SkipSpaces(Buffer);
	if (*Buffer != TEXT('('))
	{
		return Fail(ErrorText, TEXT("expected '(' after the text macro"));
	}
	++Buffer;
	for (int32 I = 0; I < Count; ++I)
	{
		Buffer = SkipSpaces(Buffer);
		if (*Buffer != TEXT('"'))
		{
			return Fail(ErrorText, TEXT("text macro arguments must be quoted strings"));
		}
		FString Arg;
		Buffer = ReadQuoted(Buffer, Arg, ErrorText);
		if (!Buffer)
		{
			return nullptr;
		}
		Out.Add(Arg);
		Buffer = SkipSpaces(Buffer);
		// A comma after each argument but the last, and a closing bracket after that. With Count
		// 2, index 0 expects ',' and index 1 expects ')', so too few or too many arguments are
		// both refused.
		const TCHAR Expected = I + 1 < Count ? TEXT(',') : TEXT(')');
		if (*Buffer != Expected)
		{
			return Fail(ErrorText, FString::Printf(TEXT("expected '%c' in the text macro"), static_cast<wchar_t>(Expected)));
		}
		++Buffer;
	}
	// Past the closing bracket, where the enclosing value goes on.
	return Buffer;
}
}

const TCHAR* FTextProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	Buffer = SkipSpaces(Buffer);
	struct FMacro
	{
		const TCHAR* Name;
		// Also selects how the text is built further down, so each macro in the table needs a
		// different count.
		int32 Args;
	};
	static const FMacro Macros[] = { { TEXT("NSLOCTEXT"), 3 }, { TEXT("LOCTEXT"), 2 }, { TEXT("INVTEXT"), 1 } };
	for (const FMacro& Macro : Macros)
	{
		const int32 Len = FCString::Strlen(Macro.Name);
		// The character after the name must not continue a word, so a text that begins with
		// INVTEXTURE is not taken for a macro. Buffer[Len] is only read after a full match, when
		// it is at worst the terminator.
		if (FCString::Strncmp(Buffer, Macro.Name, Len) == 0 && !FChar::IsAlnum(Buffer[Len]) && Buffer[Len] != TEXT('_'))
		{
			TArray<FString> Args;
			const TCHAR* End = ReadQuotedArguments(Buffer + Len, Macro.Args, Args, ErrorText);
			if (!End)
			{
				// Once a macro name has matched, bad arguments are an error; the text is not taken
				// literally instead.
				return nullptr;
			}
			if (Macro.Args == 3)
			{
				SetPropertyValue(Data, FText::AsLocalizable_Advanced(*Args[0], *Args[1], *Args[2]));
			}
			else if (Macro.Args == 2)
			{
				SetPropertyValue(Data, FText::AsLocalizable_Advanced(TEXT(""), *Args[0], *Args[1]));
			}
			else
			{
				SetPropertyValue(Data, FText::AsCultureInvariant(Args[0]));
			}
			return End;
		}
	}
	// Anything that is not a macro call is the text itself, quoted or bare.
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	SetPropertyValue(Data, FText::FromString(Token));
	return End;
}

// ---------------------------------------------------------------------------------------------
// Object references

bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32) const
{
	// Compares which object is referred to, not the contents: two equal copies of an object are
	// different here.
	return GetObjectPropertyValue(A) == GetObjectPropertyValue(B);
}

void FObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	UObject* Object = GetObjectPropertyValue(PropertyValue);
	if (!Object)
	{
		// The same word is read back as null by ImportText_Internal.
		ValueStr += TEXT("None");
		return;
	}
	// Gives Class'Path'. The quotes protect the path from delimiters, as ReadToken does not split
	// inside them.
	ValueStr += FString::Printf(TEXT("%s'%s'"), *Object->GetClass()->GetName(), *Object->GetPathName());
}

bool FObjectPropertyBase::AllowObject(UObject* Object, FString* ErrorText) const
{
	// Object must not be null; the importer has dealt with null before it calls this. Without a
	// PropertyClass every object is accepted.
	if (PropertyClass && !Object->IsA(PropertyClass))
	{
		Fail(ErrorText, FString::Printf(TEXT("%s is not a %s"), *Object->GetPathName(), *PropertyClass->GetName()));
		return false;
	}
	return true;
}

const TCHAR* FObjectPropertyBase::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	FString Token;
	bool bQuoted = false;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, &bQuoted, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	// Only the bare word clears the reference. A quoted "None" or an empty quoted string goes on
	// as a path, and the empty one is refused below.
	if (!bQuoted && (Token.IsEmpty() || Token.Equals(TEXT("None"), ESearchCase::IgnoreCase)))
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	// Class'/Path/Obj.Obj' (the path may itself be quoted) or a bare path.
	FString Path = Token;
	if (!bQuoted)
	{
		int32 Quote = INDEX_NONE;
		if (Token.FindChar(TEXT('\''), Quote))
		{
			// The last character must be a quote, and a different one from the first:
			// Mesh'/Game/M'x is refused.
			if (!Token.EndsWith(TEXT("'")) || Quote == Token.Len() - 1)
			{
				return Fail(ErrorText, FString::Printf(TEXT("malformed object reference '%s'"), *Token));
			}
			// For Mesh'/Game/M.M' the first quote is at 4 and the length is 15, so this takes 9
			// characters from 5: /Game/M.M. The class name in front is dropped; the object's real
			// class is what gets checked.
			Path = Token.Mid(Quote + 1, Token.Len() - Quote - 2);
			if (Path.Len() >= 2 && Path.StartsWith(TEXT("\"")) && Path.EndsWith(TEXT("\"")))
			{
				Path = Path.Mid(1, Path.Len() - 2);
			}
		}
	}
	// Reached by an empty quoted string and by Mesh'', where 6 - 4 - 2 leaves a length of 0.
	if (Path.IsEmpty())
	{
		return Fail(ErrorText, FString::Printf(TEXT("malformed object reference '%s'"), *Token));
	}
	// A class property looks for class objects. Whether the class found derives from MetaClass is
	// left to AllowObject.
	UClass* Expected = IsA<FClassProperty>() ? UClass::StaticClass() : PropertyClass;
	auto IsExpected = [Expected](const UObject* Found) { return Found && (!Expected || Found->IsA(Expected)); };
	UObject* Object = StaticFindObject(nullptr, nullptr, *Path);
	// A path with a dot or colon already names an object inside a package, so only a path without
	// them is expanded.
	if (!IsExpected(Object) && !Path.Contains(TEXT(".")) && !Path.Contains(TEXT(":")))
	{
		// A package path stands for its asset of the same name: "/Game/M" is "/Game/M.M".
		int32 Slash = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), Slash);
		UObject* Asset = StaticFindObject(nullptr, nullptr, *(Path + TEXT(".") + Path.Mid(Slash + 1)));
		// Without a better match the first find is kept even if its type is wrong, so that
		// AllowObject can say what is wrong with it rather than report that nothing was found.
		Object = IsExpected(Asset) ? Asset : Object;
	}
	if (!IsExpected(Object))
	{
		// What is in memory under that path is not what the property holds: the resolver may
		// know the asset meant.
		if (UObject* Resolved = FCoreUObjectDelegates::ResolveObjectPath(Path, Expected))
		{
			Object = Resolved;
		}
	}
	if (!Object)
	{
		return Fail(ErrorText, FString::Printf(TEXT("no object found at '%s'"), *Path));
	}
	// A virtual call: FClassProperty adds its own checks. It comes after all lookups, so an object
	// from the resolver is held to the same rule.
	if (!AllowObject(Object, ErrorText))
	{
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

bool FObjectPropertyBase::SameType(const FProperty* Other) const
{
	// PropertyClass is not compared: references to different classes count as the same type as
	// long as field class and size agree.
	return FProperty::SameType(Other);
}

FString FObjectProperty::GetCPPType() const
{
	// Without a PropertyClass the type is written as UObject*.
	return FString::Printf(TEXT("%s%s*"), PropertyClass ? PropertyClass->GetPrefixCPP() : TEXT("U"),
		PropertyClass ? *PropertyClass->GetName() : TEXT("Object"));
}

void FObjectProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	// The collector gets the pointer itself and not a copy, so it can clear the reference in
	// place.
	Collector.HandleObjectReference(*static_cast<UObject**>(Value), Referencer, this);
}

FClassProperty::FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(InName, InOffset, InFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType() const
{
	// Distinguishes a raw class pointer from the typed wrapper, which names MetaClass, or UObject
	// when there is none.
	if (!bIsSubclassOf)
	{
		return TEXT("UClass*");
	}
	return FString::Printf(TEXT("TSubclassOf<%s%s>"), MetaClass ? MetaClass->GetPrefixCPP() : TEXT("U"),
		MetaClass ? *MetaClass->GetName() : TEXT("Object"));
}

bool FClassProperty::AllowObject(UObject* Object, FString* ErrorText) const
{
	// Must come before the check below, which casts the object to UClass.
	if (!Object->IsA(UClass::StaticClass()))
	{
		Fail(ErrorText, FString::Printf(TEXT("%s is not a class"), *Object->GetPathName()));
		return false;
	}
	// Without a MetaClass any class will do. The MetaClass itself is meant to pass as well, as
	// IsChildOf counts a class as its own child.
	if (MetaClass && !static_cast<UClass*>(Object)->IsChildOf(MetaClass))
	{
		Fail(ErrorText, FString::Printf(TEXT("class %s is not a %s"), *Object->GetName(), *MetaClass->GetName()));
		return false;
	}
	return true;
}

bool FClassProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other);
}

FString FWeakObjectProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TWeakObjectPtr<%s%s>"), PropertyClass ? PropertyClass->GetPrefixCPP() : TEXT("U"),
		PropertyClass ? *PropertyClass->GetName() : TEXT("Object"));
}

bool FWeakObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	// Compares the weak pointers directly, where the base method compares the objects read through
	// them.
	return *static_cast<const FWeakObjectPtr*>(A) == *static_cast<const FWeakObjectPtr*>(B);
}

// ---------------------------------------------------------------------------------------------
// Structs

FStructProperty::FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InName, InOffset, InFlags, InStruct->GetPropertiesSize(), InStruct->GetMinAlignment()), Struct(InStruct)
{
}

FString FStructProperty::GetCPPType() const
{
	return Struct->GetStructCPPName();
}

void FStructProperty::InitializeValue(void* Dest) const
{
	Struct->InitializeStruct(Dest);
}

void FStructProperty::DestroyValue(void* Dest) const
{
	Struct->DestroyStruct(Dest);
}

void FStructProperty::CopySingleValue(void* Dest, const void* Src) const
{
	Struct->CopyScriptStruct(Dest, Src);
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
	// A struct may write its own text. If its function returns false, the field form below is used
	// instead.
	if (Ops && Ops->HasExportTextItem() && Ops->ExportTextItem(ValueStr, PropertyValue, Parent, PortFlags))
	{
		return;
	}
	ValueStr += TEXT("(");
	bool bFirst = true;
	TArray<FProperty*> Fields;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		Fields.Add(*It);
	}
	// Base struct fields first, as they are declared.
	TArray<const UStruct*> Chain;
	// Walks from the derived struct to the root and inserts each at the front, so C deriving from
	// B deriving from A is listed as A, B, C.
	for (const UStruct* S = Struct; S; S = S->GetSuperStruct())
	{
		Chain.Insert(S, 0);
	}
	for (const UStruct* S : Chain)
	{
		for (FProperty* Field : S->GetOwnProperties())
		{
			// The flag spans the whole chain, so a comma also stands between the last base field
			// and the first derived one.
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			bFirst = false;
			ValueStr += Field->GetName();
			ValueStr += TEXT("=");
			// Field offsets count from the start of the struct, so its address is the container.
			// The delimited flag makes nested strings quoted, as in (X=1,Name="a,b").
			Field->ExportTextItem(ValueStr, Field->ContainerPtrToValuePtr<void>(PropertyValue), nullptr, Parent, PortFlags | PPF_Delimited,
				ExportRootScope);
		}
	}
	ValueStr += TEXT(")");
}

const TCHAR* FStructProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* Owner, FString* ErrorText) const
{
	Buffer = SkipSpaces(Buffer);
	UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
	// The struct's own reader is used only for text that does not open with a bracket. The field
	// form is thus accepted for every struct, whichever way it exports.
	if (Ops && Ops->HasImportTextItem() && *Buffer != TEXT('('))
	{
		// The reader advances a copy, so Buffer still marks the start for the message. That
		// message only appears if the reader left none of its own.
		const TCHAR* Cursor = Buffer;
		if (!Ops->ImportTextItem(Cursor, Data, PortFlags, Owner, ErrorText))
		{
			return Fail(ErrorText, FString::Printf(TEXT("'%s' is not a valid %s"), *Excerpt(Buffer), *GetCPPType()));
		}
		return Cursor;
	}
	if (*Buffer != TEXT('('))
	{
		return Fail(ErrorText, FString::Printf(TEXT("expected '(' to start a %s, found '%s'"), *GetCPPType(), *Excerpt(Buffer)));
	}
	++Buffer;
	// Fields may come in any order. Those not named keep their value, and one named twice gets the
	// later value. As the closing bracket is tested at the top, "()" changes nothing and "(X=1,)"
	// is accepted.
	while (true)
	{
		Buffer = SkipSpaces(Buffer);
		if (*Buffer == TEXT(')'))
		{
			return Buffer + 1;
		}
		FString FieldName;
		const TCHAR* AfterName = ReadIdentifier(Buffer, FieldName);
		if (FieldName.IsEmpty())
		{
			return Fail(ErrorText, FString::Printf(TEXT("expected a field name in %s, found '%s'"), *GetCPPType(), *Excerpt(Buffer)));
		}
		FProperty* Field = Struct->FindPropertyByName(FName(*FieldName));
		if (!Field)
		{
			return Fail(ErrorText, FString::Printf(TEXT("%s has no field '%s'"), *GetCPPType(), *FieldName));
		}
		Buffer = SkipSpaces(AfterName);
		if (*Buffer != TEXT('='))
		{
			return Fail(ErrorText, FString::Printf(TEXT("expected '=' after field '%s' of %s"), *FieldName, *GetCPPType()));
		}
		FString FieldError;
		// Skips the '=' and writes straight into the struct, so earlier fields are already changed
		// if a later one fails. ImportValueFromText hides this by working on a scratch value.
		Buffer = Field->ImportText(Buffer + 1, Field->ContainerPtrToValuePtr<void>(Data), PortFlags | PPF_Delimited, Owner, &FieldError);
		if (!Buffer)
		{
			// FieldError is separate so it can be wrapped: a fault in a nested struct reads as a
			// path from the outer field to the inner one.
			return Fail(ErrorText, FString::Printf(TEXT("field '%s' of %s: %s"), *FieldName, *GetCPPType(), *FieldError));
		}
		Buffer = SkipSpaces(Buffer);
		if (*Buffer == TEXT(','))
		{
			++Buffer;
			continue;
		}
		// A closing bracket is left in place here; the next turn of the loop consumes it and
		// returns.
		if (*Buffer != TEXT(')'))
		{
			return Fail(ErrorText, FString::Printf(TEXT("expected ',' or ')' in %s, found '%s'"), *GetCPPType(), *Excerpt(Buffer)));
		}
	}
}

bool FStructProperty::ContainsObjectReference() const
{
	// Inside a struct's own list: assume it does; the walk finds out.
	if (Struct->IsBuildingReferenceProperties())
	{
		return true;
	}
	// Reading the list is only allowed once it is complete, which the test above ensures. A struct
	// can lead back to itself, for instance through an array of its own type.
	return Struct->GetReferenceProperties().Num() > 0;
}

void FStructProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	// Visits only the fields on the struct's reference list, so plain numbers and strings cost
	// nothing here.
	for (FProperty* Field : Struct->GetReferenceProperties())
	{
		Field->CollectReferences(Field->ContainerPtrToValuePtr<void>(Value), Collector, Referencer);
	}
}

bool FStructProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FStructProperty*>(Other)->Struct == Struct;
}

// ---------------------------------------------------------------------------------------------
// Enums

FEnumProperty::FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlying)
	: FProperty(InName, InOffset, InFlags, InUnderlying->ElementSize, InUnderlying->GetMinAlignment()), Enum(InEnum), UnderlyingProp(InUnderlying)
{
	// Takes ownership of the number property that does the actual storage; the destructor deletes
	// it. With the owner set, GetOwnerStruct also works from the inner property.
	UnderlyingProp->SetOwner(this);
}

FEnumProperty::~FEnumProperty()
{
	delete UnderlyingProp;
}

FString FEnumProperty::GetCPPType() const
{
	return Enum->GetName();
}

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// Read through the underlying property, as an enum may be stored in different widths.
	const int64 Value = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	if (Enum->IsValidEnumValue(Value))
	{
		ValueStr += Enum->GetNameStringByValue(Value);
		return;
	}
	// A value that is not in the enum is written as its number.
	UnderlyingProp->ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FEnumProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*, FString* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, PortFlags, nullptr, ErrorText);
	if (!End)
	{
		return nullptr;
	}
	int64 Value = Enum->GetValueByNameString(Token);
	// As for bytes, the name is tried first and then a number that the enum must contain.
	if (Value == INDEX_NONE)
	{
		int64 Number = 0;
		if (!LexTryParseString(Number, *Token) || !Enum->IsValidEnumValue(Number))
		{
			return Fail(ErrorText, FString::Printf(TEXT("'%s' is not a value of enum %s"), *Token, *Enum->GetName()));
		}
		Value = Number;
	}
	// The underlying property stores the number in its own width, so this method need not know the
	// size.
	UnderlyingProp->SetIntPropertyValue(Data, Value);
	return End;
}

bool FEnumProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FEnumProperty*>(Other)->Enum == Enum;
}

// ---------------------------------------------------------------------------------------------
// Arrays

FArrayProperty::~FArrayProperty()
{
	// The array property owns the description of its elements. The elements themselves belong to
	// each array value and go in DestroyValue.
	delete Inner;
}

// Takes ownership of InInner, and must have been called before the array is used, as the other
// methods read Inner without a null test. An earlier Inner is not deleted, so call it once.
void FArrayProperty::SetInner(FProperty* InInner)
{
	Inner = InInner;
	Inner->SetOwner(this);
}

FString FArrayProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TArray<%s>"), *Inner->GetCPPType());
}

void FArrayProperty::InitializeValue(void* Dest) const
{
	ConstructValue(Dest);
}

void FArrayProperty::DestroyValue(void* Dest) const
{
	DestructValue(Dest);
}

void FArrayProperty::CopySingleValue(void* Dest, const void* Src) const
{
	CopyValue(Dest, Src);
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HelperA(this, A);
	FScriptArrayHelper HelperB(this, B);
	// Must come before the loop, which uses the length of A to index B. Order counts: (1,2) and
	// (2,1) differ.
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	for (int32 I = 0; I < HelperA.Num(); ++I)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(I), HelperB.GetRawPtr(I), PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		if (I > 0)
		{
			ValueStr += TEXT(",");
		}
		// Elements are written as delimited, so strings come out as ("a","b") and can be split
		// again at the commas.
		Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(I), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FArrayProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* Owner, FString* ErrorText) const
{
	Buffer = SkipSpaces(Buffer);
	if (*Buffer != TEXT('('))
	{
		return Fail(ErrorText, FString::Printf(TEXT("expected '(' to start an array, found '%s'"), *Excerpt(Buffer)));
	}
	++Buffer;
	FScriptArrayHelper Helper(this, Data);
	// The text replaces the whole array, where a struct text changes only the fields it names.
	Helper.EmptyValues();
	Buffer = SkipSpaces(Buffer);
	// The empty list needs its own test, because the loop reads an element before it looks for a
	// bracket. For the same reason an element is read after every comma: for strings, ("a",) gives
	// two, the second one empty.
	if (*Buffer == TEXT(')'))
	{
		return Buffer + 1;
	}
	while (true)
	{
		// The element is constructed first and its address taken afterwards, since growing the
		// array can move the storage.
		const int32 Index = Helper.AddValue();
		FString ElementError;
		Buffer = Inner->ImportText(Buffer, Helper.GetRawPtr(Index), PortFlags | PPF_Delimited, Owner, &ElementError);
		if (!Buffer)
		{
			// Adds the position to the inner message. The index starts at 0.
			return Fail(ErrorText, FString::Printf(TEXT("element %d: %s"), Index, *ElementError));
		}
		Buffer = SkipSpaces(Buffer);
		if (*Buffer == TEXT(','))
		{
			++Buffer;
			continue;
		}
		if (*Buffer == TEXT(')'))
		{
			return Buffer + 1;
		}
		return Fail(ErrorText, FString::Printf(TEXT("expected ',' or ')' in the array, found '%s'"), *Excerpt(Buffer)));
	}
}

void FArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptArrayHelper Helper(this, Value);
	for (int32 I = 0; I < Helper.Num(); ++I)
	{
		// Each element is visited in place, so a reference the collector clears is cleared in the
		// array and its length stays the same.
		Inner->CollectReferences(Helper.GetRawPtr(I), Collector, Referencer);
	}
}

bool FArrayProperty::SameType(const FProperty* Other) const
{
	// The outer check only shows that both are arrays of equal size, so the element types are
	// compared as well, to any depth.
	return FProperty::SameType(Other) && Inner->SameType(static_cast<const FArrayProperty*>(Other)->Inner);
}

// ---------------------------------------------------------------------------------------------
// Maps

FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}

void FMapProperty::SetKeyAndValue(FProperty* InKey, FProperty* InValue)
{
	// Both properties become owned by the map property, which deletes them in its destructor.
	// Neither may be null.
	KeyProp = InKey;
	ValueProp = InValue;
	KeyProp->SetOwner(this);
	ValueProp->SetOwner(this);
}

FString FMapProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TMap<%s, %s>"), *KeyProp->GetCPPType(), *ValueProp->GetCPPType());
}

bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Keys are unique, so with equal counts it is enough to find each pair of A in B; B cannot
	// then hold an extra one. The order of the pairs plays no part.
	if (Ops->Num(A) != Ops->Num(B))
	{
		return false;
	}
	bool bSame = true;
	ForEachPair(A, [&](const void* Key, const void* Value) {
		const void* Other = Ops->FindValue(B, Key);
		// Null means that B lacks the key. The visit runs on after a difference, and the flag
		// keeps the result.
		if (!Other || !ValueProp->Identical(Value, Other, PortFlags))
		{
			bSame = false;
		}
	});
	return bSame;
}

void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	ForEachPair(PropertyValue, [&](const void* Key, const void* Value) {
		if (!bFirst)
		{
			ValueStr += TEXT(",");
		}
		bFirst = false;
		ValueStr += TEXT("(");
		// Each pair has its own brackets, as in (("a", 1),("b", 2)). The space after the inner
		// comma is skipped on import.
		KeyProp->ExportTextItem(ValueStr, Key, nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(", ");
		ValueProp->ExportTextItem(ValueStr, Value, nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	});
	ValueStr += TEXT(")");
}

const TCHAR* FMapProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* Owner, FString* ErrorText) const
{
	Buffer = SkipSpaces(Buffer);
	if (*Buffer != TEXT('('))
	{
		return Fail(ErrorText, FString::Printf(TEXT("expected '(' to start a map, found '%s'"), *Excerpt(Buffer)));
	}
	++Buffer;
	// The map is emptied before any pair is read, so the text gives its full content.
	Ops->Empty(Data);
	Buffer = SkipSpaces(Buffer);
	if (*Buffer == TEXT(')'))
	{
		return Buffer + 1;
	}
	int32 Index = 0;
	while (true)
	{
		Buffer = SkipSpaces(Buffer);
		// Checked for every pair, so a comma must be followed by another pair and "((1, 2),)" is
		// refused.
		if (*Buffer != TEXT('('))
		{
			return Fail(ErrorText, FString::Printf(TEXT("pair %d: expected '(' to start a (Key, Value) pair"), Index));
		}
		// Key and value are read into scratch values and enter the map together. A key whose value
		// fails to parse is never added, and a key is hashed only in its final form.
		FScopedValue Key(KeyProp);
		FString PairError;
		Buffer = KeyProp->ImportText(Buffer + 1, Key.Data, PortFlags | PPF_Delimited, Owner, &PairError);
		if (!Buffer)
		{
			return Fail(ErrorText, FString::Printf(TEXT("pair %d key: %s"), Index, *PairError));
		}
		Buffer = SkipSpaces(Buffer);
		if (*Buffer != TEXT(','))
		{
			return Fail(ErrorText, FString::Printf(TEXT("pair %d: expected ',' between key and value"), Index));
		}
		FScopedValue Value(ValueProp);
		Buffer = ValueProp->ImportText(Buffer + 1, Value.Data, PortFlags | PPF_Delimited, Owner, &PairError);
		if (!Buffer)
		{
			return Fail(ErrorText, FString::Printf(TEXT("pair %d value: %s"), Index, *PairError));
		}
		Buffer = SkipSpaces(Buffer);
		if (*Buffer != TEXT(')'))
		{
			return Fail(ErrorText, FString::Printf(TEXT("pair %d: expected ')' after the value"), Index));
		}
		// If the text repeats a key, FindOrAdd returns the existing slot and the later value wins.
		ValueProp->CopySingleValue(Ops->FindOrAdd(Data, Key.Data), Value.Data);
		++Index;
		// The + 1 steps over the bracket that closes the pair; the one tested below closes the
		// map.
		Buffer = SkipSpaces(Buffer + 1);
		if (*Buffer == TEXT(','))
		{
			++Buffer;
			continue;
		}
		if (*Buffer == TEXT(')'))
		{
			return Buffer + 1;
		}
		return Fail(ErrorText, FString::Printf(TEXT("expected ',' or ')' in the map, found '%s'"), *Excerpt(Buffer)));
	}
}

bool FMapProperty::ContainsObjectReference() const
{
	// One side is enough: a map from names to objects must be visited for its values.
	return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference();
}

namespace
{
// Carries what CollectMapPair needs, as Visit takes a plain function and an untyped pointer and
// cannot take a capturing lambda.
struct FMapCollectContext
{
	const FMapProperty* Property;
	FReferenceCollector* Collector;
	const UObject* Referencer;
};

EScriptVisit CollectMapPair(void* Context, void* Key, void* Value)
{
	FMapCollectContext& C = *static_cast<FMapCollectContext*>(Context);
	if (const FObjectProperty* KeyObject = CastField<FObjectProperty>(C.Property->KeyProp))
	{
		// Keys are not changed in place (that would break the hash): a key the collector
		// clears removes its pair.
		UObject* Ref = KeyObject->GetObjectPropertyValue(Key);
		if (Ref)
		{
			// Ref is a local copy, so clearing it leaves the stored key alone; the test that
			// follows notices the change. A key that was null from the start does not remove its
			// pair.
			C.Collector->HandleObjectReference(Ref, C.Referencer, C.Property);
			if (!Ref)
			{
				// The value is not visited in this case, as it leaves the map with its key.
				return EScriptVisit::Remove;
			}
		}
	}
	else if (C.Property->KeyProp->ContainsObjectReference())
	{
		C.Property->KeyProp->CollectReferences(Key, *C.Collector, C.Referencer);
	}
	// Values take no part in the hash, so the collector may change them in place.
	if (C.Property->ValueProp->ContainsObjectReference())
	{
		C.Property->ValueProp->CollectReferences(Value, *C.Collector, C.Referencer);
	}
	return EScriptVisit::Continue;
}
}

void FMapProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FMapCollectContext Context{ this, &Collector, Referencer };
	Ops->Visit(Value, &CollectMapPair, &Context);
}

bool FMapProperty::SameType(const FProperty* Other) const
{
	const FMapProperty* OtherMap = static_cast<const FMapProperty*>(Other);
	// OtherMap is only dereferenced after the base check has shown that Other is a map property,
	// so that term must stay first.
	return FProperty::SameType(Other) && KeyProp->SameType(OtherMap->KeyProp) && ValueProp->SameType(OtherMap->ValueProp);
}

// ---------------------------------------------------------------------------------------------
// Sets

FSetProperty::~FSetProperty()
{
	delete ElementProp;
}

void FSetProperty::SetElementProp(FProperty* InElement)
{
	ElementProp = InElement;
	// The element property now belongs to the set property and is deleted with it.
	ElementProp->SetOwner(this);
}

FString FSetProperty::GetCPPType() const
{
	return FString::Printf(TEXT("TSet<%s>"), *ElementProp->GetCPPType());
}

namespace
{
// Adapts a capturing lambda to Visit: Visitor captures nothing, so it converts to a plain
// function, and the lambda's address travels as the context. Pass the lambda as a temporary: for a
// named one FuncType would be a reference type, and FuncType* does not compile.
template <typename FuncType>
void ForEachSetElement(const FSetProperty* Property, const void* Set, FuncType&& Fn)
{
	auto Visitor = [](void* Context, void* Element) {
		(*static_cast<FuncType*>(Context))(const_cast<const void*>(Element));
		return EScriptVisit::Continue;
	};
	// The cast is needed because Visit takes a mutable set. Visitor hands out elements as const
	// and always continues, so nothing is changed or removed.
	Property->Ops->Visit(const_cast<void*>(Set), Visitor, &Fn);
}
}

bool FSetProperty::Identical(const void* A, const void* B, uint32) const
{
	// As with map keys, equal counts make a one-way test enough.
	if (Ops->Num(A) != Ops->Num(B))
	{
		return false;
	}
	bool bSame = true;
	ForEachSetElement(this, A, [&](const void* Element) {
		if (!Ops->Contains(B, Element))
		{
			bSame = false;
		}
	});
	return bSame;
}

void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	ForEachSetElement(this, PropertyValue, [&](const void* Element) {
		if (!bFirst)
		{
			ValueStr += TEXT(",");
		}
		bFirst = false;
		// Written in visiting order, which need not be the order in which the elements were added.
		ElementProp->ExportTextItem(ValueStr, Element, nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	});
	ValueStr += TEXT(")");
}

const TCHAR* FSetProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* Owner, FString* ErrorText) const
{
	Buffer = SkipSpaces(Buffer);
	if (*Buffer != TEXT('('))
	{
		return Fail(ErrorText, FString::Printf(TEXT("expected '(' to start a set, found '%s'"), *Excerpt(Buffer)));
	}
	++Buffer;
	// Replaces the old content, as for arrays and maps.
	Ops->Empty(Data);
	Buffer = SkipSpaces(Buffer);
	if (*Buffer == TEXT(')'))
	{
		return Buffer + 1;
	}
	int32 Index = 0;
	while (true)
	{
		// A new scratch element for each turn, so nothing is carried over from the one before, and
		// an element is complete before it is hashed.
		FScopedValue Element(ElementProp);
		FString ElementError;
		Buffer = ElementProp->ImportText(Buffer, Element.Data, PortFlags | PPF_Delimited, Owner, &ElementError);
		if (!Buffer)
		{
			return Fail(ErrorText, FString::Printf(TEXT("element %d: %s"), Index, *ElementError));
		}
		Ops->Add(Data, Element.Data);
		// Counts the elements read, for messages. It can exceed the size of the set if the text
		// repeats one.
		++Index;
		Buffer = SkipSpaces(Buffer);
		if (*Buffer == TEXT(','))
		{
			++Buffer;
			continue;
		}
		if (*Buffer == TEXT(')'))
		{
			return Buffer + 1;
		}
		return Fail(ErrorText, FString::Printf(TEXT("expected ',' or ')' in the set, found '%s'"), *Excerpt(Buffer)));
	}
}

bool FSetProperty::ContainsObjectReference() const
{
	return ElementProp->ContainsObjectReference();
}

namespace
{
// The set's counterpart of FMapCollectContext.
struct FSetCollectContext
{
	const FSetProperty* Property;
	FReferenceCollector* Collector;
	const UObject* Referencer;
};

EScriptVisit CollectSetElement(void* Context, void* Element)
{
	FSetCollectContext& C = *static_cast<FSetCollectContext*>(Context);
	if (const FObjectProperty* Object = CastField<FObjectProperty>(C.Property->ElementProp))
	{
		// The collector works on a copy for the same reason as with map keys: changing an element
		// in place would leave it filed under the wrong hash. If the copy comes back null, the
		// element is removed.
		UObject* Ref = Object->GetObjectPropertyValue(Element);
		if (Ref)
		{
			C.Collector->HandleObjectReference(Ref, C.Referencer, C.Property);
			if (!Ref)
			{
				return EScriptVisit::Remove;
			}
		}
	}
	else
	{
		C.Property->ElementProp->CollectReferences(Element, *C.Collector, C.Referencer);
	}
	return EScriptVisit::Continue;
}
}

void FSetProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FSetCollectContext Context{ this, &Collector, Referencer };
	Ops->Visit(Value, &CollectSetElement, &Context);
}

bool FSetProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && ElementProp->SameType(static_cast<const FSetProperty*>(Other)->ElementProp);
}

// ---------------------------------------------------------------------------------------------
// Delegates

bool FMulticastDelegateProperty::AddDelegate(FScriptDelegate ScriptDelegate, void* PropertyValue, FString* OutError) const
{
	UObject* Target = ScriptDelegate.GetUObject();
	// Looks the function up by name on the target's class; with no live target the lookup is
	// skipped and the first message below applies.
	UFunction* Function = Target ? Target->FindFunction(ScriptDelegate.GetFunctionName()) : nullptr;
	FString Error;
	if (!Target)
	{
		Error = FString::Printf(TEXT("cannot bind %s: no live object"), *GetName());
	}
	else if (!Function)
	{
		Error = FString::Printf(TEXT("cannot bind %s: %s has no function %s"), *GetName(), *Target->GetName(),
			*ScriptDelegate.GetFunctionName().ToString());
	}
	else if (SignatureFunction && !SignatureFunction->IsSignatureCompatibleWith(Function))
	{
		Error = FString::Printf(TEXT("cannot bind %s: the parameters of %s do not match %s"), *GetName(), *Function->GetName(),
			*SignatureFunction->GetName());
	}
	// An empty Error means that all checks passed. Otherwise the message is reported and also
	// handed to the caller if asked for, and the delegate list stays as it was.
	if (!Error.IsEmpty())
	{
		ReportError(Error);
		if (OutError)
		{
			*OutError = Error;
		}
		return false;
	}
	static_cast<FMulticastScriptDelegate*>(PropertyValue)->Add(ScriptDelegate);
	return true;
}

void FMulticastDelegateProperty::RemoveDelegate(const FScriptDelegate& ScriptDelegate, void* PropertyValue) const
{
	static_cast<FMulticastScriptDelegate*>(PropertyValue)->Remove(ScriptDelegate);
}

void FMulticastDelegateProperty::ClearDelegate(void* PropertyValue) const
{
	static_cast<FMulticastScriptDelegate*>(PropertyValue)->Clear();
}

FString FMulticastDelegateProperty::GetCPPType() const
{
	FString Name = SignatureFunction ? SignatureFunction->GetName() : FString(TEXT("MulticastDelegate"));
	// Turns the signature's name into the C++ type name: OnHit__DelegateSignature gives FOnHit.
	// With no signature the result is FMulticastDelegate.
	Name.ReplaceInline(TEXT("__DelegateSignature"), TEXT(""));
	return TEXT("F") + Name;
}

bool FMulticastDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FMulticastScriptDelegate*>(A) == *static_cast<const FMulticastScriptDelegate*>(B);
}

void FMulticastDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FMulticastScriptDelegate*>(PropertyValue)->ToString();
}

const TCHAR* FMulticastDelegateProperty::ImportText_Internal(const TCHAR*, void*, int32, UObject*, FString* ErrorText) const
{
	// Always fails and does not touch the value. Bindings are made through AddDelegate, which
	// checks the function against the signature.
	return Fail(ErrorText, TEXT("delegates are bound by function name, not imported from text"));
}

bool FMulticastDelegateProperty::SameType(const FProperty* Other) const
{
	// Delegates match only if they share the very same signature function; an equal parameter list
	// is not enough.
	return FProperty::SameType(Other) && static_cast<const FMulticastDelegateProperty*>(Other)->SignatureFunction == SignatureFunction;
}

FString FDelegateProperty::GetCPPType() const
{
	FString Name = SignatureFunction ? SignatureFunction->GetName() : FString(TEXT("Delegate"));
	// The same naming rule as for multicast delegates; without a signature the result is
	// FDelegate.
	Name.ReplaceInline(TEXT("__DelegateSignature"), TEXT(""));
	return TEXT("F") + Name;
}

bool FDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FScriptDelegate*>(A) == *static_cast<const FScriptDelegate*>(B);
}

void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FScriptDelegate*>(PropertyValue)->ToString();
}

const TCHAR* FDelegateProperty::ImportText_Internal(const TCHAR*, void*, int32, UObject*, FString* ErrorText) const
{
	return Fail(ErrorText, TEXT("delegates are bound by function name, not imported from text"));
}

bool FDelegateProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FDelegateProperty*>(Other)->SignatureFunction == SignatureFunction;
}

// ---------------------------------------------------------------------------------------------
// Access by name

bool SetPropertyValueFromText(UObject* Object, FName PropertyName, const FString& Text, FString& OutError)
{
	if (!Object)
	{
		OutError = TEXT("no object");
		return false;
	}
	FProperty* Property = Object->GetClass()->FindPropertyByName(PropertyName);
	if (!Property)
	{
		OutError = FString::Printf(TEXT("%s has no property %s"), *Object->GetClass()->GetName(), *PropertyName.ToString());
		return false;
	}
	// The object also goes along as the owner of the value. The property keeps its old value on
	// any failure, and OutError then names the property and the reason.
	return Property->ImportValueFromText(Text, Property->ContainerPtrToValuePtr<void>(Object), Object, OutError);
}

bool GetPropertyValueAsText(const UObject* Object, FName PropertyName, FString& OutText)
{
	// A null object and an unknown name both give false and leave OutText as it was.
	FProperty* Property = Object ? Object->GetClass()->FindPropertyByName(PropertyName) : nullptr;
	if (!Property)
	{
		return false;
	}
	// The cast only satisfies the parameter type of the export, which takes its owner as
	// non-const.
	OutText = Property->ExportValueToText(Property->ContainerPtrToValuePtr<void>(Object), const_cast<UObject*>(Object));
	return true;
}
