#pragma once

#include "embroidery/uepexp/cdesign.h"

#include <vector>

namespace UEPExp {

class CFormatBytes;

// A design read from a ".pec" file: "#PEC", a list of palette indices, then
// stitch records of one or two bytes per axis with y pointing down.
class CPECDesign : public CDesign {
public:
    static constexpr std::uint64_t kColourPosition = 0x38;
    static constexpr std::uint64_t kStitchPosition = 0x21C;

    explicit CPECDesign(OMThread* context = nullptr)
        : CDesign(context)
    {
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
    // The stitch records shared with ".pes"; colours holds the palette
    // index of each layer in order.
    virtual void readPecStitches(
        CFormatBytes& in, const std::vector<std::int32_t>& colours, std::int32_t& x, std::int32_t& y);

protected:
    // Whether the file starts with the four bytes of magic.
    bool checkMagic(CFormatBytes& in, const char* magic);
    // The count byte (colours minus one) at position and the indices after
    // it, as far as the file holds them.
    std::vector<std::int32_t> readColours(CFormatBytes& in, std::uint64_t position);
    // Seeks to the stitches; a start beyond the file leaves nothing to read.
    void seekStitches(CFormatBytes& in, std::uint64_t position);

    // The name its warnings carry.
    const char* mReader = "CPECDesign";
};

} // namespace UEPExp
