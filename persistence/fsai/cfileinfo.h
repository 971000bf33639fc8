#pragma once

#include <cstdint>
#include <string>

namespace FSAI {

// One entry of a folder listing.
struct CFileInfo {
    enum : std::uint32_t {
        FOLDER = 2,
        READ_ONLY = 4,
        // A symbolic link: what it names lies elsewhere.
        LINK = 8,
    };

    std::uint32_t attributes = 0; // 0 for a plain writable file
    std::string name; // without its folder
    std::uint32_t size = 0; // low 32 bits of the file size
};

} // namespace FSAI
