/*
 * Checks the layered ini cache against real files in a temporary directory. A config is merged
 * from an engine, a project and a user file, in that order, then read through raw and typed
 * getters; bad lines are skipped and recorded as diagnostics. Changes go back in two ways:
 * WriteSectionToFile edits one section of a named file, and the setters keep pending values in
 * memory until Flush writes them to the user file. Write tests often repeat their checks on a
 * second cache, which has only the files to go by, to tell disk content from memory. Most tests
 * also check the diagnostics, so an unexpected report fails them.
 */
#include "Misc/ConfigCacheIni.h"

#include "Containers/StringConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace std::string_literals;

// A config name, not a file name. The layers turn it into BaseGame.ini, DefaultGame.ini and
// Game.ini.
const TCHAR* const Game = TEXT("Game");
const TCHAR* const Sec = TEXT("/Script/QRXPRO.QRXDebuggerSettings");

// Converting to standard strings makes comparisons byte-exact, so "A" and "a" differ, and lets
// gtest print the whole list when a check fails.
std::vector<std::string> ToStd(const TArray<FString>& Array)
{
	std::vector<std::string> Result;
	for (const FString& Value : Array)
	{
		Result.push_back(ToUtf8(Value));
	}
	return Result;
}

// Engine, project and user config folders in a fresh temporary directory per test.
class ConfigCacheIniTest : public testing::Test
{
protected:
	void SetUp() override
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
		for (char& C : Name)
		{
			// Names of parameterised tests contain slashes, as in Cases/ConfigLayering. Left in,
			// they would create nested folders instead of one folder per test.
			if (C == '/')
			{
				C = '_';
			}
		}
		Root = fs::path(testing::TempDir()) / "VelmorConfigTests" / Name;
		// Clears what an interrupted earlier run may have left, since a stray layer file would
		// change the merged result.
		fs::remove_all(Root);
		fs::create_directories(Root / "engine");
		fs::create_directories(Root / "project");
		fs::create_directories(Root / "user");
	}

	void TearDown() override { fs::remove_all(Root); }

	FString Dir(const char* Sub) const { return FString((Root / Sub).string()); }
	// The three layers differ in folder and in prefix: Base for the engine, Default for the
	// project, none for the user.
	fs::path EnginePath(const std::string& Name) const { return Root / "engine" / ("Base" + Name + ".ini"); }
	fs::path ProjectPath(const std::string& Name) const { return Root / "project" / ("Default" + Name + ".ini"); }
	fs::path UserPath(const std::string& Name) const { return Root / "user" / (Name + ".ini"); }

	// An empty user folder means there is no user layer, so Flush has nowhere to write. Caches
	// made by separate calls share nothing but the files on disk.
	std::unique_ptr<FConfigCacheIni> MakeCache(bool bWithUserDir = true) const
	{
		return std::make_unique<FConfigCacheIni>(Dir("engine"), Dir("project"), bWithUserDir ? Dir("user") : FString());
	}

	static void Write(const fs::path& Path, const std::string& Bytes)
	{
		fs::create_directories(Path.parent_path());
		// Binary mode keeps line ends, NUL bytes and byte order marks as given. The stream is a
		// temporary, so it is closed and its content flushed before the function returns.
		std::ofstream(Path, std::ios::binary) << Bytes;
	}

	static std::string Read(const fs::path& Path)
	{
		// Binary here too, so that a changed line end shows up in the comparison.
		std::ifstream Stream(Path, std::ios::binary);
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();
		return Buffer.str();
	}

	fs::path Root;
};

// ---------------------------------------------------------------------------------------------

struct FLayerCase
{
	const char* Name;
	// A null pointer in Base, Default or User means that the layer's file is not created at all,
	// which differs from an empty file.
	const char* Base;
	const char* Default;
	const char* User;
	std::vector<std::string> Expected;
};

// Combines the directory fixture with the case table, so each case gets its own folder.
class ConfigLayering : public ConfigCacheIniTest, public testing::WithParamInterface<FLayerCase>
{
};

TEST_P(ConfigLayering, MergesBaseThenDefaultThenUser)
{
	const FLayerCase& Case = GetParam();
	if (Case.Base)
	{
		Write(EnginePath("Game"), Case.Base);
	}
	if (Case.Default)
	{
		Write(ProjectPath("Game"), Case.Default);
	}
	if (Case.User)
	{
		Write(UserPath("Game"), Case.User);
	}
	// The cache is created after the files are written, so it sees the finished layers however
	// early it loads them.
	auto Cache = MakeCache();
	TArray<FString> Found;
	// The return value is ignored because some cases expect no values. The array comparison covers
	// both outcomes.
	Cache->GetArray(TEXT("S"), TEXT("Key"), Found, Game);
	EXPECT_EQ(ToStd(Found), Case.Expected);
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());
}

