/*
 * Registers the plug-in's module with the engine; starting and stopping do nothing.
 */
#include "BlockoutToolsPlugin.h"

void FBlockoutToolsPluginModule::StartupModule()
{
}

void FBlockoutToolsPluginModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FBlockoutToolsPluginModule, BlockoutToolsPlugin)
