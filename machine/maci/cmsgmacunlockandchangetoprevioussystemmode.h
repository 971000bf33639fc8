#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// Takes one mode lock away, then asks for the previous mode.
class CMsgMACUnlockAndChangeToPreviousSystemMode
    : public MSGI::CTypedMessage<CMsgMACUnlockAndChangeToPreviousSystemMode> {
public:
    ZEL_MESSAGE(CMsgMACUnlockAndChangeToPreviousSystemMode)
    static constexpr std::uint16_t kPoolSize = 32;
};

} // namespace MACI
