#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// A request to return to the mode on top of the previous-mode stack.
class CMsgMACChangeToPreviousSystemMode : public MSGI::CTypedMessage<CMsgMACChangeToPreviousSystemMode> {
public:
    ZEL_MESSAGE(CMsgMACChangeToPreviousSystemMode)
    static constexpr std::uint16_t kPoolSize = 32;
};

} // namespace MACI
