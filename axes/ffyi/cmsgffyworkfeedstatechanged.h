#pragma once

#include "axes/ffyi/cworkfeedstatemessage.h"

namespace FFYI {

// The fabric feed Y's state, with its position in mm.
class CMsgFFYWorkFeedStateChanged : public CWorkFeedStateMessage<CMsgFFYWorkFeedStateChanged, true> {
public:
    ZEL_MESSAGE(CMsgFFYWorkFeedStateChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    using CWorkFeedStateMessage::CWorkFeedStateMessage;

    // Of the latest state; none without one.
    static std::optional<double> getLastWorkFeedMm()
    {
        const auto last = getLastState();
        return last.get() != nullptr ? last->getWorkFeedMm() : std::nullopt;
    }
};

} // namespace FFYI
