#pragma once

#include "axes/ffyi/cworkfeedstatemessage.h"

namespace UFYI {

// The upper feed's state, with its position in mm.
class CMsgUFYWorkFeedStateChanged : public FFYI::CWorkFeedStateMessage<CMsgUFYWorkFeedStateChanged, true> {
public:
    ZEL_MESSAGE(CMsgUFYWorkFeedStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    using FFYI::CWorkFeedStateMessage<CMsgUFYWorkFeedStateChanged, true>::CWorkFeedStateMessage;

    // Of the latest state; none without one.
    static std::optional<double> getLastWorkFeedMm()
    {
        const auto last = getLastState();
        return last.get() != nullptr ? last->getWorkFeedMm() : std::nullopt;
    }
};

} // namespace UFYI
