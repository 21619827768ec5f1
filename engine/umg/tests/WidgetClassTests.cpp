/*
 * Checks the widget classes through reflection: their parents and paths, their class flags, and
 * which of them NewObject will create. The first two tests run tables over UWidget and three
 * classes derived from it, and the third makes objects.
 */
#include "Blueprint/UserWidget.h"
#include "Components/VerticalBox.h"
#include "Containers/StringConv.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(WidgetClasses, HierarchyAndPackage)
{
	struct FCase
	{
		UClass* Class;
		UClass* Super;
		const TCHAR* Path;
	};
	const FCase Cases[] = {
		{ UWidget::StaticClass(), UObject::StaticClass(), TEXT("/Script/UMG.Widget") },
		{ UPanelWidget::StaticClass(), UWidget::StaticClass(), TEXT("/Script/UMG.PanelWidget") },
		{ UVerticalBox::StaticClass(), UPanelWidget::StaticClass(), TEXT("/Script/UMG.VerticalBox") },
		{ UUserWidget::StaticClass(), UWidget::StaticClass(), TEXT("/Script/UMG.UserWidget") },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Super);
		EXPECT_EQ(Case.Class->GetPathName(), FString(Case.Path));
	}
}

TEST(WidgetClasses, FlagsMakeWidgetReferencesInstanced)
{
	struct FCase
	{
		UClass* Class;
		EClassFlags Set;
		EClassFlags Unset;
	};
	// UWidget alone declares DefaultToInstanced, and the derived classes inherit it. Abstract is
	// not inherited: UVerticalBox, with an empty UCLASS(), is concrete.
	const FCase Cases[] = {
		{ UWidget::StaticClass(), CLASS_Abstract | CLASS_DefaultToInstanced, CLASS_EditInlineNew },
		{ UPanelWidget::StaticClass(), CLASS_Abstract | CLASS_DefaultToInstanced, CLASS_EditInlineNew },
		{ UVerticalBox::StaticClass(), CLASS_DefaultToInstanced, CLASS_Abstract | CLASS_EditInlineNew },
		{ UUserWidget::StaticClass(), CLASS_Abstract | CLASS_DefaultToInstanced | CLASS_EditInlineNew, CLASS_None },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Case.Class->HasAllClassFlags(Case.Set)) << ToUtf8(Case.Class->GetName());
		// UUserWidget has no flag to rule out; CLASS_None makes this hold for it.
		EXPECT_FALSE(Case.Class->HasAnyClassFlags(Case.Unset)) << ToUtf8(Case.Class->GetName());
	}
}

TEST(WidgetClasses, OnlyConcreteWidgetsAreMade)
{
	UVerticalBox* Box = NewObject<UVerticalBox>();
	ASSERT_NE(Box, nullptr);
	EXPECT_TRUE(Box->IsA<UPanelWidget>());
	// An abstract class gives null here, not an object.
	EXPECT_EQ(NewObject<UUserWidget>(), nullptr);
}
