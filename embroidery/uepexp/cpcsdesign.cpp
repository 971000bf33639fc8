/*
 * Fills a design from PCS data in one forward pass: colour table, stitch count, then fixed-size
 * records, with layers and points going through a CDesignBuilder. The records do not mark jumps;
 * these are worked out from the distance between neighbours, so the previous position is carried
 * along in file units and scaled only for comparing and storing. readStitches answers null on
 * every path: the result is the design itself and the position left in x and y.
 */
#include "embroidery/uepexp/cpcsdesign.h"

#include "embroidery/uepexp/cdesignbuilder.h"
#include "embroidery/uepexp/cformatbytes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace UEPExp {

std::int32_t CPCSDesign::convert24(std::uint8_t lo, std::uint8_t mid, std::uint8_t hi)
{
    const std::int32_t v = lo + mid * 256 + hi * 65536;
    // 0x800000 becomes 1 - 0x7FFFFF = -0x7FFFFE, and 0xFFFFFE becomes 0.
    if (v > 0x7FFFFF)
        return 1 - (~v & 0x7FFFFF);
    return v;
}

void CPCSDesign::countMissing(const CFormatBytes& in)
{
    const auto left = static_cast<std::int32_t>(in.getRemaining() / 2);
    setMissingStitchCount(left > 0 ? left : 1);
}

CDesign* CPCSDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    CDesignBuilder build(*this, "CPCSDesign", x, y);
    std::uint16_t colourCount = 0;
    in.skip(2);
    in.readU16(colourCount);
    std::vector<CThreadColour> table;
    for (std::uint16_t i = 0; i < colourCount; ++i) {
        std::uint8_t rgb[4] = { 0, 0, 0, 0 };
        // The fourth byte is read only to stay in step; an entry cut short is dropped whole.
        if (!(in.readU8(rgb[0]) && in.readU8(rgb[1]) && in.readU8(rgb[2]) && in.readU8(rgb[3])))
            break;
        table.push_back({ rgb[0], rgb[1], rgb[2] });
    }
    const CThreadColour first = table.empty() ? kFirstLayerColour : table.front();
    if (!build.openLayer(first, build.getX(), build.getY(), eStitch)) {
        countMissing(in);
        clearBoxes();
        return nullptr;
    }
    std::uint16_t stitchCount = 0;
    in.readU16(stitchCount);
    in.skip(2 * kRecordSize);
    std::size_t nextColour = 0;
    std::int64_t px = x;
    std::int64_t py = y;
    // The count includes the two records skipped above, so a count of 3 reads one record.
    for (std::int32_t i = 2; i < stitchCount; ++i) {
        std::uint8_t r[kRecordSize] = {};
        bool whole = true;
        for (std::uint8_t& b : r)
            whole = whole && in.readU8(b);
        if (!whole)
            break;
        // A change record stores no point and leaves px and py alone, so the next distance is
        // measured from the last real point.
        if ((r[8] & 0x01) != 0) {
            // The first change takes entry 0 again; past the table the
            // colour is derived.
            const CThreadColour colour
                = nextColour < table.size() ? table[nextColour] : deriveColour(build.getColour());
            ++nextColour;
            if (!build.openLayer(colour)) {
                countMissing(in);
                break;
            }
            continue;
        }
        const std::int64_t cx = convert24(r[1], r[2], r[3]);
        const std::int64_t cy = convert24(r[5], r[6], r[7]);
        std::uint8_t type = eStitch;
        // The limit applies after scaling and truncation: a move of 77 gives 126.28 and stays a
        // stitch, 78 gives 127.92 and becomes a jump. The trim bit overrides either.
        if (static_cast<std::int64_t>(std::fabs(static_cast<double>(cx - px) * kScale)) >= 127
            || static_cast<std::int64_t>(std::fabs(static_cast<double>(cy - py) * kScale)) >= 127)
            type = eJump;
        if ((r[8] & 0x04) != 0)
            type = eAutoTrim;
        px = cx;
        py = cy;
        if (!build.append(static_cast<float>(static_cast<double>(cx) * kScale),
                static_cast<float>(static_cast<double>(cy) * kScale), type)) {
            countMissing(in);
            break;
        }
    }
    // The position goes back in file units, without kScale.
    x = static_cast<std::int32_t>(px);
    y = static_cast<std::int32_t>(py);
    // Fewer records than the header's count.
    if (!in.isGood())
        warnCutShort("CPCSDesign");
    clearBoxes();
    return nullptr;
}

} // namespace UEPExp