// A plain key drops the values of earlier layers, but repeats within one layer add up. '+' appends
// unless an identical value exists, with case counting; '.' appends regardless; '-' removes every
// equal value; '!' clears. In MinusRemovesValue the base yields A, B, A, and -Key=A takes out both
// A's, leaving B. Clearing affects just what came before it, so ClearThenAdd ends with C.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigLayering,
	testing::Values(
		FLayerCase{"NoFiles", nullptr, nullptr, nullptr, {}},
		FLayerCase{"BaseOnly", "[S]\nKey=1\n", nullptr, nullptr, {"1"}},
		FLayerCase{"DefaultReplacesBase", "[S]\nKey=1\n", "[S]\nKey=2\n", nullptr, {"2"}},
		FLayerCase{"UserReplacesDefault", "[S]\nKey=1\n", "[S]\nKey=2\n", "[S]\nKey=3\n", {"3"}},
		FLayerCase{"LaterLayerWithoutKeyKeepsIt", "[S]\nKey=1\n", "[S]\nOther=2\n", "[T]\nKey=9\n", {"1"}},
		FLayerCase{"PlainReplacesWholeArray", "[S]\n+Key=A\n+Key=B\n", "[S]\nKey=X\n", nullptr, {"X"}},
		FLayerCase{"RepeatedPlainInOneLayerAppends", nullptr, "[S]\nKey=A\nKey=B\n", nullptr, {"A", "B"}},
		FLayerCase{"PlusAppendsToEarlierLayer", "[S]\n+Key=A\n+Key=B\n", "[S]\n+Key=C\n", "[S]\n+Key=D\n", {"A", "B", "C", "D"}},
		FLayerCase{"PlusSkipsIdenticalValue", "[S]\n+Key=A\n", "[S]\n+Key=A\n+Key=a\n", nullptr, {"A", "a"}},
		FLayerCase{"DotAppendsDuplicate", "[S]\n+Key=A\n", "[S]\n.Key=A\n", nullptr, {"A", "A"}},
		FLayerCase{"MinusRemovesValue", "[S]\n+Key=A\n+Key=B\n.Key=A\n", "[S]\n-Key=A\n", nullptr, {"B"}},
		FLayerCase{"MinusOfAbsentValueDoesNothing", "[S]\n+Key=A\n", "[S]\n-Key=Z\n", nullptr, {"A"}},
		FLayerCase{"ClearThenAdd", "[S]\n+Key=A\n+Key=B\n", "[S]\n!Key=ClearArray\n+Key=C\n", nullptr, {"C"}},
		FLayerCase{"UserClearsArray", "[S]\n+Key=A\n", nullptr, "[S]\n!Key=ClearArray\n", {}},
		FLayerCase{"KeysIgnoreCaseAcrossLayers", "[S]\nKEY=1\n", "[S]\nkey=2\n", nullptr, {"2"}},
		FLayerCase{"SectionsIgnoreCaseAcrossLayers", "[s]\nKey=1\n", "[S]\n+Key=2\n", nullptr, {"1", "2"}},
		FLayerCase{"SectionSplitInOneFile", nullptr, "[S]\n+Key=A\n[T]\nKey=X\n[S]\n+Key=B\n", nullptr, {"A", "B"}}),
	[](const testing::TestParamInfo<FLayerCase>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------

struct FValueCase
{
	const char* Name;
	// The whole line as it stands in the file, including the key, so that spacing and key case can
	// vary as well.
	const char* Line;
	const char* Expected;
};

class ConfigValueSyntax : public ConfigCacheIniTest, public testing::WithParamInterface<FValueCase>
{
};

TEST_P(ConfigValueSyntax, ReadsRawValue)
{
	const FValueCase& Case = GetParam();
	// The line goes under the section that Sec names, so the test exercises value syntax and not
	// section lookup.
	Write(ProjectPath("Game"), std::string("[/Script/QRXPRO.QRXDebuggerSettings]\n") + Case.Line + "\n");
	auto Cache = MakeCache();
	FString Value;
	// Even an empty value counts as found: "Key=" must return true with an empty string.
	ASSERT_TRUE(Cache->GetString(Sec, TEXT("Key"), Value, Game));
	EXPECT_EQ(ToUtf8(Value), Case.Expected);
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigValueSyntax,
	testing::Values(
		FValueCase{"Plain", "Key=Value", "Value"},
		FValueCase{"Trimmed", "  \tKey \t=  two words \t", "two words"},
		FValueCase{"Empty", "Key=", ""},
		FValueCase{"OnlyFirstEqualsSplits", "Key=a=b;c", "a=b;c"},
		FValueCase{"SemicolonIsNotAComment", "Key=1 ; not a comment", "1 ; not a comment"},
		FValueCase{"StructTextVerbatim", "Key=(InputKey=(KeyName=\"One\"),bShift=False)", "(InputKey=(KeyName=\"One\"),bShift=False)"},
		FValueCase{"Quoted", "Key=\"  padded  \"", "  padded  "},
		FValueCase{"QuotedEmpty", "Key=\"\"", ""},
		FValueCase{"EscapedQuote", "Key=\"say \\\"hi\\\"\"", "say \"hi\""},
		FValueCase{"EscapedBackslash", "Key=\"a\\\\b\"", "a\\b"},
		FValueCase{"OtherBackslashStays", "Key=\"C:\\Dir\\n\"", "C:\\Dir\\n"},
		FValueCase{"Utf8", "Key=Gr\xc3\xbc\xc3\x9f""e", "Gr\xc3\xbc\xc3\x9f""e"},
		FValueCase{"KeyCaseIgnored", "kEY=x", "x"}),
	[](const testing::TestParamInfo<FValueCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ConfigCacheIniTest, CommentsBlankLinesAndSectionNames)
{
	// Both ';' and '#' start a comment line, even after indentation, and a comment may follow a
	// section header. It may not follow a value, where a semicolon is part of the text.
	Write(ProjectPath("Game"),
		"; leading comment\n"
		"\n"
		"[/Script/QRXPRO.QRXDebuggerSettings]\n"
		"; Key=commented\n"
		"  # Key=also commented\n"
		"\n"
		"Key=Real\n"
		"[Editor:Tab/With.Dots]   ; comment after a header\n"
		"Other=1\n");
	auto Cache = MakeCache();
	FString Value;
	ASSERT_TRUE(Cache->GetString(Sec, TEXT("Key"), Value, Game));
	EXPECT_EQ(ToUtf8(Value), "Real");
	EXPECT_TRUE(Cache->GetString(TEXT("Editor:Tab/With.Dots"), TEXT("Other"), Value, Game));
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());

	const FConfigFile* File = Cache->Find(Game);
	ASSERT_NE(File, nullptr);
	// Commented keys and blank lines create no sections, and begin() yields the one that came
	// first in the file.
	ASSERT_EQ(File->Num(), 2);
	EXPECT_EQ(ToUtf8(File->begin()->Key), "/Script/QRXPRO.QRXDebuggerSettings");
}

TEST_F(ConfigCacheIniTest, SectionIsOrderedMultimapWithCaseInsensitiveKeys)
{
	// The two Tags lines are split by Name on purpose, to tell file order from the grouped order
	// expected below.
	Write(ProjectPath("Game"), "[S]\nSpeed=1\n+Tags=A\nName=x\n+Tags=B\n");
	auto Cache = MakeCache();
	// The header is [S]; finding it as "s" shows that section lookup ignores case too.
	const FConfigSection* Section = Cache->Find(Game)->Find(TEXT("s"));
	ASSERT_NE(Section, nullptr);

	const FConfigValue* Speed = Section->Find(FName(TEXT("SPEED")));
	ASSERT_NE(Speed, nullptr);
	EXPECT_EQ(ToUtf8(Speed->GetValue()), "1");
	EXPECT_EQ(Section->Find(FName(TEXT("Missing"))), nullptr);

	TArray<FConfigValue> Tags;
	// MultiFind returns the values in the order they were added, even though another key stood
	// between them.
	Section->MultiFind(FName(TEXT("tags")), Tags);
	ASSERT_EQ(Tags.Num(), 2);
	EXPECT_EQ(ToUtf8(Tags[0].GetValue()), "A");
	EXPECT_EQ(ToUtf8(Tags[1].GetValue()), "B");

	// Keys in order of first appearance, each with its values in order.
	std::vector<std::string> Pairs;
	for (const FConfigSection::ElementType& Pair : *Section)
	{
		Pairs.push_back(ToUtf8(Pair.Key.ToString()) + "=" + ToUtf8(Pair.Value.GetValue()));
	}
	// Tags takes its place from its first line, so B moves up next to A and Name comes last
	// although it precedes B in the file.
	EXPECT_EQ(Pairs, (std::vector<std::string>{"Speed=1", "Tags=A", "Tags=B", "Name=x"}));

	TArray<FString> Lines;
	// GetSection returns the same pairs as Key=Value text in iteration order, and returns false
	// for a section that does not exist.
	ASSERT_TRUE(Cache->GetSection(TEXT("S"), Lines, Game));
	EXPECT_EQ(ToStd(Lines), Pairs);
	EXPECT_FALSE(Cache->GetSection(TEXT("Nope"), Lines, Game));
}

TEST(ConfigSection, EditingOperations)
{
	FConfigSection Section;
	const FName Key(TEXT("Key"));
	Section.Add(Key, TEXT("A"));
	// Keys ignore case, so this finds the A stored under Key and adds nothing. After the next
	// three calls the section holds A, B, A and Other=A, which makes 4.
	Section.AddUnique(FName(TEXT("KEY")), TEXT("A"));
	Section.AddUnique(Key, TEXT("B"));
	Section.Add(Key, TEXT("A"));
	Section.Add(FName(TEXT("Other")), TEXT("A"));
	EXPECT_EQ(Section.Num(), 4);
	// Values are compared with case, unlike keys, so "a" matches neither A. The next call removes
	// both at once.
	EXPECT_EQ(Section.Remove(Key, TEXT("a")), 0);
	EXPECT_EQ(Section.Remove(Key, TEXT("A")), 2);
	EXPECT_EQ(ToUtf8(Section.Find(Key)->GetValue()), "B");
	EXPECT_EQ(Section.Remove(Key), 1);
	EXPECT_FALSE(Section.Contains(Key));
	// Removing Key must leave other keys alone, even one that held an equal value.
	EXPECT_TRUE(Section.Contains(FName(TEXT("other"))));
}

// ---------------------------------------------------------------------------------------------

struct FTypedCase
{
	const char* Text;
	bool bParses;
	// One double serves all three tables: 1 or 0 for a bool, otherwise the number. It is ignored
	// when bParses is false.
	double Expected;
};

TEST_F(ConfigCacheIniTest, TypedGettersParseStrictlyAndLeaveValueOnFailure)
{
	const std::vector<FTypedCase> Bools = {{"True", true, 1}, {"false", true, 0}, {"YES", true, 1}, {"off", true, 0},
		{"1", true, 1}, {"0", true, 0}, {"banana", false, 0}, {"", false, 0}};
	// The whole text must be a number in range: 99999999999 does not fit an int32, and trailing
	// letters or a fraction are refused rather than cut off.
	const std::vector<FTypedCase> Ints = {{"42", true, 42}, {"-7", true, -7}, {"+3", true, 3}, {"12abc", false, 0},
		{"99999999999", false, 0}, {"1.5", false, 0}, {"", false, 0}};
	const std::vector<FTypedCase> Floats = {{"1.5", true, 1.5}, {"-2", true, -2}, {"1e3", true, 1000}, {"0.25", true, 0.25},
		{"abc", false, 0}, {"nan", false, 0}, {"1.5.5", false, 0}};

	std::string Text = "[B]\n";
	// Key names carry the table index, K0, K1 and so on, so that the reading loops below can pair
	// each key with its row.
	for (size_t Index = 0; Index < Bools.size(); ++Index)
	{
		Text += "K" + std::to_string(Index) + "=" + Bools[Index].Text + "\n";
	}
	Text += "[I]\n";
	for (size_t Index = 0; Index < Ints.size(); ++Index)
	{
		Text += "K" + std::to_string(Index) + "=" + Ints[Index].Text + "\n";
	}
	Text += "[F]\n";
	for (size_t Index = 0; Index < Floats.size(); ++Index)
	{
		Text += "K" + std::to_string(Index) + "=" + Floats[Index].Text + "\n";
	}
	Write(ProjectPath("Game"), Text);
	auto Cache = MakeCache();

	for (size_t Index = 0; Index < Bools.size(); ++Index)
	{
		SCOPED_TRACE(Bools[Index].Text);
		// Starting from true shows the difference between a parsed false, which must overwrite it,
		// and a failed parse such as "banana", which must leave it.
		bool Value = true;
		const FString Key = FString(std::string("K") + std::to_string(Index));
		ASSERT_EQ(Cache->GetBool(TEXT("B"), *Key, Value, Game), Bools[Index].bParses);
		EXPECT_EQ(Value, Bools[Index].bParses ? Bools[Index].Expected != 0 : true);
	}
	for (size_t Index = 0; Index < Ints.size(); ++Index)
	{
		SCOPED_TRACE(Ints[Index].Text);
		// 123 appears in no table row, so finding it afterwards proves that a failed getter did
		// not write.
		int32 Value = 123;
		const FString Key = FString(std::string("K") + std::to_string(Index));
		ASSERT_EQ(Cache->GetInt(TEXT("I"), *Key, Value, Game), Ints[Index].bParses);
		EXPECT_EQ(Value, Ints[Index].bParses ? static_cast<int32>(Ints[Index].Expected) : 123);
	}
	for (size_t Index = 0; Index < Floats.size(); ++Index)
	{
		SCOPED_TRACE(Floats[Index].Text);
		float Value = 123.0f;
		const FString Key = FString(std::string("K") + std::to_string(Index));
		ASSERT_EQ(Cache->GetFloat(TEXT("F"), *Key, Value, Game), Floats[Index].bParses);
		EXPECT_FLOAT_EQ(Value, Floats[Index].bParses ? static_cast<float>(Floats[Index].Expected) : 123.0f);
	}

	FString Untouched = TEXT("keep");
	EXPECT_FALSE(Cache->GetString(TEXT("B"), TEXT("Missing"), Untouched, Game));
	EXPECT_FALSE(Cache->GetString(TEXT("Missing"), TEXT("K0"), Untouched, Game));
	// A null section name is a plain failure, not a crash, and the output string keeps its value.
	EXPECT_FALSE(Cache->GetString(nullptr, TEXT("K0"), Untouched, Game));
	EXPECT_EQ(ToUtf8(Untouched), "keep");
}

// ---------------------------------------------------------------------------------------------

TEST_F(ConfigCacheIniTest, MalformedLinesAreReportedOnceWithTheirLineAndSkipped)
{
	const std::string File = (Root / "project" / "DefaultGame.ini").string();
	Write(ProjectPath("Game"),
		"Orphan=1\n"                   // 1: before any section
		"[S]\n"                        // 2
		"Good1=a\n"                    // 3
		"NoEqualsSign\n"               // 4
		"=NoKey\n"                     // 5
		"+=NoKeyEither\n"              // 6
		"Quoted=\"unterminated\n"      // 7
		"Quoted2=\"a\"b\n"             // 8
		"Good2=b\n"                    // 9
		"[Broken\n"                    // 10: skips 11
		"Lost=1\n"                     // 11
		"[]\n"                         // 12: skips 13
		"Lost=2\n"                     // 13
		"[T] trailing\n"               // 14: skips 15
		"Lost=3\n"                     // 15
		"[S]\n"                        // 16
		"Good3=c\n");                  // 17

	// Capturing spans both the construction and the first read, so the test does not depend on
	// which of them loads the file and prints.
	testing::internal::CaptureStderr();
	auto Cache = MakeCache();
	FString Value;
	ASSERT_TRUE(Cache->GetString(TEXT("S"), TEXT("Good1"), Value, Game));
	const std::string Printed = testing::internal::GetCapturedStderr();

	EXPECT_TRUE(Cache->GetString(TEXT("S"), TEXT("Good2"), Value, Game));
	EXPECT_TRUE(Cache->GetString(TEXT("S"), TEXT("Good3"), Value, Game));
	EXPECT_FALSE(Cache->GetString(TEXT("S"), TEXT("Lost"), Value, Game));
	EXPECT_FALSE(Cache->GetString(TEXT("S"), TEXT("Quoted"), Value, Game));
	EXPECT_FALSE(Cache->GetString(TEXT("S"), TEXT("Quoted2"), Value, Game));
	// The name in "[T] trailing" is readable, yet the section must not be created.
	EXPECT_EQ(Cache->Find(Game)->Find(TEXT("T")), nullptr);

	// Diagnostics come in file order, one per bad line. Lines skipped because of a bad header
	// above them get no entry of their own.
	const std::vector<std::pair<int32, std::string>> Expected = {
		{1, "key outside any section"},
		{4, "expected Key=Value"},
		{5, "empty key"},
		{6, "empty key"},
		{7, "quoted value has no closing quote"},
		{8, "unexpected text after the closing quote"},
		{10, "section header has no closing ']'"},
		{12, "empty section name"},
		{14, "unexpected text after the section header"},
	};
	const TArray<FConfigDiagnostic>& Diagnostics = Cache->GetDiagnostics();
	ASSERT_EQ(Diagnostics.Num(), static_cast<int32>(Expected.size()));
	for (int32 Index = 0; Index < Diagnostics.Num(); ++Index)
	{
		const FConfigDiagnostic& Diagnostic = Diagnostics[Index];
		EXPECT_EQ(ToUtf8(Diagnostic.Filename), File);
		EXPECT_EQ(Diagnostic.Line, Expected[static_cast<size_t>(Index)].first);
		// Matching a part of the message leaves its wording free to carry extra detail.
		EXPECT_NE(ToUtf8(Diagnostic.Message).find(Expected[static_cast<size_t>(Index)].second), std::string::npos)
			<< ToUtf8(Diagnostic.Message);
		EXPECT_NE(Printed.find(ToUtf8(Diagnostic.ToString()) + "\n"), std::string::npos);
	}
	EXPECT_NE(Printed.find(File + ":7: "), std::string::npos);

	// Further reads and a write-back of another section do not report the same lines again.
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(File), TEXT("New"), {FConfigWriteEntry{TEXT("K"), {TEXT("v")}, false}}));
	// The new section must be readable at once, while the count below must stay at nine although
	// the edited file still contains the old bad lines.
	EXPECT_TRUE(Cache->GetString(TEXT("New"), TEXT("K"), Value, Game));
	EXPECT_EQ(Cache->GetDiagnostics().Num(), static_cast<int32>(Expected.size()));
}

