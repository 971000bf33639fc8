/*
 * Turns Windows-style paths into native ones below a root folder for each drive letter. A root
 * comes from a table under a mutex, else from an environment variable, and for V at last from the
 * current directory. The path is first reduced as text, refusing to climb above its root, and then
 * followed on disk one component at a time to find names that differ only in letter case.
 */
#include "platform/os/PathMap.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform::os {
namespace {

    struct DriveTable {
        std::mutex mutex;
        std::array<std::filesystem::path, 26> roots; // empty: not set here
    };

    DriveTable& drives()
    {
        static DriveTable t;
        return t;
    }

    int driveIndex(char letter)
    {
        // toupper is undefined for negative values, which a plain char above 127 may have; hence
        // the cast.
        const int upper = std::toupper(static_cast<unsigned char>(letter));
        return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
    }

    bool equalsIgnoringCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }

    bool entryExists(const std::filesystem::path& p)
    {
        struct stat st;
        // lstat does not follow links, so a symbolic link with a missing target still counts as an
        // existing name.
        return lstat(p.c_str(), &st) == 0;
    }

    // The entry of `folder` whose name equals `name` but for letter case; the
    // first in byte order when several do. Empty when there is none.
    std::string findIgnoringCase(const std::filesystem::path& folder, const std::string& name)
    {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) {
            return {};
        }
        std::string best;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view candidate = entry->d_name;
            if (candidate == "." || candidate == "..") {
                continue;
            }
            // readdir promises no order, so the smallest match is kept: for "aB" with "ab" and
            // "AB" on disk that is "AB", since capitals sort first.
            if (equalsIgnoringCase(candidate, name) && (best.empty() || candidate < best)) {
                best = candidate;
            }
        }
        closedir(dir);
        return best;
    }

    std::filesystem::path absoluteRoot(const std::filesystem::path& root)
    {
        std::error_code ec;
        std::filesystem::path abs = root.is_absolute() ? root : std::filesystem::absolute(root, ec);
        if (ec) {
            return {};
        }
        abs = abs.lexically_normal();
        // "/a/b/" → "/a/b", so that joining stays clean.
        if (abs.has_relative_path() && !abs.has_filename()) {
            abs = abs.parent_path();
        }
        return abs;
    }

} // namespace

// An empty root takes the setting away, and driveRoot falls back to the environment. A character
// that is no letter is ignored.
void setDriveRoot(char letter, std::filesystem::path root)
{
    const int index = driveIndex(letter);
    if (index < 0) {
        return;
    }
    std::lock_guard lock(drives().mutex);
    drives().roots[static_cast<std::size_t>(index)] = std::move(root);
}

std::optional<std::filesystem::path> driveRoot(char letter)
{
    const int index = driveIndex(letter);
    if (index < 0) {
        return std::nullopt;
    }
    // Copied out under the lock, so that the lookups below run without holding it.
    std::filesystem::path root;
    {
        std::lock_guard lock(drives().mutex);
        root = drives().roots[static_cast<std::size_t>(index)];
    }
    if (root.empty()) {
        // Index 3, for 'd' as well as 'D', gives ZEL_DRIVE_D. An empty value counts as unset.
        const std::string variable = std::string("ZEL_DRIVE_") + static_cast<char>('A' + index);
        if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') {
            root = value;
        } else if (index == 'V' - 'A') {
            std::error_code ec;
            root = std::filesystem::current_path(ec);
            if (ec) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    root = absoluteRoot(root);
    if (root.empty()) {
        return std::nullopt;
    }
    return root;
}

std::filesystem::path workingDirectory() { return driveRoot('V').value_or(std::filesystem::path {}); }

std::optional<std::filesystem::path> toNativePath(std::string_view winPath)
{
    // The C calls below would stop at the NUL and look up a shorter name than the one returned.
    if (winPath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> root;
    // "V:x" and "V:\x" come out the same, as the rest is always taken from the root. A letter
    // without a root is refused; it does not fall back to V.
    if (winPath.size() >= 2 && winPath[1] == ':' && driveIndex(winPath[0]) >= 0) {
        root = driveRoot(winPath[0]);
        winPath.remove_prefix(2);
    } else {
        root = driveRoot('V');
    }
    if (!root) {
        return std::nullopt;
    }

    std::vector<std::string> parts;
    std::size_t pos = 0;
    // Empty parts are skipped, so doubled, leading and trailing separators have no effect.
    // "a\..\b" pushes a, pops it and leaves b; in "a\..\.." the second ".." finds nothing to pop
    // and is refused.
    while (pos <= winPath.size()) {
        std::size_t end = winPath.find_first_of("\\/", pos);
        if (end == std::string_view::npos) {
            end = winPath.size();
        }
        const std::string_view part = winPath.substr(pos, end - pos);
        if (part == "..") {
            if (parts.empty()) {
                return std::nullopt; // would leave the root
            }
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        pos = end + 1;
    }

    std::filesystem::path result = *root;
    bool resolving = true;
    for (const std::string& part : parts) {
        // The exact name is tried first, so it wins over other spellings and the folder is read
        // only when it is missing.
        if (resolving && !entryExists(result / part)) {
            const std::string match = findIgnoringCase(result, part);
            if (!match.empty()) {
                result /= match;
                continue;
            }
            resolving = false; // nothing below a missing component exists
        }
        result /= part;
    }
    return result;
}

} // namespace platform::os
