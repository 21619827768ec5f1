/*
 * Checks what an FText remembers about its origin. Texts from the localisation macros must keep
 * namespace, key and source string through a copy, while texts made from plain strings or names
 * have no key and count as culture invariant. The rest covers emptiness and the two kinds of
 * comparison.
 */
#include "Internationalization/Text.h"

#include "UnrealStringTestPrinters.h"

#include <gtest/gtest.h>

// LOCTEXT takes its namespace from this macro, so it must be defined before the first use;
// NSLOCTEXT names its own.
#define LOCTEXT_NAMESPACE "TextTestNamespace"

namespace
{
TEST(Text, LiteralsKeepNamespaceAndKey)
{
	struct FCase
	{
		FText Text;
		const TCHAR* Namespace;
		const TCHAR* Key;
		const TCHAR* Display;
	};
	const FCase Cases[] = {
		{NSLOCTEXT("QRXDebugger", "SectionName", "QRX Debugger"), TEXT("QRXDebugger"), TEXT("SectionName"), TEXT("QRX Debugger")},
		{LOCTEXT("Description", "Debug settings"), TEXT("TextTestNamespace"), TEXT("Description"), TEXT("Debug settings")},
		{NSLOCTEXT("", "", ""), TEXT(""), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// Copies carry everything along.
		const FText Copy = Case.Text;
		EXPECT_EQ(FTextInspector::GetNamespace(Copy), FString(Case.Namespace));
		EXPECT_EQ(FTextInspector::GetKey(Copy), FString(Case.Key));
		EXPECT_EQ(Copy.ToString(), FString(Case.Display));
		EXPECT_EQ(*FTextInspector::GetSourceString(Copy), FString(Case.Display));
		// Holds even for the row with an empty namespace and key: being a macro literal decides
		// it, not the key.
		EXPECT_FALSE(Copy.IsCultureInvariant());
	}
}

TEST(Text, PlainTexts)
{
	const FText Default;
	EXPECT_TRUE(Default.IsEmpty());
	EXPECT_TRUE(Default.ToString().IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
	EXPECT_TRUE(Default.EqualTo(FText::GetEmpty()));

	const FText FromString = FText::FromString(TEXT("Picked up"));
	EXPECT_EQ(FromString.ToString(), FString(TEXT("Picked up")));
	EXPECT_TRUE(FromString.IsCultureInvariant());
	EXPECT_TRUE(FTextInspector::GetKey(FromString).IsEmpty());
	EXPECT_TRUE(FText::FromName(FName(TEXT("TextTest_Name"))).EqualTo(FText::FromString(TEXT("TextTest_Name"))));
	EXPECT_TRUE(FText::AsCultureInvariant(TEXT("x")).IsCultureInvariant());
	// EqualTo is case-sensitive, unlike FString's ==, so ignoring case needs the separate call
	// below.
	EXPECT_FALSE(FromString.EqualTo(FText::FromString(TEXT("picked up"))));
	EXPECT_TRUE(FromString.EqualToCaseIgnored(FText::FromString(TEXT("picked up"))));
	EXPECT_TRUE(FText::FromString(TEXT(" \t")).IsEmptyOrWhitespace());
}
}

#undef LOCTEXT_NAMESPACE
