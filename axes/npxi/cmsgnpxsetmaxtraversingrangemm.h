#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NPXI {

// The traversing range in mm the axis may use, and its largest stroke.
class CMsgNPXSetMaxTraversingRangeMm : public MSGI::CTypedMessage<CMsgNPXSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgNPXSetMaxTraversingRangeMm)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgNPXSetMaxTraversingRangeMm;
        return std::make_tuple(MSGI::attribute("MaxTraversingRangeMmLowerBound", &M::mLowerBound),
            MSGI::attribute("MaxTraversingRangeMmUpperBound", &M::mUpperBound),
            MSGI::attribute("MaxStroke", &M::mMaxStroke));
    }

    float mLowerBound = 0.0F;
    float mUpperBound = 0.0F;
    float mMaxStroke = 0.0F;
};

} // namespace NPXI
