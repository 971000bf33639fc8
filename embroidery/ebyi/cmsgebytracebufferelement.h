#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Asks the design driver for its trace buffer.
class CMsgEBYTraceBufferElement : public MSGI::CTypedMessage<CMsgEBYTraceBufferElement> {
public:
    ZEL_MESSAGE(CMsgEBYTraceBufferElement)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI
