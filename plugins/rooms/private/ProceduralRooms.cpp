/*
 * Registers the ProceduralRooms module with the engine; starting and stopping it does no work.
 */
#include "ProceduralRooms.h"

void FProceduralRoomsModule::StartupModule()
{
}

void FProceduralRoomsModule::ShutdownModule()
{
}

IMPLEMENT_MODULE(FProceduralRoomsModule, ProceduralRooms)
