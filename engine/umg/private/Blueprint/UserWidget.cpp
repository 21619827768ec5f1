/*
 * Constructs the user widget base by passing the initializer to UWidget.
 */
#include "Blueprint/UserWidget.h"

UUserWidget::UUserWidget(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
