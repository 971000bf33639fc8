#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// Asks the foot component to update the foot's firmware even when its
// version is current.
class CMsgASLForceUpdate : public MSGI::CTypedMessage<CMsgASLForceUpdate> {
public:
    ZEL_MESSAGE(CMsgASLForceUpdate)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace ASLI
