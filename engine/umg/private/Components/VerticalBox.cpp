/*
 * Constructs the vertical box by passing the initializer to UPanelWidget.
 */
#include "Components/VerticalBox.h"

UVerticalBox::UVerticalBox(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
