#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "messaging/msgi/ctypedmessage.h"

namespace BTIT {

// One drawn segment.
struct CLine {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    bool operator==(const CLine&) const = default;
};

using CLineList = std::vector<CLine>;

// The snowflake drawn by the basic-types test and the time it took in µs.
// It describes no attributes: only its class name travels in serialised
// form.
class CMsgBTITSchneeflockenkurve : public MSGI::CTypedMessage<CMsgBTITSchneeflockenkurve> {
public:
    ZEL_MESSAGE(CMsgBTITSchneeflockenkurve)

    CMsgBTITSchneeflockenkurve() = default;
    CMsgBTITSchneeflockenkurve(std::unique_ptr<CLineList> lines, std::int32_t timeUs)
        : mLines(std::move(lines))
        , mTimeUs(timeUs)
    {
    }

    void describe(SERI::ISerContext&) override {}
    // Null when nothing was drawn.
    const CLineList* getLines() const { return mLines.get(); }
    std::int32_t getTimeUs() const { return mTimeUs; }

private:
    std::unique_ptr<CLineList> mLines;
    std::int32_t mTimeUs = 0;
};

} // namespace BTIT
