#include "embroidery/uepexp/cxxxdesign.h"

#include "embroidery/uepexp/cdesignbuilder.h"
#include "embroidery/uepexp/cformatbytes.h"
#include "embroidery/uepexp/cstitchcoord.h"

#include <algorithm>
#include <vector>

namespace UEPExp {

namespace {

    constexpr std::uint8_t kControl = 0x7F;

    bool isColourChange(std::uint8_t code) { return code > 7 && code != 0x17 && code != 0x46; }

} // namespace

CDesign* CXXXDesign::readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y)
{
    clear();
    CFormatBytes in(stream);
    CDesignBuilder build(*this, "CXXXDesign", x, y);
    std::int16_t count = 0;
    std::uint32_t tableValue = 0;
    if (in.seek(kColourCountPosition))
        in.readI16(count);
    if (in.seek(kTablePosition))
        in.readU32(tableValue);
    // Computed wide: the value plus 6 never wraps round to a small position.
    const std::uint64_t table = std::uint64_t { tableValue } + 6;
    const std::uint64_t end = std::min<std::uint64_t>(table, in.getSize());
    std::vector<CThreadColour> colours;
    if (count > 0 && in.holds(table, 4 * std::uint64_t(count)) && in.seek(table)) {
        for (std::int16_t i = 0; i < count; ++i) {
            std::uint8_t b[4] = { 0, 0, 0, 0 };
            in.readU8(b[0]);
            in.readU8(b[1]);
            in.readU8(b[2]);
            in.readU8(b[3]);
            colours.push_back({ b[1], b[2], b[3] });
        }
    } else if (count != 0) {
        build.warn("colour table outside the file, derived colours taken");
    }
    auto layerColour
        = [&](std::size_t layer) { return layer < colours.size() ? colours[layer] : build.nextDerivedColour(); };
    std::size_t layer = 0;
    // A failed header read leaves nothing to read here either.
    if (in.isGood() && kStitchPosition < end)
        in.seek(kStitchPosition);
    else
        in.fail();
    if (build.openLayer(layerColour(layer), build.getX(), build.getY(), eJump)) {
        bool afterChange = false;
        std::uint8_t b0 = 0;
        std::uint8_t b1 = 0;
        while (in.getPosition() < end && in.readU8(b0) && in.readU8(b1)) {
            std::int64_t dx = 0;
            std::int64_t dy = 0;
            std::uint8_t type = afterChange ? eJump : eStitch;
            if (b0 == 0x7E || b0 == 0x7D) {
                std::uint8_t high = 0;
                std::int16_t longY = 0;
                if (!in.readU8(high) || !in.readI16(longY))
                    break;
                dx = static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | b1));
                dy = longY;
                type = eJump;
            } else if (b0 != kControl) {
                dx = signExtend(b0);
                dy = signExtend(b1);
            } else if (b1 == 1) {
                std::uint8_t c0 = 0;
                std::uint8_t c1 = 0;
                if (!in.readU8(c0) || !in.readU8(c1))
                    break;
                dx = signExtend(c0);
                dy = signExtend(c1);
                type = eJump;
            } else if (isColourChange(b1)) {
                if (!build.openLayer(layerColour(++layer), build.getX(), build.getY(), eJump))
                    break;
                afterChange = true;
                continue;
            } else {
                continue;
            }
            if (!build.move(dx, dy) || !build.append(build.getX(), build.getY(), type))
                break;
            afterChange = false;
        }
    }
    // The file's last layer is dropped; a design of one layer keeps it.
    if (build.getLayerCount() > 1)
        build.dropLastLayer();
    build.store(x, y);
    clearBoxes();
    return nullptr;
}

} // namespace UEPExp
