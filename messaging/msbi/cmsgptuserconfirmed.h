/*
 * Holds one confirmation value, fixed at construction, and offers it to the handler's slot and to
 * the trace text.
 */
#pragma once

#include "messaging/msbi/cmsg.h"

#include <cstdint>

namespace MSBI {

// The operator's answer to a production-test step: 0 OK, 1 cancelled.
class CMsgPTUserConfirmed : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 34;
    enum EConfirmation : std::int32_t { eConfirmedOK = 0, eConfirmedCancelled = 1 };

    // Takes an integer rather than the enum, so a value outside EConfirmation is stored unchanged
    // and getConfirmation returns it as it came.
    explicit CMsgPTUserConfirmed(std::int32_t confirmation)
        : mConfirmation(confirmation)
    {
    }

    const char* getName() const override { return "MsgPTUserConfirmed"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override;
    void traceDetails(std::string& text) const override;

    std::int32_t getConfirmation() const { return mConfirmation; }

private:
    std::int32_t mConfirmation;
};

} // namespace MSBI