TEST_F(ConfigCacheIniTest, MergedValuesKnowTheirFileAndLine)
{
	const std::string BaseFile = EnginePath("Game").string();
	const std::string ProjectFile = ProjectPath("Game").string();
	Write(EnginePath("Game"), "[S]\n+Key=A\n+Key=B\nSingle=1\n");
	Write(ProjectPath("Game"), "; comment\n[S]\n-Key=A\n+Key=C\n[T]\nOther=x\n");
	auto Cache = MakeCache();
	ASSERT_TRUE(Cache->SetString(TEXT("S"), TEXT("Single"), TEXT("2"), Game));

	const FConfigSection* Section = Cache->Find(Game)->Find(TEXT("S"));
	ASSERT_NE(Section, nullptr);
	std::vector<std::tuple<std::string, std::string, int32>> Found;
	for (const FConfigSection::ElementType& Pair : *Section)
	{
		Found.emplace_back(ToUtf8(Pair.Value.GetValue()), ToUtf8(Pair.Value.GetSourceFile()), Pair.Value.GetSourceLine());
	}
	// A value set in memory has no file.
	const std::vector<std::tuple<std::string, std::string, int32>> Expected = {
		{"B", BaseFile, 3}, {"C", ProjectFile, 4}, {"2", "", 0}};
	EXPECT_EQ(Found, Expected);
	EXPECT_EQ(Cache->Find(Game)->Find(TEXT("T"))->Find(TEXT("Other"))->GetSourceLine(), 6);
}

