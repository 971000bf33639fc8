#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace PFPI {

// Selects the ramp strategy of the presser-foot stepper's moves.
class CMsgPFPStepperStrategy : public MSGI::CTypedMessage<CMsgPFPStepperStrategy> {
public:
    ZEL_MESSAGE(CMsgPFPStepperStrategy)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Strategy", &CMsgPFPStepperStrategy::mStrategy));
    }

    std::string mStrategy;
};

} // namespace PFPI
