/*
 * Splits parenthesized text into strings without interpreting the values: ParseFields reads key
 * and value pairs such as (A=1,B="x",C=(D=2)), ParseList reads groups such as ((A=1),(A=2)). Both
 * drive one cursor from left to right and stop at the first error with a message that gives its
 * position. Nested groups come back with their parentheses, so they can be parsed again in turn.
 * After a failure the output may still hold what was read before it.
 */
#include "StructText.h"

#include "Misc/CString.h"

#include <cwctype>

namespace PhysicsStructText
{
namespace
{
class FCursor
{
public:
	explicit FCursor(const FString& InText) : Text(InText) {}

	void SkipSpaces()
	{
		while (Pos < Text.Len() && std::iswspace(Text[Pos]))
		{
			++Pos;
		}
	}
	bool AtEnd() const { return Pos >= Text.Len(); }
	TCHAR Peek() const { return AtEnd() ? TEXT('\0') : Text[Pos]; }
	// Spaces are skipped even when the character does not match, so a following error points at
	// the offending text.
	bool Consume(TCHAR Char)
	{
		SkipSpaces();
		if (Peek() == Char)
		{
			++Pos;
			return true;
		}
		return false;
	}

	// Positions are reported from 1, while Pos counts from 0.
	FString Fail(const TCHAR* What) const { return FString::Printf(TEXT("%s at character %d of '%s'"), What, Pos + 1, *Text); }

	// A quoted string, the cursor on its opening quote.
	bool ReadQuoted(FString& Out, FString& OutError)
	{
		++Pos;
		while (!AtEnd())
		{
			const TCHAR Char = Text[Pos++];
			if (Char == TEXT('"'))
			{
				return true;
			}
			if (Char == TEXT('\\') && !AtEnd())
			{
				// The character after a backslash is taken literally: \" gives a quote and \n
				// gives the letter n.
				Out.AppendChar(Text[Pos++]);
				continue;
			}
			Out.AppendChar(Char);
		}
		OutError = Fail(TEXT("unterminated quoted string"));
		return false;
	}

	// A balanced "(...)" kept as written, the cursor on its opening parenthesis.
	bool ReadNested(FString& Out, FString& OutError)
	{
		const int32 Begin = Pos;
		int32 Depth = 0;
		bool bInQuotes = false;
		while (!AtEnd())
		{
			const TCHAR Char = Text[Pos++];
			if (bInQuotes)
			{
				// Skips an escaped character so that \" does not end the string; parentheses
				// inside quotes are not counted.
				if (Char == TEXT('\\') && !AtEnd())
				{
					++Pos;
				}
				else if (Char == TEXT('"'))
				{
					bInQuotes = false;
				}
				continue;
			}
			if (Char == TEXT('"'))
			{
				bInQuotes = true;
			}
			else if (Char == TEXT('('))
			{
				++Depth;
			}
			else if (Char == TEXT(')') && --Depth == 0)
			{
				// For (A=(1)) the depth runs 1, 2, 1, 0, and the text is cut at the last
				// parenthesis, which is included.
				Out = Text.Mid(Begin, Pos - Begin);
				return true;
			}
		}
		OutError = Fail(TEXT("unbalanced parentheses"));
		return false;
	}

	// Plain text up to the next ',' or ')', trimmed.
	FString ReadBare()
	{
		const int32 Begin = Pos;
		while (!AtEnd() && Text[Pos] != TEXT(',') && Text[Pos] != TEXT(')'))
		{
			++Pos;
		}
		// May be empty: (A=,B=1) gives A an empty value.
		return Text.Mid(Begin, Pos - Begin).TrimStartAndEnd();
	}

	FString ReadKey()
	{
		SkipSpaces();
		const int32 Begin = Pos;
		while (!AtEnd() && (std::iswalnum(Text[Pos]) || Text[Pos] == TEXT('_')))
		{
			++Pos;
		}
		return Text.Mid(Begin, Pos - Begin);
	}

	bool ExpectEnd(FString& OutError)
	{
		SkipSpaces();
		if (!AtEnd())
		{
			OutError = Fail(TEXT("unexpected text after the closing parenthesis"));
			return false;
		}
		return true;
	}

private:
	// Only a reference, so the text must outlive the cursor.
	const FString& Text;
	int32 Pos = 0;
};
}

bool ParseFields(const FString& Text, TArray<FField>& OutFields, FString& OutError)
{
	OutFields.Reset();
	FCursor Cursor(Text);
	if (!Cursor.Consume(TEXT('(')))
	{
		OutError = Cursor.Fail(TEXT("expected '('"));
		return false;
	}
	if (Cursor.Consume(TEXT(')')))
	{
		return Cursor.ExpectEnd(OutError);
	}
	for (;;)
	{
		FField Field;
		Field.Key = Cursor.ReadKey();
		// Also reached after a trailing comma, so (A=1,) is an error.
		if (Field.Key.IsEmpty())
		{
			OutError = Cursor.Fail(TEXT("expected a field name"));
			return false;
		}
		if (!Cursor.Consume(TEXT('=')))
		{
			OutError = Cursor.Fail(TEXT("expected '='"));
			return false;
		}
		Cursor.SkipSpaces();
		if (Cursor.Peek() == TEXT('"'))
		{
			if (!Cursor.ReadQuoted(Field.Value, OutError))
			{
				return false;
			}
		}
		else if (Cursor.Peek() == TEXT('('))
		{
			if (!Cursor.ReadNested(Field.Value, OutError))
			{
				return false;
			}
		}
		else
		{
			Field.Value = Cursor.ReadBare();
		}
		OutFields.Add(MoveTemp(Field));
		if (Cursor.Consume(TEXT(')')))
		{
			return Cursor.ExpectEnd(OutError);
		}
		if (!Cursor.Consume(TEXT(',')))
		{
			OutError = Cursor.Fail(TEXT("expected ',' or ')'"));
			return false;
		}
	}
}

bool ParseList(const FString& Text, TArray<FString>& OutElements, FString& OutError)
{
	OutElements.Reset();
	FCursor Cursor(Text);
	if (!Cursor.Consume(TEXT('(')))
	{
		OutError = Cursor.Fail(TEXT("expected '('"));
		return false;
	}
	// An empty list is valid and yields no elements.
	if (Cursor.Consume(TEXT(')')))
	{
		return Cursor.ExpectEnd(OutError);
	}
	for (;;)
	{
		Cursor.SkipSpaces();
		// Bare or quoted elements are refused; each must be a group of its own.
		if (Cursor.Peek() != TEXT('('))
		{
			OutError = Cursor.Fail(TEXT("expected '(' to open a list element"));
			return false;
		}
		FString Element;
		if (!Cursor.ReadNested(Element, OutError))
		{
			return false;
		}
		OutElements.Add(MoveTemp(Element));
		if (Cursor.Consume(TEXT(')')))
		{
			return Cursor.ExpectEnd(OutError);
		}
		if (!Cursor.Consume(TEXT(',')))
		{
			OutError = Cursor.Fail(TEXT("expected ',' or ')'"));
			return false;
		}
	}
}
}
