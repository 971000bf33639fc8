#pragma once

#include "embroidery/uepexp/cdesign.h"

namespace UEPExp {

class CFormatBytes;

// A design read from a ".pcs" file: a colour table, then nine-byte records
// of absolute 24-bit coordinates in units of 1/1.64 of the design's.
class CPCSDesign : public CDesign {
public:
    static constexpr double kScale = 1.64;
    static constexpr std::size_t kRecordSize = 9;

    explicit CPCSDesign(OMThread* context = nullptr)
        : CDesign(context)
    {
    }

    CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) override;
    // The file's 24-bit coordinate: values above 0x7FFFFF count down from
    // 0xFFFFFF as 1, so that FF FF FF is 1.
    virtual std::int32_t convert24(std::uint8_t lo, std::uint8_t mid, std::uint8_t hi);

private:
    // The rest of the file counted as missing records, at least the one
    // that could not be stored.
    void countMissing(const CFormatBytes& in);
};

} // namespace UEPExp
