#pragma once

#include "embroidery/uepexp/cpecdesign.h"

namespace UEPExp {

// A design read from a ".pes" file: "#PES" and the offset of the PEC block
// it carries, whose colours and stitches are read as in ".pec".
class CPESDesign : public CPECDesign {
public:
    static constexpr std::uint64_t kBlockOffsetPosition = 8;
    static constexpr std::uint64_t kColourOffset = 0x30;
    static constexpr std::uint64_t kIgnoredOffset = 0x203;
    static constexpr std::uint64_t kStitchOffset = 0x214;

    explicit CPESDesign(OMThread* context = nullptr)
        : CPECDesign(context)
    {
        mReader = "CPESDesign";
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
};

} // namespace UEPExp
