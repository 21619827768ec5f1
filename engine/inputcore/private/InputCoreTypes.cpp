#include "InputCoreTypes.h"

#include "Misc/CString.h"

// Every key once; the constants and the table of known keys both come from this list.
#define VELMOR_INPUT_KEYS(Key) \
	Key(Zero) Key(One) Key(Two) Key(Three) Key(Four) Key(Five) Key(Six) Key(Seven) Key(Eight) Key(Nine) \
	Key(A) Key(B) Key(C) Key(D) Key(E) Key(F) Key(G) Key(H) Key(I) Key(J) Key(K) Key(L) Key(M) \
	Key(N) Key(O) Key(P) Key(Q) Key(R) Key(S) Key(T) Key(U) Key(V) Key(W) Key(X) Key(Y) Key(Z) \
	Key(F1) Key(F2) Key(F3) Key(F4) Key(F5) Key(F6) Key(F7) Key(F8) Key(F9) Key(F10) Key(F11) Key(F12) \
	Key(LeftShift) Key(RightShift) Key(LeftControl) Key(RightControl) Key(LeftAlt) Key(RightAlt) \
	Key(LeftCommand) Key(RightCommand) \
	Key(SpaceBar) Key(Enter) Key(Escape) Key(Tab)

// Constructors of class default objects copy these constants, and a default object may be built
// from another file's static initializer; initialising the keys first keeps them from reading a
// key that is not constructed yet.
#define VELMOR_DEFINE_KEY(Name) const FKey EKeys::Name __attribute__((init_priority(200))) = FKey(TEXT(#Name));
VELMOR_INPUT_KEYS(VELMOR_DEFINE_KEY)
#undef VELMOR_DEFINE_KEY

namespace
{
#define VELMOR_KEY_ADDRESS(Name) &EKeys::Name,
const FKey* const GKnownKeys[] = { VELMOR_INPUT_KEYS(VELMOR_KEY_ADDRESS) };
#undef VELMOR_KEY_ADDRESS

bool IsKeyNameChar(TCHAR C)
{
	return FChar::IsAlnum(C) || C == TEXT('_');
}
}

bool FKey::IsValid() const
{
	if (KeyName.IsNone())
	{
		return false;
	}
	for (const FKey* Known : GKnownKeys)
	{
		if (Known->KeyName == KeyName)
		{
			return true;
		}
	}
	return false;
}

bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 /*PortFlags*/, UObject* /*Parent*/, FString* ErrorText)
{
	const TCHAR* Cursor = Buffer;
	while (FChar::IsWhitespace(*Cursor))
	{
		++Cursor;
	}
	FString Name;
	if (*Cursor == TEXT('"'))
	{
		++Cursor;
		while (*Cursor && *Cursor != TEXT('"'))
		{
			if (*Cursor == TEXT('\\') && Cursor[1])
			{
				++Cursor;
			}
			Name.AppendChar(*Cursor++);
		}
		if (*Cursor != TEXT('"'))
		{
			if (ErrorText)
			{
				*ErrorText = TEXT("unterminated quoted key name");
			}
			return false;
		}
		++Cursor;
	}
	else
	{
		// Whatever follows the name (a delimiter, or text that makes the value malformed) is the
		// caller's to judge.
		while (IsKeyNameChar(*Cursor))
		{
			Name.AppendChar(*Cursor++);
		}
	}
	// The empty name and "None" are both the invalid key.
	KeyName = Name.IsEmpty() ? FName() : FName(*Name);
	Buffer = Cursor;
	return true;
}

bool FKey::ExportTextItem(FString& ValueStr, const FKey& /*DefaultValue*/, UObject* /*Parent*/, int32 /*PortFlags*/,
	UObject* /*ExportRootScope*/) const
{
	const FString Name = KeyName.ToString();
	bool bBare = !Name.IsEmpty();
	for (int32 Index = 0; Index < Name.Len() && bBare; ++Index)
	{
		bBare = IsKeyNameChar(Name[Index]);
	}
	if (bBare)
	{
		ValueStr += Name;
		return true;
	}
	ValueStr += TEXT("\"");
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		if (Name[Index] == TEXT('"') || Name[Index] == TEXT('\\'))
		{
			ValueStr.AppendChar(TEXT('\\'));
		}
		ValueStr.AppendChar(Name[Index]);
	}
	ValueStr += TEXT("\"");
	return true;
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	OutKeys.Reset();
	for (const FKey* Known : GKnownKeys)
	{
		OutKeys.Add(*Known);
	}
}
