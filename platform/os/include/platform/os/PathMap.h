#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::os {

// Maps a path in the system's Windows form onto the Linux file system:
//  - "\" becomes "/", runs of separators fold, "." segments drop;
//  - a drive prefix "X:" (any case, with or without a separator after it) is
//    replaced by that drive's root; "V:" is the data folder, the working
//    directory; an unknown drive maps to nothing;
//  - a relative path, an empty path and a path with a leading separator
//    ("the root of the working disk") lie in the working directory: the
//    working directory is the sandbox root, never the Linux root;
//  - ".." may not climb above the drive root or the working directory;
//  - a name that differs only in letter case from an existing one is found
//    (first match in sorted order); a new last component keeps its spelling.
// Answers an absolute path, or nothing when the path is refused.
std::optional<std::filesystem::path> toNativePath(std::string_view winPath);

// The drive table. "V:" defaults to the process's current directory, read at
// each mapping; $ZEL_DRIVE_<letter> (for example ZEL_DRIVE_V) names a root
// when no root was set here. setDriveRoot with an empty path forgets the entry.
void setDriveRoot(char letter, std::filesystem::path root);
std::optional<std::filesystem::path> driveRoot(char letter);

// The working directory the map resolves relative paths against: the root of
// drive V.
std::filesystem::path workingDirectory();

} // namespace platform::os
