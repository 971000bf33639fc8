/*
 * Walks a folder one entry ahead of the caller: the constructor fetches the first entry, and
 * getNext hands out the fetched one and then looks for the following, so hasMore needs no search
 * of its own.
 */
#include "persistence/fsawin32/cwin32fileenumerator.h"

#include "persistence/fsai/cfileinfo.h"

namespace FSAWin32 {

CWin32FileEnumerator::CWin32FileEnumerator(const std::string& path)
{
    // The search takes a wildcard: "logs" becomes "logs\*", and an empty path searches the current
    // folder as ".\*".
    const std::string pattern = (path.empty() ? std::string(".") : path) + "\\*";
    mFind = platform::os::FindHandle::findFirst(pattern, mCurrent);
    mHasMore = mFind.has_value();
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
    if ((attributes & platform::os::kAttributeReparsePoint) != 0)
        flags |= FSAI::CFileInfo::LINK;
    return flags;
}

FSAI::CFileInfo CWin32FileEnumerator::getNext()
{
    FSAI::CFileInfo info;
    if (!mHasMore)
        return info;
    // The fields are copied out first, because findNext below reuses mCurrent.
    info.attributes = toFlags(mCurrent.attributes);
    info.name = mCurrent.name;
    info.size = mCurrent.size;
    mHasMore = mFind->findNext(mCurrent);
    return info;
}

} // namespace FSAWin32
