#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// A request to return to the last mode left that had another run mode.
class CMsgMACChangeToPreviousRunMode : public MSGI::CTypedMessage<CMsgMACChangeToPreviousRunMode> {
public:
    ZEL_MESSAGE(CMsgMACChangeToPreviousRunMode)
    static constexpr std::uint16_t kPoolSize = 32;
};

} // namespace MACI
