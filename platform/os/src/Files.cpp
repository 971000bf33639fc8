/*
 * Offers Windows-style file operations on top of POSIX calls. Functions that take a Windows path
 * translate it with toNativePath and fail when that gives nothing; the work is then done by the
 * native namespace. Enumeration reads a whole folder into a sorted snapshot, which findNext walks,
 * so later changes on disk do not disturb a running search. The remaining functions locate the
 * program's own folders and hold an exclusive lock on a folder for the lifetime of a FolderLock.
 */
#include "platform/os/Files.h"

#include "platform/os/PathMap.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::os {
namespace {

    std::string environment(const char* name)
    {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string {} : std::string(value);
    }

    std::filesystem::path homeFolder()
    {
        // HOME comes first; if it is unset or empty, the password database is asked about the
        // effective user. An empty path means that neither gave an answer.
        if (std::string home = environment("HOME"); !home.empty()) {
            return home;
        }
        struct passwd pw;
        struct passwd* result = nullptr;
        char buffer[4096];
        if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &result) == 0 && result != nullptr) {
            return result->pw_dir;
        }
        return {};
    }

    // Creates every missing folder of `folder` with `mode`.
    bool makeFolders(const std::filesystem::path& folder, mode_t mode)
    {
        // Grows the path one part at a time: for /a/b the calls are mkdir on /, /a and /a/b.
        // EEXIST is accepted at each step, so a folder that another process makes at the same
        // moment is no error.
        std::filesystem::path partial;
        for (const auto& part : folder) {
            partial /= part;
            if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) {
                return false;
            }
        }
        // EEXIST is also reported for a plain file, so this last look confirms that a folder is
        // there.
        struct stat st;
        return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    int compareIgnoringCase(std::string_view a, std::string_view b)
    {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            // The cast matters: std::tolower is undefined for negative values, which a plain char
            // above 127 can be.
            const int ca = std::tolower(static_cast<unsigned char>(a[i]));
            const int cb = std::tolower(static_cast<unsigned char>(b[i]));
            if (ca != cb) {
                return ca < cb ? -1 : 1;
            }
        }
        // With equal beginnings the shorter text comes first: "ab" before "abc".
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

    // Read-only is a property of the file, as on Windows: the write bit that
    // applies to the effective user, whatever privilege that user has.
    bool writableByOwnerClass(const struct stat& st)
    {
        // Only the first class that fits decides, as in the kernel's own order. With mode 0464 the
        // owner gets read-only, although the group may write.
        if (st.st_uid == geteuid()) {
            return (st.st_mode & S_IWUSR) != 0;
        }
        if (st.st_gid == getegid()) {
            return (st.st_mode & S_IWGRP) != 0;
        }
        return (st.st_mode & S_IWOTH) != 0;
    }

    std::uint32_t attributesOf(const struct stat& st)
    {
        if (S_ISDIR(st.st_mode)) {
            return kAttributeDirectory;
        }
        return writableByOwnerClass(st) ? kAttributeNormal : kAttributeReadOnly;
    }

    bool matchFrom(std::string_view name, std::string_view pattern)
    {
        // Iterative "*" backtracking; "?" is any one character.
        std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
        while (n < name.size()) {
            if (p < pattern.size()
                && (pattern[p] == '?'
                    || std::tolower(static_cast<unsigned char>(pattern[p]))
                        == std::tolower(static_cast<unsigned char>(name[n])))) {
                ++n;
                ++p;
            } else if (p < pattern.size() && pattern[p] == '*') {
                // The star matches nothing at first. Its place and the current name position are
                // kept, so that a later mismatch can let it take in more.
                star = p++;
                resume = n;
            } else if (star != std::string_view::npos) {
                // The star swallows one more character and the rest of the pattern is tried again.
                // For "abcabd" and "*abd" the first try fails at "c"; the retries move on until
                // the one starting at index 3 matches "abd".
                p = star + 1;
                n = ++resume;
            } else {
                return false;
            }
        }
        // The name is used up, and what is left of the pattern can match nothing only if it
        // consists of stars.
        while (p < pattern.size() && pattern[p] == '*') {
            ++p;
        }
        return p == pattern.size();
    }

    template <typename Op> bool withNative(std::string_view winPath, Op op)
    {
        auto native = toNativePath(winPath);
        return native && op(*native);
    }

} // namespace

