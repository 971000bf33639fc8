/*
 * Reads PEC data and supplies the steps that the PES reader shares: mark check, colour list, seek
 * to the stitches and the record decoder. The steps work on one CFormatBytes, and a missing stitch
 * block shows only in its failed state, so readPecStitches can run regardless and still open the
 * first layer. Positions are summed with the file's downward y and negated only when a point is
 * stored.
 */
#include "embroidery/uepexp/cpecdesign.h"

#include "embroidery/uepexp/cdesignbuilder.h"
#include "embroidery/uepexp/cformatbytes.h"
#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/uepexptrace.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace UEPExp {

namespace {

    struct CAxis {
        std::int32_t delta = 0;
        bool jump = false;
    };

    // The low twelve bits are a two's complement number from -2048 to 2047: 91 2C gives 0x12C =
    // 300, 8F FF gives 4095 - 4096 = -1. The upper four bits of first are left to the caller.
    std::int32_t longDelta(std::uint8_t first, std::uint8_t second)
    {
        std::int32_t value = ((first & 0x0F) << 8) | second;
        if ((value & 0x800) != 0)
            value -= 4096;
        return value;
    }

} // namespace

bool CPECDesign::checkMagic(CFormatBytes& in, const char* magic)
{
    // Zeros stay in place when the file is shorter than four bytes, so it cannot match a
    // four-letter mark.
    char head[4] = { 0, 0, 0, 0 };
    for (char& c : head) {
        std::uint8_t b = 0;
        if (!in.readU8(b))
            break;
        c = static_cast<char>(b);
    }
    if (std::memcmp(head, magic, 4) == 0)
        return true;
    traceText(TCSI::eTraceWarning, std::string(mReader) + ": no \"" + magic + "\" mark, nothing read");
    return false;
}

std::vector<std::int32_t> CPECDesign::readColours(CFormatBytes& in, std::uint64_t position)
{
    std::vector<std::int32_t> colours;
    std::uint8_t last = 0;
    if (!in.holds(position, 1) || !in.seek(position) || !in.readU8(last)) {
        traceText(TCSI::eTraceWarning, std::string(mReader) + ": colour list beyond the file");
        return colours;
    }
    // A byte of 0 means one colour and 255 means 256; the sum is done in size_t so that it does
    // not wrap.
    const std::size_t count = std::size_t { last } + 1;
    const std::size_t held = std::min(count, in.getRemaining());
    if (held < count)
        traceText(TCSI::eTraceWarning, std::string(mReader) + ": colour list ends with the file");
    for (std::size_t i = 0; i < held; ++i) {
        std::uint8_t index = 0;
        in.readU8(index);
        colours.push_back(index);
    }
    return colours;
}

void CPECDesign::seekStitches(CFormatBytes& in, std::uint64_t position)
{
    if (!in.holds(position, 1)) {
        traceText(TCSI::eTraceWarning, std::string(mReader) + ": stitches beyond the file");
        // With the reader failed, the decoder's first read ends its loop, leaving the opening
        // point and the cut-short warning.
        in.fail();
        return;
    }
    in.seek(position);
}

CDesign* CPECDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    if (!checkMagic(in, "#PEC")) {
        clearBoxes();
        return nullptr;
    }
    const std::vector<std::int32_t> colours = readColours(in, kColourPosition);
    seekStitches(in, kStitchPosition);
    readPecStitches(in, colours, x, y);
    return nullptr;
}

void CPECDesign::readPecStitches(
    CFormatBytes& in, const std::vector<std::int32_t>& colours, std::int32_t& x, std::int32_t& y)
{
    CDesignBuilder build(*this, mReader, x, y);
    std::size_t layer = 0;
    bool ended = false;
    if (build.openLayer(build.paletteColour(colours, layer, pecPaletteColour), build.getX(), -build.getY(), eJump)) {
        bool inJump = false;
        std::uint8_t b0 = 0;
        std::uint8_t b1 = 0;
        while (in.readU8(b0) && in.readU8(b1)) {
            // Both marks must be tested before decoding: FF 00 would otherwise pass for a long x
            // of -256 with its jump bits set.
            if (b0 == 0xFF && b1 == 0x00) {
                ended = true;
                break;
            }
            if (b0 == 0xFE && b1 == 0xB0) {
                // The last point before a change becomes a jump, even when the data ends before
                // the new layer opens.
                if (CStitchCoord* last = build.getLast())
                    last->setType(eJump);
                std::uint8_t ignored = 0;
                if (!in.readU8(ignored))
                    break;
                // The new layer starts with a jump point at the current position, so no stitch
                // joins the two colours.
                const CThreadColour colour = build.paletteColour(colours, ++layer, pecPaletteColour);
                if (!build.openLayer(colour, build.getX(), -build.getY(), eJump))
                    break;
                continue;
            }
            CAxis ax;
            CAxis ay;
            // After a short x, b1 is already the first byte of y; a long x has used it up and
            // needs another read.
            std::uint8_t firstY = b1;
            if ((b0 & 0x80) != 0) {
                ax.delta = longDelta(b0, b1);
                ax.jump = (b0 & 0x30) != 0;
                if (!in.readU8(firstY))
                    break;
            } else {
                // Seven-bit two's complement: 0x3F is 63, 0x40 is -64 and 0x7F is -1.
                ax.delta = b0 > 63 ? b0 - 128 : b0;
            }
            if ((firstY & 0x80) != 0) {
                std::uint8_t secondY = 0;
                if (!in.readU8(secondY))
                    break;
                ay.delta = longDelta(firstY, secondY);
                ay.jump = (firstY & 0x30) != 0;
            } else {
                ay.delta = firstY > 63 ? firstY - 128 : firstY;
            }
            std::uint8_t type = eStitch;
            if (ax.jump || ay.jump) {
                type = eJump;
                inJump = true;
            } else if (inJump) {
                // The first record after a run of jumps is stored as a jump too; the one after it
                // is a stitch again.
                type = eJump;
                inJump = false;
            }
            if (!build.move(ax.delta, ay.delta) || !build.append(build.getX(), -build.getY(), type))
                break;
        }
    }
    build.store(x, y);
    // A failed read, not a refusal of the builder, means the data ran out.
    if (!ended && !in.isGood())
        warnCutShort(mReader);
    clearBoxes();
}

} // namespace UEPExp
