/*
 * Declares a message with no attributes of its own, so its arrival is the whole information.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Embroidering has started.
class CMsgEBYStitchingStarted : public MSGI::CTypedMessage<CMsgEBYStitchingStarted> {
public:
    ZEL_MESSAGE(CMsgEBYStitchingStarted)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI
