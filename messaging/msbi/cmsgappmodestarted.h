/*
 * Carries two modes over the bus as plain numbers fixed at construction. Dispatching calls the
 * handler method meant for this type, so the bus needs no knowledge of it.
 */
#pragma once

#include "messaging/msbi/cmsg.h"
#include "messaging/msbi/imsghandler.h"

#include <cstdint>

namespace MSBI {

// The run mode and sub mode the system has just started.
class CMsgAppModeStarted : public CMsg {
public:
    // Handlers set this id to receive the message.
    static constexpr std::int32_t kMsgId = 35;

    CMsgAppModeStarted(std::int32_t runMode, std::int32_t subMode)
        : mRunMode(runMode)
        , mSubMode(subMode)
    {
    }

    const char* getName() const override { return "MsgAppModeStarted"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override { handler.onMsgAppModeStarted(*this); }

    std::int32_t getRunMode() const { return mRunMode; }
    std::int32_t getSubMode() const { return mSubMode; }

private:
    std::int32_t mRunMode;
    std::int32_t mSubMode;
};

} // namespace MSBI
