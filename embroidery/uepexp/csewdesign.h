#pragma once

#include "embroidery/uepexp/cjefdesign.h"

namespace UEPExp {

// A design read from a ".sew" file: a list of palette indices, then the
// stitch records of ".jef" at a fixed offset.
class CSEWDesign : public CJEFDesign {
public:
    static constexpr std::uint64_t kStitchOffset = 0x1D78;

    explicit CSEWDesign(OMThread* context = nullptr)
        : CJEFDesign(context)
    {
        mReader = "CSEWDesign";
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
};

} // namespace UEPExp
