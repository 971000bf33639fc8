#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MSSI {

// The speed sensor's states, as CMsgMSSSet asks and CMsgMSSResult answers.
enum EMSSState : std::int32_t {
    eMSSAbort = -1,
    eMSSStop = 0,
    eMSSStartFC = 1,
    eMSSStartSU = 2,
    eMSSChange = 3,
    eMSSActivate = 4,
    eMSSDeactivate = 5,
    eMSSKickback = 6,
    eMSSActivateUB = 7,
    eMSSStopNozero = 8,
    eMSSDisableStart = 9,
    eMSSEnableStart = 10,
};

// "Abort" ... "EnableStart"; "Undefined" for any other value.
const char* getStateName(std::int32_t state);

// A request of the foot control or the start-stop key: State, and Value the
// foot-control position in percent (for Kickback non-zero while pressed).
// The message's sequence number names the request. The process keeps the
// state and value of the last message delivered.
class CMsgMSSSet : public MSGI::CTypedMessage<CMsgMSSSet> {
public:
    ZEL_MESSAGE(CMsgMSSSet)
    static constexpr std::uint16_t kPoolSize = 24;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("State", &CMsgMSSSet::mState, false), MSGI::attribute("Value", &CMsgMSSSet::mValue, false));
    }

    // Keeps state and value as the last ones, then delivers (the channel's
    // lock is held).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    // "<seq> >>> <sender>:  CMsgMSSSet State=<name> Value=<value>".
    void traceSend(TCSI::CTraceArea& area) override;

    // Under the channel's lock: of the last message delivered (Deactivate and
    // 0 before the first).
    static std::int32_t getLastState();
    static std::uint32_t getLastValue();
    // Back to Deactivate and 0. The process never calls it; tests do.
    static void resetLast();

    std::int32_t mState = eMSSStop;
    std::uint32_t mValue = 0;
};

} // namespace MSSI
