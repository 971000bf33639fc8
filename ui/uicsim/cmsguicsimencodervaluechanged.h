#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UICSim {

// A knob of the simulator's control panel was turned by Value ticks
// (negative: the other way). Not in the message factory. Made from its pool
// only: a knob turned faster than the machine takes the ticks loses the
// ticks beyond the pool, never the machine.
class CMsgUICSimEncoderValueChanged : public MSGI::CTypedMessage<CMsgUICSimEncoderValueChanged> {
public:
    ZEL_MESSAGE(CMsgUICSimEncoderValueChanged)
    static constexpr bool kPoolOnly = true;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Code", &CMsgUICSimEncoderValueChanged::mCode, false),
            MSGI::attribute("Value", &CMsgUICSimEncoderValueChanged::mValue, false));
    }

    std::uint16_t mCode = 0;
    std::int32_t mValue = 0;
};

} // namespace UICSim
