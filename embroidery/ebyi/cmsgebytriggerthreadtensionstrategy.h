#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace EBYI {

// Asks the design driver to run its thread-tension strategy.
class CMsgEBYTriggerThreadTensionStrategy : public MSGI::CTypedMessage<CMsgEBYTriggerThreadTensionStrategy> {
public:
    ZEL_MESSAGE(CMsgEBYTriggerThreadTensionStrategy)
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace EBYI
