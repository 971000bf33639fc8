#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// The foot's firmware update succeeded (for PC tools).
class CMsgASLUpdateSuccessful : public MSGI::CTypedMessage<CMsgASLUpdateSuccessful> {
public:
    ZEL_MESSAGE(CMsgASLUpdateSuccessful)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace ASLI
