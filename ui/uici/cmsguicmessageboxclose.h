#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UICI {

// Closes the message box of a box id.
class CMsgUICMessageBoxClose : public MSGI::CTypedMessage<CMsgUICMessageBoxClose> {
public:
    ZEL_MESSAGE(CMsgUICMessageBoxClose)
    static constexpr std::uint16_t kPoolSize = 0;
    static auto attributes() { return std::make_tuple(MSGI::attribute("BoxId", &CMsgUICMessageBoxClose::mBoxId)); }
    std::int32_t mBoxId = 0;
};

} // namespace UICI
