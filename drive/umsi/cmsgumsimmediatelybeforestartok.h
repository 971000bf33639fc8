#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UMSI {

// Every registered party is ready for the start.
class CMsgUMSImmediatelyBeforeStartOk : public MSGI::CTypedMessage<CMsgUMSImmediatelyBeforeStartOk> {
public:
    ZEL_MESSAGE(CMsgUMSImmediatelyBeforeStartOk)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace UMSI
