#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// A registered party refused the start.
class CMsgUMSImmediatelyBeforeStartFailed : public MSGI::CTypedMessage<CMsgUMSImmediatelyBeforeStartFailed> {
public:
    ZEL_MESSAGE(CMsgUMSImmediatelyBeforeStartFailed)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace UMSI
