#pragma once

#include "drive/usci/iuppershaftcontrolcb.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace USCI {

class IUpperShaftControl;

// Starts fading and waits for the machine's start: TimeoutMs positive
// limits the wait, negative waits without limit, 0 fails at once. While it
// waits it holds the control's started callback and gives the one held
// before back when it ends.
class CCmdUSCStartFading : public CMDI::CTypedCmd<CCmdUSCStartFading>, public IUpperShaftControlCB {
public:
    ZEL_COMMAND(CCmdUSCStartFading)
    static auto attributes()
    {
        return std::make_tuple(CMDI::optionalAttribute("TimeoutMs", &CCmdUSCStartFading::mTimeoutMs, 1));
    }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;
    void onStarted() override;
    void onStopped(bool softStop) override;

    std::int32_t mTimeoutMs = 1;

private:
    // Gives a borrowed callback back to whoever held it before, rather than
    // leaving it empty: the sewing controller keeps its reports after a
    // script's command.
    void restoreCallbacks();

    IUpperShaftControlCB* mSavedStarted = nullptr;
};

} // namespace USCI
