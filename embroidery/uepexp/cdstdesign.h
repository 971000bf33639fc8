#pragma once

#include "embroidery/uepexp/cdesign.h"

namespace UEPExp {

// A design read from a ".dst" file: a 512-byte header, then three-byte
// records of balanced-ternary displacements.
class CDSTDesign : public CDesign {
public:
    static constexpr std::size_t kHeaderSize = 512;

    explicit CDSTDesign(OMThread* context = nullptr)
        : CDesign(context)
    {
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
};

} // namespace UEPExp
