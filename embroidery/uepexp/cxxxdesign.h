#pragma once

#include "embroidery/uepexp/cdesign.h"

namespace UEPExp {

// A design read from a ".xxx" file: two-byte stitch records from 0x100 up to
// the colour table whose position the header gives.
class CXXXDesign : public CDesign {
public:
    static constexpr std::uint64_t kColourCountPosition = 0x27;
    static constexpr std::uint64_t kTablePosition = 0xFC;
    static constexpr std::uint64_t kStitchPosition = 0x100;

    explicit CXXXDesign(OMThread* context = nullptr)
        : CDesign(context)
    {
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
    // A record byte as a signed displacement.
    virtual std::int32_t signExtend(std::uint8_t value) { return static_cast<std::int8_t>(value); }
};

} // namespace UEPExp
