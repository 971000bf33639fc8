#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace PFEI {

// Asks every input expression to save its value. Nobody in the system sends
// it, so it has no sender: a PC tool's message arrives through the message
// factory.
class CMsgPFESaveItemValues : public MSGI::CTypedMessage<CMsgPFESaveItemValues> {
public:
    static constexpr const char* kClassName = "CMsgPFESaveItemValues";
    using CMsgPFESaveItemValuesReceiver = ::MSGI::CTypedMsgReceiver<CMsgPFESaveItemValues>;
    static constexpr std::uint16_t kPoolSize = 8;
};

} // namespace PFEI
