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
    if (!truncate) {
        // Kept in place (log files grow this way); a missing file is made
        // at once, as there is nothing to lose.
        m_file = platform::os::openFile(path, "r+b");
        if (m_file == nullptr)
            m_file = platform::os::openFile(path, "wb");
        m_good = m_file != nullptr;
        return;
    }
    const auto native = platform::os::toNativePath(path);
    if (native)
        m_good = openReplacement(*native, privateFile);
}

bool CFileWriter::openReplacement(const std::filesystem::path& target, bool privateFile)
{
    static std::atomic<std::uint32_t> serial{0};
    struct stat info {};
    const bool existed = ::stat(target.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode))
        return false;
    // The new file gets the old one's permissions, or the usual ones.
    const std::string base = target.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + std::to_string(serial.fetch_add(1));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (privateFile)
            ::fchmod(fd, 0600);
        else if (existed)
            ::fchmod(fd, info.st_mode & 07777);
        m_file = ::fdopen(fd, "wb");
        if (m_file == nullptr) {
            ::close(fd);
            ::unlink(name.c_str());
            return false;
        }
        m_target = target;
        m_temporary = name;
        return true;
    }
    return false;
}

CFileWriter::~CFileWriter()
{
    if (m_file == nullptr)
        return;
    const bool flushed = std::fflush(m_file) == 0 && std::ferror(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    if (m_temporary.empty())
        return;
    if (flushed && closed && !m_failed) {
        if (std::rename(m_temporary.c_str(), m_target.c_str()) == 0)
            return;
    }
    ::unlink(m_temporary.c_str());
}

std::int32_t CFileWriter::tell()
{
    ZEL_ASSERT(m_file != nullptr);
    if (m_file == nullptr)
        return -1;
    const long position = std::ftell(m_file);
    m_good = position != -1;
    return static_cast<std::int32_t>(position);
}

bool CFileWriter::seek(std::int32_t offset, int origin)
{
    ZEL_ASSERT(m_file != nullptr);
    if (m_file == nullptr)
        return false;
    m_good = std::fseek(m_file, offset, origin) == 0;
    m_failed = m_failed || !m_good;
    return m_good;
}

std::int32_t CFileWriter::write(const void* data, std::int32_t count)
{
    ZEL_ASSERT(m_file != nullptr);
    if (m_file == nullptr || data == nullptr || count <= 0)
        return 0;
    const std::size_t n = std::fwrite(data, 1, static_cast<std::size_t>(count), m_file);
    m_good = std::ferror(m_file) == 0;
    m_failed = m_failed || !m_good || n != static_cast<std::size_t>(count);
    return static_cast<std::int32_t>(n);
}

} // namespace FSAWin32
