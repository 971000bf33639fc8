#pragma once

#include "embroidery/uepexp/cdesign.h"

#include <vector>

namespace UEPExp {

class CFormatBytes;

// A design read from a ".jef" file: a 116-byte header, the colour list,
// then two-byte stitch records.
class CJEFDesign : public CDesign {
public:
    static constexpr std::size_t kHeaderSize = 116;
    static constexpr std::int32_t kColourLimit = 256;
    static constexpr std::int32_t kStitchLimit = 1000001;
    static constexpr std::int32_t kOffsetLimit = 100001;

    explicit CJEFDesign(OMThread* context = nullptr)
        : CDesign(context)
    {
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
    // The stitch records shared with ".sew": colours holds the palette index
    // of each layer in order.
    virtual void readJefStitches(
        CFormatBytes& in, const std::vector<std::int32_t>& colours, std::int32_t& x, std::int32_t& y);

protected:
    // The name its warnings carry.
    const char* mReader = "CJEFDesign";
};

} // namespace UEPExp
