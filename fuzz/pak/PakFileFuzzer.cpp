// The content-package reader under libFuzzer. Every input is opened as a package file, with a
// fixed key so that the corpus's encrypted packages get past the tag. The index parser sits
// behind the tag or digest, where mutated packages never reach, so every input is also read as
// a plaintext payload: parsed directly, and sealed into a package and opened, which must agree.
#include "PakFile/PakFile.h"
#include "PakFile/PakFormat.h"

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace
{
// A fuzzing constant, not a secret: the corpus's encrypted packages use it.
constexpr uint8 FuzzKey[32] = {'v', 'e', 'l', 'm', 'o', 'r', '-', 'f', 'u', 'z', 'z', '-', 'k', 'e', 'y', '-',
	'n', 'o', 't', '-', 'a', '-', 's', 'e', 'c', 'r', 'e', 't', '-', '0', '0', '0'};

// Reads every file, so that any offset the reader accepted is touched under AddressSanitizer.
void ReadAll(const FPakFile& Pak)
{
	for (const FString& Name : Pak.GetFileNames())
	{
		TArray<uint8> Data;
		if (!Pak.LoadFile(Name, Data))
		{
			__builtin_trap();
		}
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FString Error;
	if (const std::optional<FPakFile> Pak = FPakFile::OpenFromMemory(TEXT("fuzz.pak"), Data, Size, FuzzKey, Error))
	{
		ReadAll(*Pak);
	}
	else if (!Error.StartsWith(TEXT("fuzz.pak: ")))
	{
		__builtin_trap(); // every refusal names the package
	}

	std::vector<UE::Pak::FPakIndexEntry> Entries;
	FString Reason;
	const bool bParsed = UE::Pak::ParseIndex(Data, Size, Entries, Reason);
	for (const UE::Pak::FPakIndexEntry& Entry : Entries)
	{
		if (Entry.Offset > Size || Entry.Size > Size - Entry.Offset)
		{
			__builtin_trap();
		}
	}

	TArray<uint8> Sealed;
	if (UE::Pak::SealPayload(TEXT("/Game/"), Data, Size, nullptr, Sealed, Error))
	{
		const std::optional<FPakFile> Pak = FPakFile::OpenFromMemory(TEXT("fuzz.pak"), Sealed.GetData(), uint64(Sealed.Num()), nullptr, Error);
		if (Pak.has_value() != bParsed || (Pak && Pak->Num() != int32(Entries.size())))
		{
			__builtin_trap();
		}
		if (Pak)
		{
			ReadAll(*Pak);
		}
	}
	return 0;
}
