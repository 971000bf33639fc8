#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFYI {

// The traversing range in mm an axis may use, and its largest stroke: the
// form every feed and the needle position share.
template <class Derived> class CTraversingRangeMessage : public MSGI::CTypedMessage<Derived> {
public:
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CTraversingRangeMessage;
        using Field = float Derived::*;
        return std::make_tuple(MSGI::attribute("MaxTraversingRangeMmLowerBound", static_cast<Field>(&M::mLowerBound)),
            MSGI::attribute("MaxTraversingRangeMmUpperBound", static_cast<Field>(&M::mUpperBound)),
            MSGI::attribute("MaxStroke", static_cast<Field>(&M::mMaxStroke)));
    }

    float mLowerBound = 0.0F;
    float mUpperBound = 0.0F;
    float mMaxStroke = 0.0F;
};

} // namespace FFYI
