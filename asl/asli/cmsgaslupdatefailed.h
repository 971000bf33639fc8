#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// The foot's firmware update failed (for PC tools).
class CMsgASLUpdateFailed : public MSGI::CTypedMessage<CMsgASLUpdateFailed> {
public:
    ZEL_MESSAGE(CMsgASLUpdateFailed)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace ASLI
