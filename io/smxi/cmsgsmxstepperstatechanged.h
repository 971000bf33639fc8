#pragma once

#include "frame/mmu/crcptrconst.h"
#include "messaging/msgi/ctypedmessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SMXI {

// The state of the stepper of that name. The class keeps, per stepper, the
// last message delivered.
class CMsgSMXStepperStateChanged : public MSGI::CTypedMessage<CMsgSMXStepperStateChanged> {
public:
    ZEL_MESSAGE(CMsgSMXStepperStateChanged)
    static constexpr std::uint16_t kPoolSize = 64;
    using TRef = MMU::CRcPtrConst<CMsgSMXStepperStateChanged>;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("StepperName", &CMsgSMXStepperStateChanged::mStepperName),
            MSGI::attribute("PositionSteps", &CMsgSMXStepperStateChanged::mPositionSteps),
            MSGI::attribute("MinSteps", &CMsgSMXStepperStateChanged::mMinSteps),
            MSGI::attribute("MaxSteps", &CMsgSMXStepperStateChanged::mMaxSteps),
            MSGI::attribute("Failed", &CMsgSMXStepperStateChanged::mFailed));
    }

    // Keeps this message as the stepper's last one, then delivers (the
    // channel's lock is held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Under the channel's lock: the last message delivered for the stepper
    // (exact name), none before the first.
    static TRef getLast(const std::string& stepperName);
    // The number of steppers with a last message.
    static std::size_t getStepperCount();

    std::string mStepperName;
    std::int32_t mPositionSteps = 0;
    std::int32_t mMinSteps = 0;
    std::int32_t mMaxSteps = 0;
    bool mFailed = false;
};

} // namespace SMXI
