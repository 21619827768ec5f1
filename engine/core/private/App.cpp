/*
 * Keeps the project name and an editor flag for the whole process, without locking; a null name is
 * stored as empty.
 */
#include "Misc/App.h"

#include <string>

namespace
{
std::wstring& ProjectName()
{
	// Never deleted, so code that runs during static destruction can still read the name.
	static std::wstring* Name = new std::wstring();
	return *Name;
}
bool GEditorSupport = false;
}

const TCHAR* FApp::GetProjectName()
{
	return ProjectName().c_str();
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	ProjectName() = InProjectName ? InProjectName : L"";
}

bool FApp::IsEditorSupportEnabled()
{
	return GEditorSupport;
}

void FApp::SetEditorSupportEnabled(bool bEnabled)
{
	GEditorSupport = bEnabled;
}
