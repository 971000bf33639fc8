#pragma once

#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"

namespace TTAI {

// The tension stepper's state after a move or a request without one. The
// position is empty until one has been reported (PositionStepsSet false).
// The channel keeps the latest one.
class CMsgTTAStepperStateChanged : public MSGI::CTypedMessage<CMsgTTAStepperStateChanged> {
public:
    ZEL_MESSAGE(CMsgTTAStepperStateChanged)
    static constexpr std::uint16_t kPoolSize = 64;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        using M = CMsgTTAStepperStateChanged;
        return std::make_tuple(MSGI::attribute("PositionSteps", &M::mPositionSteps),
            MSGI::attribute("PositionStepsSet", &M::mPositionStepsSet), MSGI::attribute("MinSteps", &M::mMinSteps),
            MSGI::attribute("MaxSteps", &M::mMaxSteps), MSGI::attribute("TensionState", &M::mTensionState));
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const CMsgTTAStepperStateChanged> getLastStepperState();

    bool hasPositionSteps() const { return mPositionStepsSet; }

    std::int32_t mPositionSteps = 0;
    bool mPositionStepsSet = false;
    std::int32_t mMinSteps = 0;
    std::int32_t mMaxSteps = 0;
    std::int32_t mTensionState = 0;
};

} // namespace TTAI
