#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFXI {

// The traversing range in mm the axis may use, and its largest stroke.
class CMsgFFXSetMaxTraversingRangeMm : public MSGI::CTypedMessage<CMsgFFXSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgFFXSetMaxTraversingRangeMm)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgFFXSetMaxTraversingRangeMm;
        return std::make_tuple(MSGI::attribute("MaxTraversingRangeMmLowerBound", &M::mLowerBound),
            MSGI::attribute("MaxTraversingRangeMmUpperBound", &M::mUpperBound),
            MSGI::attribute("MaxStroke", &M::mMaxStroke));
    }

    float mLowerBound = 0.0F;
    float mUpperBound = 0.0F;
    float mMaxStroke = 0.0F;
};

} // namespace FFXI
