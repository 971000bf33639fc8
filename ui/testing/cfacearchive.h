#pragma once

// For tests only: a data folder whose "ui_graphics.zip" holds solid faces
// with a white border of two pixels (so that a colour key shows), and the
// file access and ZIP handler the bitmap streams read it through,
// registered while it lives.

#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "persistence/testing/cdatafoldertest.h"
#include "platform/testing/Isolation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UICI::test {

class CFaceArchive {
public:
    struct SFace {
        const char* name;
        int width;
        int height;
        std::uint8_t red, green, blue;
    };

    // morePython runs after the archive is written (further archives).
    explicit CFaceArchive(const std::vector<SFace>& faces, const std::string& morePython = "")
    {
        FSAI::IAbstractFactory::registerInstance(&files);
        zip = std::make_unique<PLA::CZIPFileHandler>();
        std::string code = R"(
def png(w, h, colour):
    rows = b''.join(b'\0' + b''.join(bytes((255, 255, 255)) if x < 2 or y < 2 or x >= w - 2 or y >= h - 2
                                     else bytes(colour) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
with zipfile.ZipFile('ui_graphics.zip', 'w') as z:
)";
        for (const SFace& face : faces) {
            code += "    z.writestr('" + std::string(face.name) + ".png', png(" + std::to_string(face.width) + ", "
                + std::to_string(face.height) + ", (" + std::to_string(face.red) + ", " + std::to_string(face.green)
                + ", " + std::to_string(face.blue) + ")))\n";
        }
        PLA::test::runPython(data.path(), code + morePython);
    }
    ~CFaceArchive()
    {
        zip.reset();
        FSAI::IAbstractFactory::unregisterInstance(&files);
    }
    CFaceArchive(const CFaceArchive&) = delete;
    CFaceArchive& operator=(const CFaceArchive&) = delete;

    platform::testing::TempDataFolder data;
    FSAWin32::CFileAccessFactory files { data.path() };
    std::unique_ptr<PLA::CZIPFileHandler> zip;
};

} // namespace UICI::test
