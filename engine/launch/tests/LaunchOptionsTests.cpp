// The executable's command line: every option, its value forms, and each kind of mistake.
#include "LaunchEngineLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
FLaunchOptions ParseArgs(std::vector<const char*> Args)
{
	// The program name goes in as argument zero, so ParseArgs({ "--help" }) hands Parse a count of
	// 2. The array ends right after the last argument, with no null entry behind it, so the count
	// is the only limit Parse has.
	Args.insert(Args.begin(), "Velmor");
	return FLaunchOptions::Parse(static_cast<int>(Args.size()), Args.data());
}

bool HasErrorContaining(const FLaunchOptions& Options, const std::string& Text)
{
	// One error that contains the text is enough, wherever it stands in the list. An empty Text
	// would match the first error there is.
	for (const std::string& Error : Options.Errors)
	{
		if (Error.find(Text) != std::string::npos)
		{
			return true;
		}
	}
	return false;
}
}

TEST(LaunchOptions, DefaultsRunTheDefaultLevelAtSixtyFramesPerSecond)
{
	const FLaunchOptions Options = ParseArgs({});
	EXPECT_TRUE(Options.Errors.empty());
	EXPECT_FALSE(Options.bHelp);
	EXPECT_FALSE(Options.bEditorSupport);
	EXPECT_TRUE(Options.LevelName.empty());
	EXPECT_TRUE(Options.LevelFile.empty());
	// Frames stays unset when the option is missing, which is different from an explicit 0, a
	// value that the next test accepts.
	EXPECT_FALSE(Options.Frames.has_value());
	EXPECT_FLOAT_EQ(Options.DeltaSeconds, 1.0f / 60.0f);
}

TEST(LaunchOptions, ValuesComeAfterTheOptionOrAfterAnEqualsSign)
{
	const FLaunchOptions Options = ParseArgs({ "--level", "Arena", "--frames=12", "--dt", "0.05", "--editor" });
	// The streamed front() is evaluated only when the assertion fails, and then the list has at
	// least one entry. ASSERT also ends the test here, before values of a failed parse are
	// compared.
	ASSERT_TRUE(Options.Errors.empty()) << Options.Errors.front();
	EXPECT_EQ(Options.LevelName, "Arena");
	EXPECT_EQ(Options.Frames, 12);
	EXPECT_FLOAT_EQ(Options.DeltaSeconds, 0.05f);
	EXPECT_TRUE(Options.bEditorSupport);

	const FLaunchOptions File = ParseArgs({ "--level-file=levels/Test.json", "--frames", "0", "--dt=1e-2" });
	ASSERT_TRUE(File.Errors.empty()) << File.Errors.front();
	EXPECT_EQ(File.LevelFile, "levels/Test.json");
	EXPECT_EQ(File.Frames, 0);
	EXPECT_FLOAT_EQ(File.DeltaSeconds, 0.01f);
}

TEST(LaunchOptions, NetRunsNameTheServerKindAndTheClients)
{
	EXPECT_TRUE(ParseArgs({}).NetMode.empty()) << "standalone by default";
	const FLaunchOptions Listen = ParseArgs({ "--net", "listen", "--clients=3" });
	ASSERT_TRUE(Listen.Errors.empty()) << Listen.Errors.front();
	EXPECT_EQ(Listen.NetMode, "listen");
	EXPECT_EQ(Listen.NumClients, 3);
	const FLaunchOptions Dedicated = ParseArgs({ "--net=dedicated" });
	ASSERT_TRUE(Dedicated.Errors.empty()) << Dedicated.Errors.front();
	EXPECT_EQ(Dedicated.NetMode, "dedicated");
	// A net run without --clients gets one client.
	EXPECT_EQ(Dedicated.NumClients, 1);
}

TEST(LaunchOptions, HelpIsRecognisedInBothSpellings)
{
	EXPECT_TRUE(ParseArgs({ "--help" }).bHelp);
	EXPECT_TRUE(ParseArgs({ "-h" }).bHelp);
	const std::string Usage = FLaunchOptions::Usage();
	// The placeholders are part of the searched text, so renaming NAME or SECONDS in the usage
	// breaks this test as well.
	for (const char* Option : { "--level NAME", "--level-file PATH", "--frames N", "--dt SECONDS", "--editor", "--net MODE", "--clients N", "--help" })
	{
		EXPECT_NE(Usage.find(Option), std::string::npos) << Option;
	}
}

TEST(LaunchOptions, MistakesAreRefusedWithAMessageEach)
{
	struct FCase
	{
		// Arguments without the program name, which ParseArgs puts in front.
		std::vector<const char*> Args;
		// A part of the expected message, often just the option and the quoted value.
		const char* Message;
	};
	// The numbers sit on the limits: 2147483648 is one above the largest int32, and 17 is one
	// above the highest client count. 1e999 is too large even for a double, while 1e-50 is
	// positive as a double but becomes zero as a float.
	const FCase Cases[] = {
		{ { "--no-such-option" }, "unknown option '--no-such-option'" },
		{ { "level" }, "unknown option 'level'" },
		{ { "--level" }, "--level needs a value" },
		{ { "--level=" }, "--level needs a non-empty value" },
		{ { "--level", "A", "--level", "B" }, "--level is given twice" },
		{ { "--level", "A", "--level-file", "B.json" }, "cannot be used together" },
		{ { "--frames", "ten" }, "--frames: 'ten' is not a whole number" },
		{ { "--frames", "-1" }, "--frames: '-1'" },
		{ { "--frames", "+3" }, "--frames: '+3'" },
		{ { "--frames", "2147483648" }, "--frames: '2147483648'" },
		{ { "--frames", "1.5" }, "--frames: '1.5'" },
		{ { "--frames", "" }, "--frames: ''" },
		{ { "--frames", "1", "--frames", "2" }, "--frames is given twice" },
		{ { "--dt", "0" }, "--dt: '0' is not a positive number" },
		{ { "--dt", "-0.1" }, "--dt: '-0.1'" },
		{ { "--dt", "nan" }, "--dt: 'nan'" },
		{ { "--dt", "inf" }, "--dt: 'inf'" },
		{ { "--dt", "1e999" }, "--dt: '1e999'" },
		{ { "--dt", "1e-50" }, "--dt: '1e-50'" },
		{ { "--dt", "0.1s" }, "--dt: '0.1s'" },
		{ { "--dt" }, "--dt needs a value" },
		{ { "--net", "peer" }, "--net: 'peer' is neither 'listen' nor 'dedicated'" },
		{ { "--net", "listen", "--net", "dedicated" }, "--net is given twice" },
		{ { "--net", "listen", "--clients", "17" }, "--clients: '17' is not a whole number from 0 to 16" },
		{ { "--net", "listen", "--clients", "two" }, "--clients: 'two'" },
		{ { "--net", "listen", "--clients", "1", "--clients", "2" }, "--clients is given twice" },
		{ { "--clients", "2" }, "--clients needs --net" },
	};
	for (const FCase& Case : Cases)
	{
		const FLaunchOptions Options = ParseArgs(Case.Args);
		// Further errors beside the expected one do not fail a case. On failure the first message
		// received is printed, or a note that there was none.
		EXPECT_TRUE(HasErrorContaining(Options, Case.Message)) << "expected: " << Case.Message
			<< (Options.Errors.empty() ? std::string(" (no error)") : " got: " + Options.Errors.front());
	}
}