// --- The program and its folders ---------------------------------------------

std::filesystem::path programPath()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path {} : p;
}

std::filesystem::path programFolder() { return programPath().parent_path(); }

std::string programFileName() { return programPath().filename().string(); }

std::string programBaseName()
{
    std::string name = programFileName();
    // Only the last extension goes, and a leading dot is not taken for one: "a.b.exe" becomes
    // "a.b", while ".exe" stays whole.
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot != 0) {
        name.resize(dot);
    }
    return name;
}

std::filesystem::path appDataCandidate()
{
    if (std::string value = environment("ZEL_APPDATA"); !value.empty()) {
        return value;
    }
    return programFolder() / "AppData";
}

std::optional<std::filesystem::path> commonAppDataFolder()
{
    std::filesystem::path folder = environment("XDG_DATA_HOME");
    // A relative value is treated like an unset one, so the result does not depend on the current
    // directory.
    if (folder.empty() || !folder.is_absolute()) {
        const auto home = homeFolder();
        if (home.empty()) {
            return std::nullopt;
        }
        folder = home / ".local" / "share";
    }
    if (!makeFolders(folder, 0700)) {
        return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> privateTempFolder()
{
    std::filesystem::path folder;
    // The runtime folder gets just the program's name. The fallback is usually shared between
    // users, so the user id is added there, as in /tmp/name-1000.
    if (std::string runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty() && runtime[0] == '/') {
        folder = std::filesystem::path(runtime) / programBaseName();
    } else {
        std::string tmp = environment("TMPDIR");
        if (tmp.empty() || tmp[0] != '/') {
            tmp = "/tmp";
        }
        folder = std::filesystem::path(tmp) / (programBaseName() + "-" + std::to_string(geteuid()));
    }
    // An existing name passes here; the checks below decide whether it may be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    // A name planted by someone else in a shared folder must not be used.
    struct stat st;
    // lstat looks at the name itself, so a symbolic link fails the folder test instead of being
    // followed to its target.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        return std::nullopt;
    }
    // A folder left over with wider access, such as 0755, is narrowed to 0700 before it is handed
    // out.
    if ((st.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path currentDirectory()
{
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path {} : p;
}

bool setCurrentDirectory(const std::filesystem::path& folder) { return chdir(folder.c_str()) == 0; }

std::optional<FolderLock> FolderLock::take(const std::filesystem::path& folder, bool& heldElsewhere)
{
    heldElsewhere = false;
    // O_CLOEXEC keeps the descriptor out of programs started later; an inherited copy would hold
    // the lock after this process lets go.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    int result = 0;
    // LOCK_NB makes a held lock fail at once instead of waiting, and only an interruption by a
    // signal is retried.
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (result == 0) {
        return FolderLock(fd);
    }
    // Only EWOULDBLOCK means that someone else holds the lock. errno is read before close, which
    // could overwrite it.
    heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return std::nullopt;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : mFd(other.mFd)
{
    // -1 marks the source as empty, so that the descriptor is closed once, by the new owner.
    other.mFd = -1;
}

FolderLock::~FolderLock()
{
    // Closing the descriptor is what gives the lock back; there is no separate unlock.
    if (mFd >= 0) {
        ::close(mFd);
    }
}

// --- Enumeration ------------------------------------------------------------

bool matchesWildcard(std::string_view name, std::string_view pattern)
{
    // On Windows "*.*" also finds names without a dot, while the matcher would insist on one.
    if (pattern == "*.*") {
        pattern = "*";
    }
    return matchFrom(name, pattern);
}

std::optional<FindHandle> FindHandle::findFirst(
    const std::filesystem::path& folder, std::string_view pattern, FindData& first)
{
    if (pattern.empty()) {
        return std::nullopt;
    }
    // The descriptor is kept for the fstatat calls below, so entries are looked up in this very
    // folder even if its path changes meanwhile. Once fdopendir succeeds, closedir closes it as
    // well.
    const int dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return std::nullopt;
    }
    DIR* dir = fdopendir(dirFd);
    if (dir == nullptr) {
        close(dirFd);
        return std::nullopt;
    }
    FindHandle handle;
    bool sawDot = false, sawDotDot = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        sawDot = sawDot || name == ".";
        sawDotDot = sawDotDot || name == "..";
        if (!matchesWildcard(name, pattern)) {
            continue;
        }
        FindData data;
        data.name = name;
        struct stat st;
        // This call follows links, so attributes and size describe the target. The second call
        // looks at the entry itself, just to add the reparse flag to a link.
        if (fstatat(dirFd, entry->d_name, &st, 0) == 0) {
            data.attributes = attributesOf(st);
            struct stat own;
            if (fstatat(dirFd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode))
                data.attributes |= kAttributeReparsePoint;
            data.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
        } else {
            data.attributes = kAttributeNormal; // a dangling link: an entry without content
        }
        handle.mEntries.push_back(std::move(data));
    }
    closedir(dir);
    // Every folder lists "." and "..", whatever the file system reports.
    for (const char* special : { ".", ".." }) {
        const bool seen = special[1] == '\0' ? sawDot : sawDotDot;
        if (!seen && matchesWildcard(special, pattern)) {
            handle.mEntries.push_back(FindData { special, kAttributeDirectory, 0 });
        }
    }
    auto rank = [](const std::string& n) { return n == "." ? 0 : (n == ".." ? 1 : 2); };
    std::sort(handle.mEntries.begin(), handle.mEntries.end(), [&](const FindData& a, const FindData& b) {
        if (rank(a.name) != rank(b.name)) {
            return rank(a.name) < rank(b.name);
        }
        const int c = compareIgnoringCase(a.name, b.name);
        // Names that differ only in case are ordered by their bytes, so the result does not depend
        // on the order readdir gives.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    // The first entry is delivered through the same cursor, so the caller's next findNext gives
    // the second. An empty snapshot means that nothing matched.
    if (!handle.findNext(first)) {
        return std::nullopt;
    }
    return handle;
}

std::optional<FindHandle> FindHandle::findFirst(std::string_view winPattern, FindData& first)
{
    std::size_t split = winPattern.find_last_of("\\/");
    std::string_view folderPart, pattern;
    if (split != std::string_view::npos) {
        // The separator stays with the folder: "Dir\*.xml" splits into "Dir\" and "*.xml". Without
        // one, "V:*.txt" splits after the colon. A path that ends in a separator leaves an empty
        // pattern, which finds nothing.
        folderPart = winPattern.substr(0, split + 1);
        pattern = winPattern.substr(split + 1);
    } else if (winPattern.size() >= 2 && winPattern[1] == ':') {
        folderPart = winPattern.substr(0, 2);
        pattern = winPattern.substr(2);
    } else {
        pattern = winPattern;
    }
    auto folder = toNativePath(folderPart);
    if (!folder) {
        return std::nullopt;
    }
    return findFirst(*folder, pattern, first);
}

bool FindHandle::findNext(FindData& next)
{
    if (mNext >= mEntries.size()) {
        return false;
    }
    next = mEntries[mNext++];
    return true;
}

// --- Native operations --------------------------------------------------------

namespace native {

    std::uint32_t getAttributes(const std::filesystem::path& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? attributesOf(st) : kInvalidAttributes;
    }

    bool createDirectory(const std::filesystem::path& path) { return mkdir(path.c_str(), 0777) == 0; }

    bool removeDirectory(const std::filesystem::path& path) { return rmdir(path.c_str()) == 0; }

    bool deleteFile(const std::filesystem::path& path)
    {
        struct stat st;
        // lstat does not follow links, so a link to a folder can be deleted as an entry, while a
        // real folder is refused.
        if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
            return false;
        }
        return unlink(path.c_str()) == 0;
    }

    bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        // These two errors say that the flag is not supported here. Others, such as EEXIST for a
        // taken target, are final and must not reach the fallback.
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // A file system without RENAME_NOREPLACE: a hard link refuses an existing
        // target atomically; folders fall back to a check before the rename.
        struct stat st;
        if (lstat(from.c_str(), &st) != 0) {
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (link(from.c_str(), to.c_str()) != 0) {
                return false;
            }
            return unlink(from.c_str()) == 0;
        }
        if (lstat(to.c_str(), &st) == 0) {
            return false;
        }
        return rename(from.c_str(), to.c_str()) == 0;
    }

    bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool failIfExists)
    {
        const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            return false;
        }
        struct stat source;
        if (fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
            close(in);
            return false;
        }
        // The copy is always writable for its owner: a source of 0444 gives a target of 0644.
        const mode_t mode = (source.st_mode & 0777) | S_IWUSR;
        // O_TRUNC is left out on purpose: the target may be the source under another name, and
        // opening it would already empty it.
        const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0), mode);
        if (out < 0) {
            close(in);
            return false;
        }
        struct stat target;
        // The same device and inode mean the same file, which fails the copy. Only after that
        // comparison is the old content cut off.
        bool ok = fstat(out, &target) == 0 && !(target.st_dev == source.st_dev && target.st_ino == source.st_ino)
            && ftruncate(out, 0) == 0;
        char buffer[65536];
        while (ok) {
            const ssize_t n = read(in, buffer, sizeof buffer);
            if (n == 0) {
                break;
            }
            if (n < 0) {
                // An interrupted read leaves ok true and is tried again; another error ends the
                // loop.
                ok = errno == EINTR;
                continue;
            }
            // write may accept less than it is given. If 65536 bytes were read and 40000 written,
            // the next round offers the remaining 25536.
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
                if (w < 0) {
                    ok = errno == EINTR;
                } else {
                    done += w;
                }
            }
        }
        // The mode given to open is reduced by the umask and ignored for an existing file, so it
        // is set again here.
        ok = fchmod(out, mode) == 0 && ok;
        // The call stands before "&& ok", so the descriptor is closed after a failure too, and an
        // error that shows up only on closing still counts.
        ok = close(out) == 0 && ok;
        close(in);
        return ok;
    }

    std::uint64_t freeSpace(const std::filesystem::path& path)
    {
        struct statvfs st;
        if (statvfs(path.c_str(), &st) != 0) {
            return 0;
        }
        // Counts the blocks open to ordinary users, without the reserve for root. The cast widens
        // the number before the multiplication, so large disks do not overflow.
        return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    }

    std::uint64_t totalSpace(const std::filesystem::path& path)
    {
        struct statvfs st;
        if (statvfs(path.c_str(), &st) != 0) {
            return 0;
        }
        return static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
    }

} // namespace native

