#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// The system mode now in force, announced by the mode controller after
// each change. The class keeps the mode of the last message published.
class CMsgMACSystemModeChanged : public MSGI::CTypedMessage<CMsgMACSystemModeChanged> {
public:
    ZEL_MESSAGE(CMsgMACSystemModeChanged)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kKeptByChannel = true;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("RunMode", &CMsgMACSystemModeChanged::mRunMode),
            MSGI::attribute("SubMode", &CMsgMACSystemModeChanged::mSubMode));
    }

    // Keeps the mode as the last one before any receiver sees the message
    // (the channel's lock is held), then delivers.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    void traceSend(TCSI::CTraceArea& area) override;

    // Any thread, under the channel's lock: the mode of the last message
    // published, (10, 216) before the first.
    static void getLastSystemMode(std::int32_t& runMode, std::int32_t& subMode);
    // Back to no mode. The process never calls it; tests do.
    static void resetLastSystemMode();

    std::int32_t mRunMode = 0;
    std::int32_t mSubMode = 0;
};

} // namespace MACI
