/*
 * Reads and writes whole files and lists folders, reporting file system failures as false plus a
 * short reason. Data and lists are handed to the caller only after success, so a failed call
 * leaves them as they were. C streams do the transfers, held by a unique_ptr that closes them on
 * early returns, while std::filesystem handles status, renaming and listing.
 */
#include "PakFileSystem.h"

#include "PakFile/PakFormat.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace UE::Pak::FileSystem
{
namespace
{
struct FFileCloser
{
	void operator()(std::FILE* File) const { std::fclose(File); }
};
using FFile = std::unique_ptr<std::FILE, FFileCloser>;

FString FromError(const std::error_code& Error)
{
	return FString(Error.message());
}

FString FromErrno(int Error)
{
	return FString(std::string(std::strerror(Error)));
}
}

std::filesystem::path ToPath(const FString& Path)
{
	return std::filesystem::path(ToUtf8(Path));
}

FString ToDisplay(const std::filesystem::path& Path)
{
	return FString(Path.string());
}

bool ReadWholeFile(const std::filesystem::path& Path, uint64 MaxSize, std::vector<uint8>& OutData, FString& OutReason)
{
	std::error_code Error;
	const std::filesystem::file_status Status = std::filesystem::status(Path, Error);
	if (Error || !std::filesystem::exists(Status))
	{
		OutReason = TEXT("cannot open (no such file)");
		return false;
	}
	// Only regular files: reading a FIFO or a device could block or never end.
	if (!std::filesystem::is_regular_file(Status))
	{
		OutReason = TEXT("cannot open (not a regular file)");
		return false;
	}
	FFile File(std::fopen(Path.c_str(), "rb"));
	if (!File)
	{
		OutReason = FString(TEXT("cannot open (")) + FromErrno(errno) + TEXT(")");
		return false;
	}
	const uint64 Size = std::filesystem::file_size(Path, Error);
	if (Error)
	{
		OutReason = FString(TEXT("cannot read (")) + FromError(Error) + TEXT(")");
		return false;
	}
	if (Size > MaxSize)
	{
		OutReason = FString::Printf(TEXT("too large (%llu bytes, at most %llu)"), (unsigned long long)Size, (unsigned long long)MaxSize);
		return false;
	}
	std::vector<uint8> Data(static_cast<size_t>(Size));
	const size_t Read = Size ? std::fread(Data.data(), 1, Data.size(), File.get()) : 0;
	// The size was taken before the read, so a short read can mean the file shrank, and one more
	// readable byte means it grew; both are refused rather than returned cut off.
	if (Read != Data.size() || std::ferror(File.get()) || std::fgetc(File.get()) != EOF)
	{
		OutReason = TEXT("cannot read (the file changed or could not be read)");
		return false;
	}
	OutData = std::move(Data);
	return true;
}

bool WriteFileAtomically(const std::filesystem::path& Path, const uint8* Data, size_t Size, FString& OutReason)
{
	std::error_code Error;
	if (Path.has_parent_path())
	{
		std::filesystem::create_directories(Path.parent_path(), Error);
		if (Error)
		{
			OutReason = FString(TEXT("cannot create the folder (")) + FromError(Error) + TEXT(")");
			return false;
		}
	}
	std::filesystem::path Temporary = Path;
	// Keeping the temporary file in the target's folder lets rename replace the target within one
	// file system; the process id keeps two processes from sharing a name. For out.pak and process
	// 1234 it is out.pak.partial-1234.
	Temporary += ".partial-" + std::to_string(::getpid());
	{
		FFile File(std::fopen(Temporary.c_str(), "wb"));
		if (!File)
		{
			OutReason = FString(TEXT("cannot write (")) + FromErrno(errno) + TEXT(")");
			return false;
		}
		const bool bWritten = (Size == 0 || std::fwrite(Data, 1, Size, File.get()) == Size) && std::fflush(File.get()) == 0;
		const int WriteError = errno;
		// release() gives up ownership so that fclose runs once and its result counts. After a
		// failed write the short circuit skips it and the deleter closes the file.
		if (!bWritten || std::fclose(File.release()) != 0)
		{
			std::filesystem::remove(Temporary, Error);
			OutReason = FString(TEXT("cannot write (")) + FromErrno(WriteError) + TEXT(")");
			return false;
		}
	}
	std::filesystem::rename(Temporary, Path, Error);
	if (Error)
	{
		// A separate code for the cleanup keeps Error intact for the message.
		std::error_code Ignored;
		std::filesystem::remove(Temporary, Ignored);
		OutReason = FString(TEXT("cannot write (")) + FromError(Error) + TEXT(")");
		return false;
	}
	return true;
}

bool CollectFolderFiles(const std::filesystem::path& Folder, std::vector<std::string>& OutFiles,
	std::vector<std::string>& OutRefused, FString& OutReason)
{
	std::error_code Error;
	if (!std::filesystem::is_directory(Folder, Error))
	{
		OutReason = TEXT("not a folder");
		return false;
	}
	std::vector<std::string> Files;
	std::vector<std::string> Refused;
	std::filesystem::recursive_directory_iterator It(Folder, Error);
	for (const std::filesystem::recursive_directory_iterator End; !Error && It != End; It.increment(Error))
	{
		const std::filesystem::directory_entry& Entry = *It;
		std::error_code StatusError;
		// is_directory follows links, but the iterator by default does not enter linked folders,
		// so such a link is passed over with its contents.
		if (Entry.is_directory(StatusError))
		{
			continue;
		}
		const std::string Relative = Entry.path().lexically_relative(Folder).generic_string();
		if (Entry.is_regular_file(StatusError) && IsValidRelativePath(Relative))
		{
			Files.push_back(Relative);
		}
		else
		{
			Refused.push_back(Relative);
		}
	}
	// Covers a failure to open the folder as well as one midway, so a partial list is not
	// returned.
	if (Error)
	{
		OutReason = FString(TEXT("cannot list the folder (")) + FromError(Error) + TEXT(")");
		return false;
	}
	// Directory order is unspecified; sorting gives the same lists for the same folder.
	std::sort(Files.begin(), Files.end());
	std::sort(Refused.begin(), Refused.end());
	OutFiles = std::move(Files);
	OutRefused = std::move(Refused);
	return true;
}
}
