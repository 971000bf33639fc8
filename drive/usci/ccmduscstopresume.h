#pragma once

#include "drive/usci/cmsguscstate.h"
#include "drive/usci/iuppershaftcontrolcb.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace USCI {

// SoftStop -1 resumes after a soft stop and waits for the start; 0 stops,
// 1 stops softly, each waiting for that stop. TimeoutMs positive limits the
// wait, negative waits without limit, 0 fails at once. While it waits it
// holds the control's callback and gives the one held before back when it
// ends.
class CCmdUSCStopResume : public CMDI::CTypedCmd<CCmdUSCStopResume>,
                          public IUpperShaftControlCB,
                          public CMsgUSCState::CMsgUSCStateReceiver {
public:
    ZEL_COMMAND(CCmdUSCStopResume)
    static auto attributes()
    {
        return std::make_tuple(CMDI::optionalAttribute("SoftStop", &CCmdUSCStopResume::mSoftStop, 1),
            CMDI::optionalAttribute("TimeoutMs", &CCmdUSCStopResume::mTimeoutMs, 1));
    }

    CCmdUSCStopResume();

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;
    void onStarted() override;
    void onStopped(bool softStop) override;
    void onMessage(const CMsgUSCState& message) override;

    std::int32_t mSoftStop = 1;
    std::int32_t mTimeoutMs = 1;

private:
    void end(bool successful);
    // Gives a borrowed callback back to whoever held it before, rather than
    // leaving it empty: the sewing controller keeps its reports after a
    // script's command.
    void restoreCallbacks();

    IUpperShaftControlCB* mSavedStarted = nullptr;
    IUpperShaftControlCB* mSavedStopped = nullptr;
};

} // namespace USCI
