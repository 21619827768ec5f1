/*
 * Constructs the panel base by passing the initializer to UWidget.
 */
#include "Components/PanelWidget.h"

UPanelWidget::UPanelWidget(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
