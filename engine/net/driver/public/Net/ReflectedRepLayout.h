// Rep layouts made from reflection: the replicated properties of a class, or the parameters of a
// remote function, each carried by what its FProperty says it is.
//
// Wire form of a reflected value (on top of Net/NetSerialization.h):
//   bool (native or bit)        bool
//   uint8, TEnumAsByte, enums   their underlying integer (uint8 as a byte, others packed); an
//                               enum value the enum does not have is malformed
//   other integers              packed (signed zigzag), range-checked on receipt
//   float, double               4 / 8 bytes
//   FName, FString, FText       name, string, text
//   object references           as the object map writes them (net ids)
//   structs                     each reflected field in declaration order (super struct first),
//                               but those marked RepSkip
//   arrays                      packed element count (at most NetMaxArrayElements), the elements
//   fixed-size C arrays         each element
// Maps and sets do not replicate: such a property is left out of the layout and reported.
#pragma once

#include "CoreMinimal.h"
#include "Net/RepLayout.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <memory>

// Most elements a replicated array may have.
inline constexpr int32 NetMaxArrayElements = 16 * 1024;
// Deepest nesting of structs and arrays a value may have on the wire.
inline constexpr int32 NetMaxValueDepth = 16;

// Turns object references into bytes and back: the net driver's net ids. Without a map (a null
// Context), references travel as null.
class INetObjectMap
{
public:
	virtual ~INetObjectMap() = default;
	virtual void WriteObject(FNetWriter& Writer, UObject* Object) = 0;
	// An id the receiver does not know (yet) reads as null; the map notes it, so that the caller
	// can apply the value again once the object exists. A malformed reference sets the reader's
	// error.
	virtual UObject* ReadObject(FNetReader& Reader) = 0;
};

// Writes or reads one value of Property (Value points at the value, not at its container).
void NetWriteProperty(const FProperty* Property, const void* Value, FNetWriter& Writer, INetObjectMap* Map);
void NetReadProperty(const FProperty* Property, void* Value, FNetReader& Reader, INetObjectMap* Map);

class FReflectedRepLayout
{
public:
	// The properties that Class's default object registers in GetLifetimeReplicatedProps, in
	// registration order (a super class's first), each a handle of the layout; offsets are into
	// an object of Class.
	static std::unique_ptr<FReflectedRepLayout> ForClass(const UClass* Class);
	// The parameters of Function (neither return value nor out parameters); offsets are into its
	// parameter block.
	static std::unique_ptr<FReflectedRepLayout> ForFunction(const UFunction* Function);
	// From an explicit list (what GetLifetimeReplicatedProps registered), in that order.
	static std::unique_ptr<FReflectedRepLayout> ForProperties(const TArray<const FProperty*>& Properties);

	const FRepLayout& GetLayout() const { return Layout; }
	const FProperty* GetProperty(int32 Handle) const { return Properties[Handle - 1]; }
	int32 Num() const { return Layout.Num(); }
	// Properties left out, with why ("Lookup: maps do not replicate").
	const TArray<FString>& GetProblems() const { return Problems; }

private:
	void Add(const FProperty* Property);

	FRepLayout Layout;
	TArray<const FProperty*> Properties;
	TArray<FString> Problems;
};
