#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cumscheckcmd.h"

namespace UMSI {

// Waits until the drive is in State (0 stands, 1 moves).
class CCmdUMSCheckDriveState : public CUMSCheckCmd<CCmdUMSCheckDriveState, CMsgUMSDriveState> {
public:
    ZEL_COMMAND(CCmdUMSCheckDriveState)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdUMSCheckDriveState::mTimeoutMs),
            CMDI::attribute("State", &CCmdUMSCheckDriveState::mState));
    }

    bool isExpected() const { return CMsgUMSDriveState::getLastDriveState() == mState; }
    bool matches(const CMsgUMSDriveState& message) const { return message.mState == mState; }

    std::int32_t mTimeoutMs = 0;
    std::int32_t mState = 0;
};

} // namespace UMSI
