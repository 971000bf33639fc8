/*
 * Finds the PEC block of a PES file through the 24-bit offset in its header and leaves the
 * decoding to the inherited steps, each placed relative to that block.
 */
#include "embroidery/uepexp/cpesdesign.h"

#include "embroidery/uepexp/cformatbytes.h"

namespace UEPExp {

CDesign* CPESDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    if (!checkMagic(in, "#PES")) {
        clearBoxes();
        return nullptr;
    }
    std::uint32_t block = 0;
    if (in.seek(kBlockOffsetPosition))
        in.readU24(block);
    // These offsets are 8 below the fixed ones of ".pec": 0x38 - 0x30 and 0x21C - 0x214.
    const std::vector<std::int32_t> colours = readColours(in, std::uint64_t { block } + kColourOffset);
    // Three bytes the stitches do not need.
    if (in.holds(std::uint64_t { block } + kIgnoredOffset, 3) && in.seek(std::uint64_t { block } + kIgnoredOffset))
        in.skip(3);
    seekStitches(in, std::uint64_t { block } + kStitchOffset);
    readPecStitches(in, colours, x, y);
    return nullptr;
}

} // namespace UEPExp
