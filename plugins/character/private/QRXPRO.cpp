#include "QRXPRO.h"

#include "ISettingsModule.h"
#include "QRXDebuggerSettings.h"

#define LOCTEXT_NAMESPACE "FQRXPROModule"

// The settings module exists only with editor support: it is looked up, never loaded, and its
// absence is the normal case of a shipped game.
void FQRXPROModule::StartupModule()
{
	if (ISettingsModule* SettingsModule = FModuleManager::GetModulePtr<ISettingsModule>("Settings"))
	{
		SettingsModule->RegisterSettings("Project", "Plugins", "QRXDebugger",
			LOCTEXT("QRXDebuggerName", "QRX Debugger"),
			LOCTEXT("QRXDebuggerDesc", "Configure the QRX Debugger and customize inputs for Debug Widget display and category hide / show"),
			GetMutableDefault<UQRXDebuggerSettings>());
	}
}

void FQRXPROModule::ShutdownModule()
{
	if (ISettingsModule* SettingsModule = FModuleManager::GetModulePtr<ISettingsModule>("Settings"))
	{
		SettingsModule->UnregisterSettings("Project", "Plugins", "QRXDebugger");
	}
}

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FQRXPROModule, QRXPRO)