// --- Windows-form operations ----------------------------------------------------

std::uint32_t getAttributes(std::string_view winPath)
{
    auto native = toNativePath(winPath);
    return native ? native::getAttributes(*native) : kInvalidAttributes;
}

bool createDirectory(std::string_view winPath) { return withNative(winPath, native::createDirectory); }

bool removeDirectory(std::string_view winPath) { return withNative(winPath, native::removeDirectory); }

bool deleteFile(std::string_view winPath) { return withNative(winPath, native::deleteFile); }

bool moveFile(std::string_view from, std::string_view to)
{
    auto a = toNativePath(from);
    auto b = toNativePath(to);
    return a && b && native::moveFile(*a, *b);
}

bool copyFile(std::string_view from, std::string_view to, bool failIfExists)
{
    auto a = toNativePath(from);
    auto b = toNativePath(to);
    return a && b && native::copyFile(*a, *b, failIfExists);
}

bool exists(std::string_view winPattern)
{
    FindData first;
    // Going through the enumeration lets the name hold wildcards and lets folders count as
    // existing.
    return FindHandle::findFirst(winPattern, first).has_value();
}

std::FILE* openFile(std::string_view winPath, const char* mode)
{
    auto native = toNativePath(winPath);
    return native ? std::fopen(native->c_str(), mode) : nullptr;
}

std::uint64_t freeSpace() { return native::freeSpace(workingDirectory()); }

std::uint64_t totalSpace() { return native::totalSpace(workingDirectory()); }

std::string makeTempName()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // Both bounds are included, so 0 to 35 covers the 26 letters and 10 digits but not the
    // terminating null.
    std::uniform_int_distribution<int> pick(0, 35);
    std::string name(8, 'a');
    for (char& c : name) {
        c = kAlphabet[pick(device)];
    }
    return name;
}

} // namespace platform::os
