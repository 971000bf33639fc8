#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UFYI {

// The upper feed's traversing range in mm and its largest stroke. The two
// Current bounds are those of the latest one published, kept class-wide:
// every message of the class writes them, and reading one sets them.
class CMsgUFYSetMaxTraversingRangeMm : public MSGI::CTypedMessage<CMsgUFYSetMaxTraversingRangeMm> {
public:
    ZEL_MESSAGE(CMsgUFYSetMaxTraversingRangeMm)
    static constexpr std::uint16_t kPoolSize = 8;

    CMsgUFYSetMaxTraversingRangeMm() = default;
    CMsgUFYSetMaxTraversingRangeMm(float lowerBound, float upperBound, float maxStroke)
        : mLowerBound(lowerBound)
        , mUpperBound(upperBound)
        , mMaxStroke(maxStroke)
    {
    }

    void describe(SERI::ISerContext& sink) override;
    // Takes the bounds as the current ones, then delivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock; 0 before the first.
    static float getCurrentLowerBound();
    static float getCurrentUpperBound();

    float mLowerBound = 0.0F;
    float mUpperBound = 0.0F;
    float mMaxStroke = 0.0F;
};

} // namespace UFYI
