#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace HSCI {

// The hook position the sensor reports.
class CMsgHSCHookPosition : public MSGI::CTypedMessage<CMsgHSCHookPosition> {
public:
    ZEL_MESSAGE(CMsgHSCHookPosition)
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Position", &CMsgHSCHookPosition::mPosition)); }

    std::int32_t mPosition = 0;
};

} // namespace HSCI
