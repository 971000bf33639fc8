/*
 * Holds one command value, fixed at construction, for the handler's slot to read with getCommand.
 */
#pragma once

#include "messaging/msbi/cmsg.h"

#include <cstdint>

namespace MSBI {

// A service test command on the bus: 0 start, 1 step, 2 stop.
class CMsgSrcCommand : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 7;
    enum ECommand : std::int32_t { eStart = 0, eStep = 1, eStop = 2 };

    // The value is not checked here, so a handler must expect numbers outside 0 to 2 as well.
    explicit CMsgSrcCommand(std::int32_t command)
        : mCommand(command)
    {
    }

    const char* getName() const override { return "MsgSrcCommand"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override;
    void traceDetails(std::string& text) const override;

    std::int32_t getCommand() const { return mCommand; }

private:
    std::int32_t mCommand;
};

} // namespace MSBI
