/*
 * Constructs the root widget class by passing the initializer to UObject.
 */
#include "Components/Widget.h"

UWidget::UWidget(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
