#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace NPXI {

// The needle stepper's current: 0 on (a reference run follows when it was
// off), any other value off.
class CMsgNPXSetCurrent : public MSGI::CTypedMessage<CMsgNPXSetCurrent> {
public:
    ZEL_MESSAGE(CMsgNPXSetCurrent)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("CurrentSetting", &CMsgNPXSetCurrent::mCurrentSetting));
    }

    std::int32_t mCurrentSetting = 0;
};

} // namespace NPXI
