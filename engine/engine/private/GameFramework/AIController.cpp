/*
 * The constructor only forwards to the superclass and sets nothing itself.
 */
#include "AIController.h"

AAIController::AAIController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
