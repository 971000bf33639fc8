#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// Ends the welcome screen or the touch calibration of the start-up.
class CMsgMACEnterInitialMode : public MSGI::CTypedMessage<CMsgMACEnterInitialMode> {
public:
    ZEL_MESSAGE(CMsgMACEnterInitialMode)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace MACI
