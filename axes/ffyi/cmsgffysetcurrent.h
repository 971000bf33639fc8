#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFYI {

// The feed motor's current: 0 on (a reference run follows when it was
// off), any other value off.
class CMsgFFYSetCurrent : public MSGI::CTypedMessage<CMsgFFYSetCurrent> {
public:
    ZEL_MESSAGE(CMsgFFYSetCurrent)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("CurrentSetting", &CMsgFFYSetCurrent::mCurrentSetting));
    }

    std::int32_t mCurrentSetting = 0;
};

} // namespace FFYI
