// UPackage: the outermost object of a group of objects. Script packages ("/Script/<Module>")
// hold a module's classes, structs, enums and delegate signatures; "/Engine/Transient" holds
// objects made without an outer.
#pragma once

#include "UObject/Class.h"

class UPackage : public UObject
{
	DECLARE_INTRINSIC_CLASS(UPackage, UObject)
public:
	UPackage() = default;

	// Compiled-in script package of a module.
	bool IsScriptPackage() const { return GetName().StartsWith(TEXT("/Script/")); }
};
