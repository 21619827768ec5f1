/*
 * Registers the AdvancedFadeObjects module, whose start-up and shut-down do nothing.
 */
#include "AdvancedFadeObjects.h"

void FAdvancedFadeObjectsModule::StartupModule()
{
}

void FAdvancedFadeObjectsModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FAdvancedFadeObjectsModule, AdvancedFadeObjects)
