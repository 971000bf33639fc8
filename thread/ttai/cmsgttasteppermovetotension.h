#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace TTAI {

// Moves the tension stepper to the position of a thread tension.
class CMsgTTAStepperMoveToTension : public MSGI::CTypedMessage<CMsgTTAStepperMoveToTension> {
public:
    ZEL_MESSAGE(CMsgTTAStepperMoveToTension)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTAStepperMoveToTension;
        return std::make_tuple(MSGI::attribute("ThreadTension", &M::mThreadTension));
    }

    double mThreadTension = 0.0;
};

} // namespace TTAI
