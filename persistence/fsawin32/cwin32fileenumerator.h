#pragma once

#include "persistence/fsai/ifileenumerator.h"
#include "platform/os/Files.h"

#include <optional>
#include <string>

namespace FSAWin32 {

// Lists a folder: "." and ".." first, then the entries in a stable order.
// The first entry is fetched at construction.
class CWin32FileEnumerator : public FSAI::IFileEnumerator {
public:
    explicit CWin32FileEnumerator(const std::string& path);

    FSAI::CFileInfo getNext() override;
    bool hasMore() const override { return mHasMore; }

    // The system's flags of an entry: 2 folder, 4 read-only.
    static std::uint32_t toFlags(std::uint32_t attributes);

private:
    std::optional<platform::os::FindHandle> mFind;
    platform::os::FindData mCurrent;
    bool mHasMore = false;
};

} // namespace FSAWin32
