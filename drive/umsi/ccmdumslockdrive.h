#pragma once

#include "drive/umsi/cmsgumsdisablestart.h"
#include "drive/umsi/cmsgumsdisablestartresult.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cumscmdreceiver.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace UMSI {

// Runs NestedCommands while the motor cannot start: prohibits the start
// under its own name first, and when a start had already been let through
// waits for the drive to stand (TimeoutMs 0 fails at once, positive limits
// the wait, negative waits without limit). Its prohibition ends before it
// reports, however it ends.
class CCmdUMSLockDrive : public CMDI::CTypedSingleCmdHolder<CCmdUMSLockDrive>, public CMsgUMSDisableStart::Sender {
public:
    ZEL_COMMAND(CCmdUMSLockDrive)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUMSLockDrive::mTimeoutMs, false),
            CMDI::attribute("NestedCommands", &CCmdUMSLockDrive::mNestedCommands));
    }

    CCmdUMSLockDrive();
    ~CCmdUMSLockDrive() override;

    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;

    CMDI::COwned<ICmd>& held() { return mNestedCommands; }

    void onMessage(const CMsgUMSDisableStartResult& message);
    void onMessage(const CMsgUMSDriveState& message);

    std::int32_t mTimeoutMs = 1;
    CMDI::COwned<ICmd> mNestedCommands;

private:
    void startNested();
    void onNestedEnd(bool successful) override;
    void release();
    void finish(bool successful);

    CUMSCmdReceiver<CMsgUMSDisableStartResult::Receiver, CMsgUMSDisableStartResult, CCmdUMSLockDrive> mResults;
    CUMSCmdReceiver<CMsgUMSDriveState::Receiver, CMsgUMSDriveState, CCmdUMSLockDrive> mDriveStates;
    std::int32_t mRequestId = 0;
    bool mDisabling = false;
};

} // namespace UMSI
