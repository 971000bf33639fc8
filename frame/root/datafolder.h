#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persistence/fsawin32/cfileaccessfactory.h"

namespace ROOT {

// --- The data folder, before anything starts ------------------------------------

// The folder the file-access factory will take its working directory from:
// the program's "AppData", or, when that is missing, the common
// application-data folder's program folder when that exists. Nothing, with
// the line that says why, when neither is a folder.
std::optional<std::filesystem::path> namedDataFolder(
    const FSAWin32::CFileAccessFactory::CFolders& folders, std::string& why);

// What the boot cannot do without and the folder lacks, one text each
// (empty when nothing is missing): the class catalogue, as its archive or
// its one-time import file, and the emulated machine's network. Names are
// found without regard to letter case, as the path map finds them.
std::vector<std::string> missingBootFiles(const std::filesystem::path& folder);

// An advisory lock on the folder, held until the holder goes or the
// process ends (the kernel drops it then, also after SIGKILL).
class CDataFolderLock {
public:
    // Nothing, with the line that says why, when another holder has it.
    static std::optional<CDataFolderLock> take(const std::filesystem::path& folder, std::string& why);

    CDataFolderLock(CDataFolderLock&& other) noexcept;
    CDataFolderLock& operator=(CDataFolderLock&&) = delete;
    CDataFolderLock(const CDataFolderLock&) = delete;
    CDataFolderLock& operator=(const CDataFolderLock&) = delete;
    ~CDataFolderLock();

private:
    explicit CDataFolderLock(int fd)
        : mFd(fd)
    {
    }

    int mFd;
};

// All of it for the process entry: the named folder, the files it must
// hold and its lock; then the working directory the factory will choose
// (it chooses again, with the same result). Nothing, with the one line that
// refuses the start, when one of them cannot be had.
struct CDataFolderClaim {
    CDataFolderLock lock;
    std::filesystem::path workingDirectory;
};
std::optional<CDataFolderClaim> claimDataFolder(
    const FSAWin32::CFileAccessFactory::CFolders& folders, std::string& why);

} // namespace ROOT
