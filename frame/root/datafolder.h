#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/os/Files.h"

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

// What of it is there but does not read (a file a broken disk, a tool or a
// cut write damaged), one text each: the catalogue (its import file, else
// its archive, as the boot takes them; nothing is taken in here), the
// stored-object archives the catalogue names, each object whole, and the
// network. Read as the boot reads them, through a file access on the folder;
// only while no file access is registered (before the start), else nothing.
std::vector<std::string> unreadableBootFiles(const std::filesystem::path& folder);

// All of it for the process entry: the named folder, the files it must
// hold and its lock, which another run must not have, then whether those
// files read (under the lock: no other run writes them); then the working
// directory the factory will choose (it chooses again, with the same
// result). Nothing, with the one line that refuses the start, when one of
// them cannot be had.
// The private copy of a data folder that cannot be written goes with the run.
class CPrivateCopyRemoval {
public:
    CPrivateCopyRemoval() = default;
    CPrivateCopyRemoval(CPrivateCopyRemoval&& other) noexcept
        : mArmed(std::exchange(other.mArmed, false))
    {
    }
    CPrivateCopyRemoval& operator=(CPrivateCopyRemoval&&) = delete;
    ~CPrivateCopyRemoval()
    {
        if (mArmed)
            FSAWin32::CFileAccessFactory::removePrivateCopy();
    }
    void arm() { mArmed = true; }

private:
    bool mArmed = false;
};

struct CDataFolderClaim {
    // None on a file system that keeps no locks.
    std::optional<platform::os::FolderLock> lock;
    std::filesystem::path workingDirectory;
    CPrivateCopyRemoval copyRemoval;
};
std::optional<CDataFolderClaim> claimDataFolder(
    const FSAWin32::CFileAccessFactory::CFolders& folders, std::string& why);

} // namespace ROOT
