#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os {

// --- The program and its folders ---------------------------------------------

std::filesystem::path programPath(); // full path of the running binary
std::filesystem::path programFolder(); // its folder
std::string programFileName(); // "zelsim"; test binaries get their own
std::string programBaseName(); // the file name up to its last dot

// First candidate for the data folder: $ZEL_APPDATA when set, else the
// program folder's "AppData".
std::filesystem::path appDataCandidate();

// The application-data folder of the user ($XDG_DATA_HOME, default
// ~/.local/share), created (mode 0700) when missing. Nothing when it cannot be
// had.
std::optional<std::filesystem::path> commonAppDataFolder();

// The program's private temporary folder: $XDG_RUNTIME_DIR/<base name>, else
// $TMPDIR (default /tmp)/<base name>-<uid>, created with mode 0700. A folder
// of that name that is a link, or not ours, is refused: nothing.
std::optional<std::filesystem::path> privateTempFolder();

std::filesystem::path currentDirectory();
bool setCurrentDirectory(const std::filesystem::path& folder);

// An advisory lock on a folder itself (nothing is written into it, so a
// folder that cannot be written is held as well), kept until the object goes
// or the process ends, however it ends: the kernel drops it then.
class FolderLock {
public:
    // Nothing when the lock is not had; heldElsewhere then says whether
    // another holder has it (false: the folder cannot be opened or its
    // file system keeps no locks).
    static std::optional<FolderLock> take(const std::filesystem::path& folder, bool& heldElsewhere);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd)
        : mFd(fd)
    {
    }

    int mFd;
};

// --- Attributes and enumeration ---------------------------------------------

inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeNormal = 0x80;
// A symbolic link in a listing, besides what it points to.
inline constexpr std::uint32_t kAttributeReparsePoint = 0x400;
inline constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFF;

struct FindData {
    std::string name; // without its folder
    std::uint32_t attributes = 0;
    std::uint32_t size = 0; // low 32 bits of the file size
};

// A folder listing in the order the system expects: "." and ".." first, then
// the entries sorted without regard to letter case. Names match a pattern of
// "*" and "?" without regard to case; "*.*" is "*".
class FindHandle {
public:
    // Pattern in the system's form, the wildcards in the last component
    // ("PC_CARD\*", "V:\*.xml"). Nothing when no entry matches.
    static std::optional<FindHandle> findFirst(std::string_view winPattern, FindData& first);
    static std::optional<FindHandle> findFirst(
        const std::filesystem::path& folder, std::string_view pattern, FindData& first);
    // False when there is no further entry.
    bool findNext(FindData& next);

private:
    std::vector<FindData> mEntries;
    std::size_t mNext = 0;
};

bool matchesWildcard(std::string_view name, std::string_view pattern);

// --- Operations on paths in the system's Windows form -------------------------
// Each maps its path with toNativePath; a refused path fails as a missing one.

std::uint32_t getAttributes(std::string_view winPath);
bool createDirectory(std::string_view winPath);
bool removeDirectory(std::string_view winPath); // must be empty
bool deleteFile(std::string_view winPath);
bool moveFile(std::string_view from, std::string_view to); // refuses an existing target
bool copyFile(std::string_view from, std::string_view to, bool failIfExists);
bool exists(std::string_view winPattern); // wildcards match
std::FILE* openFile(std::string_view winPath, const char* mode);

// Space of the disk holding the working directory; 0 when it cannot be asked.
std::uint64_t freeSpace(); // bytes free to the caller
std::uint64_t totalSpace();

// A random name of 8 characters [a-z0-9], without folder.
std::string makeTempName();

// --- The same operations on native paths --------------------------------------
namespace native {
    std::uint32_t getAttributes(const std::filesystem::path& path);
    bool createDirectory(const std::filesystem::path& path);
    bool removeDirectory(const std::filesystem::path& path);
    bool deleteFile(const std::filesystem::path& path);
    bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to);
    // The copy is made writable for its owner; a copy onto the source itself fails.
    bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool failIfExists);
    std::uint64_t freeSpace(const std::filesystem::path& path);
    std::uint64_t totalSpace(const std::filesystem::path& path);
} // namespace native

} // namespace platform::os
