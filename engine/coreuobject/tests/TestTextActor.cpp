/*
 * Defines the component's two functions: one stores received text, the other does nothing.
 */
#include "TestTextActor.h"
#include "TestTextComponent.h"

void UTestTextComponent::AddFloatingText_CLIENT_Implementation(const FText& text, FVector)
{
	Received = text.ToString();
}

void UTestTextComponent::OnTextDestroyed(UObject*)
{
}
