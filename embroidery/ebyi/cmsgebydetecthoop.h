#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Asks which hoop is attached to the module.
class CMsgEBYDetectHoop : public MSGI::CTypedMessage<CMsgEBYDetectHoop> {
public:
    ZEL_MESSAGE(CMsgEBYDetectHoop)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI
