#pragma once

#include "axes/nbci/cmsgnbcstatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace NBCI {

// Waits until the clutch is in the state Clutched (a clutch that never
// reported counts as clutched): at once when it is; else TimeoutMs 0 fails
// at once, positive limits the wait, negative waits without limit.
class CCmdNBCState : public CMDI::CTypedCmd<CCmdNBCState> {
public:
    ZEL_COMMAND(CCmdNBCState)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Clutched", &CCmdNBCState::mClutched),
            CMDI::attribute("TimeoutMs", &CCmdNBCState::mTimeoutMs, false));
    }

    CCmdNBCState();
    ~CCmdNBCState() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;

    bool mClutched = false;
    std::int32_t mTimeoutMs = 1;

private:
    // Attached only while the command waits.
    class CStateReceiver : public CMsgNBCStateChanged::CMsgNBCStateChangedReceiver {
    public:
        explicit CStateReceiver(CCmdNBCState& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgNBCStateChanged& message) override;

    private:
        CCmdNBCState& mCommand;
    };

    void stopWaiting();

    std::unique_ptr<CStateReceiver> mReceiver;
};

} // namespace NBCI
