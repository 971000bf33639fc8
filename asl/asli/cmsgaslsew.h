#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace ASLI {

// A sew request of the upper-shaft control to the foot component. The
// message's number pairs it with its CMsgASLSewResult.
class CMsgASLSew : public MSGI::CTypedMessage<CMsgASLSew> {
public:
    ZEL_MESSAGE(CMsgASLSew)
    static constexpr std::uint16_t kPoolSize = 8;

    enum ECommand : std::int32_t {
        eStop = 0,
        eStart = 1,
        eStartSwitchOff = 2,
        eStopNeedleUp = 3,
    };

    static auto attributes() { return std::make_tuple(MSGI::attribute("Command", &CMsgASLSew::mCommand)); }

    std::int32_t getCommand() const { return mCommand; }

    std::int32_t mCommand = 0;
};

} // namespace ASLI
