/*
 * Sends a request to go back and ends with the controller's answer. One template holds the
 * behaviour, and two small classes choose the message. The target mode is unknown to the command,
 * so it takes the next announcement as the answer.
 */
#pragma once

#include "machine/maci/cmodereceivers.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace MACI {

// Asks for the mode before, with the request M; succeeds at the next
// announced mode, fails at the empty refusal and ignores the others.
template <class Derived, class M>
class CCmdMACBackToPrevious : public CMDI::CTypedCmd<Derived>, public M::Sender, public IModeListener {
public:
    void doExecute() override
    {
        // The receiver exists before the request goes out and is kept when the command runs again.
        if (!mReceiver)
            mReceiver = std::make_unique<CModeReceiver>(*this);
        M::Sender::send();
    }
    void onModeChanged(std::int32_t, std::int32_t) override
    {
        // The receiver outlives the run, so messages after the end must be ignored.
        if (this->isRunning())
            this->notifySuccessful();
    }
    void onModeRefused(std::int32_t runMode, std::int32_t subMode) override
    {
        // A refusal of 1, 0, for example, leaves the command waiting.
        if (this->isRunning() && runMode == 10 && subMode == 216)
            this->notifyFailed();
    }

private:
    std::unique_ptr<CModeReceiver> mReceiver;
};

class CCmdMACChangeToPreviousSystemMode
    : public CCmdMACBackToPrevious<CCmdMACChangeToPreviousSystemMode, CMsgMACChangeToPreviousSystemMode> {
public:
    ZEL_COMMAND(CCmdMACChangeToPreviousSystemMode)
};

class CCmdMACUnlockAndChangeToPreviousSystemMode
    : public CCmdMACBackToPrevious<CCmdMACUnlockAndChangeToPreviousSystemMode,
          CMsgMACUnlockAndChangeToPreviousSystemMode> {
public:
    ZEL_COMMAND(CCmdMACUnlockAndChangeToPreviousSystemMode)
};

} // namespace MACI
