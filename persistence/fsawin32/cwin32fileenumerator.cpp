#include "persistence/fsawin32/cwin32fileenumerator.h"

#include "persistence/fsai/cfileinfo.h"

namespace FSAWin32 {

CWin32FileEnumerator::CWin32FileEnumerator(const std::string& path)
{
    const std::string pattern = (path.empty() ? std::string(".") : path) + "\\*";
    m_find = platform::os::FindHandle::findFirst(pattern, m_current);
    m_hasMore = m_find.has_value();
}

std::uint32_t CWin32FileEnumerator::toFlags(std::uint32_t attributes)
{
    if (attributes == platform::os::kInvalidAttributes)
        return 0;
    std::uint32_t flags = 0;
    if ((attributes & platform::os::kAttributeDirectory) != 0)
        flags |= FSAI::CFileInfo::FOLDER;
    if ((attributes & platform::os::kAttributeReadOnly) != 0)
        flags |= FSAI::CFileInfo::READ_ONLY;
    return flags;
}

FSAI::CFileInfo CWin32FileEnumerator::getNext()
{
    FSAI::CFileInfo info;
    if (!m_hasMore)
        return info;
    info.attributes = toFlags(m_current.attributes);
    info.name = m_current.name;
    info.size = m_current.size;
    m_hasMore = m_find->findNext(m_current);
    return info;
}

} // namespace FSAWin32
