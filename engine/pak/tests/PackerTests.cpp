// The packer executable, run as the build runs it.
#include "PakFile/PakFile.h"
#include "PakFile/PakWriter.h"

#include "PakTestUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

using testing::HasSubstr;
using namespace PakTest;

namespace
{
// The hex form of PakTest::Key.
const std::string KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// An exit code of -1 means the command could not be started through popen or did not exit
// normally; a real exit status is 0 to 255.
struct FRun
{
	int32 ExitCode = -1;
	std::string Output;
};

// Wraps an argument in single quotes for the POSIX shell, so spaces and backslashes reach the
// packer unchanged. A quote inside closes the string, adds an escaped quote and reopens it: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& Arg)
{
	std::string Quoted = "'";
	for (const char Char : Arg)
	{
		Quoted += Char == '\'' ? std::string("'\\''") : std::string(1, Char);
	}
	return Quoted + "'";
}

FRun RunPacker(const std::vector<std::string>& Args)
{
	std::string Command = Quote(VELMOR_PACKER_PATH);
	for (const std::string& Arg : Args)
	{
		Command += " " + Quote(Arg);
	}
	// popen reads standard output only, so errors are merged into it. This part stays unquoted
	// because the shell itself must interpret it.
	Command += " 2>&1";
	FRun Run;
	std::FILE* Pipe = ::popen(Command.c_str(), "r");
	if (!Pipe)
	{
		return Run;
	}
	char Buffer[512];
	size_t Read = 0;
	// Drains the pipe until fread returns 0 before closing it. Closing early could kill the packer
	// while it is still writing.
	while ((Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0)
	{
		Run.Output.append(Buffer, Read);
	}
	const int Status = ::pclose(Pipe);
	// pclose returns a wait status, not an exit code, so it has to be unpacked; WEXITSTATUS has
	// meaning only after a normal exit.
	Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	return Run;
}

// Converts ASCII letters only and does not depend on the locale, which is enough for hexadecimal
// digits.
std::string Upper(std::string Text)
{
	for (char& Char : Text)
	{
		Char = (Char >= 'a' && Char <= 'z') ? char(Char - 'a' + 'A') : Char;
	}
	return Text;
}

// No run may show the key, or any long enough piece of it.
void ExpectNoKeyIn(const std::string& Output)
{
	// Searches for the eight aligned pieces of 8 digits, starting at 0, 8 and so on up to 56. A
	// leaked run of 15 digits or more contains one of them whole wherever it begins, while shorter
	// leaks can fall between two pieces.
	for (size_t Start = 0; Start + 8 <= KeyHex.size(); Start += 8)
	{
		EXPECT_THAT(Output, testing::Not(HasSubstr(KeyHex.substr(Start, 8))));
		// Raising both sides to upper case also catches a key printed in upper or mixed case.
		EXPECT_THAT(Upper(Output), testing::Not(HasSubstr(Upper(KeyHex.substr(Start, 8)))));
	}
}
}

TEST(VelmorPacker, PacksAFolderWithTheBuildKey)
{
	FScratch Scratch;
	WriteFile(Scratch / "Content/Materials/M_Grid.json", "{}");
	WriteFile(Scratch / "Content/Levels/L_Start.json", "[1,2]");
	WriteFile(Scratch / "ContentKey.txt", KeyHex + "\n");
	// Nothing creates the folder Out here, so exit code 0 also requires that the packer creates
	// missing output folders.
	const std::filesystem::path Output = Scratch / "Out/Game.pak";

	const FRun Run = RunPacker({"--root", "/Game/", "--input", (Scratch / "Content").string(), "--output", Output.string(),
		"--key-file", (Scratch / "ContentKey.txt").string()});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
	EXPECT_THAT(Run.Output, HasSubstr("2 files"));
	ExpectNoKeyIn(Run.Output);

	FString Error;
	// Opening with Key directly shows that the packer used the key from the file and not some
	// other one.
	const std::optional<FPakFile> Pak = FPakFile::Open(Str(Output), Key, Error);
	ASSERT_TRUE(Pak) << Utf8(Error);
	EXPECT_TRUE(Pak->IsEncrypted());
	EXPECT_EQ(Utf8(Pak->GetRoot()), "/Game/");
	TArray<uint8> Data;
	ASSERT_TRUE(Pak->LoadFile(TEXT("Levels/L_Start.json"), Data));
	EXPECT_EQ(Text(Data), "[1,2]");
	EXPECT_FALSE(FPakFile::Open(Str(Output), WrongKey, Error));
}

TEST(VelmorPacker, UnencryptedOnlyWhenAskedFor)
{
	FScratch Scratch;
	WriteFile(Scratch / "Content/A.json", "a");
	const std::filesystem::path Output = Scratch / "Plain.pak";
	// The root is given as "/Game", and the package must still report "/Game/", so the command
	// line accepts the short form as the library does.
	const FRun Run = RunPacker({"--root", "/Game", "--input", (Scratch / "Content").string(), "--output", Output.string(), "--unencrypted"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	FString Error;
	const std::optional<FPakFile> Pak = FPakFile::Open(Str(Output), nullptr, Error);
	ASSERT_TRUE(Pak) << Utf8(Error);
	EXPECT_FALSE(Pak->IsEncrypted());
	EXPECT_EQ(Utf8(Pak->GetRoot()), "/Game/");
}

// Exit code 2 stands for a command line that is itself wrong, and 1 for a valid command line whose
// work fails. Neither may leave an output file.
TEST(VelmorPacker, RefusesBadInvocations)
{
	FScratch Scratch;
	WriteFile(Scratch / "Content/A.json", "a");
	WriteFile(Scratch / "ContentKey.txt", KeyHex + "\n");
	const std::string Input = (Scratch / "Content").string();
	const std::string Output = (Scratch / "Out.pak").string();
	const std::string KeyFile = (Scratch / "ContentKey.txt").string();
	struct FCase
	{
		const char* What;
		std::vector<std::string> Args;
		int32 ExitCode;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"no key and not unencrypted", {"--root", "/Game/", "--input", Input, "--output", Output}, 2, "exactly one of --key-file or --unencrypted"},
		{"both key and unencrypted", {"--root", "/Game/", "--input", Input, "--output", Output, "--key-file", KeyFile, "--unencrypted"}, 2, "exactly one of"},
		{"no root", {"--input", Input, "--output", Output, "--key-file", KeyFile}, 2, "--root, --input, --output"},
		{"missing value", {"--root", "/Game/", "--input", Input, "--output"}, 2, "missing value after '--output'"},
		{"unknown argument", {"--root", "/Game/", "--verbose"}, 2, "unknown argument '--verbose'"},
		{"bad root", {"--root", "Game", "--input", Input, "--output", Output, "--key-file", KeyFile}, 1, "not a content root"},
		{"missing input", {"--root", "/Game/", "--input", Input + "/Nope", "--output", Output, "--key-file", KeyFile}, 1, "not a folder"},
		{"missing key file", {"--root", "/Game/", "--input", Input, "--output", Output, "--key-file", KeyFile + ".nope"}, 1, "cannot open"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const FRun Run = RunPacker(Case.Args);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Run.Output;
		EXPECT_THAT(Run.Output, HasSubstr(Case.Expected));
		// The cases share one output path and none may create it, so a file left by an earlier
		// case would fail the later ones too.
		EXPECT_FALSE(std::filesystem::exists(Output));
	}

	// A file the package could not hold fails the build instead of going missing from it.
	WriteFile(Scratch / "Content/Bad\\Name.json", "{}");
	// The arguments and the key file are valid here, so the file name is what makes the run fail.
	const FRun Run = RunPacker({"--root", "/Game/", "--input", Input, "--output", Output, "--key-file", KeyFile});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_THAT(Run.Output, HasSubstr("cannot pack \"Bad\\Name.json\""));
	EXPECT_FALSE(std::filesystem::exists(Output));
}

TEST(VelmorPacker, KeyFiles)
{
	FScratch Scratch;
	struct FCase
	{
		const char* What;
		std::string Content;
		bool bValid;
	};
	// The key must be exactly 64 digits at the very start of the file. With 65 digits it is
	// refused rather than cut to 64, and a leading space or blank line is not skipped, while text
	// after the first line is ignored.
	const FCase Cases[] = {
		{"newline", KeyHex + "\n", true},
		{"no newline", KeyHex, true},
		{"CRLF and a comment line", KeyHex + "\r\n# development key\n", true},
		{"upper case", Upper(KeyHex) + "\n", true},
		{"empty", "", false},
		{"63 digits", KeyHex.substr(1) + "\n", false},
		{"65 digits", KeyHex + "0\n", false},
		{"not hex", "g" + KeyHex.substr(1) + "\n", false},
		{"leading space", " " + KeyHex + "\n", false},
		{"key on the second line", "\n" + KeyHex + "\n", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const std::filesystem::path Path = Scratch / "Key.txt";
		WriteFile(Path, Case.Content);
		uint8 Loaded[32] = {};
		FString Error;
		ASSERT_EQ(FPakWriter::LoadKeyFile(Str(Path), Loaded, Error), Case.bValid) << Utf8(Error);
		if (Case.bValid)
		{
			EXPECT_EQ(std::memcmp(Loaded, Key, 32), 0);
		}
		else
		{
			// Comparing the whole message, not a part of it, shows that nothing of the file's
			// content is quoted in it.
			EXPECT_EQ(Utf8(Error), Path.string() + ": the first line is not a key of 64 hexadecimal digits");
			// The scratch folder serves as input because it exists, which leaves the key file as
			// the reason to fail.
			const FRun Run = RunPacker({"--root", "/Game/", "--input", Scratch.Root.string(), "--output", (Scratch / "Out.pak").string(), "--key-file", Path.string()});
			EXPECT_EQ(Run.ExitCode, 1);
			ExpectNoKeyIn(Run.Output);
		}
	}
}
