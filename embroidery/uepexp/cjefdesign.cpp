/*
 * Reads the header and colour list, then turns the stitch records at the header's offset into stop
 * layers. readStitches checks the header fields and reduces the colours to palette indices, and
 * readJefStitches, which other readers can call too, runs the record loop with a builder that
 * keeps the position.
 */
#include "embroidery/uepexp/cjefdesign.h"

#include "embroidery/uepexp/cdesignbuilder.h"
#include "embroidery/uepexp/cformatbytes.h"
#include "embroidery/uepexp/uepexptrace.h"
#include "embroidery/uepexp/cstitchcoord.h"

#include <algorithm>
#include <string>

namespace UEPExp {

namespace {

    constexpr std::uint8_t kControl = 0x80;
    constexpr std::int8_t kEnd = 0x10;

    bool readDisplacement(CFormatBytes& in, std::int8_t& dx, std::int8_t& dy) { return in.readI8(dx) && in.readI8(dy); }

} // namespace

CDesign* CJEFDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    std::int32_t offset = 0;
    std::int32_t colourCount = 0;
    std::int32_t stitchCount = 0;
    // Offset at byte 0, colour count at 24, stitch count at 28; the skips bring the position to
    // 116, where the colour list starts. Results need no test here: a field that can't be read
    // stays 0 and passes the limits, and the failed reader then yields a design with its start
    // point alone.
    in.readI32(offset);
    in.skip(4 + 16);
    in.readI32(colourCount);
    in.readI32(stitchCount);
    in.skip(4 + 16 + 16 + 16 + 16 + 16);
    // The fields are counts and an offset: a negative one is out of its limits too.
    if (colourCount < 0 || colourCount >= kColourLimit || stitchCount < 0 || stitchCount >= kStitchLimit || offset < 0
        || offset >= kOffsetLimit) {
        traceText(TCSI::eTraceWarning, std::string(mReader) + ": header out of limits, nothing read");
        clearBoxes();
        return nullptr;
    }
    // Only as many entries as the file holds.
    const auto held = std::min<std::size_t>(static_cast<std::size_t>(colourCount), in.getRemaining() / 4);
    if (held < static_cast<std::size_t>(colourCount))
        traceText(TCSI::eTraceWarning, std::string(mReader) + ": colour list ends with the file");
    std::vector<std::int32_t> colours;
    colours.reserve(held);
    for (std::size_t i = 0; i < held; ++i) {
        std::int32_t value = 0;
        in.readI32(value);
        // Truncating remainder: a negative value stays negative and falls
        // outside the palette.
        colours.push_back(static_cast<std::int8_t>(value % 79));
    }
    // The offset counts from the start of the file, not from the end of the colour list. If it
    // lies outside the file, the reader fails and the record loop finds nothing.
    in.seek(static_cast<std::uint64_t>(offset));
    readJefStitches(in, colours, x, y);
    return nullptr;
}

// The reader must already stand at the first record. The stitch count of the header plays no part:
// records are taken until the end code, a failed read or a refusal.
void CJEFDesign::readJefStitches(
    CFormatBytes& in, const std::vector<std::int32_t>& colours, std::int32_t& x, std::int32_t& y)
{
    CDesignBuilder build(*this, mReader, x, y);
    std::size_t layer = 0;
    bool ended = false;
    if (build.openLayer(build.paletteColour(colours, layer, jefPaletteColour), build.getX(), build.getY(), eJump)) {
        bool afterJump = false;
        std::int8_t b0 = 0;
        std::int8_t b1 = 0;
        while (in.readI8(b0) && in.readI8(b1)) {
            // The flag lasts for one record: the plain move right after a jump becomes a jump
            // point too, and the one after that a stitch again.
            const bool jumpNow = afterJump;
            afterJump = false;
            // The byte is read signed, so 0x80 arrives as -128 and has to be cast back before
            // comparing.
            if (static_cast<std::uint8_t>(b0) == kControl) {
                // Any odd code changes the colour. The new layer opens after the displacement, at
                // the moved position, and takes the next entry of the colour list.
                if ((b1 & 1) != 0) {
                    std::int8_t dx = 0;
                    std::int8_t dy = 0;
                    if (!readDisplacement(in, dx, dy) || !build.move(dx, dy))
                        break;
                    const CThreadColour colour = build.paletteColour(colours, ++layer, jefPaletteColour);
                    if (!build.openLayer(colour, build.getX(), build.getY(), eJump))
                        break;
                    continue;
                }
                if (b1 == 2 || b1 == 4) {
                    std::int8_t dx = 0;
                    std::int8_t dy = 0;
                    if (!readDisplacement(in, dx, dy) || !build.move(dx, dy))
                        break;
                    if (!build.append(build.getX(), build.getY(), eJump))
                        break;
                    afterJump = true;
                    continue;
                }
                if (b1 == kEnd) {
                    ended = true;
                    break;
                }
            }
            // Also reached by control bytes with an unknown code, which count as a move: 80 06
            // goes by -128 and 6.
            if (!build.move(b0, b1) || !build.append(build.getX(), build.getY(), jumpNow ? eJump : eStitch))
                break;
        }
        // The last point becomes a jump however the loop ended, even when the data was cut short.
        if (CStitchCoord* last = build.getLast())
            last->setType(eJump);
    }
    build.store(x, y);
    // A failed read, not a refusal of the builder, means the data ran out.
    if (!ended && !in.isGood())
        warnCutShort(mReader);
    clearBoxes();
}

} // namespace UEPExp
