/*
 * Reads one file through a stdio stream that the constructor opens and the destructor closes. A
 * failed open leaves the stream null; tell, read and seek then report an assertion and return -1,
 * 0 or false instead of touching it.
 */
#include "persistence/fsawin32/cfilereader.h"

#include "frame/ossi/ossiassert.h"
#include "platform/os/Files.h"

#include <sys/stat.h>

namespace FSAWin32 {

CFileReader::CFileReader(const std::string& path)
{
    mFile = platform::os::openFile(path, "rb");
    if (mFile == nullptr)
        return;
    // A folder opens on Linux but is no file to read.
    struct stat info {};
    if (::fstat(::fileno(mFile), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(mFile);
        mFile = nullptr;
        return;
    }
    mGood = true;
}

CFileReader::~CFileReader()
{
    if (mFile != nullptr)
        std::fclose(mFile);
}

std::int32_t CFileReader::tell()
{
    if (mFile == nullptr) {
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilereader", 46);
        return -1;
    }
    const long position = std::ftell(mFile);
    mGood = position != -1;
    return static_cast<std::int32_t>(position);
}

std::int32_t CFileReader::read(void* buffer, std::int32_t count)
{
    if (mFile == nullptr)
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilereader", 61);
    else if (buffer == nullptr)
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilereader", 62);
    if (mFile == nullptr || buffer == nullptr || count <= 0) {
        // A count of zero or less reads nothing but refreshes the flag from the stream's state.
        if (mFile != nullptr && count <= 0)
            mGood = std::ferror(mFile) == 0 && std::feof(mFile) == 0;
        return 0;
    }
    const std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), mFile);
    // With a 10-byte file, read(10) returns 10 and stays good because the end was not yet met,
    // while read(16) returns the same 10 and is not good.
    mGood = std::ferror(mFile) == 0 && std::feof(mFile) == 0;
    return static_cast<std::int32_t>(n);
}

bool CFileReader::seek(std::int32_t offset, int origin)
{
    if (mFile == nullptr) {
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilereader", 71);
        return false;
    }
    const bool moved = std::fseek(mFile, offset, origin) == 0;
    // A successful fseek clears the end-of-file mark, so a reader that ran out can seek back and
    // be good again.
    mGood = moved && std::feof(mFile) == 0;
    return moved;
}

} // namespace FSAWin32
