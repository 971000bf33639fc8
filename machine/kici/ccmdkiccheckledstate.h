#pragma once

#include "machine/kici/cmsgkicactivateled.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace KICI {

// Waits until the LED is in the state Activated (an LED never reported is
// off). LEDID -1 waits for a message of any LED. TimeoutMs as for the key
// check.
class CCmdKICCheckLEDState : public CMDI::CTypedCmd<CCmdKICCheckLEDState> {
public:
    ZEL_COMMAND(CCmdKICCheckLEDState)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdKICCheckLEDState::mTimeoutMs),
            CMDI::attribute("LEDID", &CCmdKICCheckLEDState::mLEDID),
            CMDI::attribute("Activated", &CCmdKICCheckLEDState::mActivated));
    }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;

    std::int32_t mTimeoutMs = 0;
    std::int32_t mLEDID = CMsgKICActivateLED::kAnyLED;
    bool mActivated = false;

private:
    class CLEDStateReceiver : public CMsgKICActivateLED::Receiver {
    public:
        explicit CLEDStateReceiver(CCmdKICCheckLEDState& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgKICActivateLED& message) override;

    private:
        CCmdKICCheckLEDState& mCommand;
    };

    std::unique_ptr<CLEDStateReceiver> mReceiver;
};

} // namespace KICI
