#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace TTAI {

// Selects the tension stepper's ramp strategy by name for later moves.
class CMsgTTAStepperStrategy : public MSGI::CTypedMessage<CMsgTTAStepperStrategy> {
public:
    ZEL_MESSAGE(CMsgTTAStepperStrategy)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMsgTTAStepperStrategy;
        return std::make_tuple(MSGI::attribute("Strategy", &M::mStrategy));
    }

    std::string mStrategy;
};

} // namespace TTAI