TEST_F(ConfigCacheIniTest, AddedDiagnosticsAreReportedOnce)
{
	auto Cache = MakeCache();
	const FConfigDiagnostic Diagnostic{TEXT("DefaultGame.ini"), 4, TEXT("'x' is not a float")};
	testing::internal::CaptureStderr();
	EXPECT_TRUE(Cache->AddDiagnostic(Diagnostic));
	EXPECT_FALSE(Cache->AddDiagnostic(Diagnostic));
	// Same file and text but another line makes it a new diagnostic, so it is accepted and
	// printed.
	EXPECT_TRUE(Cache->AddDiagnostic(FConfigDiagnostic{TEXT("DefaultGame.ini"), 5, TEXT("'x' is not a float")}));
	const std::string Printed = testing::internal::GetCapturedStderr();
	// The exact comparison also shows that the refused duplicate was not printed a second time.
	EXPECT_EQ(Printed, "DefaultGame.ini:4: 'x' is not a float\nDefaultGame.ini:5: 'x' is not a float\n");
	ASSERT_EQ(Cache->GetDiagnostics().Num(), 2);
	EXPECT_EQ(Cache->GetDiagnostics()[0].ToString(), Diagnostic.ToString());
}

struct FBytesCase
{
	const char* Name;
	// A std::string rather than a char pointer, because some cases contain NUL bytes that would
	// end a C string early.
	std::string Bytes;
	const char* ExpectedValue; // of [S] Key; null when absent
	int32 ExpectedDiagnosticLine; // -1 for none
};

class ConfigFileBytes : public ConfigCacheIniTest, public testing::WithParamInterface<FBytesCase>
{
};

