/*
 * Writes one file either in place or through a temporary that takes its place at the end. The
 * constructor picks the way, write and seek record failures in a flag that is not reset, and the
 * destructor uses that flag to choose between rename and unlink. A replacement therefore appears
 * under its final name only when the writer is destroyed; until then that path shows the old
 * contents, if any.
 */
#include "persistence/fsawin32/cfilewriter.h"

#include "frame/ossi/ossiassert.h"
#include "platform/os/Files.h"
#include "platform/os/PathMap.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FSAWin32 {

CFileWriter::CFileWriter(const std::string& path, bool truncate, bool privateFile)
{
    // "r+b" opens at offset 0 without cutting the file, so a caller that wants to append has to
    // seek to the end first.
    if (!truncate) {
        // Kept in place (log files grow this way); a missing file is made
        // at once, as there is nothing to lose.
        mFile = platform::os::openFile(path, "r+b");
        if (mFile == nullptr)
            mFile = platform::os::openFile(path, "wb");
        mGood = mFile != nullptr;
        return;
    }
    const auto native = platform::os::toNativePath(path);
    if (native)
        mGood = openReplacement(*native, privateFile);
}

bool CFileWriter::openReplacement(const std::filesystem::path& target, bool privateFile)
{
    static std::atomic<std::uint32_t> serial { 0 };
    struct stat info {};
    const bool existed = ::stat(target.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode))
        return false;
    // The new file gets the old one's permissions, or the usual ones.
    const std::string base = target.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps writers of different processes apart, and the shared counter those
        // of one process. O_EXCL turns a leftover of the same name into EEXIST, and the next
        // number is tried.
        std::string name = base + std::to_string(serial.fetch_add(1));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // The mode given to open is cut by the umask, 0666 becoming 0644 under 022, so an exact
        // mode needs fchmod. For a new file that is not private the umask's result stands.
        if (privateFile)
            ::fchmod(fd, 0600);
        else if (existed)
            ::fchmod(fd, info.st_mode & 07777);
        mFile = ::fdopen(fd, "wb");
        if (mFile == nullptr) {
            ::close(fd);
            ::unlink(name.c_str());
            return false;
        }
        mTarget = target;
        mTemporary = name;
        return true;
    }
    return false;
}

CFileWriter::~CFileWriter()
{
    if (mFile == nullptr)
        return;
    // stdio buffers its output, so a full disk may first show here although each write looked
    // good; the result of fclose counts for the same reason.
    const bool flushed = std::fflush(mFile) == 0 && std::ferror(mFile) == 0;
    const bool closed = std::fclose(mFile) == 0;
    if (mTemporary.empty())
        return;
    if (flushed && closed && !mFailed) {
        if (std::rename(mTemporary.c_str(), mTarget.c_str()) == 0)
            return;
    }
    ::unlink(mTemporary.c_str());
}

std::int32_t CFileWriter::tell()
{
    if (mFile == nullptr) {
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilewriter", 49);
        return -1;
    }
    const long position = std::ftell(mFile);
    mGood = position != -1;
    return static_cast<std::int32_t>(position);
}

bool CFileWriter::seek(std::int32_t offset, int origin)
{
    if (mFile == nullptr) {
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilewriter", 79);
        return false;
    }
    mGood = std::fseek(mFile, offset, origin) == 0;
    mFailed = mFailed || !mGood;
    return mGood;
}

std::int32_t CFileWriter::write(const void* data, std::int32_t count)
{
    if (mFile == nullptr)
        OSSI::assertFailed("fsawin32\\defaultconfig\\cfilewriter", 88);
    if (mFile == nullptr || data == nullptr || count <= 0)
        return 0;
    const std::size_t n = std::fwrite(data, 1, static_cast<std::size_t>(count), mFile);
    mGood = std::ferror(mFile) == 0;
    mFailed = mFailed || !mGood || n != static_cast<std::size_t>(count);
    return static_cast<std::int32_t>(n);
}

} // namespace FSAWin32
