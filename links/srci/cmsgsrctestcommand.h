#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace SRCI {

// Starts, steps or stops a service or production test in the component that
// runs it.
class CMsgSRCTestCommand : public MSGI::CTypedMessage<CMsgSRCTestCommand> {
public:
    ZEL_MESSAGE(CMsgSRCTestCommand)
    enum ECommand : std::int32_t { eStart = 0, eStep = 1, eStop = 2 };

    static auto attributes() { return std::make_tuple(MSGI::attribute("Command", &CMsgSRCTestCommand::mCommand)); }

    CMsgSRCTestCommand() = default;
    std::int32_t getCommand() const { return mCommand; }
    void traceSend(TCSI::CTraceArea& area) override;

    std::int32_t mCommand = 0;
};

} // namespace SRCI