TEST_P(ConfigFileBytes, NeverBreaksTheReader)
{
	const FBytesCase& Case = GetParam();
	Write(ProjectPath("Game"), Case.Bytes);
	auto Cache = MakeCache();
	FString Value;
	// Not asserted here, since the cases without an expected value need the lookup to fail.
	const bool bFound = Cache->GetString(TEXT("S"), TEXT("Key"), Value, Game);
	if (Case.ExpectedValue)
	{
		ASSERT_TRUE(bFound);
		EXPECT_EQ(ToUtf8(Value), Case.ExpectedValue);
	}
	else
	{
		EXPECT_FALSE(bFound);
	}
	if (Case.ExpectedDiagnosticLine < 0)
	{
		EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());
	}
	else
	{
		// One bad line must give exactly one report, so damage does not spread to the lines after
		// it.
		ASSERT_EQ(Cache->GetDiagnostics().Num(), 1);
		EXPECT_EQ(Cache->GetDiagnostics()[0].Line, Case.ExpectedDiagnosticLine);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigFileBytes,
	testing::Values(
		FBytesCase{"Empty", "", nullptr, -1},
		FBytesCase{"Crlf", "[S]\r\nKey=V\r\nOther=W\r\n", "V", -1},
		FBytesCase{"LoneCr", "[S]\rKey=V\r", "V", -1},
		FBytesCase{"Bom", "\xef\xbb\xbf[S]\nKey=V\n", "V", -1},
		FBytesCase{"BomCrlfNoFinalNewline", "\xef\xbb\xbf[S]\r\nKey=V", "V", -1},
		FBytesCase{"NulInLine", "[S]\nBad=a\0b\nKey=V\n"s, "V", 2},
		FBytesCase{"InvalidUtf8", "[S]\nBad=\xff\xfe\xc0\nKey=V\n", "V", 2},
		FBytesCase{"ControlCharInKey", "[S]\nB\x01" "ad=1\nKey=V\n", "V", 2},
		FBytesCase{"InvalidUtf8Header", "[S\xff]\nKey=Lost\n[S]\nKey=V\n", "V", 1},
		FBytesCase{"Utf16", "\xff\xfe[\0S\0]\0"s, nullptr, 0},
		FBytesCase{"HugeKey", "[S]\n" + std::string(5000, 'k') + "=1\nKey=V\n", "V", 2}),
	[](const testing::TestParamInfo<FBytesCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ConfigCacheIniTest, HugeValueIsKeptWhole)
{
	// 2 MiB in a single line without a final line break: a fixed line buffer or a reader that
	// needs the break would shorten or lose it.
	const std::string Huge(2 * 1024 * 1024, 'x');
	Write(ProjectPath("Game"), "[S]\nKey=" + Huge);
	auto Cache = MakeCache();
	FString Value;
	ASSERT_TRUE(Cache->GetString(TEXT("S"), TEXT("Key"), Value, Game));
	EXPECT_EQ(Value.Len(), static_cast<int32>(Huge.size()));
}

TEST_F(ConfigCacheIniTest, BinaryJunkIsSurvivedAndLaterSectionsStillRead)
{
	// The fixed seed produces the same bytes on each run, so a failure can be repeated.
	std::mt19937 Random(1234);
	std::string Junk;
	for (int32 Index = 0; Index < 256 * 1024; ++Index)
	{
		Junk += static_cast<char>(Random() & 0xff);
	}
	// The line break before [Good] ends whatever line the junk stopped in. Without it the header
	// could become the tail of a junk line.
	Write(ProjectPath("Game"), Junk + "\n[Good]\nKey=V\n");
	auto Cache = MakeCache();
	FString Value;
	// The junk causes many reports. They are captured and thrown away to keep the test output
	// readable.
	testing::internal::CaptureStderr();
	ASSERT_TRUE(Cache->GetString(TEXT("Good"), TEXT("Key"), Value, Game));
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(ToUtf8(Value), "V");
	EXPECT_FALSE(Cache->GetDiagnostics().IsEmpty());
}

TEST_F(ConfigCacheIniTest, LongArrayOperations)
{
	// A hundred thousand '+' and '-' lines on one key: quadratic merging would hang here.
	std::string Text = "[S]\n";
	// The second '+' line of each pair repeats the value and must be skipped, so 100000 distinct
	// values remain before the removals.
	for (int32 Index = 0; Index < 100000; ++Index)
	{
		Text += "+Key=" + std::to_string(Index) + "\n+Key=" + std::to_string(Index) + "\n";
	}
	// Removes the even numbers, leaving the 50000 odd ones from 1 to 99999 in their first order.
	for (int32 Index = 0; Index < 100000; Index += 2)
	{
		Text += "-Key=" + std::to_string(Index) + "\n";
	}
	Write(ProjectPath("Game"), Text);
	auto Cache = MakeCache();
	TArray<FString> Found;
	ASSERT_EQ(Cache->GetArray(TEXT("S"), TEXT("Key"), Found, Game), 50000);
	EXPECT_EQ(ToUtf8(Found[0]), "1");
	EXPECT_EQ(ToUtf8(Found.Last()), "99999");
}

TEST_F(ConfigCacheIniTest, UnreadableLayersAreReportedAndIgnored)
{
	struct FCase
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas below capture nothing.
		void (*Make)(const fs::path& Path);
		const char* Message;
	};
	// 17u << 20 bytes is 17 MiB, just past the 16 MiB limit named in the message.
	const FCase Cases[] = {
		{"Directory", [](const fs::path& Path) { fs::create_directories(Path); }, "not a regular file"},
		{"TooLarge", [](const fs::path& Path) { Write(Path, "[S]\nKey=" + std::string(17u << 20, 'x') + "\n"); }, "larger than 16 MiB"},
	};
	Write(EnginePath("Game"), "[S]\nKey=Base\n");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The first case leaves a directory at this path, and the next one could not create a file
		// there until it is gone.
		fs::remove_all(ProjectPath("Game"));
		Case.Make(ProjectPath("Game"));
		auto Cache = MakeCache();
		FString Value;
		testing::internal::CaptureStderr();
		ASSERT_TRUE(Cache->GetString(TEXT("S"), TEXT("Key"), Value, Game));
		testing::internal::GetCapturedStderr();
		// The bad project layer is left out, and the base value below it still counts.
		EXPECT_EQ(ToUtf8(Value), "Base");
		ASSERT_EQ(Cache->GetDiagnostics().Num(), 1);
		EXPECT_EQ(Cache->GetDiagnostics()[0].Line, 0);
		EXPECT_NE(ToUtf8(Cache->GetDiagnostics()[0].Message).find(Case.Message), std::string::npos);
	}
}

TEST_F(ConfigCacheIniTest, ConfigNamesAndLayerFiles)
{
	auto Cache = MakeCache(false);
	EXPECT_EQ(ToUtf8(Cache->GetBaseConfigFilename(TEXT("Game"))), EnginePath("Game").string());
	EXPECT_EQ(ToUtf8(Cache->GetDefaultConfigFilename(TEXT("BlockoutTools"))), ProjectPath("BlockoutTools").string());
	// Without a user folder there is no path to return, so the result is empty.
	EXPECT_TRUE(Cache->GetUserConfigFilename(TEXT("Game")).IsEmpty());

	// A missing config is empty, not an error; a name that is not a config name is refused.
	const FConfigFile* Missing = Cache->Find(TEXT("Input"));
	ASSERT_NE(Missing, nullptr);
	EXPECT_EQ(Missing->Num(), 0);
	// Names are part of file names, so they match exactly.
	EXPECT_NE(Cache->Find(TEXT("game")), Cache->Find(TEXT("Game")));
	// A config name becomes part of a path, so an empty name, separators, dots and spaces are
	// refused: Find gives null and the file name is empty.
	for (const TCHAR* Invalid : {TEXT(""), TEXT("../Game"), TEXT("Game.ini"), TEXT("A B")})
	{
		EXPECT_EQ(Cache->Find(Invalid), nullptr);
		EXPECT_TRUE(Cache->GetDefaultConfigFilename(Invalid).IsEmpty());
	}
	// Neither a missing layer file nor a refused name counts as a diagnostic. Callers learn of the
	// latter from the return value.
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());
}

