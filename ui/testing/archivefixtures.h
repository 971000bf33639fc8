#pragma once

// For tests only: ZIP archives in a folder, written with Python's standard
// library, whose members are texts or one-colour PNGs written with the
// kit's PNG writer. Header-only.

#include "peg/PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace UICI::test {

struct CArchiveMember {
    std::string name;
    std::string text; // the member's bytes, unless it is a picture
    std::uint32_t colour = 0; // with picture: a 4 x 3 PNG of this colour
    bool picture = false;
};

inline CArchiveMember textMember(std::string name, std::string text)
{
    return CArchiveMember { std::move(name), std::move(text), 0, false };
}

inline CArchiveMember pictureMember(std::string name, std::uint32_t colour)
{
    return CArchiveMember { std::move(name), std::string(), colour, true };
}

// Writes folder/archive holding the members, in their order.
inline void writeArchive(
    const std::filesystem::path& folder, const std::string& archive, const std::vector<CArchiveMember>& members)
{
    const std::filesystem::path staging = folder / ".members";
    std::filesystem::create_directories(staging);
    std::string code = "import zipfile\nz = zipfile.ZipFile(r'''" + (folder / archive).string() + "''', 'w')\n";
    int n = 0;
    for (const CArchiveMember& member : members) {
        const std::filesystem::path file = staging / std::to_string(n++);
        if (member.picture) {
            const std::vector<std::uint32_t> pixels(12, member.colour);
            ASSERT_TRUE(platform::gui::writePng(file.string(), pixels.data(), 4, 3, 4));
        } else {
            std::ofstream(file, std::ios::binary) << member.text;
        }
        code += "z.write(r'''" + file.string() + "''', r'''" + member.name + "''')\n";
    }
    code += "z.close()\n";
    const std::filesystem::path script = staging / "fixture.py";
    std::ofstream(script) << code;
    ASSERT_EQ(std::system(("python3 '" + script.string() + "'").c_str()), 0);
    std::filesystem::remove_all(staging);
}

} // namespace UICI::test
