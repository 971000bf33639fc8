#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// The fabric moves too fast under the stitch-regulator foot.
class CMsgASLFabricMovedTooFast : public MSGI::CTypedMessage<CMsgASLFabricMovedTooFast> {
public:
    ZEL_MESSAGE(CMsgASLFabricMovedTooFast)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace ASLI
