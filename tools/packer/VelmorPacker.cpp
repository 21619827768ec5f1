// VelmorPacker: builds a content package from a folder.
//
//   VelmorPacker --root /Game/ --input <folder> --output <file.pak> (--key-file <path> | --unencrypted)
//
// The key file holds the 64 hex digits of the 32-byte key on its first line (the build writes it
// into the build tree). The key is never printed, not even in part.

#include "PakFile/PakFormat.h"
#include "PakFile/PakWriter.h"

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <string>

namespace
{
constexpr const char* Usage =
	"usage: VelmorPacker --root /Game/ --input <folder> --output <file.pak> (--key-file <path> | --unencrypted)\n";

int Fail(const FString& Message)
{
	std::fprintf(stderr, "VelmorPacker: error: %s\n", ToUtf8(Message).c_str());
	return 1;
}
}

int main(int ArgC, char** ArgV)
{
	std::string Root;
	std::string Input;
	std::string Output;
	std::string KeyFile;
	bool bUnencrypted = false;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		const std::string Arg = ArgV[Index];
		std::string* Value = Arg == "--root" ? &Root : Arg == "--input" ? &Input : Arg == "--output" ? &Output : Arg == "--key-file" ? &KeyFile : nullptr;
		if (Value && Index + 1 < ArgC)
		{
			*Value = ArgV[++Index];
		}
		else if (Arg == "--unencrypted")
		{
			bUnencrypted = true;
		}
		else if (Arg == "--help" || Arg == "-h")
		{
			std::fputs(Usage, stdout);
			return 0;
		}
		else
		{
			std::fprintf(stderr, "VelmorPacker: error: %s '%s'\n%s", Value ? "missing value after" : "unknown argument", Arg.c_str(), Usage);
			return 2;
		}
	}
	if (Root.empty() || Input.empty() || Output.empty() || KeyFile.empty() == !bUnencrypted)
	{
		std::fprintf(stderr, "VelmorPacker: error: --root, --input, --output and exactly one of --key-file or --unencrypted are required\n%s", Usage);
		return 2;
	}

	FString NormalRoot;
	if (!UE::Pak::NormaliseRoot(FString(Root), NormalRoot))
	{
		return Fail(FString(Root) + TEXT(": not a content root (expected one name between slashes, like /Game/)"));
	}

	FString Error;
	uint8 Key[UE::Pak::KeySize] = {};
	if (!bUnencrypted && !FPakWriter::LoadKeyFile(FString(KeyFile), Key, Error))
	{
		return Fail(Error);
	}
	FPakWriter Writer(NormalRoot);
	if (!Writer.AddFolder(FString(Input), Error))
	{
		OPENSSL_cleanse(Key, sizeof(Key));
		return Fail(Error);
	}
	const bool bWritten = Writer.WriteToFile(FString(Output), bUnencrypted ? nullptr : Key, Error);
	OPENSSL_cleanse(Key, sizeof(Key));
	if (!bWritten)
	{
		return Fail(Error);
	}
	std::printf("VelmorPacker: %s: %d files, %llu bytes from %s, %s\n", Output.c_str(), Writer.Num(),
		(unsigned long long)Writer.GetContentSize(), Input.c_str(), bUnencrypted ? "unencrypted" : "AES-256-GCM");
	return 0;
}
