/*
 * Reads stitch records one after another into stop layers. The bytes come from a checked reader
 * that holds the whole stream, and a builder keeps the running position, adds points and can
 * refuse them. The loop ends at an end record, at a failed read or at a refusal.
 */
#include "embroidery/uepexp/cdstdesign.h"

#include "embroidery/uepexp/cdesignbuilder.h"
#include "embroidery/uepexp/cformatbytes.h"

namespace UEPExp {

namespace {

    constexpr const char* kReader = "CDSTDesign";

    struct CDisplacement {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // Each weight has a plus and a minus bit, so one axis reaches at most 1 + 3 + 9 + 27 + 81 =
    // 121 either way. For y the plus bit is the higher of its pair, for x the lower. Bytes 85 14
    // 03 give x = 1 + 9 + 27 = 37 and y = 1 - 27 = -26.
    CDisplacement decode(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
    {
        auto bit = [](std::uint8_t b, int n) { return (b >> n) & 1; };
        CDisplacement d;
        d.x = bit(b0, 0) - bit(b0, 1) + 9 * (bit(b0, 2) - bit(b0, 3)) + 3 * (bit(b1, 0) - bit(b1, 1))
            + 27 * (bit(b1, 2) - bit(b1, 3)) + 81 * (bit(b2, 2) - bit(b2, 3));
        d.y = bit(b0, 7) - bit(b0, 6) + 9 * (bit(b0, 5) - bit(b0, 4)) + 3 * (bit(b1, 7) - bit(b1, 6))
            + 27 * (bit(b1, 5) - bit(b1, 4)) + 81 * (bit(b2, 5) - bit(b2, 4));
        return d;
    }

} // namespace

CDesign* CDSTDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    CDesignBuilder build(*this, kReader, x, y);
    // The header's text fields are not used.
    for (std::size_t i = 0; i < kHeaderSize / 8 && in.isGood(); ++i)
        in.skip(8);
    bool ended = false;
    if (build.openLayer(kFirstLayerColour, build.getX(), build.getY(), eJump)) {
        std::uint8_t b[3] = { 0, 0, 0 };
        while (in.readU8(b[0]) && in.readU8(b[1]) && in.readU8(b[2])) {
            const bool control = (b[2] & 0x80) != 0;
            const bool stop = (b[2] & 0x40) != 0;
            // Must come before the stop case, since an end record has the control and stop bits
            // too. Bits 0x30 are the plus and minus 81 of y and cancel out, so 00 00 F3 ends while
            // 00 00 C3 changes colour.
            if (control && stop && b[0] == 0 && b[1] == 0 && (b[2] & 0x30) == 0x30) {
                ended = true;
                break;
            }
            // Displacements are relative, so jumps and colour changes have to move the position as
            // well, before their point is made.
            const CDisplacement d = decode(b[0], b[1], b[2]);
            if (!build.move(d.x, d.y))
                break;
            bool made = false;
            if (!control)
                made = build.append(build.getX(), build.getY(), eStitch);
            else if (!stop)
                made = build.append(build.getX(), build.getY(), eJump);
            else
                made = build.openLayer(build.nextDerivedColour(), build.getX(), build.getY(), eJump);
            if (!made)
                break;
        }
    }
    build.store(x, y);
    // A failed read, not a refusal of the builder, means the data ran out.
    if (!ended && !in.isGood())
        warnCutShort(kReader);
    clearBoxes();
    return nullptr;
}

} // namespace UEPExp
