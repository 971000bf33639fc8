#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cumscmdreceiver.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UMSI {

// Waits until the shaft enters (InWindow true) or leaves WindowName, in
// Direction unless that is 0. A positive TimeoutMs limits the wait; with 0
// the first message that does not match fails the command.
class CCmdUMSPositionWindowReached : public CMDI::CTypedCmd<CCmdUMSPositionWindowReached> {
public:
    ZEL_COMMAND(CCmdUMSPositionWindowReached)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSPositionWindowReached::mWindowName),
            CMDI::attribute("InWindow", &CCmdUMSPositionWindowReached::mInWindow),
            CMDI::attribute("Direction", &CCmdUMSPositionWindowReached::mDirection),
            CMDI::attribute("TimeoutMs", &CCmdUMSPositionWindowReached::mTimeoutMs));
    }

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override { leaveWindow(); }
    void onMessage(const CMsgUMSPositionWindowReached& message);

    std::string mWindowName;
    bool mInWindow = false;
    std::int32_t mDirection = 0;
    std::int32_t mTimeoutMs = 0;

private:
    using CPositionWindowReachedReceiver
        = CUMSCmdReceiver<CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
            CMsgUMSPositionWindowReached, CCmdUMSPositionWindowReached>;

    void leaveWindow();
    void finish(bool successful);

    // Made at the first execution, on the session's thread.
    std::unique_ptr<CPositionWindowReachedReceiver> mReceiver;
    std::string mRegistered;
};

} // namespace UMSI
