#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace FFYI {

// The ramp strategy of the feed's ordinary moves, by its name in the
// feed's strategy tree.
class CMsgFFYStepperStrategy : public MSGI::CTypedMessage<CMsgFFYStepperStrategy> {
public:
    ZEL_MESSAGE(CMsgFFYStepperStrategy)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Strategy", &CMsgFFYStepperStrategy::mStrategy));
    }

    std::string mStrategy;
};

} // namespace FFYI
