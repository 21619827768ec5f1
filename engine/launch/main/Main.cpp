/*
 * The process entry point; GuardedMain's result becomes the exit code.
 */
#include "LaunchEngineLoop.h"

int main(int ArgC, char** ArgV)
{
	return GuardedMain(ArgC, ArgV);
}
