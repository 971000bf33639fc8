#include "persistence/fsawin32/cfilereader.h"

#include "frame/ossi/ossiassert.h"
#include "platform/os/Files.h"

#include <sys/stat.h>

namespace FSAWin32 {

CFileReader::CFileReader(const std::string& path)
{
    m_file = platform::os::openFile(path, "rb");
    if (m_file == nullptr)
        return;
    // A folder opens on Linux but is no file to read.
    struct stat info {};
    if (::fstat(::fileno(m_file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    m_good = true;
}

CFileReader::~CFileReader()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

std::int32_t CFileReader::tell()
{
    ZEL_ASSERT(m_file != nullptr);
    if (m_file == nullptr)
        return -1;
    const long position = std::ftell(m_file);
    m_good = position != -1;
    return static_cast<std::int32_t>(position);
}

std::int32_t CFileReader::read(void* buffer, std::int32_t count)
{
    ZEL_ASSERT(m_file != nullptr);
    ZEL_ASSERT(buffer != nullptr);
    if (m_file == nullptr || buffer == nullptr || count <= 0) {
        if (m_file != nullptr && count <= 0)
            m_good = std::ferror(m_file) == 0 && std::feof(m_file) == 0;
        return 0;
    }
    const std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), m_file);
    m_good = std::ferror(m_file) == 0 && std::feof(m_file) == 0;
    return static_cast<std::int32_t>(n);
}

bool CFileReader::seek(std::int32_t offset, int origin)
{
    ZEL_ASSERT(m_file != nullptr);
    if (m_file == nullptr)
        return false;
    const bool moved = std::fseek(m_file, offset, origin) == 0;
    m_good = moved && std::feof(m_file) == 0;
    return moved;
}

} // namespace FSAWin32