TEST_F(ConfigCacheIniTest, GlobalConfigIsCreatedAndDestroyed)
{
	Write(ProjectPath("BlockoutTools"), "[/Script/BlockoutToolsPlugin.BlockoutToolsSettings]\nGridSize=100\n");
	// Creates the cache behind GConfig. GetInt then reads through the global, not through a cache
	// owned by the test.
	FConfigCacheIni::InitializeConfigSystem(Dir("engine"), Dir("project"));
	ASSERT_NE(GConfig, nullptr);
	int32 GridSize = 0;
	EXPECT_TRUE(GConfig->GetInt(TEXT("/Script/BlockoutToolsPlugin.BlockoutToolsSettings"), TEXT("GridSize"), GridSize, TEXT("BlockoutTools")));
	EXPECT_EQ(GridSize, 100);
	// A second call replaces the first cache. The engine folder now stands in for the project and
	// has no DefaultBlockoutTools.ini, so GridSize is no longer found.
	FConfigCacheIni::InitializeConfigSystem(Dir("engine"), Dir("engine"));
	EXPECT_FALSE(GConfig->GetInt(TEXT("/Script/BlockoutToolsPlugin.BlockoutToolsSettings"), TEXT("GridSize"), GridSize, TEXT("BlockoutTools")));
	// Shutting down resets the pointer to null, so later tests do not inherit this cache or its
	// removed folders.
	FConfigCacheIni::ShutdownConfigSystem();
	EXPECT_EQ(GConfig, nullptr);
}

// ---------------------------------------------------------------------------------------------

class ConfigWriteBack : public ConfigCacheIniTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(ConfigWriteBack, RewritesOnlyTheSectionAndKeepsEverythingElse)
{
	const std::string NL = GetParam();
	// The byte order mark is paired with CRLF, so the two runs cover a file with both and a file
	// with neither.
	const std::string Bom = NL == "\r\n" ? "\xef\xbb\xbf" : "";
	// Ends each item with the line break under test, so the same text serves as input and as
	// expectation in both runs.
	auto Lines = [&NL](std::initializer_list<const char*> Items) {
		std::string Result;
		for (const char* Item : Items)
		{
			Result += std::string(Item) + NL;
		}
		return Result;
	};
	// Gives the array a value in an earlier layer. The written section has to clear it, or
	// FromBase would show up in Categories.
	Write(EnginePath("Game"), "[/Script/QRXPRO.QRXDebuggerSettings]\n+Categories=FromBase\nBaseOnly=1\n");
	// The target section appears twice, the second time in another case and after an unrelated
	// section. Both parts belong to it, so a rewrite has to deal with keys in either place.
	Write(ProjectPath("Game"), Bom + Lines({
		"; Project settings",
		"[/Script/Engine.Other]",
		"Keep=1",
		"",
		"[/Script/QRXPRO.QRXDebuggerSettings]",
		"; the key that opens the widget",
		"ActivationKey=(InputKey=(KeyName=\"F1\"))",
		"Unrelated=kept",
		"+Categories=Old",
		"; trailing comment",
		"",
		"[Last]",
		"X=y",
		"[/script/qrxpro.qrxdebuggersettings]",
		"-Categories=Old",
		"Z=still here",
	}));

	auto Cache = MakeCache();
	const FConfigFile* Loaded = Cache->Find(Game);
	ASSERT_NE(Loaded, nullptr);

	// The last field marks an array. "categories" differs in case from the file's key, has a
	// repeated value and one with a space; Emptied is an array with no values.
	const TArray<FConfigWriteEntry> Entries = {
		{TEXT("ActivationKey"), {TEXT("(InputKey=(KeyName=\"F2\"))")}, false},
		{TEXT("categories"), {TEXT("A"), TEXT("B C"), TEXT("A")}, true},
		{TEXT("NewKey"), {TEXT("hello world")}, false},
		{TEXT("Emptied"), {}, true},
	};
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), Sec, Entries));

	// An existing key is rewritten where it stood, and new keys follow the last key of the first
	// part, before its trailing comment. Arrays start with a clear line. The second A uses '.',
	// because '+' would skip it as a duplicate. The -Categories line in the second part goes,
	// since the entry now owns that key, while Z and the unrelated sections stay. Values with
	// spaces or quotes are written quoted and escaped.
	EXPECT_EQ(Read(ProjectPath("Game")), Bom + Lines({
		"; Project settings",
		"[/Script/Engine.Other]",
		"Keep=1",
		"",
		"[/Script/QRXPRO.QRXDebuggerSettings]",
		"; the key that opens the widget",
		"ActivationKey=\"(InputKey=(KeyName=\\\"F2\\\"))\"",
		"Unrelated=kept",
		"!categories=ClearArray",
		"+categories=A",
		"+categories=\"B C\"",
		".categories=A",
		"NewKey=\"hello world\"",
		"!Emptied=ClearArray",
		"; trailing comment",
		"",
		"[Last]",
		"X=y",
		"[/script/qrxpro.qrxdebuggersettings]",
		"Z=still here",
	}));

	// The loaded config follows the file at once, still over the base layer.
	auto Check = [](FConfigCacheIni& Config) {
		// Run on the cache that wrote the file and on a new one, so memory and disk are held to
		// the same result.
		FString Value;
		TArray<FString> Array;
		EXPECT_TRUE(Config.GetString(Sec, TEXT("ActivationKey"), Value, Game));
		EXPECT_EQ(ToUtf8(Value), "(InputKey=(KeyName=\"F2\"))");
		Config.GetArray(Sec, TEXT("Categories"), Array, Game);
		// FromBase is gone because of the clear line, and the duplicate A is kept in its place.
		EXPECT_EQ(ToStd(Array), (std::vector<std::string>{"A", "B C", "A"}));
		EXPECT_TRUE(Config.GetString(Sec, TEXT("NewKey"), Value, Game));
		EXPECT_EQ(ToUtf8(Value), "hello world");
		EXPECT_TRUE(Config.GetString(Sec, TEXT("Unrelated"), Value, Game));
		// BaseOnly exists just in the engine file, so finding it shows that the base layer was
		// merged again after the write.
		EXPECT_TRUE(Config.GetString(Sec, TEXT("BaseOnly"), Value, Game));
		EXPECT_TRUE(Config.GetString(Sec, TEXT("Z"), Value, Game));
		EXPECT_TRUE(Config.GetString(TEXT("/Script/Engine.Other"), TEXT("Keep"), Value, Game));
	};
	Check(*Cache);
	// The config is updated in place: a pointer obtained before the write still refers to the
	// current data.
	EXPECT_EQ(Cache->Find(Game), Loaded);
	auto Fresh = MakeCache();
	Check(*Fresh);
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());
	EXPECT_TRUE(Fresh->GetDiagnostics().IsEmpty());
}

