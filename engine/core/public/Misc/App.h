#pragma once

#include "HAL/Platform.h"

// Application-wide settings the launch code fills in.
class FApp
{
public:
	static const TCHAR* GetProjectName();
	static void SetProjectName(const TCHAR* InProjectName);

	// Whether the engine runs with editor support (the editor-only modules are then present).
	static bool IsEditorSupportEnabled();
	static void SetEditorSupportEnabled(bool bEnabled);
};
