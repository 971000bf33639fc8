#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MSSI {

// Asks for the other needle stop position.
class CMsgMSSToggleStopPosition : public MSGI::CTypedMessage<CMsgMSSToggleStopPosition> {
public:
    ZEL_MESSAGE(CMsgMSSToggleStopPosition)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace MSSI