// The generator supplies readable names, since a test name cannot contain the line breaks
// themselves.
INSTANTIATE_TEST_SUITE_P(LineEnds, ConfigWriteBack, testing::Values("\n", "\r\n"),
	[](const testing::TestParamInfo<const char*>& Info) { return std::string(Info.param[0] == '\r' ? "Crlf" : "Lf"); });

TEST_F(ConfigCacheIniTest, WriteBackCreatesFileDirectoryAndSection)
{
	// Neither "fresh" nor "sub" exists, so writing must create the folders along with the file.
	const fs::path NewFile = Root / "fresh" / "sub" / "DefaultGame.ini";
	auto Cache = MakeCache();
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(NewFile.string()), TEXT("A"), {{TEXT("K"), {TEXT("1")}, false}}));
	// A section at the start of a new file gets no blank line before it, unlike one added after
	// existing text.
	EXPECT_EQ(Read(NewFile), "[A]\nK=1\n");

	// A file without a final line break gets one before the new section.
	Write(ProjectPath("Game"), "; note\n[Other]\nX=1");
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), TEXT("A"), {{TEXT("K"), {TEXT("1")}, false}}));
	// X=1 is ended first, then a blank line sets the new section apart.
	EXPECT_EQ(Read(ProjectPath("Game")), "; note\n[Other]\nX=1\n\n[A]\nK=1\n");

	// An existing last section without a final line break is extended the same way.
	Write(ProjectPath("Game"), "[A]\nOld=1");
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), TEXT("A"), {{TEXT("K"), {TEXT("2")}, false}}));
	// The entry list does not name Old, so it stays, and K joins the section on its own line
	// instead of running on from "Old=1".
	EXPECT_EQ(Read(ProjectPath("Game")), "[A]\nOld=1\nK=2\n");
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());

	// A header that reading skips is never written into.
	Write(ProjectPath("Game"), "[A] junk\nK=1\n");
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), TEXT("A"), {{TEXT("K"), {TEXT("2")}, false}}));
	// Writing K under "[A] junk" would lose it on the next read, because keys below a bad header
	// are skipped. A proper [A] is added at the end instead.
	EXPECT_EQ(Read(ProjectPath("Game")), "[A] junk\nK=1\n\n[A]\nK=2\n");
	FString Value;
	EXPECT_TRUE(Cache->GetString(TEXT("A"), TEXT("K"), Value, Game));
	EXPECT_EQ(ToUtf8(Value), "2");
}

TEST_F(ConfigCacheIniTest, WrittenValuesReadBackExactly)
{
	// These texts would change if written bare: outer blanks would be trimmed and a leading quote
	// would open a quoted value. One ending in a backslash needs care inside quotes, where the
	// backslash must be doubled or it would escape the closing quote.
	const std::vector<std::string> Texts = {"plain", "has space", " lead", "trail ", "tab\there", "quote\"d", "\"",
		"semi;colon", "back\\slash", "\\\"", "", "a=b", "(X=1,Y=\"s\")", "#hash", ";start", "Gr\xc3\xbc\xc3\x9f""e",
		"ends with backslash\\"};
	TArray<FConfigWriteEntry> Entries;
	TArray<FString> ArrayValues;
	for (size_t Index = 0; Index < Texts.size(); ++Index)
	{
		// Each text is written as a single value and again as an element of one array, because the
		// two forms use different line operators.
		Entries.Add(FConfigWriteEntry{FString(std::string("K") + std::to_string(Index)), {FString(Texts[Index])}, false});
		ArrayValues.Add(FString(Texts[Index]));
	}
	Entries.Add(FConfigWriteEntry{TEXT("Array"), ArrayValues, true});
	auto Cache = MakeCache();
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), Sec, Entries));

	// A new cache has to parse the file, so the texts compared below have passed through both the
	// writer and the reader.
	auto Fresh = MakeCache();
	for (size_t Index = 0; Index < Texts.size(); ++Index)
	{
		SCOPED_TRACE(Texts[Index]);
		FString Value;
		ASSERT_TRUE(Fresh->GetString(Sec, *FString(std::string("K") + std::to_string(Index)), Value, Game));
		EXPECT_EQ(ToUtf8(Value), Texts[Index]);
	}
	TArray<FString> Array;
	Fresh->GetArray(Sec, TEXT("Array"), Array, Game);
	EXPECT_EQ(ToStd(Array), Texts);
	EXPECT_TRUE(Fresh->GetDiagnostics().IsEmpty());
}

struct FBadWriteCase
{
	const char* Name;
	// Held apart from the entries because a bad section name must be refused even when the entries
	// are valid.
	FString Section;
	TArray<FConfigWriteEntry> Entries;
};

class ConfigBadWrite : public ConfigCacheIniTest, public testing::WithParamInterface<FBadWriteCase>
{
};

// Refusal must come before any writing: the file keeps its bytes and one diagnostic explains why.
TEST_P(ConfigBadWrite, IsRefusedAndLeavesTheFileAlone)
{
	const std::string Original = "[S]\nKey=1\n";
	Write(ProjectPath("Game"), Original);
	auto Cache = MakeCache();
	EXPECT_FALSE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), GetParam().Section, GetParam().Entries));
	EXPECT_EQ(Read(ProjectPath("Game")), Original);
	ASSERT_EQ(Cache->GetDiagnostics().Num(), 1);
	EXPECT_NE(ToUtf8(Cache->GetDiagnostics()[0].Message).find("cannot write section"), std::string::npos);
}

// These inputs would not read back as what was asked for. "+K" would append to K, ";K" would be a
// comment, "A=B" would split at its first '=' and " K" would lose its blank. "K" and "k" are one
// key given twice. A line break would split the line in two, and an entry not marked as an array
// needs exactly one value.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigBadWrite,
	testing::Values(
		FBadWriteCase{"EmptySection", TEXT(""), {{TEXT("K"), {TEXT("1")}, false}}},
		FBadWriteCase{"SectionWithBracket", TEXT("A]B"), {{TEXT("K"), {TEXT("1")}, false}}},
		FBadWriteCase{"SectionWithNewline", TEXT("A\nB"), {{TEXT("K"), {TEXT("1")}, false}}},
		FBadWriteCase{"EmptyKey", TEXT("S"), {{TEXT(""), {TEXT("1")}, false}}},
		FBadWriteCase{"KeyWithEquals", TEXT("S"), {{TEXT("A=B"), {TEXT("1")}, false}}},
		FBadWriteCase{"KeyWithOperator", TEXT("S"), {{TEXT("+K"), {TEXT("1")}, false}}},
		FBadWriteCase{"KeyLikeComment", TEXT("S"), {{TEXT(";K"), {TEXT("1")}, false}}},
		FBadWriteCase{"KeyWithSpaces", TEXT("S"), {{TEXT(" K"), {TEXT("1")}, false}}},
		FBadWriteCase{"DuplicateKey", TEXT("S"), {{TEXT("K"), {TEXT("1")}, false}, {TEXT("k"), {TEXT("2")}, false}}},
		FBadWriteCase{"ValueWithNewline", TEXT("S"), {{TEXT("K"), {TEXT("a\nb")}, false}}},
		FBadWriteCase{"ScalarWithTwoValues", TEXT("S"), {{TEXT("K"), {TEXT("1"), TEXT("2")}, false}}},
		FBadWriteCase{"ScalarWithNoValue", TEXT("S"), {{TEXT("K"), {}, false}}}),
	[](const testing::TestParamInfo<FBadWriteCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ConfigCacheIniTest, WriteIntoUnreadableFileFails)
{
	// A directory in place of the file makes it unreadable. The write must fail and, as checked
	// below, not replace the directory.
	fs::create_directories(ProjectPath("Game"));
	auto Cache = MakeCache();
	EXPECT_FALSE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), TEXT("S"), {{TEXT("K"), {TEXT("1")}, false}}));
	EXPECT_TRUE(fs::is_directory(ProjectPath("Game")));
	EXPECT_FALSE(Cache->GetDiagnostics().IsEmpty());
}

