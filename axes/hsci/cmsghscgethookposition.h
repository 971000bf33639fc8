#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace HSCI {

// Asks the hook-position sensor: State 0 for one position report, 1 to
// switch it on, -1 to switch it off.
class CMsgHSCGetHookPosition : public MSGI::CTypedMessage<CMsgHSCGetHookPosition> {
public:
    ZEL_MESSAGE(CMsgHSCGetHookPosition)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("State", &CMsgHSCGetHookPosition::mState)); }

    std::int32_t mState = 0;
};

} // namespace HSCI