// ---------------------------------------------------------------------------------------------

TEST_F(ConfigCacheIniTest, SettersOverrideLayersUntilFlushedToTheUserFile)
{
	Write(ProjectPath("Game"), "[S]\nName=FromDefault\n+List=A\nKeep=1\n");
	auto Cache = MakeCache();
	ASSERT_TRUE(Cache->SetString(TEXT("S"), TEXT("Name"), TEXT("Changed value"), Game));
	ASSERT_TRUE(Cache->SetBool(TEXT("S"), TEXT("bFlag"), true, Game));
	ASSERT_TRUE(Cache->SetInt(TEXT("S"), TEXT("Count"), -3, Game));
	ASSERT_TRUE(Cache->SetFloat(TEXT("Other"), TEXT("Speed"), 0.1f, Game));
	ASSERT_TRUE(Cache->SetArray(TEXT("S"), TEXT("List"), {TEXT("X"), TEXT("Y")}, Game));
	// Key case is ignored, so this replaces the pending "Changed value" instead of adding a second
	// key. The flushed file keeps the first spelling, Name.
	ASSERT_TRUE(Cache->SetString(TEXT("S"), TEXT("name"), TEXT("Changed twice"), Game));
	// The setters apply the same rules as a file write: no operator in a key, no line break in a
	// value. An infinite float and an invalid config name are refused as well.
	EXPECT_FALSE(Cache->SetString(TEXT("S"), TEXT("+Bad"), TEXT("x"), Game));
	EXPECT_FALSE(Cache->SetString(TEXT("S"), TEXT("Bad"), TEXT("a\nb"), Game));
	EXPECT_FALSE(Cache->SetFloat(TEXT("S"), TEXT("Bad"), std::numeric_limits<float>::infinity(), Game));
	EXPECT_FALSE(Cache->SetString(TEXT("S"), TEXT("Bad"), TEXT("x"), TEXT("../Game")));

	// Called after each stage, from pending values through write-back and flush to a new cache,
	// and expects the same answers each time.
	auto Check = [](FConfigCacheIni& Config) {
		FString Name;
		bool bFlag = false;
		int32 Count = 0;
		float Speed = 0.0f;
		TArray<FString> List;
		EXPECT_TRUE(Config.GetString(TEXT("S"), TEXT("Name"), Name, Game));
		EXPECT_EQ(ToUtf8(Name), "Changed twice");
		EXPECT_TRUE(Config.GetBool(TEXT("S"), TEXT("bFlag"), bFlag, Game) && bFlag);
		EXPECT_TRUE(Config.GetInt(TEXT("S"), TEXT("Count"), Count, Game));
		EXPECT_EQ(Count, -3);
		EXPECT_TRUE(Config.GetFloat(TEXT("Other"), TEXT("Speed"), Speed, Game));
		// Exact equality is intended: 0.1f is written as 0.1, which must parse back to the same
		// float.
		EXPECT_EQ(Speed, 0.1f);
		Config.GetArray(TEXT("S"), TEXT("List"), List, Game);
		EXPECT_EQ(ToStd(List), (std::vector<std::string>{"X", "Y"}));
		FString Bad;
		// None of the refused setter calls may have stored anything under Bad.
		EXPECT_FALSE(Config.GetString(TEXT("S"), TEXT("Bad"), Bad, Game));
		EXPECT_TRUE(Config.GetString(TEXT("S"), TEXT("Keep"), Bad, Game));
	};
	Check(*Cache);

	// A write-back to a layer file merges again and keeps the pending changes on top.
	ASSERT_TRUE(Cache->WriteSectionToFile(FString(ProjectPath("Game").string()), TEXT("S"), {{TEXT("Name"), {TEXT("Rewritten")}, false}}));
	// The project file now says Rewritten, but Name must still read "Changed twice", because
	// pending changes outrank the layers until they are flushed.
	Check(*Cache);

	// Until the flush, the setters have changed memory and created no user file.
	EXPECT_FALSE(fs::exists(UserPath("Game")));
	ASSERT_TRUE(Cache->Flush(false, Game));
	// Just the changed keys are written, so Keep is absent. Sections and keys follow the order in
	// which they were first set. List starts with a clear line, or the A from the project layer
	// would come back on the next read.
	EXPECT_EQ(Read(UserPath("Game")),
		"[S]\n"
		"Name=\"Changed twice\"\n"
		"bFlag=True\n"
		"Count=-3\n"
		"!List=ClearArray\n"
		"+List=X\n"
		"+List=Y\n"
		"\n"
		"[Other]\n"
		"Speed=0.1\n");
	Check(*Cache);
	auto Fresh = MakeCache();
	// The new cache has no pending values, so the user file alone must override the project layer
	// here.
	Check(*Fresh);

	// Nothing pending: flushing again writes nothing; removal from the cache reloads from disk.
	ASSERT_TRUE(Cache->Flush(true));
	Check(*Cache);
	EXPECT_TRUE(Cache->GetDiagnostics().IsEmpty());
}

TEST_F(ConfigCacheIniTest, FlushWithoutUserDirectoryKeepsChangesInMemory)
{
	auto Cache = MakeCache(false);
	ASSERT_TRUE(Cache->SetString(TEXT("S"), TEXT("K"), TEXT("v"), Game));
	// The flush fails although it asks for removal from the cache. Dropping the config now would
	// lose the change, so it stays readable.
	EXPECT_FALSE(Cache->Flush(true, Game));
	FString Value;
	EXPECT_TRUE(Cache->GetString(TEXT("S"), TEXT("K"), Value, Game));
	EXPECT_EQ(ToUtf8(Value), "v");
	// The failed flush is reported once; the successful set and read add nothing.
	EXPECT_EQ(Cache->GetDiagnostics().Num(), 1);
}
}
